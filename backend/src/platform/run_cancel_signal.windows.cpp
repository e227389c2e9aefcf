#include "platform/run_cancel_signal.hpp"

#include <windows.h>

namespace quillix {

// A manual-reset event: signalled once raised, which the run's wait includes beside its process.
std::intptr_t make_cancel_signal() {
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event == nullptr ? 0 : reinterpret_cast<std::intptr_t>(event);
}

void raise_cancel_signal(std::intptr_t signal) {
  if (signal != 0) {
    ::SetEvent(reinterpret_cast<HANDLE>(signal));
  }
}

void free_cancel_signal(std::intptr_t signal) {
  if (signal != 0) {
    ::CloseHandle(reinterpret_cast<HANDLE>(signal));
  }
}

} // namespace quillix
