#include "core/presets/PresetFormat.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/bundle/PathText.h"
#include "core/bytes/BytesMarshaller.h"
#include "core/module/MakerPrefix.h"
#include "core/params/ParamStore.h"
#include "core/stream/FileByteStream.h"
#include "core/stream/ScopedFile.h"

namespace VexaPluginFramework {

namespace {

const std::string& SignatureText() {
  static const std::string text = std::string(kMakerDomainPrefix) + ".preset";
  return text;
}

[[noreturn]] void ThrowReadHeader() {
  throw std::runtime_error("VexaPluginFramework::PresetFormat::ReadHeader");
}

int32_t LittleEndian32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                 uint32_t(p[3]) << 24);
}

// Reads the 4-byte length and that many payload bytes; empty when either is missing or the
// length is negative or more than the stream holds.
ByteBlock ReadLengthAndPayload(ByteStream& stream) {
  uint8_t size[4];
  if (stream.Read(size, 4) != 4) return ByteBlock();
  int32_t n = LittleEndian32(size);
  if (n < 0 || n > RemainingInStream(stream)) return ByteBlock();
  ByteBlock payload(n);
  if (n > 0 && stream.Read(payload.Data(), n) != n) return ByteBlock();
  return payload;
}

}  // namespace

static_assert(sizeof(kMakerDomainPrefix) - 1 + 7 == PresetFormat::kSignatureSize);

const char* PresetFormat::Signature() { return SignatureText().c_str(); }

int64_t RemainingInStream(ByteStream& stream) {
  int64_t here = stream.Seek(0, 1);
  int64_t end = stream.Seek(0, 2);
  stream.Seek(here, 0);
  if (here < 0 || end < here) return 0;
  return end - here;
}

ByteBlock PresetFormat::MakeHeader(int32_t payloadSize) const {
  ByteMarshal::GrowableByteBuffer buffer(kHeaderSize);
  ByteMarshal::BytesWriter writer(&buffer);
  std::string signature = SignatureText();
  writer.Marshal(reinterpret_cast<uint8_t*>(signature.data()), kSignatureSize);
  writer.Marshal(payloadSize);
  return buffer.GetBytes();
}

void PresetFormat::WriteToStream(PresetWriter& writer, ByteStream& stream) const {
  ByteBlock payload;
  writer.TakeBytes(payload);
  ByteBlock header = MakeHeader(payload.Size());
  stream.Write(header.Data(), header.Size());
  stream.Write(payload.Data(), payload.Size());
}

ByteBlock PresetFormat::ReadHeader(ByteStream& stream) const {
  uint8_t header[kHeaderSize];
  if (stream.Read(header, kHeaderSize) != kHeaderSize) ThrowReadHeader();
  if (std::memcmp(header, SignatureText().data(), kSignatureSize) != 0) ThrowReadHeader();
  int32_t n = LittleEndian32(header + kSignatureSize);
  if (n < 0 || n > RemainingInStream(stream)) ThrowReadHeader();
  ByteBlock payload(n);
  if (n > 0 && stream.Read(payload.Data(), n) != n) ThrowReadHeader();
  return payload;
}

void PresetFormat::ReadFromStream(PresetReader& reader, ByteStream& stream,
                                  ParamStoreMgr& target) const {
  ByteBlock payload = ReadHeader(stream);
  reader.Read(payload.Data(), payload.Size(), target);
}

void PresetFormat::ReadPayload(PresetReader& reader, const void* payload, int32_t size,
                               ParamStoreMgr& target) const {
  reader.Read(payload, size, target);
}

// A forward scan with the signature's failure table, so a match that starts inside a failed
// partial match (a byte equal to the first signature byte just before the signature) is
// still found.
bool PresetFormat::SkipToSignature(ByteStream& stream) const {
  const std::string& sig = SignatureText();
  int32_t fail[kSignatureSize];
  fail[0] = 0;
  for (int32_t i = 1, k = 0; i < kSignatureSize; ++i) {
    while (k > 0 && sig[i] != sig[k]) k = fail[k - 1];
    if (sig[i] == sig[k]) ++k;
    fail[i] = k;
  }
  try {
    int32_t matched = 0;
    char byte;
    while (stream.Read(&byte, 1) == 1) {
      while (matched > 0 && byte != sig[matched]) matched = fail[matched - 1];
      if (byte == sig[matched]) ++matched;
      if (matched == kSignatureSize) return true;
    }
  } catch (...) {
  }
  return false;
}

ByteBlock PresetFormat::ScanForPreset(ByteStream& stream) const {
  try {
    if (!SkipToSignature(stream)) return ByteBlock();
    return ReadLengthAndPayload(stream);
  } catch (...) {
    return ByteBlock();
  }
}

bool PresetFormat::FindPresetInStream(ByteStream& stream, int64_t& start, int64_t& total,
                                      uint32_t& product, uint32_t& maker) const {
  try {
    if (!SkipToSignature(stream)) return false;
    start = stream.Seek(0, 1) - kSignatureSize;
    uint8_t size[4];
    if (stream.Read(size, 4) != 4) return false;
    int32_t n = LittleEndian32(size);
    if (n < 0 || n > RemainingInStream(stream)) return false;
    total = int64_t(n) + kHeaderSize;
    ByteBlock payload(n);
    if (n > 0 && stream.Read(payload.Data(), n) != n) return false;
    return ReadPayloadInfo(payload.Data(), payload.Size(), product, maker);
  } catch (...) {
    return false;
  }
}

ByteBlock PresetFormat::ReadPayloadFromFile(const WideString& path) const {
  return ReadPayloadFromFile(WideToPath(path));
}

ByteBlock PresetFormat::ReadPayloadFromFile(const std::filesystem::path& p) const {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return ByteBlock();
  std::string ext = p.extension().string();
  if (ext.empty() || ext == ".preset" || ext == ".aupreset") return ByteBlock();
  const bool native = ext == ".vexapreset";
  const bool embedded = ext == ".vstpreset" || ext == ".vst3preset" || ext == ".tfx";
  if (!native && !embedded) return ByteBlock();

  ScopedFile file(std::fopen(p.c_str(), "rb"));
  FileByteStream stream(file.Get());
  ByteBlock payload;
  try {
    payload = native ? ReadHeader(stream) : ScanForPreset(stream);
  } catch (...) {
    payload = ByteBlock();
  }
  file.Close();
  return payload;
}

bool PresetFormat::CanReadFile(const WideString& path, uint32_t product, uint32_t subCode) const {
  try {
    const std::filesystem::path file = WideToPath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    ByteBlock payload = ReadPayloadFromFile(file);
    if (payload.Size() == 0) return false;
    std::unique_ptr<PresetReader> reader = NewReader(product, subCode);
    return reader->CanRead(payload.Data(), payload.Size());
  } catch (...) {
    return false;
  }
}

void PresetFormat::WritePresetFile(PresetWriter& writer, const WideString& path) const {
  ByteBlock payload;
  writer.TakeBytes(payload);
  ByteBlock header = MakeHeader(payload.Size());

  std::filesystem::path target = WideToPath(path);
  std::filesystem::path folder = target.parent_path();
  std::string hidden = ".";
  hidden += target.filename().string();
  hidden += ".XXXXXX";
  std::string pattern = (folder.empty() ? std::filesystem::path(".") : folder) / hidden;
  int fd = mkstemp(pattern.data());
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "file open error");
  // The new file keeps the mode of the one it replaces (a fresh one is readable by all).
  struct stat old;
  fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    int err = errno;
    close(fd);
    unlink(pattern.c_str());
    throw std::system_error(err, std::generic_category(), "file open error");
  }
  bool ok = std::fwrite(header.Data(), 1, size_t(header.Size()), f) == size_t(header.Size());
  if (payload.Size() > 0)
    ok = ok && std::fwrite(payload.Data(), 1, size_t(payload.Size()), f) == size_t(payload.Size());
  ok = (std::fflush(f) == 0) && ok;
  ok = (fsync(fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(pattern.c_str(), target.c_str()) != 0) {
    int err = errno;
    unlink(pattern.c_str());
    throw std::system_error(err ? err : EIO, std::generic_category(), "preset write error");
  }
}

}  // namespace VexaPluginFramework
