#pragma once

#include "shell/bridge.hpp"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quillix::shell {

// Carries out the page's commands one after another, in the order they came, on a thread of its
// own: a long run (a solver that sleeps, a slow disk) leaves the window live, drawing, closable
// and able to cancel it.
class CommandQueue {
public:
  // Runs `task` on the window's thread, soon; safe to call from any thread.
  using PostToWindow = std::function<void(std::function<void()> task)>;
  // Called on the window's thread with the request's answer.
  using Done = std::function<void(BridgeAnswer answer)>;

  CommandQueue(RequestHandler handler, PostToWindow post);
  // Waits for the request in hand to end (the caller cancels a long run first); requests still
  // waiting are dropped unanswered.
  ~CommandQueue();
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;

  // Queues one request; its answer reaches `done` on the window's thread.
  void submit(BridgeRequest request, Done done);

private:
  struct Job {
    BridgeRequest request;
    Done done;
  };
  void work();

  RequestHandler handler_;
  PostToWindow post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

} // namespace quillix::shell
