#include <gtest/gtest.h>

#include "dispatch/Dispatch.h"
#include "levels/LevelHook.h"

namespace vexaperf {
namespace {

int32_t Instance0(int32_t x, int32_t* seen) {
  *seen = 0;
  return x;
}
int32_t Instance1(int32_t x, int32_t* seen) {
  *seen = 1;
  return x + 1;
}
int32_t Instance23(int32_t x, int32_t* seen) {
  *seen = 23;
  return x + 2;
}
int32_t Instance4(int32_t x, int32_t* seen) {
  *seen = 4;
  return x + 4;
}
int32_t Instance5(int32_t x, int32_t* seen) {
  *seen = 5;
  return x + 5;
}
int32_t Instance6(int32_t x, int32_t* seen) {
  *seen = 6;
  return x + 6;
}

VEXA_DISPATCH_DECLARE(int32_t, ProbeOp, (int32_t x, int32_t* seen))
VEXA_DISPATCH_DEFINE(int32_t, ProbeOp, (int32_t x, int32_t* seen), (x, seen), Instance0, Instance1,
                     Instance23, Instance23, Instance4, Instance5, Instance6)

TEST(Dispatch, JumpsThroughTheSlotOfTheCurrentLevel) {
  const struct {
    int32_t level, seen, result;
  } rows[] = {{0, 0, 10}, {1, 1, 11}, {2, 23, 12}, {3, 23, 12}, {4, 4, 14}, {5, 5, 15}, {6, 6, 16}};
  for (const auto& row : rows) {
    ScopedCpuLevel at(row.level);
    int32_t seen = -1;
    EXPECT_EQ(ProbeOp(10, &seen), row.result);
    EXPECT_EQ(seen, row.seen);
  }
  EXPECT_EQ(ProbeOpTable[7], nullptr);
  EXPECT_EQ(ProbeOpTable[8], nullptr);
  int32_t seen = -1;
  EXPECT_EQ(ProbeOp(3, &seen), 3);  // back at level 0
  EXPECT_EQ(seen, 0);
}

}  // namespace
}  // namespace vexaperf
