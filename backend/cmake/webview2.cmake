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
                                         src/shell/command_queue.cpp src/shell/window_requests.cpp
                                         src/shell/webview2_protocol.cpp)
target_include_directories(quillix_webview2_core PUBLIC src)
target_link_libraries(quillix_webview2_core PUBLIC nlohmann_json::nlohmann_json
                                                   quillix_brotli_dec)
target_compile_options(quillix_webview2_core PRIVATE ${QUILLIX_WARNINGS})

add_executable(quillix_webview2_core_tests
               tests/shell/assets_test.cpp tests/shell/bridge_test.cpp
               tests/shell/command_queue_test.cpp tests/shell/window_requests_test.cpp
               tests/shell/webview2_protocol_test.cpp)
target_link_libraries(quillix_webview2_core_tests PRIVATE quillix_webview2_core quillix_brotli_enc
                                                          GTest::gtest_main)
gtest_discover_tests(quillix_webview2_core_tests DISCOVERY_TIMEOUT 60)

if(NOT WIN32)
  return()
endif()

# The Windows window program: quillix.exe with its page, the WebView2 loader beside it.
enable_language(RC)
set(webview2_sdk "${QUILLIX_WINDOWS_DEPS}/webview2")
if(NOT EXISTS "${webview2_sdk}/include/WebView2.h")
  message(FATAL_ERROR "No WebView2 SDK in ${webview2_sdk}: run scripts/fetch-windows-deps.sh")
endif()

add_library(quillix_command_line STATIC src/command_line.cpp)
target_include_directories(quillix_command_line PUBLIC src)
target_compile_options(quillix_command_line PRIVATE ${QUILLIX_WARNINGS})
target_compile_definitions(quillix_command_line PRIVATE QUILLIX_VERSION="${PROJECT_VERSION}")

# The Win32 and WebView2 half of the shell, apart from the program's entry so tests can link it.
add_library(quillix_webview2_shell STATIC
            src/shell/webview2_shell.windows.cpp src/shell/webview2_loader.windows.cpp
            src/shell/main_window.windows.cpp src/shell/window_actions.windows.cpp)
target_include_directories(quillix_webview2_shell SYSTEM PUBLIC
                           "${CMAKE_CURRENT_SOURCE_DIR}/windows/include" "${webview2_sdk}/include")
target_link_libraries(quillix_webview2_shell PUBLIC quillix_webview2_core quillix_commands
                                                    ole32 shell32 shlwapi uuid user32 gdi32)
target_compile_options(quillix_webview2_shell PRIVATE ${QUILLIX_WARNINGS})

# The page, compressed into the program: the generator is built for Windows too and runs under
# Wine, since no Debian package builds Brotli for mingw-w64.
add_executable(quillix_embed_assets tools/embed_assets.cpp)
target_link_libraries(quillix_embed_assets PRIVATE quillix_webview2_core quillix_brotli_enc)
set(dist_dir "${PROJECT_SOURCE_DIR}/dist")
if(NOT EXISTS "${dist_dir}/index.html")
  message(FATAL_ERROR "No page in ${dist_dir}: build the UI first (npm run build)")
endif()
file(GLOB_RECURSE dist_inputs CONFIGURE_DEPENDS "${dist_dir}/*")
set(embedded_cpp "${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_assets.cpp")
add_custom_command(
  OUTPUT "${embedded_cpp}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/generated"
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quillix_embed_assets>
          "${QUILLIX_RUN_PATH_PREFIX}${dist_dir}" "${QUILLIX_RUN_PATH_PREFIX}${embedded_cpp}"
  DEPENDS quillix_embed_assets ${dist_inputs}
  COMMENT "Embedding the UI build output"
  VERBATIM)

add_executable(quillix src/main.cpp src/lib.cpp "${embedded_cpp}" windows/quillix.rc)
target_link_libraries(quillix PRIVATE quillix_command_line quillix_webview2_shell)
target_compile_options(quillix PRIVATE ${QUILLIX_WARNINGS})
target_compile_definitions(quillix PRIVATE $<$<BOOL:${QUILLIX_DEV_SERVER}>:QUILLIX_DEV_SERVER>)
set_target_properties(quillix PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${QUILLIX_APP_DIR}")
if(TARGET opentaxsolver_stage)
  add_dependencies(quillix opentaxsolver_stage)
endif()
# The loader goes beside the program, with the notice its licence asks a binary to carry.
add_custom_command(
  TARGET quillix POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${webview2_sdk}/x64/WebView2Loader.dll"
          "${QUILLIX_APP_DIR}/WebView2Loader.dll"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${webview2_sdk}/LICENSE.txt"
          "${QUILLIX_APP_DIR}/WebView2-LICENSE.txt"
  VERBATIM)

# The window's tests need a display: scripts/test-windows.sh runs them under Xvfb.
add_executable(quillix_webview2_window_tests tests/shell/main_window_test.windows.cpp
                                             tests/shell/webview2_shell_test.windows.cpp)
target_link_libraries(quillix_webview2_window_tests PRIVATE quillix_webview2_shell
                                                            GTest::gtest_main)
target_compile_options(quillix_webview2_window_tests PRIVATE ${QUILLIX_WARNINGS})
# The shell looks for the loader beside the running program.
add_custom_command(
  TARGET quillix_webview2_window_tests POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${webview2_sdk}/x64/WebView2Loader.dll"
          "$<TARGET_FILE_DIR:quillix_webview2_window_tests>/WebView2Loader.dll"
  VERBATIM)
gtest_discover_tests(quillix_webview2_window_tests PROPERTIES LABELS window DISCOVERY_TIMEOUT 60)

# What the program file carries: version information, manifest, icon, console subsystem.
add_executable(quillix_program_file_tests tests/shell/program_file_test.windows.cpp)
target_link_libraries(quillix_program_file_tests PRIVATE version GTest::gtest_main)
target_compile_options(quillix_program_file_tests PRIVATE ${QUILLIX_WARNINGS})
target_compile_definitions(quillix_program_file_tests PRIVATE
                           QUILLIX_PROGRAM_FILE="${QUILLIX_RUN_PATH_PREFIX}$<TARGET_FILE:quillix>")
add_dependencies(quillix_program_file_tests quillix)
gtest_discover_tests(quillix_program_file_tests DISCOVERY_TIMEOUT 60)

# The program's own page as the shell serves it to the view.
add_executable(quillix_embedded_page_tests tests/shell/embedded_page_test.cpp "${embedded_cpp}")
target_link_libraries(quillix_embedded_page_tests PRIVATE quillix_webview2_core GTest::gtest_main)
target_compile_options(quillix_embedded_page_tests PRIVATE ${QUILLIX_WARNINGS})
gtest_discover_tests(quillix_embedded_page_tests DISCOVERY_TIMEOUT 60)
