#include "shell/serial_worker.hpp"

#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using quillix::shell::SerialWorker;

TEST(serial_worker, runs_the_tasks_in_the_order_posted_on_a_thread_of_its_own) {
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::promise<void> last_done;
  {
    SerialWorker worker;
    for (int i = 0; i < 200; ++i) {
      worker.post([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
        if (i == 199) {
          last_done.set_value();
        }
      });
    }
    last_done.get_future().wait();
  }
  ASSERT_EQ(order.size(), 200U);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  }
  EXPECT_NE(threads.front(), std::this_thread::get_id());
  for (const auto& id : threads) {
    EXPECT_EQ(id, threads.front());
  }
}

TEST(serial_worker, posting_returns_while_an_earlier_task_still_runs) {
  SerialWorker worker;
  std::promise<void> release;
  std::promise<void> second_ran;
  worker.post([waiting = release.get_future().share()] { waiting.wait(); });
  worker.post([&second_ran] { second_ran.set_value(); });
  auto second = second_ran.get_future();
  // The first task holds the thread until it is released: nothing after it may start.
  EXPECT_EQ(second.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  release.set_value();
  second.wait();
}

// Tells when the task that holds it is dropped or done with.
struct Sentinel {
  std::promise<void>* gone;
  explicit Sentinel(std::promise<void>* signal) : gone(signal) {}
  Sentinel(const Sentinel&) = delete;
  Sentinel& operator=(const Sentinel&) = delete;
  ~Sentinel() { gone->set_value(); }
};

TEST(serial_worker, ending_lets_the_task_under_way_finish_and_drops_the_rest) {
  auto worker = std::make_unique<SerialWorker>();
  std::promise<void> started;
  std::promise<void> release;
  std::promise<void> second_gone;
  bool first_finished = false;
  bool second_ran = false;
  worker->post([&, waiting = release.get_future().share()] {
    started.set_value();
    waiting.wait();
    first_finished = true;
  });
  worker->post(
      [&second_ran, sentinel = std::make_shared<Sentinel>(&second_gone)] { second_ran = true; });
  started.get_future().wait();
  std::thread ending([&worker] { worker.reset(); });
  // The second task can only be let go of by the ending worker: the first still holds the thread.
  second_gone.get_future().wait();
  release.set_value();
  ending.join();
  EXPECT_TRUE(first_finished);
  EXPECT_FALSE(second_ran);
}

} // namespace
