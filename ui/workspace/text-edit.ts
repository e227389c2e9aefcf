/** One change of the template text, applied to the text as it stands when the change lands. */
export type TextEdit = (text: string) => string;
