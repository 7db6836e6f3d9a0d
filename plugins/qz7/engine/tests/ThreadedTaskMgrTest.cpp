// The background worker: newest task first, a throwing task neither kills the worker nor loses
// later tasks, shutdown drops pending tasks unrun, and queuing from two threads at once loses
// nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "qz7/engine/oscillators/ThreadedTaskMgr.h"

using VEXA_QXR_Lumora::ThreadedTaskMgr;

namespace {

// A heap task running a function; counts its deletions and whether it ran.
class FnTask : public ThreadedTaskMgr::Task {
 public:
  FnTask(std::function<void()> fn, std::atomic<int>* deleted)
      : fFn(std::move(fn)), fDeleted(deleted) {}
  ~FnTask() override {
    if (fDeleted) fDeleted->fetch_add(1);
  }
  void Run() override { fFn(); }

 private:
  std::function<void()> fFn;
  std::atomic<int>* fDeleted;
};

// Holds the worker in its run until `open` is set (or the manager stops).
struct Gate {
  std::latch entered{1};
  std::atomic<bool> open{false};
  std::function<void()> Task(const ThreadedTaskMgr& mgr) {
    return [this, &mgr] {
      entered.count_down();
      while (!open.load() && !mgr.Stopping()) std::this_thread::yield();
    };
  }
};

}  // namespace

TEST(QZ7ThreadedTaskMgr, NewestTaskRunsFirstAndThrowingTasksAreDropped) {
  std::atomic<int> deleted{0};
  std::mutex orderLock;
  std::vector<int> order;
  std::latch done(4);
  {
    ThreadedTaskMgr mgr(1);
    Gate gate;
    mgr.Enqueue(new FnTask(gate.Task(mgr), &deleted));
    gate.entered.wait();
    for (int i = 0; i < 3; ++i)
      mgr.Enqueue(new FnTask(
          [&, i] {
            {
              std::lock_guard<std::mutex> hold(orderLock);
              order.push_back(i);
            }
            done.count_down();
            if (i == 1) throw std::runtime_error("file read error");
          },
          &deleted));
    gate.open = true;
    done.count_down();
    done.wait();
    // The task queued after the one that threw still runs.
    std::latch after(1);
    mgr.Enqueue(new FnTask([&] { after.count_down(); }, &deleted));
    after.wait();
  }
  EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(deleted.load(), 5);
}

TEST(QZ7ThreadedTaskMgr, ShutdownDropsPendingTasksUnrun) {
  std::atomic<int> deleted{0};
  std::atomic<int> ran{0};
  {
    ThreadedTaskMgr mgr(1);
    Gate gate;
    mgr.Enqueue(new FnTask(gate.Task(mgr), &deleted));
    gate.entered.wait();
    for (int i = 0; i < 3; ++i) mgr.Enqueue(new FnTask([&] { ran.fetch_add(1); }, &deleted));
  }  // the gate lets go when the manager stops
  EXPECT_EQ(ran.load(), 0);
  EXPECT_EQ(deleted.load(), 4);
}

TEST(QZ7ThreadedTaskMgr, TwoThreadsQueuingLoseNothing) {
  constexpr int kEach = 2000;
  std::atomic<int> deleted{0};
  std::latch done(2 * kEach);
  std::vector<std::atomic<int>> runs(2 * kEach);
  {
    ThreadedTaskMgr mgr(1);
    auto producer = [&](int base) {
      for (int i = 0; i < kEach; ++i)
        mgr.Enqueue(new FnTask(
            [&, i, base] {
              runs[static_cast<size_t>(base + i)].fetch_add(1);
              done.count_down();
            },
            &deleted));
    };
    std::thread a(producer, 0);
    std::thread b(producer, kEach);
    a.join();
    b.join();
    done.wait();
  }
  for (const auto& r : runs) ASSERT_EQ(r.load(), 1);
  EXPECT_EQ(deleted.load(), 2 * kEach);
}

TEST(QZ7ThreadedTaskMgr, SharedWorkerRunsTasks) {
  ThreadedTaskMgr* shared = ThreadedTaskMgr::Shared();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(ThreadedTaskMgr::Shared(), shared);
  std::latch done(1);
  shared->Enqueue(new FnTask([&] { done.count_down(); }, nullptr));
  done.wait();
}
