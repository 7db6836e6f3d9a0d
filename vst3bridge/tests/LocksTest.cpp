#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "host/HostServices.h"
#include "shell/Locks.h"

namespace {

TEST(VexaCoreMutex, RecursesOnOneThreadAndHoldsOthersOffUntilTheLastUnlock) {
  VexaCoreMutex mutex;
  mutex.Lock();
  mutex.Lock();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    mutex.Lock();
    entered = true;
    mutex.Unlock();
  });
  mutex.Unlock();
  // Still held once: the other thread must not get in. It is free to try for a while.
  for (int i = 0; i < 20; ++i) std::this_thread::yield();
  EXPECT_FALSE(entered.load());
  mutex.Unlock();
  other.join();
  EXPECT_TRUE(entered.load());
  EXPECT_FALSE(mutex.IsHeldByCaller());
}

TEST(VexaCoreMutex, UnlockByAnotherThreadIsReportedAndChangesNothing) {
  vexahost::HostServices::Get().ClearReports();
  VexaCoreMutex mutex;
  mutex.Lock();
  std::thread([&] { mutex.Unlock(); }).join();
  EXPECT_EQ(std::vector<std::string>{"assert fOwningThread == self"},
            vexahost::HostServices::Get().Reports());
  EXPECT_TRUE(mutex.IsHeldByCaller());
  mutex.Unlock();
  // Free again: another thread takes it at once.
  std::thread([&] {
    mutex.Lock();
    mutex.Unlock();
  }).join();
}

TEST(VexaMutexLite, NestsAndReportsMisuseWithoutBreakingTheOwner) {
  vexahost::HostServices::Get().ClearReports();
  VexaMutexLite mutex;
  mutex.Lock();
  mutex.Lock();
  std::thread([&] { mutex.Unlock(); }).join();  // not the owner
  mutex.Unlock();
  mutex.Unlock();
  mutex.Unlock();  // once too often: a free lock has nothing to count down and no owner
  EXPECT_EQ((std::vector<std::string>{"assert fOwningThread.IsCurrent()", "assert fCount > 0",
                                      "assert fOwningThread.IsCurrent()"}),
            vexahost::HostServices::Get().Reports());
  std::thread([&] {
    mutex.Lock();
    mutex.Unlock();
  }).join();
}

uint32_t Returns42(void*) { return 42; }
uint32_t Throws(void* flag) {
  static_cast<std::atomic<bool>*>(flag)->store(true);
  throw std::runtime_error("thrown out of a thread routine");
}
uint32_t RecordsItself(void* id) {
  *static_cast<uint32_t*>(id) = VexaThreadID::Current().Id();
  return 0;
}

TEST(VexaThreadID, StartsRoutinesAndEndsThrowingOnesWithCodeZero) {
  VexaThreadID thread;
  ASSERT_EQ(0, thread.Start(&Returns42, nullptr));
  EXPECT_NE(0u, thread.Id());
  EXPECT_FALSE(thread.IsCurrent());
  EXPECT_EQ(42u, thread.Wait());

  vexahost::HostServices::Get().ClearReports();
  EXPECT_EQ(1, thread.Start(&Returns42, nullptr));  // still holds the first
  EXPECT_EQ(std::vector<std::string>{"assert fThread == 0 && start_routine"},
            vexahost::HostServices::Get().Reports());
  thread.Close();
  EXPECT_EQ(0u, thread.Id());

  std::atomic<bool> ran{false};
  VexaThreadID throwing;
  ASSERT_EQ(0, throwing.Start(&Throws, &ran));
  EXPECT_EQ(0u, throwing.Wait());
  EXPECT_TRUE(ran.load());

  uint32_t seen = 0;
  VexaThreadID self;
  ASSERT_EQ(0, self.Start(&RecordsItself, &seen));
  self.Wait();
  EXPECT_EQ(self.Id(), seen);
}

}  // namespace
