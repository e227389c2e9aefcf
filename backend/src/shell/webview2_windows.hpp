#pragma once

// The WebView2 SDK's header as mingw-w64 can read it. The header includes "EventToken.h"; mingw
// ships that header as "eventtoken.h", and the file names differ on the build machine, so the
// build puts a one-line "EventToken.h" of its own on the include path.

#include <WebView2.h>
#include <objidl.h>
#include <windows.h>
