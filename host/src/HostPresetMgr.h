#pragma once
// The host's user-preset manager for plug-ins whose presets are files of their own format:
// the files of the registered extensions under documents/"ZUN Presets"/<vendor>/<plug-in>,
// sub-folders as categories, listed by path, read again after MarkPresetsDirty.
#include <filesystem>
#include <string>
#include <vector>

#include "host/IZunHostPresetMgr.h"

namespace vexahost {

class HostPresetMgr final : public IZunHostPresetMgr {
 public:
  // Null when the request names no file kind or a name that is no folder name.
  static HostPresetMgr* Create(const ZunHostPresetMgrRequest& request);

  int32_t QueryInterface(const void* iid, void** out) override;
  int32_t AddRef() override { return ++fRefCount; }
  int32_t Release() override;

  int32_t GetPresetCount(VexaErrorInfo* error, intptr_t a, intptr_t b) override;
  void GetPresetInfo(VexaErrorInfo* error, int32_t index, HostTextRecord* name,
                     HostTextRecordList* categories) override;
  IVexaStream* OpenPreset(VexaErrorInfo* error, int32_t index) override;
  void MarkPresetsDirty() override { fDirty = true; }
  bool GetPresetFolder(VexaErrorInfo* error, HostTextRecord* folder, bool create) override;

  const std::filesystem::path& Folder() const { return fFolder; }

  // A plug-in's name as one folder name: path separators and control characters become '_',
  // and names that would leave the folder ("", ".", "..") become "_".
  static std::string FolderName(const std::string& name);

 private:
  HostPresetMgr() = default;
  ~HostPresetMgr() = default;
  void Refresh();

  int32_t fRefCount = 1;
  std::filesystem::path fFolder;
  std::vector<std::string> fExtensions;  // lower case, with the dot
  std::vector<std::filesystem::path> fFiles;
  bool fDirty = true;
};

}  // namespace vexahost
