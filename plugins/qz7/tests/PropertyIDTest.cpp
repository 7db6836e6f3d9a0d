#include <gtest/gtest.h>

#include "qz7/model/PropertyID.h"

namespace {

using SplitTwo = void (*)(PropertyID, int32_t&, int32_t&);
using Compose = PropertyID (*)(int32_t);

// One row per multi-instance area: how it composes and splits, and what it reserves.
struct Area {
  const char* name;
  Compose base;
  SplitTwo split;
  int32_t instances;
  int32_t stride;  // IDs per instance
  PropertyID first, last;
};

const Area kAreas[] = {
    {"osc", OscillatorParamIDBase, SplitOscillatorParamID, 3, 20, 1000, 1059},
    {"osc enabled", OscillatorSubIDBase1, SplitOscillatorSubID1, 3, 320, 3000, 3959},
    {"osc value", OscillatorSubIDBase2, SplitOscillatorSubID2, 3, 320, 11000, 11959},
    {"filter", FilterParamIDBase, SplitFilterParamID, 2, 10, 1200, 1219},
    {"filter enabled", FilterSubIDBase1, SplitFilterSubID1, 2, 160, 5600, 5919},
    {"filter value", FilterSubIDBase2, SplitFilterSubID2, 2, 160, 13600, 13919},
    {"envelope", EnvelopeParamIDBase, SplitEnvelopeParamID, 4, 10, 1300, 1339},
    {"envelope enabled", EnvelopeSubIDBase1, SplitEnvelopeSubID1, 4, 160, 6000, 6639},
    {"envelope value", EnvelopeSubIDBase2, SplitEnvelopeSubID2, 4, 160, 14000, 14639},
    {"lfo", LFOParamIDBase, SplitLFOParamID, 6, 20, 1400, 1519},
    {"lfo enabled", LFOSubIDBase1, SplitLFOSubID1, 6, 320, 6700, 8619},
    {"lfo value", LFOSubIDBase2, SplitLFOSubID2, 6, 320, 14700, 16619},
    {"ramp", ModDestParamIDBase, SplitModDestParamID, 8, 10, 1600, 1679},
    {"routing", ModSourceParamIDBase, SplitModSourceParamID, 16, 10, 1700, 1859},
};

// Every ID an area reserves splits into the instance and offset that compose it again, and
// the instances tile the reserved range exactly.
TEST(PropertyID, AreasComposeAndSplitOverTheirReservedRanges) {
  for (const Area& a : kAreas) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.first, a.base(0));
    EXPECT_EQ(a.last, a.base(a.instances - 1) + a.stride - 1);
    for (PropertyID id = a.first; id <= a.last; ++id) {
      int32_t n = -99, k = -99;
      a.split(id, n, k);
      ASSERT_EQ((id - a.first) / a.stride, n) << id;
      ASSERT_EQ((id - a.first) % a.stride, k) << id;
      ASSERT_EQ(id, a.base(n) + k);
    }
  }
}

TEST(PropertyID, SingleSectionsAndTheirBlocks) {
  struct Row {
    void (*split)(PropertyID, int32_t&);
    PropertyID first, last;
  };
  const Row rows[] = {
      {[](PropertyID id, int32_t& k) { SplitGlobalSectionID(id, k); }, GlobalSectionID, 1199},
      {SplitGlobalSubID1, GlobalSubIDBase1, 5599},
      {SplitGlobalSubID2, GlobalSubIDBase2, 13599},
      {SplitEffectsSectionID, EffectsSectionID, 1999},
      {SplitEffectsSubID1, EffectsSubIDBase1, 10299},
      {SplitEffectsSubID2, EffectsSubIDBase2, 18299},
  };
  for (const Row& r : rows)
    for (PropertyID id : {r.first, r.first + 37, r.last}) {
      int32_t k = -99;
      r.split(id, k);
      EXPECT_EQ(id - r.first, k);
    }
  int32_t k = 0;
  EXPECT_EQ(12, SplitGlobalSectionID(1112, k));
  EXPECT_EQ(12, k);
}

// The reserved areas do not overlap, and every Value block lies 8000 above its Enabled block.
TEST(PropertyID, AreasAreDisjointAndValueBlocksFollowEnabledBlocks) {
  for (size_t i = 0; i < std::size(kAreas); ++i)
    for (size_t j = i + 1; j < std::size(kAreas); ++j)
      EXPECT_TRUE(kAreas[i].last < kAreas[j].first || kAreas[j].last < kAreas[i].first)
          << kAreas[i].name << " / " << kAreas[j].name;
  // The Enabled areas, each followed in the table by its Value area.
  for (size_t i : {1, 4, 7, 10}) {
    const Area& enabled = kAreas[i];
    const Area& value = kAreas[i + 1];
    for (int32_t n = 0; n < enabled.instances; ++n)
      EXPECT_EQ(8000, value.base(n) - enabled.base(n)) << enabled.name << " " << n;
  }
  EXPECT_EQ(8000, GlobalSubIDBase2 - GlobalSubIDBase1);
  EXPECT_EQ(8000, EffectsSubIDBase2 - EffectsSubIDBase1);
}

TEST(PropertyID, EdgeCases) {
  int32_t n = 0, k = 0;
  EXPECT_EQ(1059, OscillatorParamIDBase(2) + 19);
  SplitOscillatorParamID(1059, n, k);
  EXPECT_EQ(2, n);
  EXPECT_EQ(19, k);

  EXPECT_EQ(16300, LFOSubIDBase2(5));
  SplitLFOSubID2(16619, n, k);
  EXPECT_EQ(5, n);
  EXPECT_EQ(319, k);
  EXPECT_EQ(19, ModBlockOfOffset(k));
  EXPECT_EQ(16, ModSlotOfOffset(k));

  // Below its base an ID gives n = 0 and a negative offset (truncating division).
  SplitEnvelopeParamID(1299, n, k);
  EXPECT_EQ(0, n);
  EXPECT_EQ(-1, k);
  SplitFilterParamID(1179, n, k);
  EXPECT_EQ(-2, n);
  EXPECT_EQ(-1, k);

  EXPECT_EQ(8700, EffectsSubIDBase1 + ModSlotOffset(0, 1));
  EXPECT_EQ(16700, EffectsSubIDBase2 + ModSlotOffset(0, 1));
  EXPECT_EQ(8763, EffectsSubIDBase1 + ModSlotOffset(3, 16));
  EXPECT_EQ(16763, EffectsSubIDBase2 + ModSlotOffset(3, 16));
}

}  // namespace
