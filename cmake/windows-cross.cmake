# What a Windows build made on Linux needs besides the toolchain file: the header-only libraries
# and GoogleTest built for the target, and the paths of this machine as the built programs see
# them under Wine. Included by the top-level CMakeLists.txt before any package is looked for.

# Wine shows the Linux root as drive Z:, so a path of this machine that a built program must open
# (the source tree, a helper program) gets this prefix. Empty in a native build.
set(QUILLIX_RUN_PATH_PREFIX "Z:")

add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 UNICODE _UNICODE)

# nlohmann/json and tl::expected are header-only. The host's /usr/include must stay off the
# target's include path (glibc's headers would replace mingw's), so a folder holding only links to
# those two libraries stands in for it.
set(quillix_host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${quillix_host_headers}")
foreach(library nlohmann tl)
  if(NOT EXISTS "${quillix_host_headers}/${library}")
    file(CREATE_LINK "/usr/include/${library}" "${quillix_host_headers}/${library}" SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM "${quillix_host_headers}")

# GoogleTest from Debian's source package, built with the target's compiler.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)

# find_package() looks in CMake's redirects folder before anywhere else: the packages above answer
# from there.
file(WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake" "")
file(WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config.cmake" [=[
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
endif()
]=])
file(READ /usr/include/nlohmann/json.hpp quillix_json_header LIMIT 4000)
string(REGEX MATCH "version ([0-9]+\\.[0-9]+\\.[0-9]+)" quillix_json_version
       "${quillix_json_header}")
file(WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config-version.cmake"
     "set(PACKAGE_VERSION ${CMAKE_MATCH_1})
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
")
