/* strndup, which the release's Form 6781 solver calls and the C runtime of mingw-w64 lacks. The
   Windows build's real OpenTaxSolver folder compiles it with every solver. */
#include <stdlib.h>
#include <string.h>

char* strndup(const char* text, size_t limit) {
  const size_t length = strnlen(text, limit);
  char* copy = malloc(length + 1);
  if (copy != NULL) {
    memcpy(copy, text, length);
    copy[length] = '\0';
  }
  return copy;
}
