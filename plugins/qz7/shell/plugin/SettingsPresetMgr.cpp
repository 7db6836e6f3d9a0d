#include "qz7/shell/plugin/SettingsPresetMgr.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/com/HostText.h"
#include "core/effect/ZunUserPresetMgr.h"
#include "core/presets/PresetFormat.h"
#include "host/IVexaStream.h"

namespace qz7 {

namespace {

using VexaCOM::GuardWithErrorInfo;
using VexaPluginFramework::PresetFormat;

constexpr int32_t kLargestFile = 16 << 20;
constexpr int32_t kCodesSize = 8;  // maker and product, little-endian

void Check(VexaErrorInfo& error) { VexaCOM::ThrowIfErrorInfo(error); }

// The stream's bytes from 0 to its end.
std::vector<uint8_t> ReadAll(IVexaStream* stream) {
  VexaErrorInfo e = VexaCOM::FreshErrorInfo();
  const int32_t size = stream->GetSize(&e);
  Check(e);
  if (size < 0 || size > kLargestFile) throw std::length_error("preset size");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  stream->SetPosition(&e, 0);
  if (size > 0) stream->ReadBytes(&e, bytes.data(), size);
  Check(e);
  return bytes;
}

// From position 0: a 16-bit count, then per setting a flag byte, an identifier, a length and
// that many bytes, ending at the stream's end. Leaves the stream at 0.
bool IsSettingsList(IVexaStream* stream) {
  VexaErrorInfo e = VexaCOM::FreshErrorInfo();
  const int32_t size = stream->GetSize(&e);
  stream->SetPosition(&e, 0);
  bool good = size >= 2;
  if (good) {
    const int32_t count = static_cast<int16_t>(stream->ReadInt16(&e));
    good = count >= 0;
    for (int32_t i = 0; good && i < count; ++i) {
      if (size - stream->GetPosition(&e) < 9) {
        good = false;
        break;
      }
      stream->ReadInt8(&e);
      stream->ReadInt32(&e);
      const int32_t length = stream->ReadInt32(&e);
      const int32_t at = stream->GetPosition(&e);
      good = e.code == 0 && length >= 0 && length <= size - at;
      if (good) stream->SetPosition(&e, at + length);
    }
    good = good && e.code == 0 && stream->GetPosition(&e) == size;
  }
  VexaErrorInfo rewind = VexaCOM::FreshErrorInfo();
  stream->SetPosition(&rewind, 0);
  return good && e.code == 0;
}

void PutLE32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetLE32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

}  // namespace

void SettingsPresetMgr::GetUserPresetInfo(VexaErrorInfo* error, int32_t, HostTextRecord*,
                                          HostTextRecordList*) {
  GuardWithErrorInfo(error, [] { throw std::out_of_range("preset index"); });
}

void SettingsPresetMgr::LoadUserPreset(VexaErrorInfo* error, int32_t, IVexaStream*, int32_t*) {
  GuardWithErrorInfo(error, [] { throw std::out_of_range("preset index"); });
}

bool SettingsPresetMgr::GetUserPresetFolder(VexaErrorInfo* error, HostTextRecord* folder, bool) {
  GuardWithErrorInfo(error, [&] {
    if (folder) FillHostText(*folder, WideString());
  });
  return false;
}

void SettingsPresetMgr::SavePresetToFile(VexaErrorInfo* error, IVexaStream* settings, intptr_t,
                                         IVexaStream* file) {
  GuardWithErrorInfo(error, [&] {
    if (!settings || !file) throw std::invalid_argument("QZ7: preset save without streams");
    if (!IsSettingsList(settings)) throw std::runtime_error("QZ7: not a settings list");
    const std::vector<uint8_t> list = ReadAll(settings);
    std::vector<uint8_t> bytes(PresetFormat::Signature(),
                               PresetFormat::Signature() + PresetFormat::kSignatureSize);
    PutLE32(bytes, static_cast<uint32_t>(kCodesSize + list.size()));
    PutLE32(bytes, static_cast<uint32_t>(fMaker));
    PutLE32(bytes, static_cast<uint32_t>(fProduct));
    bytes.insert(bytes.end(), list.begin(), list.end());
    VexaErrorInfo e = VexaCOM::FreshErrorInfo();
    file->WriteBytes(&e, bytes.data(), static_cast<int32_t>(bytes.size()));
    Check(e);
  });
}

void SettingsPresetMgr::GetPresetFromFile(VexaErrorInfo* error, IVexaStream* file,
                                          ZunPresetTypeRecord* type, IVexaStream* settings,
                                          int32_t* out) {
  GuardWithErrorInfo(error, [&] {
    if (!file || !settings) throw std::invalid_argument("QZ7: preset load without streams");
    const std::vector<uint8_t> bytes = ReadAll(file);
    const size_t header = PresetFormat::kHeaderSize;
    if (bytes.size() < header + kCodesSize ||
        std::memcmp(bytes.data(), PresetFormat::Signature(), PresetFormat::kSignatureSize) != 0)
      throw std::runtime_error("QZ7: not a preset file");
    // As every reader of the native container: what follows the payload is not looked at.
    const uint32_t payload = GetLE32(bytes.data() + PresetFormat::kSignatureSize);
    if (payload < kCodesSize || payload > bytes.size() - header)
      throw std::runtime_error("QZ7: the preset's length runs past the end of the file");
    const auto maker = static_cast<int32_t>(GetLE32(bytes.data() + header));
    const auto product = static_cast<int32_t>(GetLE32(bytes.data() + header + 4));
    if (maker != fMaker || product != fProduct)
      throw std::runtime_error("QZ7: the preset belongs to another plug-in");
    VexaErrorInfo e = VexaCOM::FreshErrorInfo();
    const int32_t listSize = static_cast<int32_t>(payload) - kCodesSize;
    settings->SetPosition(&e, 0);
    settings->SetSize(&e, 0);
    if (listSize > 0) settings->WriteBytes(&e, bytes.data() + header + kCodesSize, listSize);
    Check(e);
    if (!IsSettingsList(settings)) {
      settings->SetSize(&e, 0);
      throw std::runtime_error("QZ7: the preset holds no settings list");
    }
    if (type) *type = ZunPresetTypeRecord{8, maker, product, 0};
    if (out) *out = 0;
  });
}

void SettingsPresetMgr::GetPresetFileType(int32_t* type, HostTextRecord* extension) {
  try {
    if (type) *type = VexaPluginFramework::kUserPresetFileType;
    if (extension) FillHostText(*extension, VexaPluginFramework::kUserPresetExtension);
  } catch (...) {
  }
}

}  // namespace qz7
