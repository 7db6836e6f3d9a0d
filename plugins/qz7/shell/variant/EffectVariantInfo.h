#pragma once
// A variant of this framework generation: its parameter definitions (the registry it derives
// from), the identifiers the host ramps, and the channel counts of an effect variant.
#include <cstdint>
#include <vector>

#include "qz7/parameters/ParameterMgr.h"
#include "win/WideString.h"

struct ZunRampSet;

namespace qz7 {

struct RampSetRecord;

class ZunVariantInfo : public VariantInfo {
 public:
  ZunVariantInfo(int32_t key, int32_t formatValue, std::vector<int32_t> hostParameterIDs);

  int32_t GetKey() const { return GetValue1(); }
  const std::vector<int32_t>& GetHostParameterIDs() const { return fHostParameterIDs; }

  // Settings keyed by a 10-byte key: none in this product, so every lookup misses.
  bool HasSettingKey(const uint8_t (&key)[10]) const {
    (void)key;
    return false;
  }

  // Empty for an identifier without a definition.
  WideString GetValueText(int32_t id, double value) const;
  // False for an identifier without a definition.
  bool GetDescription(int32_t id, WideString& name, uint16_t& a, uint16_t& b) const;
  bool GetRange(int32_t id, double (&values)[4]) const;
  // The identifier at that position in identifier order (the first one below 1).
  int32_t GetIDAt(int32_t index) const;
  // 0 for the first entry of the host list, minus the position for later ones, minus the
  // list's length when absent.
  int32_t GetHostListPosition(int32_t id) const;

  // One ramp per host-list identifier at its definition's default, offered to the host at
  // once and else one by one; a host error is thrown. Adds the count to the record's total.
  void AddHostRamps(RampSetRecord& record) const;

 private:
  std::vector<int32_t> fHostParameterIDs;
};

class EffectVariantInfo : public ZunVariantInfo {
 public:
  EffectVariantInfo(int32_t key, int32_t formatValue, std::vector<int32_t> hostParameterIDs,
                    int32_t inputs, int32_t outputs, int32_t extra)
      : ZunVariantInfo(key, formatValue, std::move(hostParameterIDs)),
        fInputs(inputs),
        fOutputs(outputs),
        fExtra(extra) {}

  int32_t GetInputCount() const { return fInputs; }
  int32_t GetOutputCount() const { return fOutputs; }
  int32_t GetExtraValue() const { return fExtra; }
  virtual int32_t GetChannelValue() const { return 2; }

 private:
  int32_t fInputs;
  int32_t fOutputs;
  int32_t fExtra;
};

}  // namespace qz7
