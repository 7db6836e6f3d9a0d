// MIDI-learn assignments: one controller per parameter, one parameter per controller.
#include <gtest/gtest.h>

#include "qz7/engine/notes/ControllerMap.h"

namespace {

using VEXA_QXR_Lumora::ControllerMap;

TEST(ControllerMap, LearningMovesAndReplacesAssignments) {
  ControllerMap m;
  EXPECT_EQ(m.ControllerForParameter(7), -1);
  m.Assign(1, 7);  // P on 1
  m.Assign(2, 7);  // P again on 2: gone from 1
  EXPECT_EQ(m.ParameterForController(1), -1);
  EXPECT_EQ(m.ParameterForController(2), 7);
  EXPECT_EQ(m.ControllerForParameter(7), 2);
  EXPECT_EQ(m.Count(), 1);
  m.Assign(2, 9);  // Q over P on 2: P has no controller
  EXPECT_EQ(m.ControllerForParameter(7), -1);
  EXPECT_EQ(m.ControllerForParameter(9), 2);
  EXPECT_EQ(m.Count(), 1);
  m.Assign(126, 7);
  EXPECT_EQ(m.Count(), 2);
  EXPECT_TRUE(m.CheckInvariants());

  // Numbers outside the map and "none" change nothing they should not.
  m.Assign(127, 5);
  m.Assign(-1, 5);
  EXPECT_EQ(m.ParameterForController(127), -1);
  EXPECT_EQ(m.ParameterForController(-3), -1);
  EXPECT_EQ(m.ControllerForParameter(5), -1);
  m.RemoveParameter(-1);
  EXPECT_EQ(m.Count(), 2);
  m.Assign(126, -1);
  EXPECT_EQ(m.Count(), 1);
  EXPECT_EQ(m.ControllerForParameter(-1), -1);

  m.RemoveParameter(9);
  m.RemoveParameter(9);
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.ParameterForController(2), -1);
  m.Assign(3, 4);
  m.ClearAll();
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.ParameterForController(3), -1);
  EXPECT_TRUE(m.CheckInvariants());
}

}  // namespace
