#pragma once
// The audio-side object of one QZ7 instance, on the older framework generation that only QZ7
// carries: `Kernel` (engine-mode and processing flags), `ZunKernel` (the host's ramp set) and
// `ZunMidiKernel` (the host-MIDI connection). The synthesizer's kernels build on these.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/midi/ZunPluginHostMIDI.h"
#include "win/WideString.h"

struct ZunRampSet;
struct ZunRampIter;

namespace qz7 {

// What the settings keep of the host's ramp set: the set, its iterator and the ramp count.
struct RampSetRecord {
  ZunRampSet* rampSet = nullptr;
  ZunRampIter* rampIter = nullptr;
  int32_t rampCount = 0;
};

class Kernel {
 public:
  Kernel() = default;
  virtual ~Kernel() = default;
  Kernel(const Kernel&) = delete;
  Kernel& operator=(const Kernel&) = delete;

  virtual void SetSampleRate(float rate) = 0;
  virtual void SetBlockSize(int32_t frames) = 0;
  virtual void SetMIDILatency(int32_t extraLatency, int32_t blockLength) = 0;
  virtual void GetKernelFlags(uint8_t* out) { *out = 0; }
  virtual bool HasMIDIOutput() = 0;
  virtual void CloseMIDI() = 0;
  virtual void SetMIDIPortName(const WideString& name) = 0;
  virtual void SetBusCount(int32_t count) = 0;
  virtual void ReleaseAllNotes() = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void UpdateEngineMode() = 0;

  // The effect's two engine-mode flags: open, and live (realtime driver, not offline). The
  // engine renders in realtime mode only while both hold (UpdateEngineMode).
  void SetEngineMode1(bool on) { fEngineMode1 = on; }
  // Answers whether the flag changed.
  bool SetEngineMode2(bool on) {
    const bool changed = fEngineMode2 != on;
    fEngineMode2 = on;
    return changed;
  }

  // Set by the effect while the host processes (GUI thread); read by the idle step.
  void SetProcessing(bool on) { fProcessing.store(on); }
  bool IsProcessing() const { return fProcessing.load(); }

 protected:
  bool fEngineMode1 = true;
  bool fEngineMode2 = true;

 private:
  std::atomic<bool> fProcessing{false};
};

class ZunKernel : public Kernel {
 public:
  explicit ZunKernel(const RampSetRecord& record)
      : fRampSet(record.rampSet),
        fRampIter(record.rampIter),
        fRecord(&record),
        fRampCount(record.rampCount) {}

  ZunRampSet* GetHostRampSet() const { return fRampSet; }

 protected:
  ZunRampSet* fRampSet;
  ZunRampIter* fRampIter;
  const RampSetRecord* fRecord;
  int32_t fRampCount;
};

// The host-MIDI object, set by the effect right after construction and owned from then on.
class ZunMidiKernel : public ZunKernel {
 public:
  using HostMIDI = VexaPluginFramework::ZunPluginHostMIDI;
  using ZunKernel::ZunKernel;

  void SetHostMIDI(std::unique_ptr<HostMIDI> midi) { fHostMIDI = std::move(midi); }
  HostMIDI* GetHostMIDI() const { return fHostMIDI.get(); }

  void SetMIDILatency(int32_t extraLatency, int32_t blockLength) override;
  // Whether the kernel is signed in to the host's MIDI.
  bool HasMIDIOutput() override;
  void CloseMIDI() override;
  void SetMIDIPortName(const WideString& name) override;
  // Signs in: the ports take the instance name as their prefix.
  virtual bool OpenMIDI(const WideString& instanceName, const WideString& maker,
                        const WideString& product, uint8_t flag, int32_t extraLatency,
                        int32_t blockLength, double sampleRate, int32_t capacity,
                        const std::vector<HostMIDI::PortDescription>& ports, int16_t outputFlag);

 private:
  std::unique_ptr<HostMIDI> fHostMIDI;
};

}  // namespace qz7
