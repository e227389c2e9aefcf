#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quillix::shell {

// Runs tasks one at a time, in the order they were posted, on a thread of its own, so that a
// long task (a solver run may take up to its time limit) leaves the window's thread free.
class SerialWorker {
public:
  SerialWorker();
  // Lets the task under way finish, drops those not yet started, and ends the thread.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Queues `task` behind those posted before it. A task must not throw.
  void post(std::function<void()> task);

private:
  void run();

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_; // last: started once the members it uses exist
};

} // namespace quillix::shell
