#include "win/FileDialogs.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <mutex>
#include <utility>

#include "win/CodePage.h"
#include "win/Ole.h"
#include "win/RefCounted.h"

namespace win {
namespace {

using Lock = std::unique_lock<std::mutex>;

struct DialogState {
  std::mutex mutex;
  std::deque<FileDialogScript> scripts;
  std::vector<FileDialogTrace> traces;
};

DialogState& State() {
  static DialogState* state = new DialogState;
  return *state;
}

std::atomic<int> gLive{0};

std::string Narrow(const WideString& w) {
  std::string out;
  WideToNarrow(w.c_str(), static_cast<int>(w.size()), out, CP_UTF8);
  return out;
}

WideString Wide(const std::string& s) {
  WideString out;
  NarrowToWide(s.c_str(), static_cast<int>(s.size()), out, CP_UTF8);
  return out;
}

// Every shell object counts itself, so that tests see none outlive its dialog.
template <class I>
class Object : public RefCounted<I> {
 protected:
  Object() { ++gLive; }
  ~Object() override { --gLive; }
};

WideChar* CopyForCaller(const WideString& text) {
  auto* out = static_cast<WideChar*>(CoTaskMemAlloc(2 * (text.size() + 1)));
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return out;
}

class ShellItem final : public Object<IShellItem> {
 public:
  explicit ShellItem(WideString path) : fPath(std::move(path)) {}
  bool Answers(const IID& iid) const override { return iid == IID_IShellItem; }
  HRESULT GetDisplayName(SIGDN kind, WideChar** name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (kind == SIGDN_FILESYSPATH) {
      if (fPath.empty()) return E_INVALIDARG;  // not a file-system item
      *name = CopyForCaller(fPath);
      return S_OK;
    }
    if (kind == SIGDN_NORMALDISPLAY) {
      *name = CopyForCaller(Wide(std::filesystem::path(Narrow(fPath)).filename().string()));
      return S_OK;
    }
    return E_INVALIDARG;
  }

 private:
  WideString fPath;
};

class ShellItemArray final : public Object<IShellItemArray> {
 public:
  explicit ShellItemArray(std::vector<WideString> paths) : fPaths(std::move(paths)) {}
  bool Answers(const IID& iid) const override { return iid == IID_IShellItemArray; }
  HRESULT GetCount(DWORD* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<DWORD>(fPaths.size());
    return S_OK;
  }
  HRESULT GetItemAt(DWORD index, IShellItem** item) override {
    if (!item) return E_POINTER;
    *item = nullptr;
    if (index >= fPaths.size()) return E_INVALIDARG;
    *item = new ShellItem(fPaths[index]);
    return S_OK;
  }

 private:
  std::vector<WideString> fPaths;
};

// "*.a;*.b" against a file name; "*" and "*.*" take everything.
bool MatchesPattern(const std::string& name, const std::string& patterns) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string p = patterns.substr(start, end - start);
    if (p == "*" || p == "*.*") return true;
    if (p.size() > 1 && p[0] == '*') {
      std::string tail = p.substr(1);
      if (name.size() >= tail.size()) {
        bool same = true;
        for (size_t i = 0; i < tail.size() && same; ++i)
          same = std::tolower(static_cast<unsigned char>(name[name.size() - tail.size() + i])) ==
                 std::tolower(static_cast<unsigned char>(tail[i]));
        if (same) return true;
      }
    } else if (p == name) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

template <class I>
class FileDialog : public Object<I> {
 public:
  explicit FileDialog(bool save) : fSave(save) {
    fOptions =
        save ? (FOS_OVERWRITEPROMPT | FOS_NOREADONLYRETURN | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR)
             : (FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_NOCHANGEDIR);
  }
  ~FileDialog() override {
    if (fFilter) fFilter->Release();
  }
  bool Answers(const IID& iid) const override {
    return iid == IID_IFileDialog || iid == IID_IFileDialog2 ||
           (fSave ? iid == IID_IFileSaveDialog : iid == IID_IFileOpenDialog);
  }

  HRESULT SetFileTypes(UINT count, const COMDLG_FILTERSPEC* specs) override {
    if (count && !specs) return E_INVALIDARG;
    if (!fTrace.fileTypes.empty()) return E_UNEXPECTED;  // once per dialog, as the shell has it
    for (UINT i = 0; i < count; ++i) {
      if (!specs[i].pszName || !specs[i].pszSpec) return E_INVALIDARG;
      fTrace.fileTypes.emplace_back(specs[i].pszName, specs[i].pszSpec);
    }
    return S_OK;
  }
  HRESULT SetOptions(DWORD options) override {
    fOptions = options;
    return S_OK;
  }
  HRESULT GetOptions(DWORD* options) override {
    if (!options) return E_POINTER;
    *options = fOptions;
    return S_OK;
  }
  HRESULT SetFileName(const WideChar* name) override { return SetLabel(fTrace.fileName, name); }
  HRESULT SetTitle(const WideChar* title) override { return SetLabel(fTrace.title, title); }
  HRESULT SetOkButtonLabel(const WideChar* text) override { return SetLabel(fTrace.okLabel, text); }
  HRESULT SetFileNameLabel(const WideChar* text) override {
    return SetLabel(fTrace.fileNameLabel, text);
  }
  HRESULT SetCancelButtonLabel(const WideChar* text) override {
    return SetLabel(fTrace.cancelLabel, text);
  }
  HRESULT SetFilter(IShellItemFilter* filter) override {
    if (fSave) return E_NOTIMPL;
    if (filter) filter->AddRef();
    if (fFilter) fFilter->Release();
    fFilter = filter;
    return S_OK;
  }

  HRESULT Show(HWND owner) override {
    FileDialogScript script;
    script.cancel = true;  // nobody there to choose
    {
      Lock lock(State().mutex);
      if (!State().scripts.empty()) {
        script = State().scripts.front();
        State().scripts.pop_front();
      }
    }
    fTrace.save = fSave;
    fTrace.owner = owner;
    fTrace.options = fOptions;
    fTrace.hasFilter = fFilter != nullptr;
    fFailResults = script.failResults;
    fResults.clear();
    if (!script.browse.empty()) Browse(script.browse);
    HRESULT result = S_OK;
    if (script.cancel) {
      result = HRESULT_ERROR_CANCELLED;
    } else {
      std::vector<WideString> chosen = script.choose;
      if (fSave && chosen.empty() && !script.browse.empty() && !fTrace.fileName.empty())
        chosen.push_back(Wide(
            (std::filesystem::path(Narrow(script.browse)) / Narrow(fTrace.fileName)).string()));
      if (!script.browse.empty() && !fSave) {
        for (auto& c : chosen)
          if (std::find(fTrace.shown.begin(), fTrace.shown.end(), c) == fTrace.shown.end())
            result = HRESULT_ERROR_CANCELLED;
      }
      if (chosen.empty()) result = HRESULT_ERROR_CANCELLED;
      if (!(fOptions & FOS_ALLOWMULTISELECT) && chosen.size() > 1) chosen.resize(1);
      if (result == S_OK) fResults = chosen;
    }
    fTrace.cancelled = result != S_OK;
    {
      Lock lock(State().mutex);
      State().traces.push_back(fTrace);
    }
    return result;
  }

  HRESULT GetResult(IShellItem** item) override {
    if (!item) return E_POINTER;
    *item = nullptr;
    if (fFailResults || fResults.empty()) return E_UNEXPECTED;
    *item = new ShellItem(fResults.front());
    return S_OK;
  }

  void RefuseLabels() { fRefuseLabels = true; }

 protected:
  HRESULT SetLabel(WideString& field, const WideChar* text) {
    if (!text) return E_INVALIDARG;
    if (fRefuseLabels) return E_FAIL;
    field = text;
    return S_OK;
  }

  void Browse(const WideString& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(fs::path(Narrow(folder)), ec), end; !ec && it != end;
         it.increment(ec))
      entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    std::string pattern = fTrace.fileTypes.empty() ? "*" : Narrow(fTrace.fileTypes.front().second);
    for (auto& p : entries) {
      std::string name = p.filename().string();
      if (!name.empty() && name[0] == '.' && !(fOptions & FOS_FORCESHOWHIDDEN)) continue;
      bool dir = fs::is_directory(p, ec);
      if (!dir && (fOptions & FOS_PICKFOLDERS)) continue;
      if (!dir && !MatchesPattern(name, pattern)) continue;
      WideString path = Wide(p.string());
      if (fFilter) {
        IShellItem* item = new ShellItem(path);
        HRESULT hr = fFilter->IncludeItem(item);
        item->Release();
        if (hr != S_OK) continue;
      }
      fTrace.shown.push_back(path);
    }
  }

  friend class OpenDialog;
  bool fSave;
  DWORD fOptions;
  IShellItemFilter* fFilter = nullptr;
  FileDialogTrace fTrace;
  std::vector<WideString> fResults;
  bool fFailResults = false;
  bool fRefuseLabels = false;
};

class OpenDialog final : public FileDialog<IFileOpenDialog> {
 public:
  OpenDialog() : FileDialog(false) {}
  HRESULT GetResults(IShellItemArray** items) override {
    if (!items) return E_POINTER;
    *items = nullptr;
    if (fFailResults || fResults.empty()) return E_UNEXPECTED;
    *items = new ShellItemArray(fResults);
    return S_OK;
  }
};

class SaveDialog final : public FileDialog<IFileSaveDialog> {
 public:
  SaveDialog() : FileDialog(true) {}
};

}  // namespace

HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, DWORD context, const IID& iid,
                         void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer || !(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  bool save;
  if (clsid == CLSID_FileOpenDialog)
    save = false;
  else if (clsid == CLSID_FileSaveDialog)
    save = true;
  else
    return REGDB_E_CLASSNOTREG;
  bool refuseLabels = false;
  {
    Lock lock(State().mutex);
    if (!State().scripts.empty() && State().scripts.front().failCreate) {
      State().scripts.pop_front();
      return E_FAIL;
    }
    refuseLabels = !State().scripts.empty() && State().scripts.front().failLabels;
  }
  if (save) {
    auto* dialog = new SaveDialog;
    if (refuseLabels) dialog->RefuseLabels();
    HRESULT hr = dialog->QueryInterface(iid, out);
    dialog->Release();
    return hr;
  }
  auto* dialog = new OpenDialog;
  if (refuseLabels) dialog->RefuseLabels();
  HRESULT hr = dialog->QueryInterface(iid, out);
  dialog->Release();
  return hr;
}

IShellItem* CreateShellItemForPath(const WideString& path) { return new ShellItem(path); }

void QueueFileDialogScript(const FileDialogScript& script) {
  Lock lock(State().mutex);
  State().scripts.push_back(script);
}

std::vector<FileDialogTrace> TakeFileDialogTraces() {
  Lock lock(State().mutex);
  return std::exchange(State().traces, {});
}

void ResetFileDialogs() {
  Lock lock(State().mutex);
  State().scripts.clear();
  State().traces.clear();
}

int LiveShellObjectCount() { return gLive.load(); }

}  // namespace win
