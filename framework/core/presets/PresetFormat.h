#pragma once
// The native preset container: a 22-byte signature (the maker's reverse-domain prefix and
// ".preset", no NUL), a 32-bit little-endian payload length N and N payload bytes. Found at
// offset 0 of ".vexapreset" files, in the host's whole-state setting, and embedded anywhere
// in ".vstpreset", ".vst3preset" and ".tfx" files.
//
// Every length read from a stream is checked against the bytes the stream still holds
// before anything is allocated for it.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/bytes/ByteBlock.h"
#include "core/stream/ByteStream.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

class ParamStore;
class ParamStoreMgr;

class PresetWriter {
 public:
  virtual ~PresetWriter() = default;
  virtual void AddParam(const ParamStore& store) = 0;
  // Completes the payload and hands out a copy of it.
  virtual void TakeBytes(ByteBlock& out) = 0;
};

class PresetReader {
 public:
  virtual ~PresetReader() = default;
  virtual bool CanRead(const void* payload, int32_t size) = 0;
  virtual void Read(const void* payload, int32_t size, ParamStoreMgr& target) = 0;
};

class PresetFormat {
 public:
  static constexpr int32_t kSignatureSize = 22;
  static constexpr int32_t kHeaderSize = 26;
  static constexpr uint32_t kChunkId = 0x01020304;

  virtual ~PresetFormat() = default;
  virtual uint32_t GetChunkId() const { return kChunkId; }
  virtual uint32_t FormatCode() const = 0;
  virtual int32_t FormatVersion() const = 0;
  // Locates the first native preset from the stream's position on: the signature's offset,
  // the container's total size, and the payload's product and maker codes.
  virtual bool FindPresetInStream(ByteStream& stream, int64_t& start, int64_t& total,
                                  uint32_t& product, uint32_t& maker) const;
  virtual bool ReadPayloadInfo(const void* payload, int32_t size, uint32_t& product,
                               uint32_t& maker) const = 0;
  virtual std::unique_ptr<PresetWriter> NewWriter(uint32_t product, uint32_t subCode) const = 0;
  virtual std::unique_ptr<PresetReader> NewReader(uint32_t product, uint32_t subCode) const = 0;

  static const char* Signature();  // 22 characters
  ByteBlock MakeHeader(int32_t payloadSize) const;
  void WriteToStream(PresetWriter& writer, ByteStream& stream) const;
  // Strict: the header must stand at the stream's position. Throws std::runtime_error
  // "VexaPluginFramework::PresetFormat::ReadHeader".
  ByteBlock ReadHeader(ByteStream& stream) const;
  void ReadFromStream(PresetReader& reader, ByteStream& stream, ParamStoreMgr& target) const;
  void ReadPayload(PresetReader& reader, const void* payload, int32_t size,
                   ParamStoreMgr& target) const;
  // Leaves the stream just behind the first signature found; false when there is none.
  bool SkipToSignature(ByteStream& stream) const;
  // The payload of the first complete preset from the stream's position on; empty when none.
  ByteBlock ScanForPreset(ByteStream& stream) const;
  // By extension (exact case): ".vexapreset" at offset 0; ".vstpreset", ".vst3preset",
  // ".tfx" scanned; anything else empty. A file that cannot be opened throws
  // "file open error".
  ByteBlock ReadPayloadFromFile(const WideString& path) const;
  ByteBlock ReadPayloadFromFile(const std::filesystem::path& path) const;
  bool CanReadFile(const WideString& path, uint32_t product, uint32_t subCode) const;

  // Writes a whole native preset file without ever leaving a half-written file in place of
  // a good one: a temporary file in the same folder is renamed over the target.
  void WritePresetFile(PresetWriter& writer, const WideString& path) const;
};

// The bytes a stream still holds from its position (the position is kept).
int64_t RemainingInStream(ByteStream& stream);

}  // namespace VexaPluginFramework
