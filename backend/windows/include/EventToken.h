// mingw-w64 ships this header in lower case; the WebView2 SDK asks for it by this name.
#include <eventtoken.h>
