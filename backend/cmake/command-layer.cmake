# The command layer: the commands and their dispatcher as a static library (no window
# toolkit), the request harness quillix-dispatch, and their tests.

if(WIN32)
  set(QUILLIX_PLATFORM_SUFFIX windows)
else()
  set(QUILLIX_PLATFORM_SUFFIX posix)
endif()

add_library(quillix_commands STATIC
  src/dispatch.cpp
  src/commands/beside_return.cpp
  src/commands/file_commands.cpp
  src/commands/pdf_file_commands.cpp
  src/commands/replace_user_file.cpp
  src/commands/folder_commands.cpp
  src/commands/form_files.cpp
  src/commands/run_solver.cpp
  src/commands/solver_path.cpp
  src/commands/work_run.cpp
  src/commands/fill_forms.cpp
  src/commands/pdf_check.cpp
  src/commands/recovery_drafts.cpp
  src/commands/draft_commands.cpp
  src/ots/ots_root.cpp
  src/ots/path_text.cpp
  src/text/base64.cpp
  src/text/json_text.cpp
  src/text/utf8.cpp
  src/text/text_encoding.cpp
  src/platform/process_command_line.cpp
  src/platform/real_path.cpp
  src/platform/real_path.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/error_text.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/files.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/file_info.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/interrupted_saves.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/process.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/run_cancel.cpp
  src/platform/run_cancel_signal.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/program_folder.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/temp_dir.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/work_folder.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/folder_view.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/program_arguments.${QUILLIX_PLATFORM_SUFFIX}.cpp
  src/platform/recovery_folder.${QUILLIX_PLATFORM_SUFFIX}.cpp)
if(WIN32)
  # Handle helpers that the Windows implementations share, and the junctions of the folder view.
  target_sources(quillix_commands PRIVATE src/platform/handle.windows.cpp
                                          src/platform/junction.windows.cpp)
  # The local application data folder, where recovery drafts are kept.
  target_link_libraries(quillix_commands PRIVATE shell32 ole32 uuid)
else()
  # Descriptor helpers that the POSIX files and work folder share, and the program's private data
  # folder (on Windows the user's local application data folder is private already).
  target_sources(quillix_commands PRIVATE src/platform/descriptor.posix.cpp
                                          src/platform/private_folder.posix.cpp)
  # A saved file keeps its access control list (libacl) and extended attributes (libattr).
  pkg_check_modules(QUILLIX_ACL REQUIRED IMPORTED_TARGET libacl libattr)
  target_link_libraries(quillix_commands PRIVATE PkgConfig::QUILLIX_ACL)
endif()
target_include_directories(quillix_commands PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(quillix_commands PUBLIC nlohmann_json::nlohmann_json)
target_compile_options(quillix_commands PRIVATE ${QUILLIX_WARNINGS})
# The shipped copy's last place is below the parent of this folder, the source tree's root.
target_compile_definitions(quillix_commands PRIVATE
  QUILLIX_PROJECT_DIR="${QUILLIX_RUN_PATH_PREFIX}${CMAKE_CURRENT_SOURCE_DIR}")

add_executable(quillix-dispatch src/harness/main.cpp)
target_link_libraries(quillix-dispatch PRIVATE quillix_commands)
target_compile_options(quillix-dispatch PRIVATE ${QUILLIX_WARNINGS})
set_target_properties(quillix-dispatch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILLIX_APP_DIR})
if(TARGET opentaxsolver_stage)
  add_dependencies(quillix-dispatch opentaxsolver_stage)
endif()

add_subdirectory(tests)
