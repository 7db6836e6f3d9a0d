#include "core/presets/BinaryPresetFormat.h"

#include <stdexcept>

#include "core/params/ParamStore.h"

namespace VexaPluginFramework {

namespace {
[[noreturn]] void ThrowRead() {
  throw std::runtime_error("VexaPluginFramework::BinaryPresetReader::Read");
}
}  // namespace

bool BinaryPresetFormat::ReadPayloadInfo(const void* payload, int32_t size, uint32_t& product,
                                         uint32_t& maker) const {
  try {
    ByteMarshal::ExternalReadableByteBuffer buffer(payload, size);
    ByteMarshal::BytesReader reader(&buffer);
    uint32_t code = 0, version = 0, p = 0;
    reader.Marshal(code);
    if (code != kBinaryFormatCode) return false;
    reader.Marshal(version);
    if (version != 1) return false;
    reader.Marshal(p);
    product = p;
    maker = kMakerCode;
    return true;
  } catch (...) {
    return false;
  }
}

std::unique_ptr<PresetWriter> BinaryPresetFormat::NewWriter(uint32_t product,
                                                            uint32_t subCode) const {
  return std::make_unique<BinaryPresetWriter>(product, subCode);
}

std::unique_ptr<PresetReader> BinaryPresetFormat::NewReader(uint32_t product,
                                                            uint32_t subCode) const {
  return std::make_unique<BinaryPresetReader>(product, subCode);
}

BinaryPresetWriter::BinaryPresetWriter(uint32_t product, uint32_t subCode)
    : fBuffer(64), fWriter(&fBuffer) {
  uint32_t header[4] = {kBinaryFormatCode, 1, product, subCode};
  fWriter.Marshal(header, 4);
  fLengthPosition = fWriter.GetPosition();
  int32_t zero = 0;
  fWriter.Marshal(zero);
  fSectionStart = fWriter.GetPosition();
}

void BinaryPresetWriter::AddParam(const ParamStore& store) {
  std::vector<uint8_t> bytes;
  store.GetValueBytes(bytes);
  if (bytes.size() > size_t(INT32_MAX)) throw std::length_error("BytesMarshaller");
  uint32_t id = uint32_t(store.GetId());
  int32_t length = int32_t(bytes.size());
  fWriter.Marshal(id);
  fWriter.Marshal(length);
  if (length > 0) fWriter.Marshal(bytes.data(), length);
}

void BinaryPresetWriter::TakeBytes(ByteBlock& out) {
  int32_t end = fWriter.GetPosition();
  fWriter.SetPosition(fLengthPosition);
  int32_t section = end - fSectionStart;
  fWriter.Marshal(section);
  fWriter.SetPosition(end);
  out = fBuffer.GetBytes();
}

bool BinaryPresetReader::CanRead(const void* payload, int32_t size) {
  ByteMarshal::ExternalReadableByteBuffer buffer(payload, size);
  ByteMarshal::BytesReader reader(&buffer);
  const uint32_t expected[4] = {kBinaryFormatCode, 1, fProduct, fSubCode};
  for (uint32_t want : expected) {
    uint32_t value;
    reader.Marshal(value);
    if (value != want) return false;
  }
  return true;
}

void BinaryPresetReader::Read(const void* payload, int32_t size, ParamStoreMgr& target) {
  ByteMarshal::ExternalReadableByteBuffer buffer(payload, size);
  ByteMarshal::BytesReader reader(&buffer);
  const uint32_t expected[4] = {kBinaryFormatCode, 1, fProduct, fSubCode};
  for (uint32_t want : expected) {
    uint32_t value;
    reader.Marshal(value);
    if (value != want) ThrowRead();
  }
  int32_t section;
  reader.Marshal(section);
  const int64_t start = reader.GetPosition();
  const int64_t end = start + section;
  if (section < 0 || end > buffer.GetSize()) ThrowRead();

  while (reader.GetPosition() < end) {
    uint32_t id;
    int32_t length;
    reader.Marshal(id);
    reader.Marshal(length);
    const int64_t recordEnd = int64_t(reader.GetPosition()) + length;
    if (length < 0 || recordEnd > end) ThrowRead();
    try {
      ParamInterface* store = target.Find(int32_t(id));
      if (!store) {
        auto fresh = std::make_unique<ParamStore>(int32_t(id));
        store = fresh.get();
        target.Add(std::move(fresh));
      }
      store->SetValueBytes(buffer.GetPointer(reader.GetPosition()), length);
    } catch (...) {
      // One record that cannot be stored is skipped; the rest still count.
    }
    reader.SetPosition(int32_t(recordEnd));
  }
  reader.SetPosition(int32_t(end));
}

}  // namespace VexaPluginFramework
