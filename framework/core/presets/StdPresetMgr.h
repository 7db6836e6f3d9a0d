#pragma once
// A plug-in's preset list, built from folders on disk: files below any number of roots,
// subfolders as categories, one entry per relative folder and name (the strongest extension
// wins), rebuilt lazily on the next Count after any change.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/bytes/ByteBlock.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

class PluginVariantMgr;

class PresetMgr {
 public:
  virtual ~PresetMgr() = default;
  virtual int32_t Count() = 0;
  virtual void GetName(int32_t index, WideString& out) const = 0;
  virtual std::vector<WideString> GetCategories(int32_t index) const = 0;
  virtual ByteBlock ReadPresetPayload(int32_t index) const = 0;
  virtual void IncludeHostPresets() = 0;
  virtual WideString GetHostPresetPath(int32_t index) const = 0;
};

class StdPresetMgr : public PresetMgr {
 public:
  // Paths are file-system paths from the walk on: they turn into wide text only at the wide
  // interface above.
  struct Ref {
    std::filesystem::path fullPath;
    std::filesystem::path relativePath;  // relative folder joined with the file name
  };

  class Scanner {
   public:
    virtual ~Scanner() = default;
    void AddRoot(const std::filesystem::path& root) { fRoots.push_back(root); }
    void SetIncludeHostPresets() { fIncludeHostPresets = true; }
    void Scan(std::vector<std::shared_ptr<Ref>>& list, const std::vector<std::string>& hiddenNames);

   private:
    // A folder as the file system knows it (device, inode), whatever path led to it.
    using FolderId = std::pair<uint64_t, uint64_t>;
    void Walk(const std::filesystem::path& root, const std::filesystem::path& folder, int depth,
              std::vector<FolderId>& open);
    void AddFile(const std::filesystem::path& root, const std::filesystem::path& file);

    // A relative folder: its wide text, and its file-system bytes, which tell apart folders
    // whose names are not UTF-8 and so read the same as wide text.
    struct FolderKey {
      WideString wide;
      std::string narrow;
    };
    // Relative folders compare element by element, each element by UTF-16 code unit.
    struct FolderLess {
      bool operator()(const FolderKey& a, const FolderKey& b) const;
    };
    // The files found in one relative folder: name without extension -> full path.
    struct Folder {
      std::filesystem::path relative;
      std::map<std::string, std::filesystem::path> names;
    };
    std::vector<std::filesystem::path> fRoots;
    // Keyed by the relative folder, in the order the list is in.
    std::map<FolderKey, Folder, FolderLess> fFound;
    bool fIncludeHostPresets = false;
  };

  StdPresetMgr(const PluginVariantMgr* plugin, bool numberedNames);
  ~StdPresetMgr() override;

  int32_t Count() override;
  void GetName(int32_t index, WideString& out) const override;
  std::vector<WideString> GetCategories(int32_t index) const override;
  ByteBlock ReadPresetPayload(int32_t index) const override;
  void IncludeHostPresets() override;
  WideString GetHostPresetPath(int32_t index) const override;

  void AddFolder(const WideString& path);
  void SetHiddenNames(std::vector<std::string> names);
  void MarkDirty() { fDirty = true; }
  std::shared_ptr<Ref> GetRef(int32_t index) const;

 private:
  const Ref& At(int32_t index) const;

  const PluginVariantMgr* fPlugin;
  std::unique_ptr<Scanner> fScanner;
  std::vector<std::shared_ptr<Ref>> fList;
  std::vector<std::string> fHiddenNames;
  bool fDirty = true;
  bool fNumberedNames;
};

// "12,Warm Pad" -> "Warm Pad", ",Pad" -> "Pad"; "1a,Pad" and "Pad" stay.
std::string StripNumberPrefix(const std::string& name);
// 0 for ".vexapreset" down to -5 for ".tfx", -6 for anything else (the empty extension).
int32_t ExtensionRank(const std::string& extension);

}  // namespace VexaPluginFramework
