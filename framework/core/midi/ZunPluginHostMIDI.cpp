#include "core/midi/ZunPluginHostMIDI.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "core/com/ImplementsCOM.h"
#include "core/com/InterfaceIDs.h"
#include "core/text/UtfConvert.h"
#include "host/VexaAudioSystem.h"

namespace VexaPluginFramework {

// The destination of one port: posts the host's records into the queue with the port's
// index as tag. Delivery never waits for the audio thread: it takes only the receiver's own
// lock, which teardown takes to detach the queue before freeing it. A flush takes the owner's
// base critical section.
class ZunPluginHostMIDI::Receiver final
    : public VexaCOM::ImplementsCOM<IZunMIDIDestination, kZunMIDIReceiverUUID> {
 public:
  Receiver(uint8_t tag, Midi::MidiEventQueue* queue, CriticalSection* section)
      : tag_(tag), queue_(queue), section_(section) {}

  void ReceiveEvents(const ZunMIDIEventRecord* records, int32_t count) override {
    std::lock_guard lock(delivery_);
    if (!records || !queue_) return;
    for (int32_t i = 0; i < count; ++i) {
      // Nothing may escape into the host's thread: a record memory cannot hold is dropped.
      try {
        queue_->Post(records[i], tag_);
      } catch (const std::bad_alloc&) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
      }
    }
  }

  void FlushPort() override {
    CriticalSection::Lock lock(section_);
    if (queue_) queue_->DrainFifo(tag_);
  }

  bool Slot6() override { return false; }

  // After teardown the queue is gone: a late call does nothing.
  void Detach() {
    std::lock_guard delivering(delivery_);
    CriticalSection::Lock lock(section_);
    queue_ = nullptr;
  }
  int64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  std::mutex delivery_;
  std::atomic<int64_t> dropped_{0};
  uint8_t tag_;
  Midi::MidiEventQueue* queue_;
  CriticalSection* section_;
};

ZunPluginMIDI::ZunPluginMIDI() : section_(CriticalSection::Create()) {}

ZunPluginMIDI::~ZunPluginMIDI() { CriticalSection::Destroy(section_); }

void ZunPluginHostMIDI::OwnedText::Assign(const HostTextRecord& from) {
  bytes.assign(from.buffer ? from.buffer : "",
               from.buffer ? strnlen(from.buffer, from.capacity > 0 ? from.capacity : 0) : 0);
  Assign(bytes, from.isUtf8);
}

void ZunPluginHostMIDI::OwnedText::Assign(std::string text, uint8_t isUtf8) {
  bytes = std::move(text);
  record.buffer = bytes.data();
  record.isUtf8 = isUtf8;
  record.capacity = static_cast<int32_t>(bytes.size() + 1);
}

ZunPluginHostMIDI::ZunPluginHostMIDI(void* context)
    : connection_(CriticalSection::Create()), context_(context) {}

ZunPluginHostMIDI::~ZunPluginHostMIDI() {
  {
    CriticalSection::Lock lock(section_);
    Teardown();
  }
  CriticalSection::Destroy(connection_);
}

ZunPluginHostMIDI::OwnedText ZunPluginHostMIDI::MakePortName(const HostTextRecord& prefix,
                                                             const PortEntry& entry) const {
  OwnedText name;
  const bool utf8 = prefix.isUtf8 || entry.description.flag;
  // A Mac Roman prefix is re-encoded when the name goes out as UTF-8, not just relabelled.
  std::string text =
      prefix.isUtf8 || !utf8
          ? std::string(prefix.buffer ? prefix.buffer : "",
                        prefix.buffer
                            ? strnlen(prefix.buffer, prefix.capacity > 0 ? prefix.capacity : 0)
                            : 0)
          : ToUtf8(ReadHostText(prefix));
  if (!entry.description.name.empty()) text += " : " + entry.description.name;
  name.Assign(std::move(text), utf8 ? 1 : 0);
  return name;
}

bool ZunPluginHostMIDI::Connect(const HostTextRecord& maker, const HostTextRecord& product,
                                uint8_t flag, const HostTextRecord& portPrefix,
                                int32_t extraLatency, int32_t blockLength, double /*sampleRate*/,
                                int32_t capacity, const std::vector<PortDescription>& bundles,
                                int32_t outputFlag) {
  try {
    outputFlag_ = outputFlag;
    maker_.Assign(maker);
    product_.Assign(product);
    flag_ = flag;
    {
      CriticalSection::Lock lock(section_);
      Teardown();
    }
    CriticalSection::Lock lock(connection_);
    // The audio thread reads the queue under the base section: set up under it too (its
    // gathering just skips the blocks meanwhile).
    CriticalSection::Lock base(section_);
    IZunMIDIService* service = nullptr;
    if (!ZunEffectHelper_Hook(0, kZunHookMIDIReceiver, context_, &service) || !service)
      return false;
    if (service_) service_->Release();
    service_ = service;
    queue_ = std::make_unique<Midi::MidiEventQueue>(blockLength, capacity, true);

    const int32_t latency = static_cast<int32_t>(std::trunc(blockLength * 1.5 + extraLatency));
    for (size_t k = 0; k < bundles.size() && k < 256; ++k) {
      auto entry = std::make_unique<PortEntry>();
      entry->description = bundles[k];
      entry->portIndex = static_cast<int32_t>(k);
      entry->receiver = new Receiver(static_cast<uint8_t>(k), queue_.get(), section_);
      ports_.push_back(std::move(entry));
      PortEntry& e = *ports_.back();
      const OwnedText name = MakePortName(portPrefix, e);
      e.hostPort = service_->CreateDestinationPort(e.receiver, &maker_.record, &product_.record,
                                                   flag_, &name.record, e.description.channelMask,
                                                   e.description.id);
      if (!e.hostPort) throw std::runtime_error("VexaPluginFramework::ZunPluginHostMIDI::Connect");
      e.hostPort->SetLatency(latency);
      std::vector<OwnedText> texts(e.description.channelNames.size());
      std::vector<ZunMIDIChannelName> names(e.description.channelNames.size());
      for (size_t i = 0; i < names.size(); ++i) {
        texts[i].Assign(e.description.channelNames[i].second, 1);
        names[i] = ZunMIDIChannelName{&texts[i].record, e.description.channelNames[i].first, 0};
      }
      e.hostPort->SetChannelNames(names.data(), static_cast<int32_t>(names.size()));
    }
    if (outputFlag_) {
      ZunMIDIOutputRequest request{nullptr, &product_.record, static_cast<int16_t>(outputFlag_)};
      if (service_->Output(1, 0, &request) && request.output)
        output_ = static_cast<IZunMIDIOutput*>(request.output);
    }
    return true;
  } catch (...) {
    CriticalSection::Lock lock(section_);
    Teardown();
    return false;
  }
}

void ZunPluginHostMIDI::Disconnect() {
  CriticalSection::Lock lock(section_);
  Teardown();
}

void ZunPluginHostMIDI::SetBlockTiming(int32_t extraLatency, int32_t blockLength) {
  CriticalSection::Lock lock(connection_);
  const int32_t latency = static_cast<int32_t>(std::trunc(blockLength * 1.5 + extraLatency));
  for (auto& e : ports_)
    if (e->hostPort) e->hostPort->SetLatency(latency);
  if (queue_) queue_->SetBlockLength(blockLength);
}

void ZunPluginHostMIDI::Rename(const HostTextRecord& portPrefix) {
  CriticalSection::Lock lock(connection_);
  for (auto& e : ports_) {
    if (!e->hostPort) continue;
    const OwnedText name = MakePortName(portPrefix, *e);
    e->hostPort->Rename(&name.record);
  }
  if (output_ && service_) {
    ZunMIDIOutputRequest request{output_, &portPrefix, static_cast<int16_t>(outputFlag_)};
    service_->Output(1, 0, &request);
  }
}

void ZunPluginHostMIDI::PassToPort(uint64_t value, int32_t id) {
  CriticalSection::Lock lock(connection_);
  for (auto& e : ports_) {
    if (e->description.id == id) {
      if (e->hostPort) e->hostPort->Slot7(value, &maker_.record, &product_.record);
      return;
    }
  }
}

int32_t ZunPluginHostMIDI::AskPort(int32_t id) {
  CriticalSection::Lock lock(connection_);
  for (auto& e : ports_)
    if (e->description.id == id) return e->hostPort ? e->hostPort->Slot10() : 0;
  return 0;
}

void ZunPluginHostMIDI::SendOutput(const ZunMIDIEventRecord* records, int32_t count) {
  if (output_) output_->Send(records, count);
}

bool ZunPluginHostMIDI::SetNameDocument(const std::string& path, int32_t mode) {
  CriticalSection::Lock lock(connection_);
  return service_ && service_->SetNameDocument(path.c_str(), mode);
}

void ZunPluginHostMIDI::Teardown() {
  // The host delivers nothing more to a port once it is released; the receivers are
  // detached as well, so a receiver the host still holds never reaches the freed queue.
  for (auto& e : ports_) {
    if (e->hostPort) e->hostPort->Release();
    e->hostPort = nullptr;
    if (e->receiver) {
      e->receiver->Detach();
      e->receiver->Release();
    }
    e->receiver = nullptr;
  }
  ports_.clear();
  if (output_) output_->Release();
  output_ = nullptr;
  queue_.reset();
  if (service_) service_->Release();
  service_ = nullptr;
}

}  // namespace VexaPluginFramework
