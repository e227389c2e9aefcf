/*
 * Requests the first handler knows are answered inside the call; the rest pass through a
 * mutex-guarded queue to one worker thread, which posts each answer back.
 */
#include "shell/command_queue.hpp"

#include <utility>

namespace quillix::shell {

// worker_ is declared last, so the thread starts only once everything work() uses is built.
CommandQueue::CommandQueue(RequestHandler here, RequestHandler handler, PostToWindow post)
    : here_(std::move(here)), handler_(std::move(handler)), post_(std::move(post)),
      worker_([this] { work(); }) {}

CommandQueue::~CommandQueue() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_one();
  // Joined with the mutex released, since the worker must take it to see stopping_.
  worker_.join();
}

void CommandQueue::answer(BridgeRequest request, Done done) {
  if (auto answer = answer_if_known(request, here_)) {
    done(std::move(*answer));
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(request), std::move(done)});
  }
  wake_.notify_one();
}

void CommandQueue::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) {
        return;
      }
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs unlocked, so answer() can keep queueing during a long command.
    BridgeAnswer answer = answer_bridge_request(job.request, handler_);
    post_([done = std::move(job.done), answer = std::move(answer)]() mutable {
      done(std::move(answer));
    });
  }
}

} // namespace quillix::shell
