/*
 * Keeps a locked list of the live watches, through which cancel_runs reaches each of them.
 */
#include "platform/run_cancel.hpp"

#include "platform/run_cancel_signal.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

namespace quillix {
namespace {

// The runs under way; each registers while it waits.
std::mutex watches_mutex;
std::vector<cancel_watch*> watches;

} // namespace

cancel_watch::cancel_watch() : native_(make_cancel_signal()) {
  const std::lock_guard lock(watches_mutex);
  watches.push_back(this);
}

cancel_watch::~cancel_watch() {
  {
    // The watch leaves the list before its signal is freed, so cancel_runs cannot raise a freed
    // one.
    const std::lock_guard lock(watches_mutex);
    std::erase(watches, this);
  }
  free_cancel_signal(native_);
}

void cancel_watch::cancel() {
  // Set before the signal, so that a run woken by it already finds cancelled() true.
  cancelled_.store(true);
  raise_cancel_signal(native_);
}

void cancel_runs() {
  const std::lock_guard lock(watches_mutex);
  for (cancel_watch* watch : watches) {
    watch->cancel();
  }
}

} // namespace quillix
