#include "qz7/shell/kernel/Kernel.h"

#include <string>

#include "core/text/UtfConvert.h"

namespace qz7 {

namespace {
// A UTF-8 host text over `bytes`, which must outlive it.
HostTextRecord TextOf(std::string& bytes) {
  return {bytes.data(), 1, static_cast<int32_t>(bytes.size() + 1)};
}
}  // namespace

void ZunMidiKernel::SetMIDILatency(int32_t extraLatency, int32_t blockLength) {
  fHostMIDI->SetBlockTiming(extraLatency, blockLength);
}

bool ZunMidiKernel::HasMIDIOutput() { return fHostMIDI && fHostMIDI->IsConnected(); }

void ZunMidiKernel::CloseMIDI() { fHostMIDI->Disconnect(); }

void ZunMidiKernel::SetMIDIPortName(const WideString& name) {
  std::string bytes = ToUtf8(name);
  fHostMIDI->Rename(TextOf(bytes));
}

bool ZunMidiKernel::OpenMIDI(const WideString& instanceName, const WideString& maker,
                             const WideString& product, uint8_t flag, int32_t extraLatency,
                             int32_t blockLength, double sampleRate, int32_t capacity,
                             const std::vector<HostMIDI::PortDescription>& ports,
                             int16_t outputFlag) {
  std::string instanceBytes = ToUtf8(instanceName), makerBytes = ToUtf8(maker),
              productBytes = ToUtf8(product);
  return fHostMIDI->Connect(TextOf(makerBytes), TextOf(productBytes), flag, TextOf(instanceBytes),
                            extraLatency, blockLength, sampleRate, capacity, ports, outputFlag);
}

}  // namespace qz7
