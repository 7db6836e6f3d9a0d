#include "host/HostMidi.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace vexahost {
namespace {

// The root interface identifier {00000000-0000-0000-C000-000000000046}, in text order.
bool IsRootInterface(const void* iid) {
  static const uint8_t kRoot[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  return iid && std::memcmp(iid, kRoot, 16) == 0;
}

// The host's MIDI objects answer the root interface only.
int32_t QueryRoot(VexaCOM::IVexaUnknown* self, const void* iid, void** out) {
  if (!out || !IsRootInterface(iid)) return VexaCOM::kE_NOINTERFACE;
  self->AddRef();
  *out = self;
  return VexaCOM::kS_OK;
}

std::string TextOf(const HostTextRecord* r) {
  if (!r || !r->buffer || r->capacity <= 0) return {};
  return std::string(r->buffer, strnlen(r->buffer, static_cast<size_t>(r->capacity)));
}

}  // namespace

class Port;

struct HostMidi::Impl {
  // Guards ports and infos; held while a receiver is called from the delivery thread, so a
  // port that closes never has a delivery running into it afterwards.
  mutable std::mutex portsMutex;
  std::vector<Port*> ports;  // null once closed
  std::vector<PortInfo> infos;
  std::vector<NameDocumentInfo> nameDocuments;

  // Guards outputs, which plug-ins' audio threads append to.
  mutable std::mutex outputsMutex;
  std::vector<OutputInfo> outputs;
  std::vector<const void*> outputObjects;  // null once released

  std::mutex queueMutex;
  std::condition_variable queueChanged;
  struct Batch {
    int32_t port;
    std::vector<ZunMIDIEventRecord> records;
    int32_t batch;
  };
  std::deque<Batch> pending;
  bool delivering = false;
  bool stopping = false;
  std::thread thread;

  void Run();
};

// A destination port: the host's side holds one reference on the plug-in's receiver.
class Port final : public IZunMIDIPort {
 public:
  Port(HostMidi::Impl& impl, int32_t index, IZunMIDIDestination* receiver)
      : impl_(impl), index_(index), receiver_(receiver) {
    receiver_->AddRef();
  }

  int32_t QueryInterface(const void* iid, void** out) override { return QueryRoot(this, iid, out); }
  int32_t AddRef() override { return ++refs_; }
  int32_t Release() override {
    const int32_t n = --refs_;
    if (n == 0) {
      {
        std::lock_guard lock(impl_.portsMutex);
        impl_.ports[static_cast<size_t>(index_)] = nullptr;
        impl_.infos[static_cast<size_t>(index_)].open = false;
      }
      receiver_->Release();  // on the plug-in's thread, which released the port
      delete this;
    }
    return n;
  }

  void Rename(const HostTextRecord* name) override {
    std::lock_guard lock(impl_.portsMutex);
    auto& info = impl_.infos[static_cast<size_t>(index_)];
    info.name = TextOf(name);
    info.nameUtf8 = name && name->isUtf8;
  }
  void Slot5() override {}
  void Slot6() override {}
  void Slot7(uint64_t, const HostTextRecord*, const HostTextRecord*) override {}
  void SetLatency(int32_t samples) override {
    std::lock_guard lock(impl_.portsMutex);
    impl_.infos[static_cast<size_t>(index_)].latency = samples;
  }
  void SetChannelNames(const ZunMIDIChannelName* names, int32_t count) override {
    std::lock_guard lock(impl_.portsMutex);
    auto& list = impl_.infos[static_cast<size_t>(index_)].channelNames;
    list.clear();
    for (int32_t i = 0; names && i < count; ++i)
      list.emplace_back(names[i].channel, TextOf(names[i].name));
  }
  int32_t Slot10() override { return 0; }

  IZunMIDIDestination* receiver() const { return receiver_; }

 private:
  HostMidi::Impl& impl_;
  int32_t index_;
  IZunMIDIDestination* receiver_;
  std::atomic<int32_t> refs_{1};
};

// An output: the host keeps what the plug-in sends, with its time, for whoever reads it.
class HostOutput final : public IZunMIDIOutput {
 public:
  HostOutput(HostMidi::Impl& impl, int32_t index) : impl_(impl), index_(index) {}

  int32_t QueryInterface(const void* iid, void** out) override { return QueryRoot(this, iid, out); }
  int32_t AddRef() override { return ++refs_; }
  int32_t Release() override {
    const int32_t n = --refs_;
    if (n == 0) {
      {
        std::lock_guard lock(impl_.outputsMutex);
        impl_.outputs[static_cast<size_t>(index_)].open = false;
        impl_.outputObjects[static_cast<size_t>(index_)] = nullptr;
      }
      delete this;
    }
    return n;
  }
  void Send(const ZunMIDIEventRecord* records, int32_t count) override {
    if (!records || count <= 0) return;
    std::unique_lock lock(impl_.outputsMutex, std::try_to_lock);
    if (!lock.owns_lock()) {
      busyDrops_ += count;
      return;
    }
    HostMidi::OutputInfo& info = impl_.outputs[static_cast<size_t>(index_)];
    const size_t n = std::min(static_cast<size_t>(count), info.sent.capacity() - info.sent.size());
    info.sent.insert(info.sent.end(), records, records + n);
    info.dropped += static_cast<int64_t>(count) - static_cast<int64_t>(n) + busyDrops_.exchange(0);
  }

 private:
  HostMidi::Impl& impl_;
  int32_t index_;
  std::atomic<int32_t> refs_{1};
  std::atomic<int64_t> busyDrops_{0};
};

namespace {

class Service final : public IZunMIDIService {
 public:
  explicit Service(HostMidi::Impl& impl) : impl_(impl) {}

  int32_t QueryInterface(const void* iid, void** out) override { return QueryRoot(this, iid, out); }
  // The service lives as long as the host library.
  int32_t AddRef() override { return ++refs_; }
  int32_t Release() override { return --refs_; }

  IZunMIDIPort* CreateDestinationPort(IZunMIDIDestination* receiver, const HostTextRecord* name1,
                                      const HostTextRecord* name2, uint8_t,
                                      const HostTextRecord* portName, int32_t channelMask,
                                      int32_t id) override {
    if (!receiver) return nullptr;
    std::lock_guard lock(impl_.portsMutex);
    const int32_t index = static_cast<int32_t>(impl_.ports.size());
    auto* port = new Port(impl_, index, receiver);
    impl_.ports.push_back(port);
    HostMidi::PortInfo info;
    info.name = TextOf(portName);
    info.nameUtf8 = portName && portName->isUtf8;
    info.maker = TextOf(name1);
    info.product = TextOf(name2);
    info.channelMask = channelMask;
    info.id = id;
    info.context = context;
    info.open = true;
    impl_.infos.push_back(std::move(info));
    return port;
  }

  bool Output(int32_t, int32_t, ZunMIDIOutputRequest* request) override {
    if (!request) return false;
    if (request->output) {
      // Only a live output this host made is renamed.
      std::lock_guard lock(impl_.outputsMutex);
      for (size_t i = 0; i < impl_.outputObjects.size(); ++i)
        if (impl_.outputObjects[i] == request->output) {
          impl_.outputs[i].name = TextOf(request->name);
          return true;
        }
      return false;
    }
    std::lock_guard lock(impl_.outputsMutex);
    auto* output = new HostOutput(impl_, static_cast<int32_t>(impl_.outputs.size()));
    HostMidi::OutputInfo info;
    info.name = TextOf(request->name);
    info.context = context;
    info.open = true;
    info.sent.reserve(HostMidi::kOutputRoom);
    impl_.outputs.push_back(std::move(info));
    impl_.outputObjects.push_back(static_cast<VexaCOM::IVexaUnknown*>(output));
    request->output = output;
    return true;
  }

  bool SetNameDocument(const char* path, int32_t mode) override {
    if (!path) return false;
    std::lock_guard lock(impl_.portsMutex);
    impl_.nameDocuments.push_back({path, mode, context});
    return true;
  }

  const void* context = nullptr;

 private:
  HostMidi::Impl& impl_;
  std::atomic<int32_t> refs_{1};
};

}  // namespace

void HostMidi::Impl::Run() {
  std::unique_lock lock(queueMutex);
  for (;;) {
    queueChanged.wait(lock, [&] { return stopping || !pending.empty(); });
    if (pending.empty()) return;  // stopping with nothing left
    Batch b = std::move(pending.front());
    pending.pop_front();
    delivering = true;
    lock.unlock();
    {
      std::lock_guard ports_lock(portsMutex);
      if (b.port >= 0 && static_cast<size_t>(b.port) < ports.size()) {
        if (Port* p = ports[static_cast<size_t>(b.port)]) {
          const int32_t n = static_cast<int32_t>(b.records.size());
          const int32_t step = std::max(1, b.batch);
          for (int32_t i = 0; i < n; i += step)
            p->receiver()->ReceiveEvents(&b.records[static_cast<size_t>(i)], std::min(step, n - i));
        }
      }
    }
    lock.lock();
    delivering = false;
    queueChanged.notify_all();
  }
}

HostMidi::HostMidi() : impl_(new Impl) {}

HostMidi::~HostMidi() {
  {
    std::lock_guard lock(impl_->queueMutex);
    impl_->stopping = true;
    impl_->pending.clear();
  }
  impl_->queueChanged.notify_all();
  if (impl_->thread.joinable()) impl_->thread.join();
  delete impl_;
}

HostMidi& HostMidi::Get() {
  static HostMidi midi;
  return midi;
}

std::vector<HostMidi::OutputInfo> HostMidi::Outputs() const {
  std::lock_guard lock(impl_->outputsMutex);
  return impl_->outputs;
}

std::vector<HostMidi::NameDocumentInfo> HostMidi::NameDocuments() const {
  std::lock_guard lock(impl_->portsMutex);
  return impl_->nameDocuments;
}

std::vector<HostMidi::PortInfo> HostMidi::Ports() const {
  std::lock_guard lock(impl_->portsMutex);
  return impl_->infos;
}

int32_t HostMidi::FindPort(const std::string& name) const {
  std::lock_guard lock(impl_->portsMutex);
  for (size_t i = impl_->infos.size(); i-- > 0;)
    if (impl_->infos[i].open && impl_->infos[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

void HostMidi::Send(int32_t port, std::vector<ZunMIDIEventRecord> records, int32_t batch) {
  std::lock_guard lock(impl_->queueMutex);
  if (!impl_->thread.joinable()) impl_->thread = std::thread([this] { impl_->Run(); });
  impl_->pending.push_back({port, std::move(records), batch});
  impl_->queueChanged.notify_all();
}

void HostMidi::WaitDelivered() {
  std::unique_lock lock(impl_->queueMutex);
  impl_->queueChanged.wait(lock, [&] { return impl_->pending.empty() && !impl_->delivering; });
}

bool HostMidi::Flush(int32_t port) {
  IZunMIDIDestination* receiver = nullptr;
  {
    std::lock_guard lock(impl_->portsMutex);
    if (port < 0 || static_cast<size_t>(port) >= impl_->ports.size() ||
        !impl_->ports[static_cast<size_t>(port)])
      return false;
    receiver = impl_->ports[static_cast<size_t>(port)]->receiver();
    receiver->AddRef();
  }
  // Outside the host's lock: the flush waits for the plug-in's critical section.
  receiver->FlushPort();
  receiver->Release();
  return true;
}

IZunMIDIService* HostMidi::AcquireService(const void* context) {
  static Service service(*impl_);
  service.context = context;
  service.AddRef();
  return &service;
}

ZunMIDIEventRecord HostMidi::MakeRecord(int64_t time, const std::vector<uint8_t>& bytes,
                                        uint16_t kind) {
  ZunMIDIEventRecord r{};
  r.time = time;
  r.kind = kind;
  r.length = static_cast<uint16_t>(std::min<size_t>(bytes.size(), sizeof r.data));
  if (r.length) std::memcpy(r.data, bytes.data(), r.length);
  return r;
}

}  // namespace vexahost
