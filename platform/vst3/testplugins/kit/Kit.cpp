#include "kit/Kit.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vst3kit {

void Log(const char* format, ...) {
  const char* path = std::getenv("VEXA_VST3_TEST_LOG");
  if (!path || !*path) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line - 1, format, args);
  va_end(args);
  if (n < 0) return;
  n = std::min<int>(n, static_cast<int>(sizeof line) - 2);
  line[n++] = '\n';
  int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t written = ::write(fd, line, static_cast<size_t>(n));
  (void)written;
  ::close(fd);
}

std::string Narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

// ---------------------------------------------------------------------------------------------

void Buses::addAudio(BusDirection dir, const char16_t* name, SpeakerArrangement arrangement,
                     BusType type) {
  Bus bus{};
  bus.info.mediaType = kAudio;
  bus.info.direction = dir;
  bus.info.channelCount = SpeakerArr::getChannelCount(arrangement);
  std::u16string_view text(name);
  std::copy_n(text.data(), std::min<size_t>(text.size(), 127), bus.info.name);
  bus.info.busType = type;
  bus.info.flags = BusInfo::kDefaultActive;
  bus.arrangement = arrangement;
  bus.active = true;
  list(kAudio, dir).push_back(bus);
}

void Buses::addEvent(BusDirection dir, const char16_t* name, int32 channels) {
  Bus bus{};
  bus.info.mediaType = kEvent;
  bus.info.direction = dir;
  bus.info.channelCount = channels;
  std::u16string_view text(name);
  std::copy_n(text.data(), std::min<size_t>(text.size(), 127), bus.info.name);
  bus.info.busType = kMain;
  bus.info.flags = BusInfo::kDefaultActive;
  bus.active = true;
  list(kEvent, dir).push_back(bus);
}

std::vector<Buses::Bus>& Buses::list(MediaType type, BusDirection dir) {
  return fLists[type == kEvent][dir == kOutput];
}

const std::vector<Buses::Bus>& Buses::list(MediaType type, BusDirection dir) const {
  return fLists[type == kEvent][dir == kOutput];
}

int32 Buses::count(MediaType type, BusDirection dir) const {
  if ((type != kAudio && type != kEvent) || (dir != kInput && dir != kOutput)) return 0;
  return static_cast<int32>(list(type, dir).size());
}

tresult Buses::info(MediaType type, BusDirection dir, int32 index, BusInfo& out) const {
  if (index < 0 || index >= count(type, dir)) return kInvalidArgument;
  out = list(type, dir)[static_cast<size_t>(index)].info;
  return kResultOk;
}

tresult Buses::activate(MediaType type, BusDirection dir, int32 index, TBool state) {
  if (index < 0 || index >= count(type, dir)) return kInvalidArgument;
  list(type, dir)[static_cast<size_t>(index)].active = state != 0;
  return kResultOk;
}

bool Buses::isActive(MediaType type, BusDirection dir, int32 index) const {
  return index >= 0 && index < count(type, dir) &&
         list(type, dir)[static_cast<size_t>(index)].active;
}

tresult Buses::arrangement(BusDirection dir, int32 index, SpeakerArrangement& out) const {
  if (index < 0 || index >= count(kAudio, dir)) return kInvalidArgument;
  out = list(kAudio, dir)[static_cast<size_t>(index)].arrangement;
  return kResultOk;
}

tresult Buses::setArrangements(const SpeakerArrangement* inputs, int32 numIns,
                               const SpeakerArrangement* outputs, int32 numOuts,
                               bool (*accept)(SpeakerArrangement, SpeakerArrangement)) {
  if (numIns != count(kAudio, kInput) || numOuts != count(kAudio, kOutput)) return kResultFalse;
  if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs)) return kInvalidArgument;
  SpeakerArrangement in = numIns > 0 ? inputs[0] : 0;
  SpeakerArrangement out = numOuts > 0 ? outputs[0] : 0;
  if (!accept(in, out)) return kResultFalse;
  for (int32 i = 0; i < numIns; ++i) {
    Bus& bus = list(kAudio, kInput)[static_cast<size_t>(i)];
    bus.arrangement = inputs[i];
    bus.info.channelCount = SpeakerArr::getChannelCount(inputs[i]);
  }
  for (int32 i = 0; i < numOuts; ++i) {
    Bus& bus = list(kAudio, kOutput)[static_cast<size_t>(i)];
    bus.arrangement = outputs[i];
    bus.info.channelCount = SpeakerArr::getChannelCount(outputs[i]);
  }
  return kResultOk;
}

// ---------------------------------------------------------------------------------------------

void Params::add(ParamSpec spec) {
  double value = spec.defaultValue;
  fParams.push_back(Param{std::move(spec), value});
}

const Params::Param* Params::find(ParamID id) const {
  for (const Param& p : fParams)
    if (p.spec.id == id) return &p;
  return nullptr;
}

Params::Param* Params::find(ParamID id) {
  return const_cast<Param*>(static_cast<const Params*>(this)->find(id));
}

tresult Params::info(int32 index, ParameterInfo& out) const {
  if (index < 0 || index >= count()) return kInvalidArgument;
  const ParamSpec& spec = fParams[static_cast<size_t>(index)].spec;
  std::memset(&out, 0, sizeof out);
  out.id = spec.id;
  std::u16string_view title(spec.title), units(spec.units);
  std::copy_n(title.data(), std::min<size_t>(title.size(), 127), out.title);
  std::copy_n(title.data(), std::min<size_t>(title.size(), 127), out.shortTitle);
  std::copy_n(units.data(), std::min<size_t>(units.size(), 127), out.units);
  out.stepCount = spec.stepCount;
  out.defaultNormalizedValue = spec.defaultValue;
  out.unitId = 0;
  out.flags = spec.flags;
  return kResultOk;
}

double Params::get(ParamID id) const {
  const Param* p = find(id);
  return p ? p->value : 0.0;
}

bool Params::set(ParamID id, double normalized) {
  Param* p = find(id);
  if (!p || std::isnan(normalized)) return false;
  p->value = std::clamp(normalized, 0.0, 1.0);
  return true;
}

double Params::toPlain(ParamID id, double normalized) const {
  const Param* p = find(id);
  if (!p) return normalized;
  if (p->spec.stepCount > 0 && !p->spec.texts.empty())
    return std::min<double>(p->spec.stepCount, std::floor(normalized * (p->spec.stepCount + 1)));
  return p->spec.plainMin + normalized * (p->spec.plainMax - p->spec.plainMin);
}

double Params::toNormalized(ParamID id, double plain) const {
  const Param* p = find(id);
  if (!p) return plain;
  if (p->spec.stepCount > 0 && !p->spec.texts.empty())
    return std::clamp(plain / p->spec.stepCount, 0.0, 1.0);
  double range = p->spec.plainMax - p->spec.plainMin;
  return range != 0.0 ? std::clamp((plain - p->spec.plainMin) / range, 0.0, 1.0) : 0.0;
}

tresult Params::toString(ParamID id, double normalized, String128 out) const {
  const Param* p = find(id);
  if (!p || !out) return kResultFalse;
  std::u16string text;
  if (!p->spec.texts.empty()) {
    size_t index = static_cast<size_t>(toPlain(id, normalized));
    text = index < p->spec.texts.size() ? p->spec.texts[index] : u"?";
  } else {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, p->spec.format, toPlain(id, normalized));
    for (const char* c = buffer; *c; ++c) text += static_cast<char16_t>(*c);
  }
  size_t n = std::min<size_t>(text.size(), 127);
  std::copy_n(text.data(), n, out);
  out[n] = 0;
  return kResultOk;
}

tresult Params::fromString(ParamID id, const TChar* text, double& normalized) const {
  const Param* p = find(id);
  if (!p || !text) return kResultFalse;
  std::u16string value(text);
  if (!p->spec.texts.empty()) {
    for (size_t i = 0; i < p->spec.texts.size(); ++i) {
      if (p->spec.texts[i] == value) {
        normalized = toNormalized(id, static_cast<double>(i));
        return kResultOk;
      }
    }
    return kResultFalse;
  }
  std::string narrow;
  for (char16_t c : value) {
    if (c >= 0x80) return kResultFalse;
    narrow += static_cast<char>(c);
  }
  char* end = nullptr;
  double plain = std::strtod(narrow.c_str(), &end);
  if (end == narrow.c_str()) return kResultFalse;
  normalized = toNormalized(id, plain);
  return kResultOk;
}

bool Params::write(IBStream* stream) const {
  int32 n = count();
  if (!WriteAll(stream, &n, sizeof n)) return false;
  for (const Param& p : fParams) {
    if (!WriteAll(stream, &p.spec.id, sizeof p.spec.id) ||
        !WriteAll(stream, &p.value, sizeof p.value))
      return false;
  }
  return true;
}

bool Params::read(IBStream* stream) {
  int32 n = 0;
  if (!ReadExactly(stream, &n, sizeof n) || n < 0 || n > 1024) return false;
  std::vector<std::pair<ParamID, double>> values(static_cast<size_t>(n));
  for (auto& [id, value] : values)
    if (!ReadExactly(stream, &id, sizeof id) || !ReadExactly(stream, &value, sizeof value))
      return false;
  for (const auto& [id, value] : values) set(id, value);
  return true;
}

// ---------------------------------------------------------------------------------------------

bool ReadExactly(IBStream* stream, void* out, int32 size) {
  int32 got = 0;
  return stream && stream->read(out, size, &got) == kResultOk && got == size;
}

bool WriteAll(IBStream* stream, const void* data, int32 size) {
  int32 put = 0;
  return stream && stream->write(const_cast<void*>(data), size, &put) == kResultOk && put == size;
}

vst3::IPtr<IMessage> NewMessage(FUnknown* hostContext, const char* id) {
  auto host = vst3::QueryInterface<IHostApplication>(hostContext);
  if (!host) return {};
  TUID iid;
  std::memcpy(iid, IMessage::iid.bytes, sizeof iid);
  void* object = nullptr;
  if (host->createInstance(iid, iid, &object) != kResultOk || !object) return {};
  auto message = vst3::IPtr<IMessage>::Adopt(static_cast<IMessage*>(object));
  message->setMessageID(id);
  return message;
}

void ApplyParameterChanges(const ProcessData& data, Params& params) {
  IParameterChanges* changes = data.inputParameterChanges;
  if (!changes) return;
  int32 count = changes->getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    IParamValueQueue* queue = changes->getParameterData(i);
    if (!queue) continue;
    int32 points = queue->getPointCount();
    int32 offset = 0;
    ParamValue value = 0;
    if (points > 0 && queue->getPoint(points - 1, offset, value) == kResultOk)
      params.set(queue->getParameterId(), value);
  }
}

namespace {

template <class Sample>
void ProcessGainIn(ProcessData& data, Sample** (*buffers)(AudioBusBuffers&), Sample gain) {
  AudioBusBuffers& out = data.outputs[0];
  AudioBusBuffers* in = data.numInputs > 0 && data.inputs ? &data.inputs[0] : nullptr;
  out.silenceFlags = 0;
  for (int32 c = 0; c < out.numChannels; ++c) {
    Sample* dst = buffers(out) ? buffers(out)[c] : nullptr;
    const Sample* src = in && c < in->numChannels && buffers(*in) ? buffers(*in)[c] : nullptr;
    bool silent = !src || (in->silenceFlags >> c & 1);
    if (!dst) continue;
    for (int32 i = 0; i < data.numSamples; ++i) dst[i] = silent ? Sample(0) : src[i] * gain;
    if (silent) out.silenceFlags |= uint64{1} << c;
  }
}

}  // namespace

void ProcessGain(ProcessData& data, float gain) {
  if (data.numOutputs < 1 || !data.outputs) return;
  if (data.symbolicSampleSize == kSample64)
    ProcessGainIn<Sample64>(
        data, [](AudioBusBuffers& b) { return b.channelBuffers64; }, gain);
  else
    ProcessGainIn<Sample32>(
        data, [](AudioBusBuffers& b) { return b.channelBuffers32; }, gain);
}

// ---------------------------------------------------------------------------------------------

SingleEffect::SingleEffect(const char* logName) : fName(logName) {}

tresult SingleEffect::initialize(FUnknown* context) {
  Log("%s.initialize", fName.c_str());
  if (fContext) return kResultFalse;
  fContext = vst3::IPtr<FUnknown>::Share(context);
  return onInitialize();
}

tresult SingleEffect::terminate() {
  Log("%s.terminate", fName.c_str());
  fHandler.reset();
  fContext.reset();
  return kResultOk;
}

tresult SingleEffect::getControllerClassId(TUID) { return kResultFalse; }
tresult SingleEffect::setIoMode(IoMode) { return kResultOk; }

int32 SingleEffect::getBusCount(MediaType type, BusDirection dir) {
  return fBuses.count(type, dir);
}

tresult SingleEffect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) {
  return fBuses.info(type, dir, index, bus);
}

tresult SingleEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kNotImplemented; }

tresult SingleEffect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state) {
  Log("%s.activateBus %d %d %d %d", fName.c_str(), type, dir, index, state ? 1 : 0);
  return fBuses.activate(type, dir, index, state);
}

tresult SingleEffect::setActive(TBool state) {
  Log("%s.setActive %d", fName.c_str(), state ? 1 : 0);
  fActive = state != 0;
  return kResultOk;
}

tresult SingleEffect::setState(IBStream* state) {
  Log("%s.setState", fName.c_str());
  return fParams.read(state) ? kResultOk : kResultFalse;
}

tresult SingleEffect::getState(IBStream* state) {
  Log("%s.getState", fName.c_str());
  return fParams.write(state) ? kResultOk : kResultFalse;
}

bool SingleEffect::AcceptSameInOut(SpeakerArrangement in, SpeakerArrangement out) {
  return in == out && (in == SpeakerArr::kMono || in == SpeakerArr::kStereo);
}

tresult SingleEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                         SpeakerArrangement* outputs, int32 numOuts) {
  const tresult result = fBuses.setArrangements(inputs, numIns, outputs, numOuts, fAccept);
  Log("%s.setBusArrangements %d %d -> %d", fName.c_str(), numIns, numOuts, result);
  return result;
}

tresult SingleEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) {
  return fBuses.arrangement(dir, index, arr);
}

tresult SingleEffect::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == kSample32 || (fTakes64 && symbolicSampleSize == kSample64)
             ? kResultOk
             : kResultFalse;
}

tresult SingleEffect::setupProcessing(ProcessSetup& setup) {
  Log("%s.setupProcessing %d %d %d %g", fName.c_str(), setup.processMode, setup.symbolicSampleSize,
      setup.maxSamplesPerBlock, setup.sampleRate);
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultOk) return kResultFalse;
  fSetup = setup;
  return kResultOk;
}

tresult SingleEffect::setProcessing(TBool state) {
  Log("%s.setProcessing %d", fName.c_str(), state ? 1 : 0);
  return kResultOk;
}

tresult SingleEffect::process(ProcessData& data) {
  if (canProcessSampleSize(data.symbolicSampleSize) != kResultOk) return kInvalidArgument;
  ApplyParameterChanges(data, fParams);
  return processBlock(data);
}

tresult SingleEffect::processBlock(ProcessData& data) {
  ProcessGain(data, static_cast<float>(fParams.toPlain(1, fParams.get(1))));
  return kResultOk;
}

tresult SingleEffect::setComponentState(IBStream*) { return kResultOk; }  // one object
int32 SingleEffect::getParameterCount() { return fParams.count(); }

tresult SingleEffect::getParameterInfo(int32 paramIndex, ParameterInfo& info) {
  return fParams.info(paramIndex, info);
}

tresult SingleEffect::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                            String128 string) {
  return fParams.toString(id, valueNormalized, string);
}

tresult SingleEffect::getParamValueByString(ParamID id, TChar* string,
                                            ParamValue& valueNormalized) {
  return fParams.fromString(id, string, valueNormalized);
}

ParamValue SingleEffect::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
  return fParams.toPlain(id, valueNormalized);
}

ParamValue SingleEffect::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  return fParams.toNormalized(id, plainValue);
}

ParamValue SingleEffect::getParamNormalized(ParamID id) { return fParams.get(id); }

tresult SingleEffect::setParamNormalized(ParamID id, ParamValue value) {
  return fParams.set(id, value) ? kResultOk : kResultFalse;
}

tresult SingleEffect::setComponentHandler(IComponentHandler* handler) {
  Log("%s.setComponentHandler", fName.c_str());
  fHandler = vst3::IPtr<IComponentHandler>::Share(handler);
  return kResultOk;
}

IPlugView* SingleEffect::createView(FIDString) { return nullptr; }

}  // namespace vst3kit
