#pragma once
// Kernel-held parameters as the editor tests bind them.
#include <memory>

#include "TestKernel.h"
#include "qz7/parameters/Parameter.h"
#include "qz7/parameters/ParameterDef.h"
#include "qz7/parameters/Translators.h"

namespace qz7::test {

struct IntParam {
  IntParam(TestKernel& kernel, int32_t id, int32_t lo, int32_t hi, int32_t dflt, int32_t value)
      : def(id, u"I", lo, hi, dflt, std::make_unique<KernelStore<int32_t>>(id)), live(def, kernel) {
    kernel.values[id] = static_cast<float>(value);
  }
  PrivateTypedParameterDef<int32_t> def;
  TypedParameter<int32_t> live;
};

// A float seen as double, as the sliders and knobs bind it.
struct FloatParam {
  FloatParam(TestKernel& kernel, int32_t id, float lo, float hi, float dflt, float value)
      : def(id, u"F", lo, hi, dflt, std::make_unique<FloatStore>(id)),
        live(def, kernel),
        asDouble(new CastParameterTranslator<double, float>(&live)) {
    kernel.values[id] = value;
    asDouble->Retain();
  }
  ~FloatParam() { asDouble->Release(); }
  FloatParam(const FloatParam&) = delete;
  FloatParam& operator=(const FloatParam&) = delete;
  PrivateTypedParameterDef<float> def;
  TypedParameter<float> live;
  CastParameterTranslator<double, float>* asDouble;
};

}  // namespace qz7::test
