#pragma once
// The two small helpers a property owns besides its value descriptor: the descriptor of its
// display name and the incrementer that steps its value up or down in the editor.
#include <utility>

#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class Sound;

class PropertyDescriptor {
 public:
  virtual ~PropertyDescriptor() = default;
  virtual void GetName(WideString& name) const = 0;
};

class DfltPropDesc : public PropertyDescriptor {
 public:
  explicit DfltPropDesc(WideString name) : fName(std::move(name)) {}
  void GetName(WideString& name) const override { name = fName; }

 private:
  WideString fName;
};

class PropertyIncrementer {
 public:
  virtual ~PropertyIncrementer() = default;
  virtual float Increment(Sound* context, float value, float direction) const = 0;
};

// One step up for a positive direction, one down for a negative one, nothing for 0. The result
// is not limited: callers quantize it.
class DfltPropertyIncrementer : public PropertyIncrementer {
 public:
  explicit DfltPropertyIncrementer(float step) : fStep(step) {}
  float Increment(Sound*, float value, float direction) const override {
    if (direction > 0) return value + fStep;
    if (direction < 0) return value - fStep;
    return value;
  }

 private:
  float fStep;
};

}  // namespace VEXA_QXR_Lumora
