#include "HostPresetMgr.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "host/MemoryVexaStream.h"
#include "host/ZunEffectInterfaces.h"
#include "win/KnownFolders.h"

namespace vexahost {
namespace fs = std::filesystem;

namespace {

const uint8_t kRootId[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
constexpr int32_t kMaxPresetFile = 64 << 20;  // a larger file is no preset
constexpr int32_t kNoPresetCode = -43;        // file not found

void Fail(VexaErrorInfo* error, const char* what) {
  if (!error) return;
  std::memset(error, 0, sizeof *error);
  std::strncpy(error->text1, "HostPresetMgr", sizeof error->text1 - 1);
  std::strncpy(error->text3, what, sizeof error->text3 - 1);
  error->code = kNoPresetCode;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// UTF-8 into the caller's buffer, cut before a character that does not fit.
void CopyText(HostTextRecord* record, const std::string& text) {
  if (!record || !record->buffer || record->capacity < 1) return;
  size_t n = std::min(text.size(), static_cast<size_t>(record->capacity - 1));
  while (n > 0 && n < text.size() && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(record->buffer, text.data(), n);
  record->buffer[n] = '\0';
  record->isUtf8 = 1;
}

}  // namespace

std::string HostPresetMgr::FolderName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '/' || c == '\\' || static_cast<uint8_t>(c) < 0x20) c = '_';
  if (out.empty() || out == "." || out == "..") out = "_";
  return out;
}

HostPresetMgr* HostPresetMgr::Create(const ZunHostPresetMgrRequest& request) {
  if (request.count < 1 || !request.extensions || !request.vendor.text || !request.plugin.text)
    return nullptr;
  auto* mgr = new HostPresetMgr();
  for (int32_t i = 0; i < request.count; ++i) {
    const char* extension = request.extensions[i];
    if (extension && extension[0] == '.' && extension[1])
      mgr->fExtensions.push_back(Lower(extension));
  }
  if (mgr->fExtensions.empty()) {
    mgr->Release();
    return nullptr;
  }
  mgr->fFolder = win::GetKnownFolderPath(win::KnownFolder::Documents) / "ZUN Presets" /
                 FolderName(request.vendor.text) / FolderName(request.plugin.text);
  return mgr;
}

int32_t HostPresetMgr::QueryInterface(const void* iid, void** out) {
  if (!out) return VexaCOM::kE_NOINTERFACE;
  if (iid && std::memcmp(iid, kRootId, 16) == 0) {
    *out = static_cast<VexaCOM::IVexaUnknown*>(this);
    AddRef();
    return VexaCOM::kS_OK;
  }
  *out = nullptr;
  return VexaCOM::kE_NOINTERFACE;
}

int32_t HostPresetMgr::Release() {
  const int32_t count = --fRefCount;
  if (count == 0) delete this;
  return count;
}

void HostPresetMgr::Refresh() {
  if (!fDirty) return;
  fDirty = false;
  fFiles.clear();
  std::error_code ec;
  // A folder that cannot be read is passed over: the walk goes on with the next one.
  const auto options = fs::directory_options::skip_permission_denied;
  for (fs::recursive_directory_iterator it(fFolder, options, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string extension = Lower(it->path().extension().string());
    if (std::find(fExtensions.begin(), fExtensions.end(), extension) != fExtensions.end())
      fFiles.push_back(it->path().lexically_relative(fFolder));
  }
  std::sort(fFiles.begin(), fFiles.end());
}

int32_t HostPresetMgr::GetPresetCount(VexaErrorInfo*, intptr_t, intptr_t) {
  Refresh();
  return static_cast<int32_t>(fFiles.size());
}

void HostPresetMgr::GetPresetInfo(VexaErrorInfo* error, int32_t index, HostTextRecord* name,
                                  HostTextRecordList* categories) {
  Refresh();
  if (index < 0 || static_cast<size_t>(index) >= fFiles.size())
    return Fail(error, "no such preset");
  const fs::path& file = fFiles[static_cast<size_t>(index)];
  CopyText(name, file.stem().string());
  if (!categories) return;
  int32_t n = 0;
  for (const fs::path& part : file.parent_path()) {
    if (n == HostTextRecordList::kCapacity) break;
    CopyText(&categories->records[n++], part.string());
  }
  categories->count = n;
}

IVexaStream* HostPresetMgr::OpenPreset(VexaErrorInfo* error, int32_t index) {
  Refresh();
  if (index < 0 || static_cast<size_t>(index) >= fFiles.size()) {
    Fail(error, "no such preset");
    return nullptr;
  }
  std::ifstream in(fFolder / fFiles[static_cast<size_t>(index)], std::ios::binary);
  std::vector<char> bytes;
  bool read = false;
  if (in && in.seekg(0, std::ios::end)) {
    const std::streamoff size = in.tellg();
    if (size >= 0 && size <= kMaxPresetFile) {
      bytes.resize(static_cast<size_t>(size));
      read = static_cast<bool>(in.seekg(0).read(bytes.data(), size));
    }
  }
  if (!read) {
    Fail(error, "the preset file cannot be read");
    return nullptr;
  }
  return MemoryVexaStream::Create(bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool HostPresetMgr::GetPresetFolder(VexaErrorInfo* error, HostTextRecord* folder, bool create) {
  CopyText(folder, fFolder.string());
  if (!create) return true;
  std::error_code ec;
  fs::create_directories(fFolder, ec);
  if (fs::is_directory(fFolder, ec)) return true;
  Fail(error, "the preset folder cannot be made");
  return false;
}

}  // namespace vexahost
