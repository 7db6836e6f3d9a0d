#include "core/kernel/Kernel.h"

#include "core/util/ErrorHelpers.h"

namespace VexaPluginFramework {

Kernel::Kernel() { InitDefaultTimeInfo(fTimeInfo); }
Kernel::~Kernel() = default;

void Kernel::SetSampleRate(double rate) {
  if (fRateSet && rate == fSampleRate) return;
  double previous = fSampleRate;
  fSampleRate = rate;
  try {
    SampleRateChanged(rate);
  } catch (...) {
    fSampleRate = previous;
    throw;
  }
  fRateSet = true;
}

void Kernel::SetLatency(int32_t samples) {
  if (samples == fReportedValue) return;
  fReportedValue = samples;
  if (fHost) fHost->NotifyProcessorContext();
}

int32_t Kernel::GetMIDIFlags(int32_t) { return 0; }
void Kernel::HandleMIDI(int32_t, const Midi::MidiEvent*, int32_t, int32_t) {}

// Parameter writes from the kernel's own side go to the renderer, which makes them host
// automation. A kernel without a host yet has nobody to tell.
bool Kernel::IsParamOverridden(int32_t id) {
  ThrowIfNull(fHost);
  return fHost->IsOverridden(id);
}
void Kernel::BeginParamGesture(int32_t id) {
  ThrowIfNull(fHost);
  fHost->BeginGesture(id);
}
void Kernel::SetParamValue(int32_t id, double value) {
  ThrowIfNull(fHost);
  fHost->SetValue(id, value);
}
void Kernel::EndParamGesture(int32_t id) {
  ThrowIfNull(fHost);
  fHost->EndGesture(id);
}

void Kernel::Activate() {
  fActive = 1;
  Activated();
}

void Kernel::Deactivate() {
  fActive = 0;
  Deactivated();
}

}  // namespace VexaPluginFramework
