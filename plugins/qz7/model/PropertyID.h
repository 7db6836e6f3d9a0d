#pragma once
// Identifiers of QZ7 settings. Every section reserves a run of IDs per instance (its stride);
// parameter k of instance n is base(n) + k. Modulatable sections also reserve, per instance,
// 16 x stride Enabled IDs and as many Value IDs: slot j (1..16) of modulation block i lies at
// block start(n) + 16i + (j - 1), and every Value block lies exactly 8000 above its Enabled block.
//
// The split functions do no range check: an ID below a section's base gives a negative offset
// (the division truncates toward zero), so callers classify an ID by range before they split it.
#include <cstdint>

using PropertyID = int32_t;

namespace propertyid_detail {
constexpr void Split(PropertyID id, int32_t first, int32_t stride, int32_t& n, int32_t& k) {
  const int32_t d = id - first;
  n = d / stride;
  k = d - stride * n;
}
}  // namespace propertyid_detail

// Section bases of instance n.
constexpr PropertyID OscillatorParamIDBase(int32_t n) { return 1000 + 20 * n; }
constexpr PropertyID OscillatorSubIDBase1(int32_t n) { return 3000 + 320 * n; }
constexpr PropertyID OscillatorSubIDBase2(int32_t n) { return 11000 + 320 * n; }
constexpr PropertyID FilterParamIDBase(int32_t n) { return 1200 + 10 * n; }
constexpr PropertyID FilterSubIDBase1(int32_t n) { return 5600 + 160 * n; }
constexpr PropertyID FilterSubIDBase2(int32_t n) { return 13600 + 160 * n; }
constexpr PropertyID EnvelopeParamIDBase(int32_t n) { return 1300 + 10 * n; }
constexpr PropertyID EnvelopeSubIDBase1(int32_t n) { return 6000 + 160 * n; }
constexpr PropertyID EnvelopeSubIDBase2(int32_t n) { return 14000 + 160 * n; }
constexpr PropertyID LFOParamIDBase(int32_t n) { return 1400 + 20 * n; }
constexpr PropertyID LFOSubIDBase1(int32_t n) { return 6700 + 320 * n; }
constexpr PropertyID LFOSubIDBase2(int32_t n) { return 14700 + 320 * n; }
constexpr PropertyID ModDestParamIDBase(int32_t n) { return 1600 + 10 * n; }    // the ramps
constexpr PropertyID ModSourceParamIDBase(int32_t n) { return 1700 + 10 * n; }  // routing entries

// The single-instance sections.
constexpr PropertyID GlobalSectionID = 1100;
constexpr PropertyID GlobalSubIDBase1 = 4000;
constexpr PropertyID GlobalSubIDBase2 = 12000;
constexpr PropertyID EffectsSectionID = 1900;
constexpr PropertyID EffectsSubIDBase1 = 8700;
constexpr PropertyID EffectsSubIDBase2 = 16700;

// Instance n and offset within it (k for parameters, 16i + j - 1 in a block area).
constexpr void SplitOscillatorParamID(PropertyID id, int32_t& n, int32_t& k) {
  propertyid_detail::Split(id, 1000, 20, n, k);
}
constexpr void SplitOscillatorSubID1(PropertyID id, int32_t& n, int32_t& offset) {
  propertyid_detail::Split(id, 3000, 320, n, offset);
}
constexpr void SplitOscillatorSubID2(PropertyID id, int32_t& n, int32_t& offset) {
  propertyid_detail::Split(id, 11000, 320, n, offset);
}
constexpr void SplitFilterParamID(PropertyID id, int32_t& n, int32_t& k) {
  propertyid_detail::Split(id, 1200, 10, n, k);
}
constexpr void SplitFilterSubID1(PropertyID id, int32_t& n, int32_t& offset) {
  propertyid_detail::Split(id, 5600, 160, n, offset);
}
constexpr void SplitFilterSubID2(PropertyID id, int32_t& n, int32_t& offset) {
  propertyid_detail::Split(id, 13600, 160, n, offset);
}
constexpr void SplitEnvelopeParamID(PropertyID id, int32_t& n, int32_t& k) {
  propertyid_detail::Split(id, 1300, 10, n, k);
}
constexpr void SplitEnvelopeSubID1(PropertyID id, int32_t& n, int32_t& offset) {
  propertyid_detail::Split(id, 6000, 160, n, offset);
}
constexpr void SplitEnvelopeSubID2(PropertyID id, int32_t& n, int32_t& offset) {
  propertyid_detail::Split(id, 14000, 160, n, offset);
}
constexpr void SplitLFOParamID(PropertyID id, int32_t& n, int32_t& k) {
  propertyid_detail::Split(id, 1400, 20, n, k);
}
constexpr void SplitLFOSubID1(PropertyID id, int32_t& n, int32_t& offset) {
  propertyid_detail::Split(id, 6700, 320, n, offset);
}
constexpr void SplitLFOSubID2(PropertyID id, int32_t& n, int32_t& offset) {
  propertyid_detail::Split(id, 14700, 320, n, offset);
}
constexpr void SplitModDestParamID(PropertyID id, int32_t& n, int32_t& k) {
  propertyid_detail::Split(id, 1600, 10, n, k);
}
constexpr void SplitModSourceParamID(PropertyID id, int32_t& n, int32_t& k) {
  propertyid_detail::Split(id, 1700, 10, n, k);
}

// Offset within a single-instance section; the global split also answers it.
constexpr int32_t SplitGlobalSectionID(PropertyID id, int32_t& k) {
  return k = id - GlobalSectionID;
}
constexpr void SplitGlobalSubID1(PropertyID id, int32_t& offset) { offset = id - GlobalSubIDBase1; }
constexpr void SplitGlobalSubID2(PropertyID id, int32_t& offset) { offset = id - GlobalSubIDBase2; }
constexpr void SplitEffectsSectionID(PropertyID id, int32_t& k) { k = id - EffectsSectionID; }
constexpr void SplitEffectsSubID1(PropertyID id, int32_t& offset) {
  offset = id - EffectsSubIDBase1;
}
constexpr void SplitEffectsSubID2(PropertyID id, int32_t& offset) {
  offset = id - EffectsSubIDBase2;
}

// A block-area offset is 16i + (j - 1): block i, slot j (1..16).
constexpr int32_t ModSlotOffset(int32_t block, int32_t slot) { return 16 * block + slot - 1; }
constexpr int32_t ModBlockOfOffset(int32_t offset) { return offset / 16; }
constexpr int32_t ModSlotOfOffset(int32_t offset) { return offset % 16 + 1; }
