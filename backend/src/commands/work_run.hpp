#pragma once

// What the commands that run a program in the work folder share: its place, the copies of the
// user's data a run leaves there, and how a limit reads in a message.

#include "platform/process.hpp"
#include "platform/work_folder.hpp"
#include "result.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace quillix {

// The work folder of this user.
std::string work_dir_path();

// This user's work folder at `work_dir`, made if missing, held for this run (waiting for another
// run within its limits, `limits`), and cleared of what earlier runs left: files there would hide
// the OpenTaxSolver folder's entries of the same names, so a return naming "fed_out.txt" would
// read a what-if run's results instead of the folder's. The message when a step fails.
result<work_folder> take_work_folder(const std::string& work_dir, const run_limits& limits);

// Notes which files the run leaves in `folder` under the names `names`, for remove_run_copies.
void note_run_copies(const work_folder& folder, const std::vector<std::string>& names);

// A span as a message says it: "30 seconds", "1 second", "250 milliseconds".
std::string duration_text(std::chrono::milliseconds span);

} // namespace quillix
