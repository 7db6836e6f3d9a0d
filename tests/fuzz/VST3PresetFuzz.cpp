// The bridge's user presets as a user or the host hands them over: the input read as a
// ".vstpreset" file into a host chunk stream, and as a host chunk stream written to a preset
// file. Both must refuse what they cannot read whole; a file that was read writes again, and
// the file written reads back to the same chunks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shell/VexaStream.h"
#include "shell/ZunVSTUserPresetMgr.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A stream holding `bytes`, open for reading from its start.
VexaStream* ReadableStream(const uint8_t* data, size_t size) {
  VexaStream* stream = VexaStream::CreateInMemory();
  VexaErrorInfo error{};
  stream->Open(&error, 3);
  if (size > 0) stream->WriteBytes(&error, data, static_cast<int32_t>(size));
  stream->Close(&error);
  stream->Open(&error, 1);
  return stream;
}

Bytes Contents(VexaStream& stream) {
  VexaErrorInfo error{};
  if (stream.GetMode() > 0) stream.Close(&error);
  stream.Open(&error, 1);
  Bytes bytes(static_cast<size_t>(stream.GetSize(&error)));
  if (!bytes.empty()) stream.ReadBytes(&error, bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// The chunk stream a preset file gives; empty when the file was refused.
Bytes ReadPreset(const Bytes& file) {
  VexaStream* source = ReadableStream(file.data(), file.size());
  VexaStream* chunks = VexaStream::CreateInMemory();
  Bytes result;
  try {
    ZunPresetTypeRecord record{};
    bridge::ReadVST3Preset(*source, *chunks, &record);
    result = Contents(*chunks);
  } catch (...) {
  }
  chunks->Release();
  source->Release();
  return result;
}

// The preset file a chunk stream gives; `written` false when the stream was refused.
Bytes WritePreset(const Bytes& chunkStream, bool& written) {
  VexaStream* source = ReadableStream(chunkStream.data(), chunkStream.size());
  VexaStream* file = VexaStream::CreateInMemory();
  Bytes result;
  written = false;
  try {
    VexaErrorInfo error{};
    file->Open(&error, 3);
    written = bridge::WriteVST3Preset(*source, *file);
    if (written) result = Contents(*file);
  } catch (...) {
    written = false;
  }
  file->Release();
  source->Release();
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const Bytes input(data, data + size);

  bool written = false;
  WritePreset(input, written);

  const Bytes chunks = ReadPreset(input);
  if (chunks.empty()) return 0;
  // A file with a component state makes a chunk stream that saves again, to the same chunks.
  const Bytes again = WritePreset(chunks, written);
  if (!written) return 0;
  if (ReadPreset(again) != chunks) std::abort();
  return 0;
}
