#include "core/processor/ZunEffectProc.h"

#include <xmmintrin.h>

#include <string>

#include "core/effect/ZunEffect.h"
#include "core/effect/ZunEffectClass.h"
#include "core/text/UtfConvert.h"
#include "host/VexaAudioSystem.h"
#include "host/ZunEffectInterfaces.h"

namespace VexaPluginFramework {

namespace {

constexpr uint32_t kRoundingBits = 0x6000;
constexpr uint32_t kFlushDenormalBits = 0x8040;

// Restores the host's control word on every way out of a render call.
class ControlWordScope {
 public:
  ControlWordScope() : fSaved(GetMXCSR()) {
    SetRoundingMode(0);
    SetFlushDenormals(true);
  }
  ~ControlWordScope() { SetMXCSR(fSaved); }
  ControlWordScope(const ControlWordScope&) = delete;
  ControlWordScope& operator=(const ControlWordScope&) = delete;

 private:
  uint32_t fSaved;
};

ChannelFormatReader gChannelFormatReader = nullptr;

}  // namespace

ChannelFormatValue ChannelFormatValueFromCode(int32_t code) {
  static constexpr ChannelFormatValue kValues[] = {{0, 2}, {1, 0}, {2, 0}, {3, 1}, {4, 2},
                                                   {4, 3}, {5, 2}, {5, 3}, {6, 2}, {6, 3}};
  if (code < 0 || code > 9) return {4, 3};
  return kValues[code];
}

void SetChannelFormatReader(ChannelFormatReader reader) { gChannelFormatReader = reader; }

uint32_t GetMXCSR() { return _mm_getcsr(); }
void SetMXCSR(uint32_t word) { _mm_setcsr(word & 0xFFFF); }
void SetRoundingMode(uint32_t mode) {
  SetMXCSR((GetMXCSR() & ~kRoundingBits) | ((mode & 3) << 13));
}
void SetFlushDenormals(bool on) {
  SetMXCSR(on ? (GetMXCSR() | kFlushDenormalBits) : (GetMXCSR() & ~kFlushDenormalBits));
}

int32_t GetHostSamplesPerBuffer() { return ZunEffectHelper_SamplesPerBuffer(nullptr); }

int32_t GetHostMIDISetupSize() {
  int32_t size = 0;
  return ZunEffectHelper_Hook(0, kZunHookMIDISetupSize, nullptr, &size) ? size : 0;
}

// The processor keeps its effect (and the kernel the effect owns) alive for as long as the
// host keeps the processor, whatever order the host releases them in.
ZunEffectProc::ZunEffectProc(ZunEffect& effect, IZunProcessingContext* context)
    : fEffect(effect), fContext(context) {
  fEffect.COMAddRef();
  if (fContext) fContext->AddRef();
  ReadHostHandle();
  ReadChannelFormat();
  HostHandleChanged();
}

ZunEffectProc::~ZunEffectProc() {
  fEffect.ForgetProc(this);
  if (fContext) fContext->Release();
  fEffect.COMRelease();
}

void ZunEffectProc::ReadHostHandle() { fHostHandle = fEffect.GetOwnerClass().GetHostHandle(); }

void ZunEffectProc::ReadChannelFormat() {
  if (gChannelFormatReader) fChannelFormat = gChannelFormatReader(fHostHandle);
}

IZunEffect* ZunEffectProc::GetEffect() { return static_cast<IZunEffect*>(&fEffect); }

void ZunEffectProc::Slot6(intptr_t a, intptr_t b, intptr_t c) {
  try {
    KernelProcessorCall(a, b, c);
  } catch (...) {
  }
}

void ZunEffectProc::Render(VexaErrorInfo* error, float** buffers, uint64_t* status,
                           IZunTimeline* timeline) {
  VexaCOM::GuardWithErrorInfo(error, [&] {
    ControlWordScope scope;
    RenderBlock(buffers, status, timeline);
  });
}

bool ZunEffectProc::Query(int32_t kind, intptr_t argument, void* out) {
  switch (kind) {
    case ZunProcQuery::kContextNotice: ContextNotice(); return true;
    case ZunProcQuery::kBlockSizeChanged: BlockSizeChanged(); return true;
    case ZunProcQuery::kTailLength:
      if (out) {
        const int32_t v = HasNoTailLength() ? -1 : TailLength();
        *static_cast<int32_t*>(out) = v;
      }
      return true;
    case ZunProcQuery::kFlag:
      if (out) *static_cast<uint8_t*>(out) = FlagQueryAnswer() ? 1 : 0;
      return true;
    // The query's own three words go on, as the host gave them.
    case ZunProcQuery::kTailEnded:
      KernelTailEnded(kind, argument, reinterpret_cast<intptr_t>(out));
      return true;
    case ZunProcQuery::kReset:
      KernelResetQuery(kind, argument, reinterpret_cast<intptr_t>(out));
      return true;
    default: return false;
  }
}

float* ZunEffectProc::TakeAuxOutput(VexaErrorInfo* error, int32_t channel, uint32_t* status) {
  float* buffer = nullptr;
  VexaCOM::GuardWithErrorInfo(error, [&] { buffer = TakeAuxOutputBuffer(channel, status); });
  return buffer;
}

void ZunEffectProc::HandleEvent(int32_t kind, intptr_t, intptr_t) {
  switch (kind) {
    case ZunProcEvent::kBlockSizeChanged: BlockSizeChanged(); break;
    case ZunProcEvent::kForgetBuffers: ForgetBuffers(); break;
    case ZunProcEvent::kHostHandleChanged:
      ReadHostHandle();
      ReadChannelFormat();
      HostHandleChanged();
      break;
    default: break;
  }
}

float* ZunEffectProc::AllocateBuffer() {
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  ZunBufferRequest request{&error, nullptr};
  float* buffer = nullptr;
  if (fContext && fContext->Query(ZunContextQuery::kTakeBuffer, 0, &request)) {
    buffer = request.buffer;
  } else {
    buffer = ZunEffectHelper_AllocateBuffer(nullptr, &error);
  }
  VexaCOM::ThrowIfErrorInfo(error);
  if (!buffer) throw std::bad_alloc();
  return buffer;
}

void ZunEffectProc::ReleaseBuffer(float* buffer) {
  if (!buffer) return;
  if (fContext && fContext->Query(ZunContextQuery::kGiveBackBuffer,
                                  reinterpret_cast<intptr_t>(buffer), nullptr))
    return;
  ZunEffectHelper_FreeBuffer(nullptr, buffer);
}

float* ZunEffectProc::QueryBuffer(int32_t index, uint32_t* flags) {
  if (!fContext) return nullptr;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  float* buffer = fContext->GetSideChainBuffer(&error, index, flags);
  VexaCOM::ThrowIfErrorInfo(error);
  return buffer;
}

void ZunEffectProc::NotifyContext() {
  if (fContext) fContext->Query(ZunContextQuery::kNotice, 0, nullptr);
}

bool ZunEffectProc::NameChannel(int32_t askKind, int32_t nameKind, int32_t number,
                                const WideString& name) {
  if (!fContext) return false;
  uint8_t wanted = 0;
  fContext->Query(askKind, number, &wanted);
  if (wanted && !name.empty()) {
    std::string utf8 = ToUtf8(name);
    HostTextRecord text{utf8.data(), 1, static_cast<int32_t>(utf8.size() + 1)};
    fContext->Query(nameKind, number, &text);
  }
  return wanted != 0;
}

bool ZunEffectProc::NameSideChainChannel(int32_t number, const WideString& name) {
  return NameChannel(ZunContextQuery::kAskSideChainName, ZunContextQuery::kSideChainName, number,
                     name);
}

bool ZunEffectProc::NameAuxOutputChannel(int32_t number, const WideString& name) {
  return NameChannel(ZunContextQuery::kAskAuxOutputName, ZunContextQuery::kAuxOutputName, number,
                     name);
}

}  // namespace VexaPluginFramework
