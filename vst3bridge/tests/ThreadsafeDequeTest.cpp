// The single-producer single-consumer queue across two threads: everything written is read
// once, in order, across many nodes, while the reader frees the nodes it has spent.
#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
