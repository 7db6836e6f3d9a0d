#pragma once
// The host's MIDI service as plug-ins see it: the event record the host delivers, the
// destination a plug-in implements, and the service and ports the host hands out (through
// ZunEffectHelper_Hook selector 10: input the effect's IZunEffect pointer, output an
// IZunMIDIService* carrying one reference).
#include <cstddef>
#include <cstdint>

#include "core/com/HostText.h"
#include "core/com/VexaCOM.h"

// One host MIDI event record: 270 bytes, packed.
#pragma pack(push, 1)
struct ZunMIDIEventRecord {
  int64_t time;       // in the host's time base (samples for the framework's queues)
  uint16_t kind;      // carried through unchanged
  uint16_t length;    // bytes used in data
  uint16_t word;      // not carried by the queues
  uint8_t data[256];  // one or more complete MIDI messages
};
#pragma pack(pop)
static_assert(sizeof(ZunMIDIEventRecord) == 270);
static_assert(offsetof(ZunMIDIEventRecord, data) == 14);

// Implemented by the plug-in, one per port; identifier kZunMIDIReceiver.
class IZunMIDIDestination : public VexaCOM::IVexaUnknown {
 public:
  virtual void ReceiveEvents(const ZunMIDIEventRecord* records, int32_t count) = 0;  // 4
  virtual void FlushPort() = 0;                                                      // 5
  virtual bool Slot6() = 0;                                                          // 6

 protected:
  ~IZunMIDIDestination() = default;
};

// One element of a port's channel-name list.
struct ZunMIDIChannelName {
  const HostTextRecord* name;
  int32_t channel;
  int32_t reserved;
};
static_assert(sizeof(ZunMIDIChannelName) == 16);

class IZunMIDIPort : public VexaCOM::IVexaUnknown {
 public:
  virtual void Rename(const HostTextRecord* name) = 0;  // 4
  virtual void Slot5() = 0;                             // 5
  virtual void Slot6() = 0;                             // 6
  virtual void Slot7(uint64_t value, const HostTextRecord* name1,
                     const HostTextRecord* name2) = 0;                               // 7
  virtual void SetLatency(int32_t samples) = 0;                                      // 8
  virtual void SetChannelNames(const ZunMIDIChannelName* names, int32_t count) = 0;  // 9
  virtual int32_t Slot10() = 0;                                                      // 10

 protected:
  ~IZunMIDIPort() = default;
};

// The host's MIDI output object (service slot 5): slot 4 takes records to send.
class IZunMIDIOutput : public VexaCOM::IVexaUnknown {
 public:
  virtual void Send(const ZunMIDIEventRecord* records, int32_t count) = 0;  // 4

 protected:
  ~IZunMIDIOutput() = default;
};

// The record of service slot 5: a null output asks for a new one, which the host answers
// carrying one reference; a given output is renamed.
struct ZunMIDIOutputRequest {
  VexaCOM::IVexaUnknown* output;
  const HostTextRecord* name;
  int16_t outputFlag;
};

class IZunMIDIService : public VexaCOM::IVexaUnknown {
 public:
  // Answers a port carrying one reference, or null.
  virtual IZunMIDIPort* CreateDestinationPort(IZunMIDIDestination* receiver,
                                              const HostTextRecord* name1,
                                              const HostTextRecord* name2, uint8_t flag,
                                              const HostTextRecord* portName, int32_t channelMask,
                                              int32_t id) = 0;                   // 4
  virtual bool Output(int32_t a, int32_t b, ZunMIDIOutputRequest* request) = 0;  // 5
  // The plug-in's MIDI name document (a narrow path) for its ports.
  virtual bool SetNameDocument(const char* path, int32_t mode) = 0;  // 6

 protected:
  ~IZunMIDIService() = default;
};
