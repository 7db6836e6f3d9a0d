#pragma once
// The connection of one processor to the host's MIDI service: one destination port per
// MIDI bundle, whose receiver posts the host's records into the processor's queue without
// locking. The base critical section guards only the audio thread's gathering (which just
// tries it), port flushes and teardown.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/com/HostText.h"
#include "core/midi/MidiEventQueue.h"
#include "core/util/CriticalSection.h"
#include "host/ZunMIDI.h"

namespace VexaPluginFramework {

using ::IZunMIDIOutput;

class ZunPluginMIDI {
 public:
  // One port to open: names in UTF-8, channel names as (index, name).
  struct PortDescription {
    std::string name;
    int32_t flag = 1;
    int32_t channelMask = 0;
    std::vector<std::pair<int32_t, std::string>> channelNames;
    int32_t id = 0;
  };

  ZunPluginMIDI();
  virtual ~ZunPluginMIDI();
  ZunPluginMIDI(const ZunPluginMIDI&) = delete;
  ZunPluginMIDI& operator=(const ZunPluginMIDI&) = delete;

  virtual bool IsConnected() const = 0;
  virtual bool Connect(const HostTextRecord& maker, const HostTextRecord& product, uint8_t flag,
                       const HostTextRecord& portPrefix, int32_t extraLatency, int32_t blockLength,
                       double sampleRate, int32_t capacity,
                       const std::vector<PortDescription>& bundles, int32_t outputFlag) = 0;
  virtual void Disconnect() = 0;
  virtual void SetBlockTiming(int32_t extraLatency, int32_t blockLength) = 0;
  virtual void Rename(const HostTextRecord& portPrefix) = 0;
  virtual void PassToPort(uint64_t value, int32_t id) = 0;
  virtual int32_t AskPort(int32_t id) = 0;
  virtual void SendOutput(const ZunMIDIEventRecord* records, int32_t count) = 0;
  virtual Midi::MidiEventQueue* GetEventQueue() = 0;
  virtual void Teardown() = 0;
  // Hands the host the plug-in's MIDI name document; false while not connected.
  virtual bool SetNameDocument(const std::string& path, int32_t mode) = 0;

  CriticalSection* GetCriticalSection() const { return section_; }

 protected:
  CriticalSection* section_;
};

class ZunPluginHostMIDI final : public ZunPluginMIDI {
 public:
  class Receiver;

  // `context` is the effect's IZunEffect interface, handed to the host with the request.
  explicit ZunPluginHostMIDI(void* context);
  ~ZunPluginHostMIDI() override;

  bool IsConnected() const override { return service_ != nullptr; }
  bool Connect(const HostTextRecord& maker, const HostTextRecord& product, uint8_t flag,
               const HostTextRecord& portPrefix, int32_t extraLatency, int32_t blockLength,
               double sampleRate, int32_t capacity, const std::vector<PortDescription>& bundles,
               int32_t outputFlag) override;
  void Disconnect() override;
  void SetBlockTiming(int32_t extraLatency, int32_t blockLength) override;
  void Rename(const HostTextRecord& portPrefix) override;
  void PassToPort(uint64_t value, int32_t id) override;
  int32_t AskPort(int32_t id) override;
  void SendOutput(const ZunMIDIEventRecord* records, int32_t count) override;
  Midi::MidiEventQueue* GetEventQueue() override { return queue_.get(); }
  void Teardown() override;
  bool SetNameDocument(const std::string& path, int32_t mode) override;

  size_t GetPortCount() const { return ports_.size(); }

 private:
  // A text record over a string it owns.
  struct OwnedText {
    std::string bytes;
    HostTextRecord record{};
    void Assign(const HostTextRecord& from);
    void Assign(std::string text, uint8_t isUtf8);
  };

  struct PortEntry {
    PortDescription description;
    int32_t portIndex = 0;
    Receiver* receiver = nullptr;
    IZunMIDIPort* hostPort = nullptr;
  };

  OwnedText MakePortName(const HostTextRecord& prefix, const PortEntry& entry) const;

  CriticalSection* connection_;
  void* context_;
  OwnedText maker_;
  OwnedText product_;
  uint8_t flag_ = 0;
  std::unique_ptr<Midi::MidiEventQueue> queue_;
  std::vector<std::unique_ptr<PortEntry>> ports_;
  int32_t outputFlag_ = 0;
  IZunMIDIOutput* output_ = nullptr;
  IZunMIDIService* service_ = nullptr;
};

}  // namespace VexaPluginFramework
