/*
 * Checks that a CommandQueue does slow work away from the window's thread and still gives its
 * answers on that thread. The queue takes two handlers and a way to post: the first handler is
 * asked at once on the calling thread, while requests it declines go to the second on another
 * thread, whose answers are posted back. The test's own thread plays the window, so those answers
 * arrive only inside FakeWindow::run. Each test declares its window and the state its handlers use
 * before the queue, so that they outlive it.
 */
#include "shell/command_queue.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using quillix::shell::BridgeAnswer;
using quillix::shell::BridgeRequest;
using quillix::shell::CommandQueue;
using quillix::shell::Responder;

// The window's thread as a test plays it: tasks posted from any thread, run when it says.
class FakeWindow {
public:
  void post(std::function<void()> task) {
    {
      // The inner block ends the lock before the notify, so a woken thread does not run straight
      // into a held mutex.
      const std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
  }

  // Runs posted tasks on the calling thread until `count` have run, or a while has passed.
  bool run(std::size_t count) {
    // One deadline for the whole call, not one for each task. An answer that never comes makes run
    // return false instead of hanging the test.
    const auto until = std::chrono::steady_clock::now() + 30s;
    std::size_t ran = 0;
    while (ran < count) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        // The condition covers tasks posted before the wait began and wakeups without a cause.
        // False means the time ran out with nothing posted.
        if (!posted_.wait_until(lock, until, [this] { return !tasks_.empty(); })) {
          return false;
        }
        // The task is taken out under the lock but run after it is released: a task that posts
        // another would otherwise lock the same mutex twice.
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
      ++ran;
    }
    return true;
  }

  // The function returned keeps a bare pointer to this window, so the window must outlive the
  // queue that holds it.
  CommandQueue::PostToWindow poster() {
    return [this](std::function<void()> task) { post(std::move(task)); };
  }

private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

// A request that waits until `release` is set, as a long solver run does.
struct Gate {
  // Both flags are atomic because the test's thread and the queue's thread share them: the handler
  // sets entered once it has started, and the test sets release to let it end.
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
};

// The window's own requests, where a test needs none.
bool nothing_here(std::string_view, const nlohmann::json&, const Responder&) {
  // Declining everything sends each request on to the queue's second handler.
  return false;
}

BridgeRequest request(std::string command, nlohmann::json args = nlohmann::json::object()) {
  return {std::move(command), std::move(args)};
}

TEST(command_queue, answers_each_request_on_the_window_thread_in_order) {
  FakeWindow window;
  const auto window_thread = std::this_thread::get_id();
  // Filled on the queue's thread without a lock. Each entry is added before its answer is posted,
  // and the test reads the list only after run has taken all the answers through the window's
  // mutex.
  std::vector<std::thread::id> handled_on;
  CommandQueue queue(
      nothing_here,
      [&](std::string_view command, const nlohmann::json& args, const Responder& respond) {
        if (command != "echo") {
          // Both handlers decline "nothing", which is what brings the "not found" answer expected
          // below.
          return false;
        }
        handled_on.push_back(std::this_thread::get_id());
        respond(true, args.dump());
        return true;
      },
      window.poster());
  std::vector<std::pair<BridgeAnswer, std::thread::id>> answers;
  for (int i = 0; i < 3; ++i) {
    // The nested braces make a JSON object, so i = 0 sends {"n":0} and the same text comes back as
    // the answer.
    queue.answer(request("echo", {{"n", i}}), [&](BridgeAnswer answer) {
      answers.emplace_back(std::move(answer), std::this_thread::get_id());
    });
  }
  queue.answer(request("nothing"), [&](BridgeAnswer answer) {
    answers.emplace_back(std::move(answer), std::this_thread::get_id());
  });
  // Three echoes and one refusal make four posted tasks; a refusal is posted like any other
  // answer.
  ASSERT_TRUE(window.run(4));
  ASSERT_EQ(answers.size(), 4U);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(answers[static_cast<std::size_t>(i)].first,
              (BridgeAnswer{true, R"({"n":)" + std::to_string(i) + "}"}));
  }
  EXPECT_EQ(answers[3].first, (BridgeAnswer{false, "command nothing not found"}));
  for (const auto& answer : answers) {
    EXPECT_EQ(answer.second, window_thread);
  }
  for (const auto& thread : handled_on) {
    EXPECT_NE(thread, window_thread);
  }
}

TEST(command_queue, answers_the_windows_own_requests_at_once_on_its_thread) {
  FakeWindow window;
  const auto window_thread = std::this_thread::get_id();
  CommandQueue queue(
      [](std::string_view command, const nlohmann::json&, const Responder& respond) {
        if (command != "window_start") {
          return false;
        }
        respond(true, "{}");
        return true;
      },
      [](std::string_view, const nlohmann::json&, const Responder&) { return false; },
      window.poster());
  // Stays empty if no answer comes, and an empty optional equals no thread id. The window is never
  // run in this test, so the answer must have been given before queue.answer returned.
  std::optional<std::thread::id> answered_on;
  queue.answer(request("window_start"),
               [&](BridgeAnswer) { answered_on = std::this_thread::get_id(); });
  EXPECT_EQ(answered_on, window_thread);
}

TEST(command_queue, a_long_request_leaves_the_window_thread_free) {
  FakeWindow window;
  Gate gate;
  CommandQueue queue(
      nothing_here,
      [&](std::string_view, const nlohmann::json&, const Responder& respond) {
        gate.entered = true;
        while (!gate.release) {
          std::this_thread::sleep_for(1ms);
        }
        respond(true, "{}");
        return true;
      },
      window.poster());
  // A plain bool is enough: the callback that sets it runs inside window.run, on this same thread.
  bool answered = false;
  queue.answer(request("run_solver"), [&](BridgeAnswer) { answered = true; });
  // The window goes on with its own work while the request runs.
  window.post([] {});
  // The handler cannot answer while the gate is shut, so the one task run here must be the empty
  // one, and answered is still false after it.
  ASSERT_TRUE(window.run(1));
  EXPECT_FALSE(answered);
  gate.release = true;
  // With the gate open the handler answers, and this second run waits for that answer to be
  // posted.
  ASSERT_TRUE(window.run(1));
  EXPECT_TRUE(answered);
}

TEST(command_queue, a_handler_that_throws_is_answered_with_the_failure) {
  FakeWindow window;
  CommandQueue queue(
      nothing_here,
      [](std::string_view, const nlohmann::json&, const Responder&) -> bool {
        // Thrown on the queue's thread, where an exception that escaped would end the program. The
        // queue turns it into an answer made of the command's name and the exception's text.
        throw std::runtime_error("disk on fire");
      },
      window.poster());
  BridgeAnswer got;
  queue.answer(request("read_text_file"), [&](BridgeAnswer answer) { got = std::move(answer); });
  ASSERT_TRUE(window.run(1));
  EXPECT_EQ(got, (BridgeAnswer{false, "command read_text_file failed: disk on fire"}));
}

TEST(command_queue, ending_waits_for_the_request_in_hand) {
  FakeWindow window;
  Gate gate;
  std::atomic<bool> finished{false};
  // Declared outside the block because it must still exist when the queue's destructor has
  // returned, and be joined after that.
  std::thread releaser;
  {
    CommandQueue queue(
        nothing_here,
        [&](std::string_view, const nlohmann::json&, const Responder& respond) {
          gate.entered = true;
          while (!gate.release) {
            std::this_thread::sleep_for(1ms);
          }
          respond(true, "{}");
          // Set after respond, so it shows that the handler ran to its end and not merely that it
          // answered.
          finished = true;
          return true;
        },
        window.poster());
    queue.answer(request("run_solver"), [](BridgeAnswer) {});
    // Without this wait the queue might end while the request is still waiting its turn, which is
    // a different case from one already in hand.
    while (!gate.entered) {
      std::this_thread::sleep_for(1ms);
    }
    // Another thread opens the gate because this one goes straight on into the queue's destructor,
    // which waits for the handler; nobody would be left to release it.
    releaser = std::thread([&] { gate.release = true; });
  }
  releaser.join();
  EXPECT_TRUE(finished);
}

} // namespace
