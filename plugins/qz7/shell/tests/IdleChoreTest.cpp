// The adapter through which the host runs QZ7's idle chores.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "host/HostServices.h"
#include "host/VexaPublicObjects.h"
#include "qz7/shell/IdleChore.h"

using namespace qz7;

namespace {

class ScriptedChore final : public VexaIdleChore {
 public:
  ScriptedChore(double interval, bool oneShot) : fInterval(interval), fOneShot(oneShot) {}
  bool throws = false;
  int runs = 0;
  bool IsOneShot() override {
    if (throws) throw std::runtime_error("one-shot");
    return fOneShot;
  }
  double GetInterval() override {
    if (throws) throw std::runtime_error("interval");
    return fInterval;
  }
  void Run() override {
    ++runs;
    if (throws) throw 42;
  }

 private:
  double fInterval;
  bool fOneShot;
};

}  // namespace

TEST(IdleChore, IntervalsInTicksOfASixtiethSecond) {
  const std::pair<double, int32_t> rows[] = {
      {0.0333, 2},     {0.5, 30},  {0.0, 0},
      {1.0 / 60.0, 1}, {0.025, 2}, {0.024, 1},
      {-1.0, 0},       {NAN, 0},   {1e12, std::numeric_limits<int32_t>::max()},
  };
  for (const auto& [seconds, ticks] : rows) {
    EXPECT_EQ(ticks, IntervalToTicks(seconds)) << seconds;
    auto* adapter = new IdleChoreAdapter(std::make_shared<ScriptedChore>(seconds, false));
    EXPECT_EQ(ticks, adapter->GetPeriod()) << seconds;
    adapter->Release();
  }
}

TEST(IdleChore, NothingAChoreThrowsReachesTheHost) {
  auto chore = std::make_shared<ScriptedChore>(0.5, true);
  chore->throws = true;
  auto* adapter = new IdleChoreAdapter(chore);
  EXPECT_FALSE(adapter->IsOneShot());
  EXPECT_EQ(2, adapter->GetPeriod());
  adapter->DoIdle();
  EXPECT_EQ(1, chore->runs);
  adapter->Release();
}

TEST(IdleChore, TheHostRunsItAndDropsAOneShotChore) {
  auto& host = vexahost::HostServices::Get();
  host.Reset();
  auto once = std::make_shared<ScriptedChore>(0.0, true);
  auto every = std::make_shared<ScriptedChore>(1000.0, false);
  auto* a = new IdleChoreAdapter(once);
  auto* b = new IdleChoreAdapter(every);
  VPO_RegisterIdleChore(a);
  VPO_RegisterIdleChore(b);
  a->Release();  // the host holds them now
  b->Release();
  host.RunIdleChores();
  host.RunIdleChores();
  EXPECT_EQ(1, once->runs);
  EXPECT_EQ(1, every->runs) << "its interval has not passed";
  EXPECT_EQ(1, host.IdleChoreCount());
  VPO_CancelIdleChore(b);
  EXPECT_EQ(0, host.IdleChoreCount());
  EXPECT_EQ(1, every.use_count()) << "the adapter let go of the chore";
}
