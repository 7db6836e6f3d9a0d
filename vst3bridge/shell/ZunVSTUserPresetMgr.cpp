#include "shell/ZunVSTUserPresetMgr.h"

#include <limits>
#include <optional>
#include <vector>

#include "cache/ClassInfo.h"
#include "cache/StreamFields.h"
#include "host/VexaAudioSystem.h"
#include "shell/BundleResources.h"
#include "shell/Errors.h"
#include "shell/VST3Stream.h"
#include "shell/ZunVST3SupportClass.h"
#include "shell/ZunVST3SupportSettings.h"
#include "vst3/MemoryStream.h"
#include "vst3/PresetFile.h"

using Steinberg::Vst::MemoryStream;
using Steinberg::Vst::PresetFile;
using Steinberg::Vst::VST3Stream;

namespace {

constexpr int32_t kPresetTypeName = 3;  // "VST3 Preset"

void OpenForReading(IVexaStream& stream) {
  if (stream.GetMode() == 0) bridge::Open(stream, 1);
}

std::optional<std::vector<uint8_t>> EntryBytes(const PresetFile& file,
                                               Steinberg::Vst::ChunkType type) {
  const PresetFile::Entry* entry = file.getEntry(type);
  if (!entry) return std::nullopt;
  return file.readEntry(*entry);  // a read that fails part-way gives nothing for the chunk
}

void WriteChunk(IVexaStream& stream, uint32_t id, const std::vector<uint8_t>& bytes) {
  bridge::WriteInt8(stream, 0);
  bridge::WriteInt32(stream, static_cast<int32_t>(id));
  bridge::WriteInt32(stream, static_cast<int32_t>(bytes.size()));
  bridge::WriteBytes(stream, bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::vector<uint8_t> ReadBytesAt(IVexaStream& stream, int32_t position, int32_t size) {
  bridge::SetPosition(stream, position);
  return bridge::ReadChunkBytes(stream, size);
}

}  // namespace

namespace bridge {

void ReadVST3Preset(IVexaStream& source, IVexaStream& destination, ZunPresetTypeRecord* record) {
  auto file =
      vst3::IPtr<VST3Stream>::Adopt(new VST3Stream(&source, std::numeric_limits<int32_t>::max()));
  PresetFile preset(file.get());
  if (!preset.readChunkList()) return;
  const auto component = EntryBytes(preset, Steinberg::Vst::kComponentState);
  const auto controller = EntryBytes(preset, Steinberg::Vst::kControllerState);
  const bool withComponent = component && !component->empty();
  const bool withController = controller && !controller->empty();

  if (destination.GetMode() == 0) Open(destination, 2);
  WriteInt16(destination, static_cast<int16_t>(1 + withComponent + withController));
  if (withComponent) WriteChunk(destination, ZunVST3SupportSettings::kComponentChunk, *component);
  if (withController)
    WriteChunk(destination, ZunVST3SupportSettings::kControllerChunk, *controller);
  const auto& id = preset.getClassID().bytes();
  WriteChunk(destination, ZunVST3SupportSettings::kClassIDChunk,
             std::vector<uint8_t>(id.begin(), id.end()));

  if (record) {
    ClassID classID{};
    for (size_t i = 0; i < classID.size(); ++i) classID[i] = static_cast<uint8_t>(id[i]);
    const EffectIDWords words = MakeEffectIDWords(classID);
    *record = ZunPresetTypeRecord{8, static_cast<int32_t>(words.fIDWord2),
                                  static_cast<int32_t>(words.fIDWord1), 0};
  }
}

bool WriteVST3Preset(IVexaStream& source, IVexaStream& destination) {
  OpenForReading(source);
  const int32_t count = ReadInt16(source);
  std::optional<VST3::UID> classID;
  int32_t componentAt = -1, componentSize = 0, controllerAt = -1, controllerSize = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t flag = static_cast<uint8_t>(ReadInt8(source));
    const auto id = static_cast<uint32_t>(ReadInt32(source));
    const int32_t size = ReadInt32(source);
    CheckCount(source, size, 1);
    const int32_t at = Position(source);
    if (flag == 0) {
      switch (id) {
        case ZunVST3SupportSettings::kComponentChunk:
          componentAt = at;
          componentSize = size;
          break;
        case ZunVST3SupportSettings::kControllerChunk:
          controllerAt = at;
          controllerSize = size;
          break;
        case ZunVST3SupportSettings::kClassIDChunk:
          // Only a whole id: a shorter chunk would read the next chunk's bytes as its end.
          if (size == 16) {
            char bytes[16];
            for (char& b : bytes) b = static_cast<char>(ReadInt8(source));
            classID = VST3::UID(bytes);
          }
          break;
        default: break;
      }
    }
    SetPosition(source, at + size);
  }
  if (!classID || componentAt < 0) return false;

  const std::vector<uint8_t> componentBytes = ReadBytesAt(source, componentAt, componentSize);
  auto component = MemoryStream::make(componentBytes.data(), componentBytes.size());
  vst3::IPtr<MemoryStream> controller;
  if (controllerAt >= 0 && controllerSize > 0) {
    const std::vector<uint8_t> bytes = ReadBytesAt(source, controllerAt, controllerSize);
    controller = MemoryStream::make(bytes.data(), bytes.size());
  }
  auto file = vst3::IPtr<VST3Stream>::Adopt(new VST3Stream(&destination));
  return PresetFile::savePreset(file.get(), *classID, component.get(), controller.get());
}

}  // namespace bridge

ZunVSTUserPresetMgr::ZunVSTUserPresetMgr(const std::string& vendor, const std::string& plugin)
    : fPluginName(plugin), fVendorName(vendor) {
  const StringRecord typeName = BundleResources::GetString(kPresetTypeName);
  const char* extensions[] = {kExtension};
  const ZunHostText typeNames[] = {{typeName.fText.c_str(), typeName.fFlag}};
  const int32_t typeCodes[] = {kFileType};
  // The class's names are UTF-8.
  const ZunHostPresetMgrRequest request{
      extensions, typeNames, typeCodes, 1, {fVendorName.c_str(), 1}, {fPluginName.c_str(), 1}};
  IZunHostPresetMgr* mgr = nullptr;
  if (ZunEffectHelper_Hook(0, kZunHookUserPresetMgr, &request, &mgr) && mgr) {
    if (fHostMgr) fHostMgr->Release();
    fHostMgr = mgr;
  }
}

ZunVSTUserPresetMgr::~ZunVSTUserPresetMgr() {
  if (fHostMgr) fHostMgr->Release();
}

int32_t ZunVSTUserPresetMgr::GetUserPresetCount(VexaErrorInfo* error, intptr_t a, intptr_t b) {
  return fHostMgr ? fHostMgr->GetPresetCount(error, a, b) : 0;
}

void ZunVSTUserPresetMgr::GetUserPresetInfo(VexaErrorInfo* error, int32_t index,
                                            HostTextRecord* name, HostTextRecordList* categories) {
  GuardWithRecord(error, false, [&] {
    if (fHostMgr)
      bridge::Checked(
          [&](VexaErrorInfo* e) { fHostMgr->GetPresetInfo(e, index, name, categories); });
    return true;
  });
}

void ZunVSTUserPresetMgr::LoadUserPreset(VexaErrorInfo* error, int32_t index, IVexaStream* settings,
                                         int32_t*) {
  GuardWithRecord(error, false, [&] {
    if (!fHostMgr) return true;
    IVexaStream* preset =
        bridge::Checked([&](VexaErrorInfo* e) { return fHostMgr->OpenPreset(e, index); });
    if (!preset) ThrowPluginError(kBridgeOutOfMemory, 1, "");
    struct Release {
      IVexaStream* s;
      ~Release() { s->Release(); }
    } release{preset};
    if (!settings) ThrowPluginError(-50, 1, "no stream");
    OpenForReading(*preset);
    bridge::ReadVST3Preset(*preset, *settings, nullptr);
    return true;
  });
}

void ZunVSTUserPresetMgr::GetPresetFromFile(VexaErrorInfo* error, IVexaStream* file,
                                            ZunPresetTypeRecord* type, IVexaStream* settings,
                                            int32_t* out) {
  GuardWithRecord(error, false, [&] {
    if (out) *out = 0;
    if (!file || !settings) ThrowPluginError(-50, 1, "no stream");
    OpenForReading(*file);
    bridge::ReadVST3Preset(*file, *settings, type);
    return true;
  });
}

void ZunVSTUserPresetMgr::MarkPresetsDirty() {
  if (fHostMgr) fHostMgr->MarkPresetsDirty();
}

bool ZunVSTUserPresetMgr::GetUserPresetFolder(VexaErrorInfo* error, HostTextRecord* folder,
                                              bool create) {
  return fHostMgr ? fHostMgr->GetPresetFolder(error, folder, create) : false;
}

void ZunVSTUserPresetMgr::SavePresetToFile(VexaErrorInfo* error, IVexaStream* settings, intptr_t,
                                           IVexaStream* file) {
  GuardWithRecord(error, false, [&] {
    if (!settings || !file) ThrowPluginError(-50, 1, "no stream");
    // Settings without the plug-in's class or state make no file: the host must not keep one.
    if (!bridge::WriteVST3Preset(*settings, *file))
      ThrowPluginError(-50, 2, "no plug-in class and state to save");
    return true;
  });
}

void ZunVSTUserPresetMgr::GetPresetFileType(int32_t* type, HostTextRecord* extension) {
  if (type) *type = kFileType;
  bridge::CopyToHost(extension, kExtension);
}
