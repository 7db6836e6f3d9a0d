#pragma once
// Base of the real-time processor the host asks an effect for: the IZunEffectProc slots as
// guarded calls of the processor's own operations, the floating-point environment around
// rendering, and the block-buffer services of the host processing context.
#include <cstdint>

#include "core/com/ImplementsCOM.h"
#include "core/com/InterfaceIDs.h"
#include "host/ZunEffectInterfaces.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

class ZunEffect;

// A channel format as the host's bus format gives it: a family and a variant, made from a
// channel-format code 0 to 9 (any other code gives the last family's {4, 3}).
struct ChannelFormatValue {
  int32_t family = 0;
  uint8_t variant = 2;
  bool operator==(const ChannelFormatValue&) const = default;
};
ChannelFormatValue ChannelFormatValueFromCode(int32_t code);

// How a product reads the host's channel format for a processor (by the host handle). The
// framework knows no product: without a reader the processor keeps code 0's value.
using ChannelFormatReader = ChannelFormatValue (*)(uint64_t hostHandle);
void SetChannelFormatReader(ChannelFormatReader reader);

class ZunEffectProc : public VexaCOM::ImplementsCOM<IZunEffectProc, kZunEffectProcUUID> {
 public:
  ZunEffectProc(ZunEffect& effect, IZunProcessingContext* context);
  ~ZunEffectProc() override;

  // IZunEffectProc
  IZunEffect* GetEffect() final;
  int32_t GetReportedValue() override { return 0; }
  void Slot6(intptr_t a, intptr_t b, intptr_t c) final;
  void Render(VexaErrorInfo* error, float** buffers, uint64_t* status,
              IZunTimeline* timeline) final;
  bool Query(int32_t kind, intptr_t argument, void* out) final;
  float* TakeAuxOutput(VexaErrorInfo* error, int32_t channel, uint32_t* status) final;

  // The processor's own operations.
  virtual void HandleEvent(int32_t kind, intptr_t a, intptr_t b);
  ZunEffect& GetOwnerEffect() { return fEffect; }
  uint64_t GetHostHandle() const { return fHostHandle; }
  // Read when the processor is made and again when the host handle changes (event 16).
  ChannelFormatValue GetChannelFormat() const { return fChannelFormat; }
  IZunProcessingContext* GetContext() const { return fContext; }

  // Block-buffer services over the host processing context, else the host library.
  float* AllocateBuffer();
  void ReleaseBuffer(float* buffer);
  float* QueryBuffer(int32_t index, uint32_t* flags);
  void NotifyContext();
  bool NameSideChainChannel(int32_t number, const WideString& name);
  bool NameAuxOutputChannel(int32_t number, const WideString& name);

 protected:
  // The host's three-word call (its slot 6), passed on to the kernel.
  virtual void KernelProcessorCall(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual void KernelTailEnded(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual void KernelResetQuery(intptr_t, intptr_t, intptr_t) {}
  virtual void RenderBlock(float** buffers, uint64_t* status, IZunTimeline* timeline) = 0;
  virtual float* TakeAuxOutputBuffer(int32_t, uint32_t*) { return nullptr; }
  virtual void ContextNotice() {}
  virtual void BlockSizeChanged() = 0;
  virtual void ForgetBuffers() {}
  virtual void HostHandleChanged() {}
  // Answers to the host's flag and tail-length queries.
  virtual bool FlagQueryAnswer() { return true; }
  virtual bool HasNoTailLength() { return true; }
  virtual int32_t TailLength() { return -1; }

 private:
  bool NameChannel(int32_t askKind, int32_t nameKind, int32_t number, const WideString& name);
  void ReadHostHandle();
  void ReadChannelFormat();

  ZunEffect& fEffect;
  IZunProcessingContext* fContext;  // one reference
  uint64_t fHostHandle = 0;
  ChannelFormatValue fChannelFormat;
};

// The SSE control word: rounding in bits 13-14, flush-to-zero 0x8000 with
// denormals-are-zero 0x0040.
uint32_t GetMXCSR();
void SetMXCSR(uint32_t word);
void SetRoundingMode(uint32_t mode);
void SetFlushDenormals(bool on);

int32_t GetHostSamplesPerBuffer();
// The host's MIDI set-up size (hook selector 1); 0 when the host does not answer.
int32_t GetHostMIDISetupSize();

}  // namespace VexaPluginFramework
