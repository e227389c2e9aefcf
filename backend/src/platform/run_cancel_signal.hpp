#pragma once

#include <cstdint>

namespace quillix {

// The system's side of a cancel watch: a signal made, raised once, and freed. Each system
// implements them in a file of its own.
std::intptr_t make_cancel_signal();
void raise_cancel_signal(std::intptr_t signal);
void free_cancel_signal(std::intptr_t signal);

} // namespace quillix
