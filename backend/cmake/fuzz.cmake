# libFuzzer targets, built with Clang together with AddressSanitizer and UBSan; scripts/fuzz.sh
# builds and runs them.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QUILLIX_FUZZ needs Clang: configure with CC=clang CXX=clang++")
endif()

set(QUILLIX_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)

# The path rules, the UTF-8 decoder, the text file checks and the PDF check: pure code, built on
# its own.
add_executable(path_rules_fuzz fuzz/path_rules_fuzz.cpp src/ots/path_text.cpp src/text/utf8.cpp
                               src/text/text_encoding.cpp src/commands/pdf_check.cpp)
target_include_directories(path_rules_fuzz PRIVATE src)
target_compile_options(path_rules_fuzz PRIVATE ${QUILLIX_WARNINGS} ${QUILLIX_FUZZ_FLAGS})
target_link_options(path_rules_fuzz PRIVATE ${QUILLIX_FUZZ_FLAGS})
