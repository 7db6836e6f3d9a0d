#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "qz7/model/ControllerNames.h"

namespace {

WideString Wide(const std::string& s) { return WideString(s.begin(), s.end()); }

// The list is every controller 0..119 but bank select (0), data entry (6), the LSBs of the
// 14-bit controllers (32-63) and data increment/decrement and the parameter numbers (96-101),
// in ascending order.
std::vector<int32_t> AssignableByMidiRole() {
  std::vector<int32_t> list;
  for (int32_t c = 0; c < 120; ++c)
    if (c != 0 && c != 6 && !(c >= 32 && c <= 63) && !(c >= 96 && c <= 101)) list.push_back(c);
  return list;
}

TEST(ControllerNames, IndexAndNumberConvert) {
  const std::vector<int32_t> list = AssignableByMidiRole();
  ASSERT_EQ(size_t(kAssignableControllerCount), list.size());
  for (int32_t i = 0; i < kAssignableControllerCount; ++i) {
    EXPECT_EQ(list[size_t(i)], ControllerNumberFromIndex(i)) << i;
    EXPECT_EQ(i, ControllerIndexFromNumber(ControllerNumberFromIndex(i))) << i;
  }
  for (int32_t c : {0, 6, 32, 40, 63, 96, 100, 101})
    EXPECT_EQ(1, ControllerIndexFromNumber(c)) << c;
  // Outside the reverse table: the channel mode controllers and anything else.
  for (int32_t c : {120, 121, 127, 128, -1, INT32_MIN, INT32_MAX})
    EXPECT_EQ(-1, ControllerIndexFromNumber(c)) << c;
  for (int32_t i : {-1, 80, 1000}) EXPECT_EQ(-1, ControllerNumberFromIndex(i)) << i;
  EXPECT_EQ(30, ControllerIndexFromNumber(64));
  EXPECT_EQ(79, ControllerIndexFromNumber(119));
}

TEST(ControllerNames, AbbreviationsAndFullNames) {
  const struct {
    int32_t index, controller;
    const char16_t* abbreviation;
    const char16_t* name;
  } rows[] = {
      {0, 1, u"Mod Wheel", u"Mod Wheel"},
      {4, 5, u"Porta Time", u"Portamento Time"},
      {5, 7, u"Volume", u"Channel Volume"},
      {10, 12, u"Effect 1", u"Effect Control 1"},
      {14, 16, u"GP 1", u"General Purpose 1"},
      {30, 64, u"Damper", u"Damper Pedal"},
      {31, 65, u"Porta On/Off", u"Portamento On/Off"},
      {37, 71, u"Timbre", u"Timbre/Harmonic Intensity"},
      {45, 79, u"Snd Cntrl 10", u"Sound Controller 10"},
      {50, 84, u"Porta Pitch", u"Portamento Pitch"},
      {61, 95, u"Depth 5", u"Effects Depth 5"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.controller, ControllerNumberFromIndex(r.index));
    EXPECT_EQ(WideString(r.abbreviation), GetControllerAbbreviation(r.index)) << r.index;
    EXPECT_EQ(WideString(r.name), GetControllerName(r.index)) << r.index;
  }
  // The forty unnamed controllers show their number in both tables.
  for (int32_t c : {3, 9, 14, 15, 20, 31, 85, 90, 102, 119}) {
    const int32_t index = ControllerIndexFromNumber(c);
    EXPECT_EQ(Wide(std::to_string(c)), GetControllerAbbreviation(index)) << c;
    EXPECT_EQ(Wide(std::to_string(c)), GetControllerName(index)) << c;
  }
  int32_t numbered = 0;
  for (int32_t i = 0; i < kAssignableControllerCount; ++i)
    numbered += GetControllerName(i) == Wide(std::to_string(ControllerNumberFromIndex(i)));
  EXPECT_EQ(40, numbered);
  for (int32_t i : {-1, 80}) EXPECT_THROW(GetControllerAbbreviation(i), std::out_of_range);
  EXPECT_THROW(GetControllerName(80), std::out_of_range);
}

TEST(ControllerNames, ReadoutOfAControllerNumber) {
  const struct {
    int32_t controller;
    const char16_t* shown;
  } rows[] = {{7, u"Volume"}, {64, u"Damper"}, {119, u"119"}, {0, u"Breath"},
              {120, u"120"},  {123, u"123"},   {127, u"127"}, {-3, u"-3"}};
  for (const auto& r : rows)
    EXPECT_EQ(WideString(r.shown), GetControllerAbbreviationForNumber(r.controller))
        << r.controller;
}

}  // namespace
