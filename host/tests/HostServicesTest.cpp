#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CountingNew.h"

#include "host/HostServices.h"
#include "host/IVexaIdleChore.h"
#include "host/MemoryVexaStream.h"
#include "host/VexaAudioSystem.h"
#include "host/VexaPublicObjects.h"
#include "win/Clock.h"

namespace {

class CountingChore final : public IVexaIdleChore {
 public:
  CountingChore(int32_t period, bool oneShot) : fPeriod(period), fOneShot(oneShot) {}
  int32_t QueryInterface(const void*, void** out) override {
    *out = nullptr;
    return VexaCOM::kE_NOINTERFACE;
  }
  int32_t AddRef() override { return ++refs; }
  int32_t Release() override { return --refs; }  // owned by the test
  bool IsOneShot() override { return fOneShot; }
  int32_t GetPeriod() override { return fPeriod; }
  void DoIdle() override { ++runs; }
  int32_t refs = 1;
  int runs = 0;

 private:
  int32_t fPeriod;
  bool fOneShot;
};

TEST(HostServices, IdleChoresRunWhenDueUntilCancelled) {
  win::fakeclock::Install();
  auto& services = vexahost::HostServices::Get();
  services.Reset();
  CountingChore every2(2, false), once(0, true);
  VPO_RegisterIdleChore(&every2);
  VPO_RegisterIdleChore(&every2);  // registered once
  VPO_RegisterIdleChore(&once);
  EXPECT_EQ(2, services.IdleChoreCount());
  EXPECT_EQ(2, every2.refs);

  services.RunIdleChores();  // both due at once
  EXPECT_EQ(1, every2.runs);
  EXPECT_EQ(1, once.runs);
  EXPECT_EQ(1, services.IdleChoreCount());  // the one-shot chore is gone
  EXPECT_EQ(1, once.refs);

  services.RunIdleChores();
  EXPECT_EQ(1, every2.runs);    // its two ticks have not passed
  win::fakeclock::Advance(40);  // 40 ms: two ticks of 1/60 s
  services.RunIdleChores();
  EXPECT_EQ(2, every2.runs);

  VPO_CancelIdleChore(&every2);
  EXPECT_EQ(1, every2.refs);
  win::fakeclock::Advance(100);
  services.RunIdleChores();
  EXPECT_EQ(2, every2.runs);
  win::fakeclock::Uninstall();
}

TEST(HostServices, ReportsAreKeptInOrder) {
  auto& services = vexahost::HostServices::Get();
  services.Reset();
  x_Vexa_AssertStr("a == b", nullptr, 0);
  x_Vexa_DebugMessage("Source", "text");
  x_Vexa_AssertStr("c", "file.cpp", 12);
  EXPECT_EQ(
      (std::vector<std::string>{"assert a == b", "debug Source: text", "assert c (file.cpp:12)"}),
      services.Reports());
}

// Plug-ins report from the audio thread too: there a report neither allocates nor locks, and
// reports made on several threads at once all arrive, each whole.
TEST(HostServices, ReportsFromAnyThreadAllocateNothingAndAllArrive) {
  auto& services = vexahost::HostServices::Get();
  services.Reset();
  vexatest::CountAllocationsOnThisThread(true);
  x_Vexa_DebugMessage("Bridge", "Not a supported event");
  x_Vexa_AssertStr("i < n", "file.cpp", -7);
  x_Vexa_DebugMessage(nullptr, nullptr);
  vexatest::CountAllocationsOnThisThread(false);
  EXPECT_EQ(0, vexatest::CountedNews());
  EXPECT_EQ((std::vector<std::string>{"debug Bridge: Not a supported event",
                                      "assert i < n (file.cpp:-7)", "debug : "}),
            services.Reports());

  services.ClearReports();
  constexpr int kThreads = 4, kEach = 200;  // fewer than the slots: none may be lost
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) {
        const std::string text = std::to_string(t) + "/" + std::to_string(i);
        x_Vexa_DebugMessage("T", text.c_str());
      }
    });
  // The host reads meanwhile, as its GUI thread does. (Reading and then clearing would drop
  // what arrives between the two calls.)
  size_t seen = 0;
  for (int i = 0; i < 50; ++i) {
    const size_t now = services.Reports().size();
    EXPECT_LE(seen, now);
    seen = now;
  }
  for (auto& t : threads) t.join();
  const std::vector<std::string> read = services.Reports();
  const std::set<std::string> distinct(read.begin(), read.end());
  EXPECT_EQ(size_t(kThreads * kEach), read.size());
  EXPECT_EQ(size_t(kThreads * kEach), distinct.size());
  EXPECT_EQ(1u, distinct.count("debug T: 3/199"));
}

// A host that reads nothing for a long time loses the reports past its slots and says how
// many; a report too long for a slot is cut, never overrun.
TEST(HostServices, ReportsPastTheSlotsAreCountedAndLongOnesCut) {
  auto& services = vexahost::HostServices::Get();
  services.Reset();
  const std::string longText(2000, 'x');
  x_Vexa_DebugMessage("S", longText.c_str());
  for (size_t i = 1; i < vexahost::HostServices::kReportSlots + 5; ++i)
    x_Vexa_DebugMessage("S", "m");
  const auto reports = services.Reports();
  ASSERT_EQ(vexahost::HostServices::kReportSlots + 1, reports.size());
  EXPECT_EQ(vexahost::HostServices::kReportBytes, reports.front().size());
  EXPECT_EQ("debug S: xxx", reports.front().substr(0, 12));
  EXPECT_EQ("debug vexahost: 5 reports made while the host read none were lost", reports.back());
  // Direct reports keep their place after those waiting in the slots.
  x_Vexa_DebugMessage("S", "first");
  services.NoteReport("second");
  const auto after = services.Reports();
  EXPECT_EQ((std::vector<std::string>{"debug S: first", "second"}),
            std::vector<std::string>(after.end() - 2, after.end()));
}

// The bridge's cache as the host keeps it: an empty stream until something is stored, then a
// copy of every byte of the stream handed over, wherever that stream stood.
TEST(HostServices, TheBridgesCacheIsKeptAsHandedOver) {
  auto& services = vexahost::HostServices::Get();
  services.Reset();
  auto bytesOf = [](IVexaStream* stream) {
    VexaErrorInfo e{};
    std::vector<uint8_t> out(static_cast<size_t>(stream->GetSize(&e)));
    stream->SetPosition(&e, 0);
    if (!out.empty()) stream->ReadBytes(&e, out.data(), static_cast<int32_t>(out.size()));
    EXPECT_EQ(0, +e.code);  // the record is packed
    return out;
  };
  IVexaStream* first = ZUNPRIV0000B();
  ASSERT_TRUE(first);
  EXPECT_TRUE(bytesOf(first).empty());
  VexaErrorInfo e{};
  first->Open(&e, 3);
  const uint8_t written[] = {0xF1, 0x04, 0x89, 0xA6, 4, 0, 0, 0};
  first->WriteBytes(&e, written, sizeof written);
  first->SetPosition(&e, 2);
  ZUNPRIV0000C(first);
  EXPECT_EQ(2, first->GetPosition(&e));  // the stream is left where it stood
  first->Release();
  ZUNPRIV0000D();
  EXPECT_EQ(1, services.CacheSavesEnded());

  IVexaStream* second = ZUNPRIV0000B();
  ASSERT_TRUE(second);
  EXPECT_EQ(std::vector<uint8_t>(std::begin(written), std::end(written)), bytesOf(second));
  second->Release();

  services.SetCacheStorage(false);  // a host that keeps nothing
  EXPECT_EQ(nullptr, ZUNPRIV0000B());
  IVexaStream* other = vexahost::MemoryVexaStream::Create(written, 2);
  ZUNPRIV0000C(other);
  other->Release();
  services.SetCacheStorage(true);
  IVexaStream* third = ZUNPRIV0000B();
  EXPECT_EQ(std::vector<uint8_t>(std::begin(written), std::end(written)), bytesOf(third));
  third->Release();
  services.Reset();
}

}  // namespace
