#include "core/effect/ZunUserPresetMgr.h"

#include <filesystem>

#include "core/bundle/PathText.h"
#include "core/bytes/ByteBlock.h"
#include "core/module/ModuleGlobals.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamStore.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/PresetFormat.h"
#include "core/presets/StdPresetMgr.h"
#include "core/presets/UserPresetFolders.h"
#include "core/settings/HostCall.h"
#include "core/settings/HostSettingsStream.h"
#include "core/settings/ZunByteStream.h"
#include "host/IVexaStream.h"
#include "host/VexaPublicObjects.h"

using VexaCOM::GuardWithErrorInfo;

namespace VexaPluginFramework {

namespace {

constexpr const char* kFromFileError = "VexaPluginFramework::ZunUserPresetMgr::GetPresetFromFile";

}  // namespace

void LoadPresetIntoSettings(PluginVariantMgr& variants, PresetMgr& presets, int32_t index,
                            IVexaStream* settings, int32_t* out, bool openStream) {
  const WideString hostPath = presets.GetHostPresetPath(index);
  if (!hostPath.empty()) {
    // The scanner's own path: wide text cannot hold a name that is not UTF-8.
    const auto* scanned = dynamic_cast<const StdPresetMgr*>(&presets);
    const std::filesystem::path file =
        scanned ? scanned->GetRef(index)->fullPath : WideToPath(hostPath);
    const std::string path = file.string();
    const std::string name = file.filename().string();
    const VPOTextView nameView{name.c_str(), 1};
    const VPOPathView pathView{path.c_str(), 1, static_cast<int32_t>(path.size())};
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    VPOReadPresetFromFile(&nameView, &pathView, &error, settings, out);
    VexaCOM::ThrowIfErrorInfo(error);
    return;
  }
  const ByteBlock payload = presets.ReadPresetPayload(index);
  if (!settings)
    throw std::invalid_argument("VexaPluginFramework::LoadPresetIntoSettings: no settings stream");
  int32_t subCode = 0;
  if (!openStream) {
    WritePayloadAsSettings(settings, subCode, payload.Data(), payload.Size(), variants);
    if (out) *out = subCode;
    return;
  }
  HostCall([&](VexaErrorInfo* e) { settings->Open(e, 2); });
  try {
    WritePayloadAsSettings(settings, subCode, payload.Data(), payload.Size(), variants);
  } catch (...) {
    // Closed all the same; the write's error is the one the caller hears.
    VexaErrorInfo closing = VexaCOM::FreshErrorInfo();
    settings->Close(&closing);
    throw;
  }
  HostCall([&](VexaErrorInfo* e) { settings->Close(e); });
  if (out) *out = subCode;
}

ZunUserPresetMgr::ZunUserPresetMgr(PluginVariantMgr& variants)
    : fVariants(variants), fPresets(std::make_unique<StdPresetMgr>(&variants, false)) {
  const UserPresetFolders folders =
      MakeUserPresetFolders(variants.GetPresetName(), variants.GetName());
  fUserFolder = folders.user;
  if (!folders.user.empty()) fPresets->AddFolder(folders.user);
  if (!folders.shared.empty()) fPresets->AddFolder(folders.shared);
  fPresets->IncludeHostPresets();
}

ZunUserPresetMgr::~ZunUserPresetMgr() = default;

void ZunUserPresetMgr::Refresh() {
  if (!fDirty) return;
  if (fFirstRefresh) {
    // A user preset at the top of a folder that bears a factory preset's name stays hidden.
    PresetMgr& factory = fVariants.GetPresetMgr();
    std::vector<std::string> hidden;
    const int32_t count = factory.Count();
    for (int32_t i = 0; i < count; ++i) {
      WideString name;
      factory.GetName(i, name);
      hidden.push_back(ToFileSystemNarrow(name));
    }
    if (!hidden.empty()) fPresets->SetHiddenNames(hidden);
    fHiddenNames = std::move(hidden);
    fFirstRefresh = false;
  }
  fPresets->MarkDirty();
  fDirty = false;
}

int32_t ZunUserPresetMgr::GetUserPresetCount(VexaErrorInfo* error, intptr_t, intptr_t) {
  int32_t count = 0;
  GuardWithErrorInfo(error, [&] {
    Refresh();
    count = fPresets->Count();
  });
  return count;
}

void ZunUserPresetMgr::GetUserPresetInfo(VexaErrorInfo* error, int32_t index, HostTextRecord* name,
                                         HostTextRecordList* categories) {
  GuardWithErrorInfo(error, [&] {
    Refresh();
    fPresets->Count();
    WideString text;
    fPresets->GetName(index, text);
    const std::vector<WideString> folders = fPresets->GetCategories(index);
    if (name) FillHostText(*name, text);
    if (categories) {
      const int32_t n =
          static_cast<int32_t>(std::min<size_t>(folders.size(), HostTextRecordList::kCapacity));
      for (int32_t i = 0; i < n; ++i)
        FillHostText(categories->records[i], folders[static_cast<size_t>(i)]);
      categories->count = n;
    }
  });
}

void ZunUserPresetMgr::LoadUserPreset(VexaErrorInfo* error, int32_t index, IVexaStream* settings,
                                      int32_t* out) {
  GuardWithErrorInfo(error, [&] {
    Refresh();
    fPresets->Count();
    LoadPresetIntoSettings(fVariants, *fPresets, index, settings, out, false);
  });
}

void ZunUserPresetMgr::GetPresetFromFile(VexaErrorInfo* error, IVexaStream* file,
                                         ZunPresetTypeRecord* type, IVexaStream* settings,
                                         int32_t* out) {
  GuardWithErrorInfo(error, [&] {
    if (!file || !settings) throw std::runtime_error(kFromFileError);
    ZunByteStream stream(file);
    stream.Seek(0, 0);
    int64_t start = 0, size = 0;
    uint32_t product = 0, maker = 0;
    if (!fVariants.GetPresetFormat().FindPresetInStream(stream, start, size, product, maker))
      throw std::runtime_error(kFromFileError);
    if (start < 0 || size <= 0 || size > 0x7FFFFFFF) throw std::runtime_error(kFromFileError);
    // The whole preset must be there before anything goes to the host.
    if (stream.Seek(start, 0) != start) throw std::runtime_error(kFromFileError);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (stream.Read(bytes.data(), static_cast<int32_t>(size)) != size)
      throw std::runtime_error(kFromFileError);
    if (type)
      *type = ZunPresetTypeRecord{8, static_cast<int32_t>(maker), static_cast<int32_t>(product), 0};
    if (out) *out = 0;
    WriteChunkSetting(settings, static_cast<int32_t>(fVariants.GetPresetFormat().GetChunkId()),
                      bytes.data(), static_cast<int32_t>(size));
  });
}

bool ZunUserPresetMgr::GetUserPresetFolder(VexaErrorInfo* error, HostTextRecord* folder,
                                           bool create) {
  GuardWithErrorInfo(error, [&] {
    if (folder) FillHostText(*folder, fUserFolder);
    if (create && !CreatePresetFolder(fUserFolder))
      throw std::runtime_error("VexaPluginFramework::ZunUserPresetMgr::GetUserPresetFolder");
  });
  return true;
}

void ZunUserPresetMgr::SavePresetToFile(VexaErrorInfo* error, IVexaStream* settings, intptr_t,
                                        IVexaStream* file) {
  GuardWithErrorInfo(error, [&] {
    if (!settings || !file)
      throw std::invalid_argument("VexaPluginFramework::ZunUserPresetMgr::SavePresetToFile");
    ParamStoreMgr store;
    ZUN::ReadSettingsFromVexaStream(settings, fVariants, store);
    std::unique_ptr<PresetWriter> writer = fVariants.NewPresetWriter();
    for (auto it = store.Begin(); it != store.End(); ++it) {
      const ParamDef* def = fVariants.GetParamDef((*it)->GetId());
      if (!def || !def->IsPersistent() || def->IsHidden()) continue;
      writer->AddParam(static_cast<const ParamStore&>(**it));
    }
    ByteBlock payload;
    writer->TakeBytes(payload);
    const ByteBlock header = fVariants.GetPresetFormat().MakeHeader(payload.Size());
    ZunByteStream stream(file);
    if (stream.Write(header.Data(), header.Size()) != header.Size() ||
        stream.Write(payload.Data(), payload.Size()) != payload.Size())
      throw std::runtime_error("VexaPluginFramework::ZunUserPresetMgr::SavePresetToFile");
  });
}

void ZunUserPresetMgr::GetPresetFileType(int32_t* type, HostTextRecord* extension) {
  try {
    if (type) *type = kUserPresetFileType;
    if (extension) FillHostText(*extension, kUserPresetExtension);
  } catch (...) {
  }
}

}  // namespace VexaPluginFramework
