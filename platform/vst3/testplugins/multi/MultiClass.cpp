// A module of three classes behind the newest factory form: a gain whose controller is a class
// of its own (neither half offers a connection point) and that has a mono side-chain input and
// a mono aux output (the side chain times the gain), the gain's controller, and an
// inverter that is one object and also processes 64-bit samples. Names and vendor carry text
// beyond ASCII.
#include <cstring>

#include "TestModules.h"
#include "kit/Kit.h"

namespace {

using namespace vst3kit;
using namespace vst3test;

void AddGain(Params& params) {
  params.add({1, u"Gain", u"", 0, 0.5, ParameterInfo::kCanAutomate, 0.0, 2.0, "%.2f"});
}

tresult Refuse(void** obj) {
  *obj = nullptr;
  return kNoInterface;
}

class GainComponent final : public SingleEffect {
 public:
  GainComponent() : SingleEffect("multi.gain.component") {
    fBuses.addAudio(kInput, u"In", SpeakerArr::kStereo);
    fBuses.addAudio(kInput, u"Side In", SpeakerArr::kMono, kAux);
    fBuses.addAudio(kOutput, u"Out", SpeakerArr::kStereo);
    fBuses.addAudio(kOutput, u"Aux Out", SpeakerArr::kMono, kAux);
    AddGain(fParams);
  }
  static FUnknown* Create() { return static_cast<IComponent*>(new GainComponent()); }

  tresult queryInterface(const TUID iid, void** obj) override {
    if (obj && IdsEqual(iid, IEditController::iid)) return Refuse(obj);
    return SingleEffect::queryInterface(iid, obj);
  }
  tresult getControllerClassId(TUID classId) override {
    std::memcpy(classId, kMultiGainControllerId.bytes, 16);
    return kResultOk;
  }

 protected:
  tresult processBlock(ProcessData& data) override {
    const auto gain = static_cast<float>(fParams.toPlain(1, fParams.get(1)));
    ProcessGain(data, gain);
    if (data.numInputs < 2 || data.numOutputs < 2 || data.symbolicSampleSize != kSample32)
      return kResultOk;
    const AudioBusBuffers& side = data.inputs[1];
    AudioBusBuffers& aux = data.outputs[1];
    if (side.numChannels < 1 || aux.numChannels < 1) return kResultOk;
    // Every channel the host hands over must be readable, silent or not.
    const float* src = side.channelBuffers32[0];
    float* dst = aux.channelBuffers32[0];
    for (int32 i = 0; i < data.numSamples; ++i) dst[i] = src[i] * gain;
    aux.silenceFlags = side.silenceFlags & 1;
    return kResultOk;
  }
};

class GainController final : public SingleEffect {
 public:
  GainController() : SingleEffect("multi.gain.controller") { AddGain(fParams); }
  static FUnknown* Create() { return static_cast<IEditController*>(new GainController()); }

  tresult queryInterface(const TUID iid, void** obj) override {
    if (obj && (IdsEqual(iid, IComponent::iid) || IdsEqual(iid, IAudioProcessor::iid)))
      return Refuse(obj);
    return SingleEffect::queryInterface(iid, obj);
  }
  tresult setComponentState(IBStream* state) override {
    bool ok = fParams.read(state);
    Log("multi.gain.controller.setComponentState %s", ok ? "ok" : "refused");
    return ok ? kResultOk : kResultFalse;
  }
};

class Invert final : public SingleEffect {
 public:
  Invert() : SingleEffect("multi.invert") {
    fBuses.addAudio(kInput, u"In", SpeakerArr::kMono);
    fBuses.addAudio(kOutput, u"Out", SpeakerArr::kMono);
    AddGain(fParams);
    fTakes64 = true;
  }
  static FUnknown* Create() { return static_cast<IComponent*>(new Invert()); }

 protected:
  tresult processBlock(ProcessData& data) override {
    ProcessGain(data, -static_cast<float>(fParams.toPlain(1, fParams.get(1))));
    return kResultOk;
  }
};

}  // namespace

const vst3kit::ModuleDescription& vst3kit::Describe() {
  static const ModuleDescription module{
      "Vexa T\xC3\xABst Works",
      "https://vexa.invalid/test-multi",
      "modules@vexa.invalid",
      PFactoryInfo::kUnicode,
      3,
      {
          {kMultiGainId, PClassInfo::kManyInstances, kVstAudioEffectClass, u"Vexa Multi Gain",
           kDistributable, "Fx|Tools", u"Vexa T\u00EBst Works", u"2.0.0", u"VST 3.6.9",
           &GainComponent::Create},
          {kMultiGainControllerId, PClassInfo::kManyInstances, kVstComponentControllerClass,
           u"Vexa Multi Gain Controller", 0, "", u"Vexa T\u00EBst Works", u"2.0.0", u"VST 3.6.9",
           &GainController::Create},
          {kMultiInvertId, PClassInfo::kManyInstances, kVstAudioEffectClass,
           u"Vexa Multi Invert \u00FC", 0, "Fx", u"Vexa T\u00EBst Works", u"2.0.1", u"VST 3.6.9",
           &Invert::Create},
      },
  };
  return module;
}
