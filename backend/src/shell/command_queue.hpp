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

  // `here` serves the requests the window answers itself, at once on the window's thread;
  // `handler` the commands, in turn on the queue's thread.
  CommandQueue(RequestHandler here, RequestHandler handler, PostToWindow post);
  // Waits for the request in hand to end (the caller cancels a long run first); requests still
  // waiting are dropped unanswered.
  ~CommandQueue();
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;

  // Answers one request from the window's thread: a request of the window's own at once, a
  // command once its turn has come. Either way the answer reaches `done` on the window's thread.
  void answer(BridgeRequest request, Done done);

private:
  struct Job {
    BridgeRequest request;
    Done done;
  };
  void work();

  RequestHandler here_;
  RequestHandler handler_;
  PostToWindow post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

} // namespace quillix::shell
