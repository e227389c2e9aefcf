#include "platform/run_cancel_signal.hpp"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace quillix {

// An eventfd: readable once raised, which poll() waits for beside the run's pipes.
std::intptr_t make_cancel_signal() {
  return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

void raise_cancel_signal(std::intptr_t signal) {
  if (signal >= 0) {
    const std::uint64_t one = 1;
    (void)::write(static_cast<int>(signal), &one, sizeof one);
  }
}

void free_cancel_signal(std::intptr_t signal) {
  if (signal >= 0) {
    ::close(static_cast<int>(signal));
  }
}

} // namespace quillix
