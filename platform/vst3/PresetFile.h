#pragma once
// The VST 3 preset file (".vstpreset"): a 48-byte header ('VST3', format version, the class
// identifier as 32 hexadecimal digits of its bytes in order, the position of the chunk
// list), the chunk data, and the chunk list ('List', entry count, then per entry a 4-byte
// id, the data's position and size as 64-bit integers). Integers are little-endian;
// positions are the stream's own (what `tell` reports), so a preset written into a stream at
// some position reads back from a window of that stream that starts there.
#include <optional>
#include <vector>

#include "vst3/Interfaces.h"
#include "vst3/Uid.h"

namespace Steinberg::Vst {

using ChunkID = char[4];

enum ChunkType {
  kHeader,
  kComponentState,   // "Comp"
  kControllerState,  // "Cont"
  kProgramData,      // "Prog"
  kMetaInfo,         // "Info"
  kChunkList,        // "List"
  kNumPresetChunks
};

const ChunkID& getChunkID(ChunkType type);

class PresetFile {
 public:
  static constexpr int32 kFormatVersion = 1;
  static constexpr int32 kHeaderSize = 48;
  static constexpr int32 kMaxEntries = 128;

  struct Entry {
    ChunkID id;
    TSize offset;
    TSize size;
  };

  explicit PresetFile(IBStream* stream);  // not owned; must outlive this object

  // Reads the header and the chunk list and checks every position and size against the
  // stream's length before anything is kept; false for anything that is not a whole preset.
  bool readChunkList();

  const VST3::UID& getClassID() const { return fClassID; }
  int32 getEntryCount() const { return static_cast<int32>(fEntries.size()); }
  const Entry& at(int32 index) const { return fEntries.at(static_cast<size_t>(index)); }
  const Entry* getEntry(ChunkType which) const;  // the first of that kind
  // The entry's bytes; nothing when the stream cannot give them all.
  std::optional<std::vector<uint8>> readEntry(const Entry& entry) const;

  // Writes a whole preset at the stream's position: the component stream's bytes as the
  // component state and, when given, the controller stream's as the controller state (each
  // stream is read from its start to its end).
  static bool savePreset(IBStream* stream, const VST3::UID& classID, IBStream* componentStream,
                         IBStream* controllerStream = nullptr);

 private:
  IBStream* fStream;
  VST3::UID fClassID;
  std::vector<Entry> fEntries;
};

}  // namespace Steinberg::Vst
