/*
 * Hands tasks from posting threads to one worker through a queue; the mutex guards queue and stop
 * flag alike, and the condition variable wakes the worker when either changes.
 */
#include "shell/serial_worker.hpp"

#include <utility>

namespace quillix::shell {

SerialWorker::SerialWorker() : thread_([this] { run(); }) {}

SerialWorker::~SerialWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  posted_.notify_one();
  thread_.join();
}

void SerialWorker::post(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  posted_.notify_one();
}

void SerialWorker::run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      posted_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (stopping_) {
        return;
      }
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs with the mutex released, so post() need not wait for it.
    task();
  }
}

} // namespace quillix::shell
