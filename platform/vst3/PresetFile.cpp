#include "vst3/PresetFile.h"

#include <cstring>
#include <limits>

namespace Steinberg::Vst {

namespace {

constexpr ChunkID kChunkIds[kNumPresetChunks] = {
    {'V', 'S', 'T', '3'}, {'C', 'o', 'm', 'p'}, {'C', 'o', 'n', 't'},
    {'P', 'r', 'o', 'g'}, {'I', 'n', 'f', 'o'}, {'L', 'i', 's', 't'},
};
constexpr int32 kListOffsetPos = 40;  // within the header
constexpr int32 kEntrySize = 20;

bool ReadExactly(IBStream* s, void* out, int32 size) {
  int32 got = 0;
  return s->read(out, size, &got) == kResultOk && got == size;
}

bool WriteExactly(IBStream* s, const void* data, int32 size) {
  int32 put = 0;
  return s->write(const_cast<void*>(data), size, &put) == kResultOk && put == size;
}

bool SeekTo(IBStream* s, int64 position) {
  int64 at = -1;
  return s->seek(position, IBStream::kIBSeekSet, &at) == kResultOk && at == position;
}

bool Tell(IBStream* s, int64& position) { return s->tell(&position) == kResultOk; }

template <class T>
T LittleEndian(const uint8* bytes) {
  uint64 value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<uint64>(bytes[i]) << (8 * i);
  return static_cast<T>(value);
}

template <class T>
void PutLittleEndian(uint8* out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<uint8>(value >> (8 * i));
}

bool WriteInt64(IBStream* s, int64 value) {
  uint8 bytes[8];
  PutLittleEndian<uint64>(bytes, static_cast<uint64>(value));
  return WriteExactly(s, bytes, 8);
}

// Copies `source` from its start to its end; false when any read or write fails.
bool CopyWhole(IBStream* source, IBStream* destination) {
  if (source->seek(0, IBStream::kIBSeekSet, nullptr) != kResultOk) return false;
  uint8 buffer[8192];
  for (;;) {
    int32 got = 0;
    if (source->read(buffer, sizeof buffer, &got) != kResultOk || got <= 0) return true;
    if (!WriteExactly(destination, buffer, got)) return false;
  }
}

}  // namespace

const ChunkID& getChunkID(ChunkType type) { return kChunkIds[type]; }

PresetFile::PresetFile(IBStream* stream) : fStream(stream) {}

bool PresetFile::readChunkList() {
  fEntries.clear();
  fClassID = VST3::UID();
  if (!fStream) return false;
  int64 start = 0, end = 0;
  if (fStream->seek(0, IBStream::kIBSeekSet, nullptr) != kResultOk || !Tell(fStream, start))
    return false;
  if (fStream->seek(0, IBStream::kIBSeekEnd, &end) != kResultOk || !SeekTo(fStream, start))
    return false;
  if (end - start < kHeaderSize) return false;

  uint8 header[kHeaderSize];
  if (!ReadExactly(fStream, header, kHeaderSize)) return false;
  if (std::memcmp(header, kChunkIds[kHeader], 4) != 0) return false;
  if (LittleEndian<int32>(header + 4) < kFormatVersion) return false;
  auto classID = VST3::UID::FromString(std::string_view(reinterpret_cast<char*>(header + 8), 32));
  if (!classID) return false;
  int64 listOffset = LittleEndian<int64>(header + kListOffsetPos);
  // The list's own header must lie wholly inside the file, after the preset's header.
  if (listOffset < start + kHeaderSize || listOffset > end - 8) return false;

  uint8 listHeader[8];
  if (!SeekTo(fStream, listOffset) || !ReadExactly(fStream, listHeader, 8)) return false;
  if (std::memcmp(listHeader, kChunkIds[kChunkList], 4) != 0) return false;
  int32 count = LittleEndian<int32>(listHeader + 4);
  if (count < 0 || count > kMaxEntries) return false;
  if (static_cast<int64>(count) * kEntrySize > end - listOffset - 8) return false;

  std::vector<Entry> entries(static_cast<size_t>(count));
  for (Entry& e : entries) {
    uint8 raw[kEntrySize];
    if (!ReadExactly(fStream, raw, kEntrySize)) return false;
    std::memcpy(e.id, raw, 4);
    e.offset = LittleEndian<int64>(raw + 4);
    e.size = LittleEndian<int64>(raw + 12);
    if (e.offset < start || e.offset > end || e.size < 0 || e.size > end - e.offset) return false;
  }
  fEntries = std::move(entries);
  fClassID = *classID;
  return true;
}

const PresetFile::Entry* PresetFile::getEntry(ChunkType which) const {
  for (const Entry& e : fEntries)
    if (std::memcmp(e.id, kChunkIds[which], 4) == 0) return &e;
  return nullptr;
}

std::optional<std::vector<uint8>> PresetFile::readEntry(const Entry& entry) const {
  if (!fStream || entry.size < 0 || entry.size > std::numeric_limits<int32>::max())
    return std::nullopt;
  if (!SeekTo(fStream, entry.offset)) return std::nullopt;
  std::vector<uint8> bytes(static_cast<size_t>(entry.size));
  if (!bytes.empty() && !ReadExactly(fStream, bytes.data(), static_cast<int32>(bytes.size())))
    return std::nullopt;
  return bytes;
}

bool PresetFile::savePreset(IBStream* stream, const VST3::UID& classID, IBStream* componentStream,
                            IBStream* controllerStream) {
  if (!stream || !componentStream) return false;
  int64 start = 0;
  if (!Tell(stream, start)) return false;

  uint8 header[kHeaderSize];
  std::memcpy(header, kChunkIds[kHeader], 4);
  PutLittleEndian<int32>(header + 4, kFormatVersion);
  std::string id = classID.toString();
  std::memcpy(header + 8, id.data(), 32);
  PutLittleEndian<int64>(header + kListOffsetPos, 0);  // filled in once the list is placed
  if (!WriteExactly(stream, header, kHeaderSize)) return false;

  std::vector<Entry> entries;
  auto writeChunk = [&](ChunkType type, IBStream* source) {
    Entry e{};
    std::memcpy(e.id, kChunkIds[type], 4);
    int64 after = 0;
    if (!Tell(stream, e.offset) || !CopyWhole(source, stream) || !Tell(stream, after)) return false;
    e.size = after - e.offset;
    entries.push_back(e);
    return true;
  };
  if (!writeChunk(kComponentState, componentStream)) return false;
  if (controllerStream && !writeChunk(kControllerState, controllerStream)) return false;

  int64 listOffset = 0;
  if (!Tell(stream, listOffset)) return false;
  uint8 listHeader[8];
  std::memcpy(listHeader, kChunkIds[kChunkList], 4);
  PutLittleEndian<int32>(listHeader + 4, static_cast<int32>(entries.size()));
  if (!WriteExactly(stream, listHeader, 8)) return false;
  for (const Entry& e : entries) {
    if (!WriteExactly(stream, e.id, 4) || !WriteInt64(stream, e.offset) ||
        !WriteInt64(stream, e.size))
      return false;
  }
  int64 endOfFile = 0;
  if (!Tell(stream, endOfFile)) return false;
  if (!SeekTo(stream, start + kListOffsetPos) || !WriteInt64(stream, listOffset)) return false;
  return SeekTo(stream, endOfFile);
}

}  // namespace Steinberg::Vst
