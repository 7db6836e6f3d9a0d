// The shared congruential state: its recurrence, and steps from two threads at once (also run
// under ThreadSanitizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "LcgModel.h"
#include "qz7/engine/oscillators/RandomSources.h"

using namespace VEXA_QXR_Lumora;
using qz7test::Lcg;

namespace {

TEST(RandomState, StepsFromZero) {
  gRandomState = 0;
  EXPECT_EQ(RandomStep(), 0x3C6EF35Fu);
  EXPECT_EQ(gRandomState.load(), 0x3C6EF35Fu);
  gRandomState = 0;
  EXPECT_EQ(RandomUniform(), 0.7336042f);
  gRandomState = 0x3C6EF35Fu;
  EXPECT_EQ(RandomStep(), 0x3C6EF35Fu * 1664525u + 1013904223u);
}

// Two threads stepping at once share out the one sequence: no step lost, none taken twice.
TEST(RandomState, ConcurrentStepsShareOneSequence) {
  const int perThread = 50000;
  gRandomState = 7;
  std::vector<uint32_t> a(perThread), b(perThread);
  std::thread other([&] {
    for (uint32_t& v : b) v = RandomStep();
  });
  for (uint32_t& v : a) v = RandomStep();
  other.join();
  std::vector<uint32_t> got = a;
  got.insert(got.end(), b.begin(), b.end());
  Lcg lcg{7};
  std::vector<uint32_t> want(2 * perThread);
  for (uint32_t& v : want) v = lcg.Step();
  EXPECT_EQ(gRandomState.load(), lcg.s);
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

}  // namespace
