#pragma once
// An instance's parameter manager as the host's settings see it: each setting is one
// parameter, read from and written to the host's stream by its definition, and the host's
// ramps polled for the editor.
#include <cstdint>

#include "qz7/parameters/ParameterMgr.h"

namespace qz7 {

class ZunParameterMgr : public ParameterMgr {
 public:
  ZunParameterMgr(const VariantInfo& variant, KernelContext& context)
      : ParameterMgr(variant, context), fVariant(variant) {}

  // True when a parameter took the value; outside deferred mode its listeners hear of it at
  // once, in deferred mode at the next FlushNotifications.
  bool ReadSetting(int32_t id, ByteMarshal::BytesReader& reader, int32_t extra);
  // False (and nothing written) for an identifier that is no parameter.
  bool WriteSetting(int32_t id, ByteMarshal::BytesWriter& writer);
  // Every parameter re-reads its value; true when any changed.
  bool PollHostRamps();
  // The parameter of a setting (identifier mapped); null when there is none.
  ScalarParameter* FindParameter(int32_t id) const;

 private:
  const VariantInfo& fVariant;
};

}  // namespace qz7
