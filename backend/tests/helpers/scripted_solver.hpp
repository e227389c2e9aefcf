#pragma once

// What the scripted solver needs from each system; scripted_solver.posix.cpp and
// scripted_solver.windows.cpp define it.

#include <string>
#include <vector>

namespace scripted {

// The argument that makes the program a holder: it keeps its standard output and error open for
// a minute and does nothing else.
inline const std::string holder_argument = "--hold";

// Makes the standard streams pass bytes unchanged.
void prepare_streams();

// The program's arguments as UTF-8 texts, the program itself first.
std::vector<std::string> arguments(int argc, char** argv);

// The current folder as UTF-8 text.
std::string current_folder();

// This program file's path as UTF-8 text.
std::string own_path();

// This process's id.
long long process_id();

// Waits until the process is ended from outside.
[[noreturn]] void hang();

// Starts this program as a holder, with this process's standard output and error, and gives its
// process id.
long long start_holder();

// Carries out a line whose verb only this system knows; false when it knows none such.
bool system_verb(const std::string& verb, const std::string& rest);

} // namespace scripted
