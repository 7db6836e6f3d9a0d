#pragma once
// The host timeline object of a render call (its third argument): transport position and
// state, and the conversion between samples and the host's event time.
#include <cstdint>

#include "core/com/VexaCOM.h"

class IZunTimeline : public VexaCOM::IVexaUnknown {
 public:
  virtual bool GetSamplePosition(double* samples) = 0;  // 4: the block's start
  virtual bool GetTickPosition(double out[3]) = 0;      // 5: first: position in ticks
  virtual bool GetTempo(double out[2]) = 0;             // 6: second: samples per beat
  virtual bool Slot7() = 0;                             // 7
  virtual bool GetMeter(uint8_t out[8]) = 0;            // 8: bytes 4-7 the meter
  virtual bool Slot9() = 0;                             // 9
  virtual bool GetTransportState(uint8_t* playing, uint8_t* other) = 0;  // 10
  virtual int64_t SamplesToEventTime(double samples) = 0;                // 11
  virtual double EventTimeToSamples(int64_t time) = 0;                   // 12
  virtual bool Slot13() = 0;
  virtual bool Slot14() = 0;
  virtual bool Slot15() = 0;
  virtual bool Slot16() = 0;
  virtual bool Slot17() = 0;
  virtual bool Slot18() = 0;
  virtual bool Slot19() = 0;
  virtual bool Slot20() = 0;
  virtual bool Slot21() = 0;
  virtual bool Slot22() = 0;
  virtual bool Slot23() = 0;
  virtual bool Slot24() = 0;
  virtual bool Slot25() = 0;
  virtual bool Query(int32_t kind, void* out) = 0;  // 26: kind 0 sample position, 1 SMPTE time

 protected:
  ~IZunTimeline() = default;
};
