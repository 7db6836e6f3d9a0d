#pragma once
// The host's MIDI service: plug-ins open destination ports on it (ZunEffectHelper_Hook
// selector 10), and the host delivers MIDI records to each port's receiver from a delivery
// thread of its own. Tests and vexahost send records and flush ports through this class.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/ZunMIDI.h"

namespace vexahost {

class __attribute__((visibility("default"))) HostMidi {
 public:
  static HostMidi& Get();

  struct PortInfo {
    std::string name;
    bool nameUtf8 = false;
    std::string maker, product;
    int32_t channelMask = 0;
    int32_t id = 0;
    int32_t latency = 0;
    std::vector<std::pair<int32_t, std::string>> channelNames;
    const void* context = nullptr;  // the effect that asked for the service
    bool open = false;
  };

  // Every port opened so far (closed ones stay listed, marked closed), by creation order.
  std::vector<PortInfo> Ports() const;
  // The newest open port with that name, or -1.
  int32_t FindPort(const std::string& name) const;

  // A MIDI output the host made for a plug-in (service slot 5), with everything it sent.
  struct OutputInfo {
    std::string name;
    const void* context = nullptr;
    bool open = false;
    // Room for kOutputRoom records is made when the output is; what would not fit, or what
    // arrives while a reader holds the list, is dropped and counted (the audio thread that
    // sends neither allocates nor waits).
    std::vector<ZunMIDIEventRecord> sent;
    int64_t dropped = 0;
  };
  static constexpr size_t kOutputRoom = 4096;
  // Every output made so far (released ones stay listed, marked closed), by creation order.
  std::vector<OutputInfo> Outputs() const;

  // Every name document a plug-in announced (service slot 6), in order.
  struct NameDocumentInfo {
    std::string path;
    int32_t mode = 0;
    const void* context = nullptr;
  };
  std::vector<NameDocumentInfo> NameDocuments() const;

  // Queues records for a port; the delivery thread hands them to its receiver in order, in
  // calls of at most `batch` records. A closed or unknown port drops them.
  void Send(int32_t port, std::vector<ZunMIDIEventRecord> records, int32_t batch = 64);
  // Until everything sent so far was handed over (or dropped).
  void WaitDelivered();
  // The port's receiver drops what it still queues. Runs on the caller's thread, which must
  // be the thread that creates and destroys the plug-in's effects.
  bool Flush(int32_t port);

  // The service interface handed to plug-ins (one reference added).
  IZunMIDIService* AcquireService(const void* context);

  // Builds one record of raw bytes (at most 256 kept).
  static ZunMIDIEventRecord MakeRecord(int64_t time, const std::vector<uint8_t>& bytes,
                                       uint16_t kind = 0);

  ~HostMidi();

  struct Impl;  // defined with the service

 private:
  HostMidi();
  Impl* impl_;
};

}  // namespace vexahost
