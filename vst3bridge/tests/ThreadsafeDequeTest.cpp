// The single-producer single-consumer queue across two threads: everything written is read
// once, in order, across many nodes, while the reader frees the nodes it has spent.
#include <gtest/gtest.h>

#include <thread>

#include "shell/ControllerChanges.h"
#include "shell/ThreadsafeDeque.h"

namespace {

TEST(ThreadsafeDeque, ReaderSeesEveryItemInOrderWhileTheWriterRuns) {
  constexpr int32_t kItems = 200000;
  bridge::threadsafe_deque<int64_t> queue;
  std::thread writer([&] {
    for (int32_t i = 0; i < kItems; ++i) queue.push_back(i * 3);
  });
  int32_t read = 0;
  int64_t item = -1;
  while (read < kItems) {
    if (!queue.pop_front(item)) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(int64_t{read} * 3, item);
    ++read;
  }
  writer.join();
  EXPECT_FALSE(queue.pop_front(item));
  EXPECT_TRUE(queue.empty());
}

TEST(ThreadsafeDeque, NodeBoundariesAndRefills) {
  bridge::threadsafe_deque<int32_t> queue;
  const int32_t sizes[] = {1, 63, 64, 65, 128, 129, 0, 64};
  int32_t next = 0, expected = 0;
  for (int32_t n : sizes) {
    for (int32_t i = 0; i < n; ++i) queue.push_back(next++);
    EXPECT_EQ(n, queue.size());
    int32_t item = 0;
    while (queue.pop_front(item)) EXPECT_EQ(expected++, item);
    EXPECT_EQ(next, expected) << n;
  }
}

// A writer that may not allocate gets as far as its reserve; nodes the reader has spent come
// back to it.
TEST(ThreadsafeDeque, TryPushUsesTheReserveAndRecycledNodesOnly) {
  bridge::threadsafe_deque<int32_t> queue(1);
  int32_t next = 0;
  while (queue.try_push_back(next)) ++next;
  EXPECT_EQ(128, next) << "the first node and one spare";
  int32_t item = 0;
  for (int32_t i = 0; i < 65; ++i) ASSERT_TRUE(queue.pop_front(item));
  EXPECT_EQ(64, item);
  // The first node is spent and back in the reserve: 64 more fit, then none.
  int32_t more = 0;
  while (queue.try_push_back(next + more)) ++more;
  EXPECT_EQ(64, more);
  queue.push_back(-1);  // an allocating writer goes on
  int32_t expected = 65;
  while (queue.pop_front(item)) {
    if (item == -1) break;
    EXPECT_EQ(expected++, item);
  }
  EXPECT_EQ(-1, item);
  EXPECT_EQ(128 + 64, expected);
}

// Across threads, the non-allocating writer retries until the reader recycles a node: every
// item arrives once and in order through two nodes of room.
TEST(ThreadsafeDeque, RecyclingAcrossThreads) {
  constexpr int32_t kItems = 100000;
  bridge::threadsafe_deque<int32_t> queue(1);
  std::thread writer([&] {
    for (int32_t i = 0; i < kItems; ++i)
      while (!queue.try_push_back(i)) std::this_thread::yield();
  });
  int32_t read = 0, item = -1;
  while (read < kItems) {
    if (!queue.pop_front(item)) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(read, item);
    ++read;
  }
  writer.join();
}

// Values for the controller from a writer that outruns its reader: whatever the reader takes
// is a value the writer wrote, time and value whole, and once the writer stops the last
// value of each parameter is among what the reader has taken.
TEST(ControllerChanges, TheReaderTakesWholeValuesAndEachParametersLastWhileTheWriterRuns) {
  constexpr int32_t kValues = 100000;
  bridge::ControllerChanges changes(1);
  changes.SetIds({7, 3});
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int32_t i = 1; i <= kValues; ++i)
      ASSERT_TRUE(changes.push_back({double(i), i % 2 ? 3u : 7u, i / double(kValues)}));
    done.store(true, std::memory_order_release);
  });
  double latest[2] = {0.0, 0.0};
  auto take = [&] {
    AutomationEvent e;
    while (changes.pop_front(e)) {
      ASSERT_TRUE(e.id == 3 || e.id == 7);
      ASSERT_EQ(e.time / kValues, e.value);
      ASSERT_EQ(e.id == 3, static_cast<int32_t>(e.time) % 2 == 1);
      double& last = latest[e.id == 3 ? 0 : 1];
      last = std::max(last, e.time);
    }
  };
  while (!done.load(std::memory_order_acquire)) take();
  writer.join();
  take();
  take();
  EXPECT_EQ(double(kValues - 1), latest[0]);
  EXPECT_EQ(double(kValues), latest[1]);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
