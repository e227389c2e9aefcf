# The Windows window program's portable half, built for Windows with its tests run under Wine:
# the page's messages, resource answers, the window's requests, and Brotli's reference decoder
# from the source that scripts/fetch-windows-deps.sh brings into .cache/ (Debian has no mingw-w64
# build of Brotli).
set(QUILLIX_WINDOWS_DEPS "${PROJECT_SOURCE_DIR}/.cache" CACHE PATH
    "Where scripts/fetch-windows-deps.sh put the WebView2 SDK and Brotli's source")
set(brotli_source "${QUILLIX_WINDOWS_DEPS}/brotli-source")
if(NOT EXISTS "${brotli_source}/c/include/brotli/decode.h")
  message(FATAL_ERROR "No Brotli source in ${brotli_source}: run scripts/fetch-windows-deps.sh")
endif()
file(GLOB brotli_common_sources "${brotli_source}/c/common/*.c")
file(GLOB brotli_dec_sources "${brotli_source}/c/dec/*.c")
file(GLOB brotli_enc_sources "${brotli_source}/c/enc/*.c")
add_library(quillix_brotli_dec STATIC ${brotli_common_sources} ${brotli_dec_sources})
target_include_directories(quillix_brotli_dec SYSTEM PUBLIC "${brotli_source}/c/include")
# The encoder only makes the tests' compressed assets.
add_library(quillix_brotli_enc STATIC EXCLUDE_FROM_ALL ${brotli_enc_sources})
target_link_libraries(quillix_brotli_enc PUBLIC quillix_brotli_dec)

add_library(quillix_webview2_core STATIC src/shell/assets.cpp src/shell/bridge.cpp
                                         src/shell/window_requests.cpp
                                         src/shell/webview2_protocol.cpp)
target_include_directories(quillix_webview2_core PUBLIC src)
target_link_libraries(quillix_webview2_core PUBLIC nlohmann_json::nlohmann_json
                                                   quillix_brotli_dec)
target_compile_options(quillix_webview2_core PRIVATE ${QUILLIX_WARNINGS})

add_executable(quillix_webview2_core_tests
               tests/shell/assets_test.cpp tests/shell/bridge_test.cpp
               tests/shell/window_requests_test.cpp tests/shell/webview2_protocol_test.cpp)
target_link_libraries(quillix_webview2_core_tests PRIVATE quillix_webview2_core quillix_brotli_enc
                                                          GTest::gtest_main)
gtest_discover_tests(quillix_webview2_core_tests DISCOVERY_TIMEOUT 60)
