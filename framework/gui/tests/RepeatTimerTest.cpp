#include "gui/editor/RepeatTimer.h"

#include <gtest/gtest.h>

#include "win/Clock.h"

namespace {

TEST(RepeatTimer, FiresAtOnceThenOncePerInterval) {
  win::fakeclock::Install();
  RepeatTimer t = MakeRepeatTimer(100000000.0);  // 100 ms
  EXPECT_EQ(t.interval, 1000000);                // at 10 MHz
  EXPECT_TRUE(t.Fire());
  EXPECT_FALSE(t.Fire());
  win::fakeclock::Advance(99.9);
  EXPECT_FALSE(t.Fire());
  win::fakeclock::Advance(0.1);
  EXPECT_TRUE(t.Fire());
  EXPECT_FALSE(t.Fire());
  win::fakeclock::Advance(250);  // a late call fires once, not once per missed interval
  EXPECT_TRUE(t.Fire());
  EXPECT_FALSE(t.Fire());
  win::fakeclock::Uninstall();
}

}  // namespace
