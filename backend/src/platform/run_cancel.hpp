#pragma once

#include <atomic>
#include <cstdint>

namespace quillix {

// What a run waits on beside its process: a signal that the user asked to end the runs under way.
// A run holds one while it waits, from its start to its end.
class cancel_watch {
public:
  cancel_watch();
  ~cancel_watch();
  cancel_watch(const cancel_watch&) = delete;
  cancel_watch& operator=(const cancel_watch&) = delete;

  // What becomes ready once the run is cancelled: a descriptor to poll on POSIX systems (-1 where
  // none could be made), an event to wait for on Windows (its HANDLE; 0 where none could be
  // made). Without one, only cancelled() tells.
  [[nodiscard]] std::intptr_t native() const { return native_; }
  [[nodiscard]] bool cancelled() const { return cancelled_.load(); }

private:
  friend void cancel_runs();
  void cancel();

  std::intptr_t native_;
  std::atomic<bool> cancelled_{false};
};

// Ends every run under way, from any thread: each reports that it was cancelled, and its process
// group (or job) is ended. Runs that start later go on as usual.
void cancel_runs();

} // namespace quillix
