#pragma once
// What the settings object and the automation manager need of the bridge effect that owns
// them. The effect implements it; tests stand in for it.
#include <cstdint>

class ZunVST3SupportClass;

class ZunVST3EffectLink {
 public:
  virtual ZunVST3SupportClass& SupportClass() = 0;
  // The effect's host handle and the effect itself, for the host's settings-changed call.
  virtual uint64_t HostHandle() = 0;
  virtual void* HostEffect() = 0;
  // The time a host edit takes effect: the processor's current sample time less its latency
  // offset; 0 without a processor.
  virtual double EditSampleTime() = 0;
  // Passes the host edits queued for the plug-in's controller to it at once.
  virtual void FlushHostEdits() = 0;

 protected:
  ~ZunVST3EffectLink() = default;
};
