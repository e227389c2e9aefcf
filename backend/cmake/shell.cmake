# The window program: GTK 3 window, WebKitGTK view, the page embedded from dist/, the bridge.
pkg_check_modules(QUILLIX_WEBKIT REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1>=2.40)
pkg_check_modules(QUILLIX_BROTLI_DEC REQUIRED IMPORTED_TARGET libbrotlidec)
pkg_check_modules(QUILLIX_BROTLI_ENC REQUIRED IMPORTED_TARGET libbrotlienc)
find_package(tl-expected REQUIRED)

# Pure shell logic (asset lookup, bridge messages, navigation rules): no toolkit, unit-tested.
add_library(quillix_shell_core STATIC src/shell/assets.cpp src/shell/bridge.cpp
                                      src/shell/command_queue.cpp src/shell/window_requests.cpp)
target_sources(quillix_shell_core PRIVATE src/shell/webview2_protocol.cpp)
target_include_directories(quillix_shell_core PUBLIC src)
target_link_libraries(quillix_shell_core PUBLIC nlohmann_json::nlohmann_json tl::expected
                                                PkgConfig::QUILLIX_BROTLI_DEC)
target_compile_options(quillix_shell_core PRIVATE ${QUILLIX_WARNINGS})

add_executable(quillix_embed_assets tools/embed_assets.cpp)
target_link_libraries(quillix_embed_assets PRIVATE quillix_shell_core PkgConfig::QUILLIX_BROTLI_ENC)
target_compile_options(quillix_embed_assets PRIVATE ${QUILLIX_WARNINGS})

# The program's command line (--help, --version, a file to open): pure, unit-tested.
add_library(quillix_command_line STATIC src/command_line.cpp)
target_include_directories(quillix_command_line PUBLIC src)
target_compile_options(quillix_command_line PRIVATE ${QUILLIX_WARNINGS})
target_compile_definitions(quillix_command_line PRIVATE QUILLIX_VERSION="${PROJECT_VERSION}")

set(quillix_sources src/main.cpp src/lib.cpp src/shell/gtk_webkit_shell.cpp src/shell/gtk_print.cpp)
if(NOT QUILLIX_DEV_SERVER)
  set(dist_dir "${PROJECT_SOURCE_DIR}/dist")
  set(embedded_cpp "${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_assets.cpp")
  if(QUILLIX_BUILD_UI)
    find_program(QUILLIX_NPM npm REQUIRED)
    file(GLOB_RECURSE ui_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/ui/*")
    set(ui_stamp "${CMAKE_CURRENT_BINARY_DIR}/generated/ui-build.stamp")
    add_custom_command(
      OUTPUT "${ui_stamp}"
      COMMAND "${QUILLIX_NPM}" run --silent build
      # Ninja makes an output's folder itself; Make does not.
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/generated"
      COMMAND "${CMAKE_COMMAND}" -E touch "${ui_stamp}"
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      DEPENDS ${ui_sources} "${PROJECT_SOURCE_DIR}/package.json"
              "${PROJECT_SOURCE_DIR}/ui/vite.config.ts"
      COMMENT "Building the UI into dist/"
      VERBATIM)
    set(dist_inputs "${ui_stamp}")
  else()
    file(GLOB_RECURSE dist_inputs CONFIGURE_DEPENDS "${dist_dir}/*")
  endif()
  add_custom_command(
    OUTPUT "${embedded_cpp}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/generated"
    COMMAND quillix_embed_assets "${dist_dir}" "${embedded_cpp}"
    DEPENDS quillix_embed_assets ${dist_inputs}
    COMMENT "Embedding the UI build output"
    VERBATIM)
  list(APPEND quillix_sources "${embedded_cpp}")
endif()

add_executable(quillix ${quillix_sources})
target_link_libraries(quillix PRIVATE quillix_command_line quillix_shell_core quillix_commands
                                      PkgConfig::QUILLIX_WEBKIT)
target_compile_options(quillix PRIVATE ${QUILLIX_WARNINGS})
target_compile_definitions(
  quillix PRIVATE $<$<BOOL:${QUILLIX_AUTOMATION}>:QUILLIX_AUTOMATION>
                  $<$<BOOL:${QUILLIX_DEV_SERVER}>:QUILLIX_DEV_SERVER>)
set_target_properties(quillix PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${QUILLIX_APP_DIR}")
# The program finds the shipped OpenTaxSolver folder beside itself.
if(TARGET opentaxsolver_stage)
  add_dependencies(quillix opentaxsolver_stage)
endif()

add_executable(quillix_shell_tests tests/shell/assets_test.cpp tests/shell/bridge_test.cpp
                                   tests/shell/command_queue_test.cpp
                                   tests/shell/startup_test.cpp tests/shell/window_requests_test.cpp
                                   tests/shell/webview2_protocol_test.cpp)
target_link_libraries(quillix_shell_tests PRIVATE quillix_shell_core quillix_command_line
                                                  PkgConfig::QUILLIX_BROTLI_ENC GTest::gtest_main)
target_compile_definitions(quillix_shell_tests
                           PRIVATE QUILLIX_PROGRAM="$<TARGET_FILE:quillix>")
add_dependencies(quillix_shell_tests quillix)
gtest_discover_tests(quillix_shell_tests)

add_executable(command_line_test tests/command_line_test.cpp)
target_link_libraries(command_line_test PRIVATE quillix_command_line GTest::gtest_main)
target_compile_options(command_line_test PRIVATE ${QUILLIX_WARNINGS})
gtest_discover_tests(command_line_test)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME icons_are_current COMMAND Python3::Interpreter
                                        "${PROJECT_SOURCE_DIR}/scripts/make-icons.py" --check)
