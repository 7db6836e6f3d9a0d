// The stereo test effect: a component and a separate controller that talk through
// messages, five parameters (gain, a list, the bypass, a read-only peak, a latency that asks
// the host for a restart), a MIDI mapping, an editor view and a call log.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TestModules.h"
#include "kit/Kit.h"
#include "win/DeviceContext.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

namespace {

using namespace vst3kit;
using namespace vst3test;

constexpr int32 kComponentStateMagic = 0x56585445;   // "VXTE"
constexpr int32 kControllerStateMagic = 0x56585443;  // "VXTC"
constexpr int32 kStateVersion = 1;
constexpr ParamID kStateParams[] = {kEffectGain, kEffectMode, kEffectBypass, kEffectLatency};

void AddEffectParams(Params& params) {
  params.add(
      {kEffectGain, u"Gain", u"dB", 0, 0.5, ParameterInfo::kCanAutomate, -24.0, 24.0, "%.1f"});
  params.add({kEffectMode,
              u"Mode",
              u"",
              2,
              0.0,
              ParameterInfo::kCanAutomate | ParameterInfo::kIsList,
              0.0,
              2.0,
              "%.0f",
              {u"Clean", u"Warm", u"Hot"}});
  params.add({kEffectBypass,
              u"Bypass",
              u"",
              1,
              0.0,
              ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass | ParameterInfo::kIsList,
              0.0,
              1.0,
              "%.0f",
              {u"Off", u"On"}});
  params.add({kEffectPeak, u"Peak", u"", 0, 0.0, ParameterInfo::kIsReadOnly, 0.0, 1.0, "%.3f"});
  params.add({kEffectLatency, u"Latency", u"samples", 8, 0.0, ParameterInfo::kNoFlags, 0.0,
              8.0 * kEffectLatencyStep, "%.0f"});
}

// The component's state: magic, version, then gain, mode, bypass and latency (normalized).
bool WriteComponentState(IBStream* stream, const Params& params) {
  if (!WriteAll(stream, &kComponentStateMagic, 4) || !WriteAll(stream, &kStateVersion, 4))
    return false;
  for (ParamID id : kStateParams) {
    double value = params.get(id);
    if (!WriteAll(stream, &value, sizeof value)) return false;
  }
  return true;
}

bool ReadComponentState(IBStream* stream, Params& params) {
  int32 magic = 0, version = 0;
  double values[std::size(kStateParams)];
  if (!ReadExactly(stream, &magic, 4) || magic != kComponentStateMagic ||
      !ReadExactly(stream, &version, 4) || version != kStateVersion ||
      !ReadExactly(stream, values, sizeof values))
    return false;
  for (size_t i = 0; i < std::size(kStateParams); ++i) params.set(kStateParams[i], values[i]);
  return true;
}

int32 LatencySamples(const Params& params) {
  return static_cast<int32>(
      std::lround(params.toPlain(kEffectLatency, params.get(kEffectLatency))));
}

// ---------------------------------------------------------------------------------------------

class Component final : public vst3::Object<IComponent, IAudioProcessor, IConnectionPoint,
                                            IAudioPresentationLatency> {
 public:
  Component() {
    AddEffectParams(fParams);
    fBuses.addAudio(kInput, u"Stereo In", SpeakerArr::kStereo);
    fBuses.addAudio(kOutput, u"Stereo Out", SpeakerArr::kStereo);
    fBuses.addEvent(kInput, u"MIDI In", 16);
  }
  static FUnknown* Create() { return static_cast<IComponent*>(new Component()); }

  tresult initialize(FUnknown* context) override {
    Log("effect.component.initialize");
    if (fContext) return kResultFalse;
    fContext = vst3::IPtr<FUnknown>::Share(context);
    return kResultOk;
  }
  tresult terminate() override {
    Log("effect.component.terminate");
    fPeer.reset();
    fContext.reset();
    return kResultOk;
  }

  tresult getControllerClassId(TUID classId) override {
    Log("effect.component.getControllerClassId");
    std::memcpy(classId, kEffectControllerId.bytes, 16);
    return kResultOk;
  }
  tresult setIoMode(IoMode) override { return kResultOk; }
  int32 getBusCount(MediaType type, BusDirection dir) override { return fBuses.count(type, dir); }
  tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override {
    return fBuses.info(type, dir, index, bus);
  }
  tresult getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kNotImplemented; }
  tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override {
    Log("effect.component.activateBus %d %d %d %d", type, dir, index, state ? 1 : 0);
    return fBuses.activate(type, dir, index, state);
  }
  tresult setActive(TBool state) override {
    Log("effect.component.setActive %d", state ? 1 : 0);
    if (state) {
      fDelay = LatencySamples(fParams);
      fLines.assign(2, std::vector<float>(static_cast<size_t>(fDelay), 0.0f));
      fLinePos = 0;
    }
    return kResultOk;
  }
  tresult setState(IBStream* state) override {
    bool ok = ReadComponentState(state, fParams);
    Log("effect.component.setState %s", ok ? "ok" : "refused");
    return ok ? kResultOk : kResultFalse;
  }
  tresult getState(IBStream* state) override {
    Log("effect.component.getState");
    return WriteComponentState(state, fParams) ? kResultOk : kResultFalse;
  }

  tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                             int32 numOuts) override {
    tresult result = fBuses.setArrangements(
        inputs, numIns, outputs, numOuts, [](SpeakerArrangement in, SpeakerArrangement out) {
          return in == SpeakerArr::kStereo && out == SpeakerArr::kStereo;
        });
    Log("effect.component.setBusArrangements %d %d -> %d", numIns, numOuts, result);
    return result;
  }
  tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override {
    return fBuses.arrangement(dir, index, arr);
  }
  tresult canProcessSampleSize(int32 size) override {
    return size == kSample32 ? kResultOk : kResultFalse;
  }
  uint32 getLatencySamples() override { return static_cast<uint32>(LatencySamples(fParams)); }
  tresult setupProcessing(ProcessSetup& setup) override {
    Log("effect.component.setupProcessing %d %d %d %g", setup.processMode, setup.symbolicSampleSize,
        setup.maxSamplesPerBlock, setup.sampleRate);
    return setup.symbolicSampleSize == kSample32 ? kResultOk : kResultFalse;
  }
  tresult setProcessing(TBool state) override {
    Log("effect.component.setProcessing %d", state ? 1 : 0);
    return kResultOk;
  }
  uint32 getTailSamples() override { return kNoTail; }

  tresult process(ProcessData& data) override {
    if (data.symbolicSampleSize != kSample32) return kInvalidArgument;
    LogBlock(data);
    if (data.numSamples <= 0 || data.numOutputs < 1 || !data.outputs) {
      ApplyParameterChanges(data, fParams);
      return kResultOk;
    }
    AudioBusBuffers& out = data.outputs[0];
    const AudioBusBuffers* in = data.numInputs > 0 && data.inputs ? &data.inputs[0] : nullptr;
    // Each parameter point takes effect at its own sample, so that the output does not depend
    // on how the host cuts its blocks.
    constexpr int32 kMaxQueues = 64;
    IParamValueQueue* queues[kMaxQueues];
    int32 next[kMaxQueues] = {};
    int32 queueCount = 0;
    if (IParameterChanges* changes = data.inputParameterChanges) {
      const int32 n = std::min(changes->getParameterCount(), kMaxQueues);
      for (int32 i = 0; i < n; ++i)
        if (IParamValueQueue* queue = changes->getParameterData(i)) queues[queueCount++] = queue;
    }
    Segment segment{out, in};
    out.silenceFlags = 0;
    uint64 loud = 0;
    for (int32 at = 0; at < data.numSamples;) {
      int32 until = data.numSamples;
      for (int32 q = 0; q < queueCount; ++q) {
        int32 offset = 0;
        ParamValue value = 0;
        for (; next[q] < queues[q]->getPointCount(); ++next[q]) {
          if (queues[q]->getPoint(next[q], offset, value) != kResultOk) continue;
          if (offset > at) {
            until = std::min(until, offset);
            break;
          }
          fParams.set(queues[q]->getParameterId(), value);
        }
      }
      loud |= Render(segment, at, until);
      at = until;
    }
    // Points past the block's end still count, for the next block.
    for (int32 q = 0; q < queueCount; ++q) {
      int32 offset = 0;
      ParamValue value = 0;
      for (; next[q] < queues[q]->getPointCount(); ++next[q])
        if (queues[q]->getPoint(next[q], offset, value) == kResultOk)
          fParams.set(queues[q]->getParameterId(), value);
    }
    for (int32 c = 0; c < out.numChannels && c < 64; ++c)
      if (!(loud >> c & 1)) out.silenceFlags |= uint64{1} << c;
    if (IParameterChanges* changes = data.outputParameterChanges) {
      int32 index = 0;
      if (IParamValueQueue* queue = changes->addParameterData(kEffectPeak, index))
        queue->addPoint(data.numSamples - 1, std::min(1.0f, segment.peak), index);
    }
    return kResultOk;
  }

  struct Segment {
    AudioBusBuffers& out;
    const AudioBusBuffers* in;
    float peak = 0.0f;
  };

  // Samples [from, to) of every channel with the current values; the channels that were not
  // silent, one bit each.
  uint64 Render(Segment& s, int32 from, int32 to) {
    const double gainDb = fParams.toPlain(kEffectGain, fParams.get(kEffectGain));
    const float gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    const int mode = static_cast<int>(fParams.toPlain(kEffectMode, fParams.get(kEffectMode)));
    const bool bypass = fParams.get(kEffectBypass) >= 0.5;
    uint64 loud = 0;
    size_t linePos = fLinePos;
    for (int32 c = 0; c < s.out.numChannels; ++c) {
      float* dst = s.out.channelBuffers32 ? s.out.channelBuffers32[c] : nullptr;
      const float* src =
          s.in && c < s.in->numChannels && s.in->channelBuffers32 && !(s.in->silenceFlags >> c & 1)
              ? s.in->channelBuffers32[c]
              : nullptr;
      if (!dst) continue;
      std::vector<float>* line = c < 2 && fDelay > 0 ? &fLines[static_cast<size_t>(c)] : nullptr;
      linePos = fLinePos;
      for (int32 i = from; i < to; ++i) {
        float x = src ? src[i] : 0.0f;
        float y = bypass ? x : x * gain;
        if (!bypass && mode == 1) y = std::tanh(y);
        if (!bypass && mode == 2) y = std::tanh(2.0f * y);
        if (line) {
          std::swap(y, (*line)[linePos]);
          linePos = (linePos + 1) % line->size();
        }
        dst[i] = y;
        s.peak = std::max(s.peak, std::fabs(y));
        if (y != 0.0f && c < 64) loud |= uint64{1} << c;
      }
    }
    fLinePos = linePos;
    return loud;
  }

  // What the host handed over for this block: the timing context and every bus's channels.
  static void LogBlock(const ProcessData& data) {
    if (const ProcessContext* c = data.processContext) {
      Log("effect.process.context state=0x%x rate=%g tempo=%g music=%g bar=%g cycle=%g-%g "
          "sig=%d/%d project=%lld continuous=%lld smpte=%d fps=%u clock=%d mode=%d",
          c->state, c->sampleRate, c->tempo, c->projectTimeMusic, c->barPositionMusic,
          c->cycleStartMusic, c->cycleEndMusic, c->timeSigNumerator, c->timeSigDenominator,
          static_cast<long long>(c->projectTimeSamples),
          static_cast<long long>(c->continousTimeSamples), c->smpteOffsetSubframes,
          c->frameRate.framesPerSecond, c->samplesToNextClock, data.processMode);
    }
    char line[256];
    int n = 0;
    const auto buses = [&](const char* name, const AudioBusBuffers* list, int32 count) {
      n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %s", name);
      for (int32 i = 0; i < count && list && n < static_cast<int>(sizeof line) - 16; ++i)
        n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %d",
                           list[i].numChannels);
    };
    buses("in", data.inputs, data.numInputs);
    buses("out", data.outputs, data.numOutputs);
    Log("effect.process.buses%s", line);
  }

  tresult connect(IConnectionPoint* other) override {
    Log("effect.component.connect");
    if (!other) return kInvalidArgument;
    if (fPeer) return kResultFalse;
    fPeer = vst3::IPtr<IConnectionPoint>::Share(other);
    if (auto message = NewMessage(fContext.get(), kComponentConnectedMessage)) {
      IAttributeList* attributes = message->getAttributes();
      const uint8 blob[4] = {1, 2, 3, 4};
      if (attributes) {
        attributes->setInt("channels", 2);
        attributes->setString("name", u"Vexa Test Effect");
        attributes->setBinary("blob", blob, sizeof blob);
      }
      fPeer->notify(message.get());
    }
    return kResultOk;
  }
  tresult disconnect(IConnectionPoint* other) override {
    Log("effect.component.disconnect");
    if (!other || other != fPeer.get()) return kResultFalse;
    fPeer.reset();
    return kResultOk;
  }
  tresult notify(IMessage* message) override {
    Log("effect.component.notify %s",
        message && message->getMessageID() ? message->getMessageID() : "(none)");
    return kResultOk;
  }

  tresult setAudioPresentationLatencySamples(BusDirection dir, int32 busIndex,
                                             uint32 latency) override {
    Log("effect.component.setAudioPresentationLatencySamples %d %d %u", dir, busIndex, latency);
    return kResultOk;
  }

 private:
  Buses fBuses;
  Params fParams;
  vst3::IPtr<FUnknown> fContext;
  vst3::IPtr<IConnectionPoint> fPeer;
  int32 fDelay = 0;
  std::vector<std::vector<float>> fLines;
  size_t fLinePos = 0;
};

// ---------------------------------------------------------------------------------------------

class Controller;

// The view windows' class, registered while any exists: it must not outlive this module's code.
char gModule;  // the module's instance handle for it
int gViewWindows = 0;
constexpr char16_t kViewClass[] = u"VexaTestEffectView";

class View final : public vst3::Object<IPlugView> {
 public:
  explicit View(Controller* controller);
  ~View() override;

  tresult isPlatformTypeSupported(FIDString type) override {
    if (!type) return kResultFalse;
    if (const char* only = std::getenv(kEffectViewTypeVariable); only && *only)
      return std::strcmp(type, only) == 0 ? kResultTrue : kResultFalse;
    return std::strcmp(type, kPlatformTypeHWND) == 0 ||
                   std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0
               ? kResultTrue
               : kResultFalse;
  }
  tresult attached(void* parent, FIDString type) override {
    Log("effect.view.attached %s", type ? type : "(none)");
    if (!parent || isPlatformTypeSupported(type) != kResultTrue) return kResultFalse;
    if (std::strcmp(type, kPlatformTypeHWND) == 0 && !MakeWindow(static_cast<win::HWND>(parent)))
      return kResultFalse;
    fAttached = true;
    return kResultOk;
  }
  tresult removed() override {
    Log("effect.view.removed");
    if (fWindow) {
      win::SetWindowPixelSource(fWindow, {});
      win::DestroyWindow(fWindow);
      if (--gViewWindows == 0) win::UnregisterClassW(kViewClass, &gModule);
      fWindow = nullptr;
    }
    fAttached = false;
    return kResultOk;
  }
  tresult onWheel(float) override { return kResultFalse; }
  // '+' and '-' move the gain as a user would, 'l' steps the latency, 'r' asks for a resize
  // ('R' asks through another view object).
  tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
  tresult onKeyUp(char16, int16, int16) override { return kResultFalse; }
  tresult getSize(ViewRect* size) override {
    if (!size) return kInvalidArgument;
    *size = fRect;
    return kResultOk;
  }
  tresult onSize(ViewRect* newSize) override;
  tresult onFocus(TBool) override { return kResultOk; }
  tresult setFrame(IPlugFrame* frame) override {
    Log("effect.view.setFrame %s", frame ? "set" : "null");
    fFrame = frame;  // the host's frame outlives the view's use of it
    return kResultOk;
  }
  tresult canResize() override { return kResultTrue; }
  tresult checkSizeConstraint(ViewRect* rect) override {
    if (!rect) return kInvalidArgument;
    rect->right = std::max(rect->right, rect->left + 100);
    rect->bottom = std::max(rect->bottom, rect->top + 50);
    return kResultOk;
  }

 private:
  bool MakeWindow(win::HWND parent);
  bool Draw(win::WindowPixels& out) const;

  vst3::IPtr<IEditController> fControllerRef;
  Controller* fController;
  IPlugFrame* fFrame = nullptr;
  ViewRect fRect;
  // Sizes are the controller's at 96 DPI, scaled to the system's as a DPI-aware editor does.
  double fScale = 1.0;
  bool fAttached = false;
  win::HWND fWindow = nullptr;  // in the host's window, when it gave one of the window layer
};

class Controller final : public vst3::Object<IEditController, IEditController2, IMidiMapping,
                                             IEditControllerHostEditing, IConnectionPoint,
                                             ChannelContext::IInfoListener> {
 public:
  Controller() { AddEffectParams(fParams); }
  static FUnknown* Create() { return static_cast<IEditController*>(new Controller()); }

  tresult initialize(FUnknown* context) override {
    Log("effect.controller.initialize");
    if (fContext) return kResultFalse;
    fContext = vst3::IPtr<FUnknown>::Share(context);
    return kResultOk;
  }
  tresult terminate() override {
    Log("effect.controller.terminate");
    fHandler.reset();
    fPeer.reset();
    fContext.reset();
    return kResultOk;
  }

  tresult setComponentState(IBStream* state) override {
    int64 start = 0, end = 0;
    if (state) {
      state->tell(&start);
      state->seek(0, IBStream::kIBSeekEnd, &end);
      state->seek(start, IBStream::kIBSeekSet, nullptr);
    }
    bool ok = ReadComponentState(state, fParams);
    Log("effect.controller.setComponentState %lld %s", static_cast<long long>(end - start),
        ok ? "ok" : "refused");
    return ok ? kResultOk : kResultFalse;
  }
  tresult setState(IBStream* state) override {
    int32 magic = 0;
    int32 size[2] = {0, 0};
    bool ok = ReadExactly(state, &magic, 4) && magic == kControllerStateMagic &&
              ReadExactly(state, size, sizeof size) && size[0] >= 100 && size[1] >= 50;
    Log("effect.controller.setState %s", ok ? "ok" : "refused");
    if (!ok) return kResultFalse;
    fEditorWidth = size[0];
    fEditorHeight = size[1];
    return kResultOk;
  }
  tresult getState(IBStream* state) override {
    Log("effect.controller.getState");
    int32 size[2] = {fEditorWidth, fEditorHeight};
    return WriteAll(state, &kControllerStateMagic, 4) && WriteAll(state, size, sizeof size)
               ? kResultOk
               : kResultFalse;
  }
  int32 getParameterCount() override { return fParams.count(); }
  tresult getParameterInfo(int32 index, ParameterInfo& info) override {
    return fParams.info(index, info);
  }
  tresult getParamStringByValue(ParamID id, ParamValue value, String128 string) override {
    return fParams.toString(id, value, string);
  }
  tresult getParamValueByString(ParamID id, TChar* string, ParamValue& value) override {
    return fParams.fromString(id, string, value);
  }
  ParamValue normalizedParamToPlain(ParamID id, ParamValue value) override {
    return fParams.toPlain(id, value);
  }
  ParamValue plainParamToNormalized(ParamID id, ParamValue plain) override {
    return fParams.toNormalized(id, plain);
  }
  ParamValue getParamNormalized(ParamID id) override { return fParams.get(id); }
  tresult setParamNormalized(ParamID id, ParamValue value) override {
    Log("effect.controller.setParamNormalized %u %g", id, value);
    int32 latencyBefore = LatencySamples(fParams);
    if (!fParams.set(id, value)) return kResultFalse;
    if (id == kEffectLatency && LatencySamples(fParams) != latencyBefore && fHandler)
      fHandler->restartComponent(kLatencyChanged);
    return kResultOk;
  }
  tresult setComponentHandler(IComponentHandler* handler) override {
    Log("effect.controller.setComponentHandler %s", handler ? "set" : "null");
    fHandler = vst3::IPtr<IComponentHandler>::Share(handler);
    return kResultOk;
  }
  IPlugView* createView(FIDString name) override {
    Log("effect.controller.createView %s", name ? name : "(none)");
    if (!name || std::strcmp(name, ViewType::kEditor) != 0) return nullptr;
    return new View(this);
  }

  tresult setKnobMode(KnobMode mode) override {
    Log("effect.controller.setKnobMode %d", mode);
    return mode >= kCircularMode && mode <= kLinearMode ? kResultOk : kResultFalse;
  }
  tresult openHelp(TBool) override { return kResultFalse; }
  tresult openAboutBox(TBool) override { return kResultFalse; }

  // Volume on any channel of bus 0 moves the gain; the sustain pedal moves the bypass.
  tresult getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber number,
                                      ParamID& id) override {
    if (busIndex != 0 || channel < 0 || channel > 15) return kResultFalse;
    if (number == kCtrlVolume)
      id = kEffectGain;
    else if (number == kCtrlSustainOnOff)
      id = kEffectBypass;
    else
      return kResultFalse;
    return kResultOk;
  }

  tresult beginEditFromHost(ParamID id) override {
    Log("effect.controller.beginEditFromHost %u", id);
    return fParams.has(id) ? kResultOk : kResultFalse;
  }
  tresult endEditFromHost(ParamID id) override {
    Log("effect.controller.endEditFromHost %u", id);
    return fParams.has(id) ? kResultOk : kResultFalse;
  }

  tresult connect(IConnectionPoint* other) override {
    Log("effect.controller.connect");
    if (!other) return kInvalidArgument;
    if (fPeer) return kResultFalse;
    fPeer = vst3::IPtr<IConnectionPoint>::Share(other);
    if (auto message = NewMessage(fContext.get(), kControllerConnectedMessage))
      fPeer->notify(message.get());
    return kResultOk;
  }
  tresult disconnect(IConnectionPoint* other) override {
    Log("effect.controller.disconnect");
    if (!other || other != fPeer.get()) return kResultFalse;
    fPeer.reset();
    return kResultOk;
  }
  tresult notify(IMessage* message) override {
    if (!message || !message->getMessageID()) return kInvalidArgument;
    IAttributeList* attributes = message->getAttributes();
    int64 channels = -1;
    char16_t name[64] = {};
    const void* blob = nullptr;
    uint32 blobSize = 0;
    if (attributes) {
      attributes->getInt("channels", channels);
      attributes->getString("name", name, sizeof name);
      attributes->getBinary("blob", blob, blobSize);
    }
    Log("effect.controller.notify %s channels=%lld name=%s blob=%u", message->getMessageID(),
        static_cast<long long>(channels), Narrow(name).c_str(), blobSize);
    return kResultOk;
  }

  tresult setChannelContextInfos(IAttributeList* list) override {
    if (!list) return kInvalidArgument;
    char16_t name[128] = {};
    int64 index = -1, color = -1;
    list->getString(ChannelContext::kChannelNameKey, name, sizeof name);
    list->getInt(ChannelContext::kChannelIndexKey, index);
    list->getInt(ChannelContext::kChannelColorKey, color);
    Log("effect.controller.setChannelContextInfos name=%s index=%lld color=%llx",
        Narrow(name).c_str(), static_cast<long long>(index), static_cast<long long>(color));
    return kResultOk;
  }

  // One edit gesture as the editor makes it.
  void editFromView(ParamID id, double value) {
    if (fHandler) fHandler->beginEdit(id);
    setParamNormalized(id, value);
    if (fHandler) {
      fHandler->performEdit(id, fParams.get(id));
      fHandler->endEdit(id);
    }
  }
  double value(ParamID id) const { return fParams.get(id); }
  void editorSize(int32& width, int32& height) const {
    width = fEditorWidth;
    height = fEditorHeight;
  }
  void setEditorSize(int32 width, int32 height) {
    fEditorWidth = width;
    fEditorHeight = height;
  }

 private:
  Params fParams;
  vst3::IPtr<FUnknown> fContext;
  vst3::IPtr<IComponentHandler> fHandler;
  vst3::IPtr<IConnectionPoint> fPeer;
  int32 fEditorWidth = 320;
  int32 fEditorHeight = 200;
};

View::View(Controller* controller)
    : fControllerRef(vst3::IPtr<IEditController>::Share(controller)), fController(controller) {
  fScale = std::max(1u, win::GetDpiForSystem()) / 96.0;
  int32 width = 0, height = 0;
  controller->editorSize(width, height);
  fRect = ViewRect{0, 0, static_cast<int32>(std::lround(width * fScale)),
                   static_cast<int32>(std::lround(height * fScale))};
}

View::~View() {
  if (fWindow) removed();
  Log("effect.view.destroyed");
}

bool View::MakeWindow(win::HWND parent) {
  if (gViewWindows == 0) {
    win::WNDCLASSEXW wc;
    wc.lpfnWndProc = win::DefWindowProcW;
    wc.hInstance = &gModule;
    wc.lpszClassName = kViewClass;
    if (!win::RegisterClassExW(&wc)) return false;
  }
  fWindow =
      win::CreateWindowExW(0, kViewClass, u"", win::WS_CHILD | win::WS_VISIBLE, 0, 0,
                           fRect.getWidth(), fRect.getHeight(), parent, nullptr, &gModule, nullptr);
  if (!fWindow) {
    if (gViewWindows == 0) win::UnregisterClassW(kViewClass, &gModule);
    return false;
  }
  ++gViewWindows;
  win::SetWindowPixelSource(fWindow, [this](win::WindowPixels& out) { return Draw(out); });
  return true;
}

// A plain panel: a frame, the gain as a bar and the mode as three lamps.
bool View::Draw(win::WindowPixels& out) const {
  const int32 w = fRect.getWidth(), h = fRect.getHeight();
  if (w <= 0 || h <= 0) return false;
  out.width = static_cast<uint32_t>(w);
  out.height = static_cast<uint32_t>(h);
  out.pixels.assign(size_t(w) * size_t(h), 0xFF2B3440);
  auto fill = [&](int32 x0, int32 y0, int32 x1, int32 y1, uint32_t colour) {
    for (int32 y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int32 x = std::max(0, x0); x < std::min(w, x1); ++x)
        out.pixels[size_t(y) * w + x] = colour;
  };
  const auto u = [&](double v) { return static_cast<int32>(std::lround(v * fScale)); };
  fill(u(8), u(8), w - u(8), u(10), 0xFF8FA3B8);  // frame
  fill(u(8), h - u(10), w - u(8), h - u(8), 0xFF8FA3B8);
  fill(u(8), u(8), u(10), h - u(8), 0xFF8FA3B8);
  fill(w - u(10), u(8), w - u(8), h - u(8), 0xFF8FA3B8);
  const int32 barLeft = u(24), barRight = w - u(24), barTop = h / 2 - u(12),
              barBottom = h / 2 + u(12);
  fill(barLeft, barTop, barRight, barBottom, 0xFF141A21);
  const double gain = fController->value(kEffectGain);
  fill(barLeft, barTop, barLeft + static_cast<int32>((barRight - barLeft) * gain), barBottom,
       0xFFE0A030);
  const int32 mode = static_cast<int32>(std::lround(fController->value(kEffectMode) * 2));
  for (int32 i = 0; i < 3; ++i) {
    const int32 x = barLeft + i * u(28);
    fill(x, u(24), x + u(18), u(42), i == mode ? 0xFF40D070 : 0xFF1E4028);
  }
  return true;
}

tresult View::onKeyDown(char16 key, int16, int16) {
  Log("effect.view.onKeyDown %c", key < 0x80 ? static_cast<char>(key) : '?');
  switch (key) {
    case u'+': fController->editFromView(kEffectGain, fController->value(kEffectGain) + 0.1); break;
    case u'-': fController->editFromView(kEffectGain, fController->value(kEffectGain) - 0.1); break;
    case u'l': {
      double next = fController->value(kEffectLatency) + 1.0 / 8.0;
      fController->editFromView(kEffectLatency, next > 1.0 ? 0.0 : next);
      break;
    }
    case u'r':
    case u'R': {
      if (!fFrame) return kResultFalse;
      ViewRect wanted{0, 0, fRect.getWidth() + 40, fRect.getHeight() + 20};
      if (key == u'r') return fFrame->resizeView(this, &wanted);
      // Some editors ask through another view object of theirs.
      auto other = vst3::IPtr<IPlugView>::Adopt(new View(fController));
      return fFrame->resizeView(other.get(), &wanted);
    }
    default: return kResultFalse;
  }
  return kResultOk;
}

tresult View::onSize(ViewRect* newSize) {
  if (!newSize) return kInvalidArgument;
  Log("effect.view.onSize %d %d", newSize->getWidth(), newSize->getHeight());
  fRect = *newSize;
  if (fWindow)
    win::SetWindowPos(fWindow, nullptr, 0, 0, fRect.getWidth(), fRect.getHeight(),
                      win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  fController->setEditorSize(static_cast<int32>(std::lround(fRect.getWidth() / fScale)),
                             static_cast<int32>(std::lround(fRect.getHeight() / fScale)));
  return kResultOk;
}

}  // namespace

const vst3kit::ModuleDescription& vst3kit::Describe() {
  static const ModuleDescription module{
      kEffectVendor,
      "https://vexa.invalid/test-effect",
      "modules@vexa.invalid",
      PFactoryInfo::kUnicode,
      2,
      {
          {kEffectComponentId, PClassInfo::kManyInstances, kVstAudioEffectClass,
           u"Vexa Test Effect", kDistributable, "Fx|Dynamics", u"", u"1.2.3", u"VST 3.6.9",
           &Component::Create},
          {kEffectControllerId, PClassInfo::kManyInstances, kVstComponentControllerClass,
           u"Vexa Test Effect Controller", 0, "", u"", u"1.2.3", u"VST 3.6.9", &Controller::Create},
      },
  };
  return module;
}
