#include "core/presets/StdPresetMgr.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/bundle/PathText.h"
#include "core/module/ModuleGlobals.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/PresetFormat.h"

namespace VexaPluginFramework {

namespace fs = std::filesystem;

namespace {
// Deeper folders are not walked: the walk recurses once a level.
constexpr int kMaxDepth = 64;

bool WideFolderLess(const WideString& a, const WideString& b) {
  size_t i = 0, j = 0;
  for (;;) {
    if (i >= a.size() || j >= b.size()) return i >= a.size() && j < b.size();
    size_t ea = a.find(u'/', i), eb = b.find(u'/', j);
    if (ea == WideString::npos) ea = a.size();
    if (eb == WideString::npos) eb = b.size();
    int c = a.compare(i, ea - i, b, j, eb - j);
    if (c != 0) return c < 0;
    i = ea + 1;
    j = eb + 1;
    if (ea == a.size() || eb == b.size()) return ea == a.size() && eb < b.size();
  }
}

}  // namespace

std::string StripNumberPrefix(const std::string& name) {
  size_t comma = name.find(',');
  size_t nonDigit = name.find_first_not_of("0123456789");
  if (comma != std::string::npos && comma == nonDigit) return name.substr(comma + 1);
  return name;
}

int32_t ExtensionRank(const std::string& extension) {
  static const char* const kOrder[] = {".vexapreset", ".preset",   ".vst3preset",
                                       ".vstpreset",  ".aupreset", ".tfx"};
  for (int32_t i = 0; i < 6; ++i)
    if (extension == kOrder[i]) return -i;
  return -6;
}

bool StdPresetMgr::Scanner::FolderLess::operator()(const FolderKey& a, const FolderKey& b) const {
  if (WideFolderLess(a.wide, b.wide)) return true;
  if (WideFolderLess(b.wide, a.wide)) return false;
  return a.narrow < b.narrow;
}

void StdPresetMgr::Scanner::Scan(std::vector<std::shared_ptr<Ref>>& list,
                                 const std::vector<std::string>& hidden) {
  fFound.clear();
  try {
    for (const fs::path& root : fRoots) {
      std::vector<FolderId> open;
      Walk(root, root, 0, open);
    }
    for (const auto& [key, folder] : fFound) {
      for (const auto& [name, full] : folder.names) {
        if (key.narrow.empty()) {
          bool isHidden = false;
          for (const std::string& h : hidden) isHidden = isHidden || fs::path(h) == fs::path(name);
          if (isHidden) continue;
        }
        list.push_back(std::make_shared<Ref>(Ref{full, folder.relative / full.filename()}));
      }
    }
  } catch (...) {
    // The list keeps what was appended so far.
  }
}

// `open` holds the folders the walk is inside, so a link back to one of them is not followed
// round and round.
void StdPresetMgr::Scanner::Walk(const fs::path& root, const fs::path& folder, int depth,
                                 std::vector<FolderId>& open) {
  if (depth > kMaxDepth) return;
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) return;
  const FolderId id{info.st_dev, info.st_ino};
  for (const FolderId& outer : open)
    if (outer == id) return;
  open.push_back(id);
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  while (!ec && it != end) {
    try {
      const fs::directory_entry& entry = *it;
      std::error_code statError;
      if (entry.is_directory(statError))
        Walk(root, entry.path(), depth + 1, open);
      else if (!statError)
        AddFile(root, entry.path());
    } catch (...) {
      // One entry that cannot be handled does not end the walk.
    }
    it.increment(ec);
  }
  open.pop_back();
}

void StdPresetMgr::Scanner::AddFile(const fs::path& root, const fs::path& file) {
  std::string ext = file.extension().string();
  bool accept = ext == ".vexapreset" || ext == ".aupreset" || ext == ".vstpreset" ||
                ext == ".vst3preset" || ext == ".tfx" ||
                (fIncludeHostPresets && (ext.empty() || ext == ".preset"));
  if (!accept) return;

  const std::string& narrowFile = file.native();
  const std::string& narrowRoot = root.native();
  std::string relative;
  if (narrowRoot.empty()) {
    relative = narrowFile;
  } else {
    if (narrowFile.compare(0, narrowRoot.size(), narrowRoot) != 0) return;
    size_t cut = narrowRoot.size() + (narrowRoot.back() == '/' ? 0 : 1);
    if (cut > narrowFile.size()) return;
    relative = narrowFile.substr(cut);
  }
  const fs::path relativeFolder = fs::path(relative).parent_path();
  std::string nameKey = file.stem().string();

  Folder& folder = fFound[FolderKey{PathToWide(relativeFolder), relativeFolder.native()}];
  folder.relative = relativeFolder;
  auto found = folder.names.find(nameKey);
  if (found == folder.names.end()) {
    folder.names.emplace(nameKey, file);
    return;
  }
  std::string storedExt = found->second.extension().string();
  if (ExtensionRank(ext) < ExtensionRank(storedExt)) found->second = file;
}

StdPresetMgr::StdPresetMgr(const PluginVariantMgr* plugin, bool numberedNames)
    : fPlugin(plugin), fScanner(std::make_unique<Scanner>()), fNumberedNames(numberedNames) {}

StdPresetMgr::~StdPresetMgr() = default;

int32_t StdPresetMgr::Count() {
  if (fDirty) {
    fDirty = false;
    fList.clear();
    fScanner->Scan(fList, fHiddenNames);
  }
  return int32_t(fList.size());
}

const StdPresetMgr::Ref& StdPresetMgr::At(int32_t index) const {
  if (index < 0 || size_t(index) >= fList.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return *fList[size_t(index)];
}

std::shared_ptr<StdPresetMgr::Ref> StdPresetMgr::GetRef(int32_t index) const {
  At(index);
  return fList[size_t(index)];
}

void StdPresetMgr::GetName(int32_t index, WideString& out) const {
  std::string stem = At(index).fullPath.stem().string();
  out = FromUtf8(fNumberedNames ? StripNumberPrefix(stem) : stem);
}

std::vector<WideString> StdPresetMgr::GetCategories(int32_t index) const {
  std::vector<WideString> categories;
  const fs::path folder = At(index).relativePath.parent_path();
  for (const fs::path& element : folder)
    categories.push_back(FileSystemNameToWString(PathToWide(element)));
  return categories;
}

ByteBlock StdPresetMgr::ReadPresetPayload(int32_t index) const {
  const Ref& ref = At(index);
  if (!fPlugin) throw std::runtime_error("NULL error");
  return fPlugin->GetPresetFormat().ReadPayloadFromFile(ref.fullPath);
}

void StdPresetMgr::IncludeHostPresets() {
  fScanner->SetIncludeHostPresets();
  fDirty = true;
}

WideString StdPresetMgr::GetHostPresetPath(int32_t index) const {
  const Ref& ref = At(index);
  std::string ext = ref.relativePath.extension().string();
  return ext.empty() || ext == ".preset" ? PathToWide(ref.fullPath) : WideString();
}

void StdPresetMgr::AddFolder(const WideString& path) {
  fScanner->AddRoot(WideToPath(path));
  fDirty = true;
}

void StdPresetMgr::SetHiddenNames(std::vector<std::string> names) {
  fHiddenNames = std::move(names);
  fDirty = true;
}

}  // namespace VexaPluginFramework
