#include "gui/dialogs/NavServicesWin.h"

#include "core/module/ModuleGlobals.h"
#include "gui/util/com_ptr.h"
#include "win/Ole.h"

using namespace win;
using WinUtils::com_ptr;

namespace NavServices::Win {
namespace {

// The path, or the failure of asking for it.
HRESULT ItemPath(IShellItem* item, WideString& path) {
  WideChar* name = nullptr;
  HRESULT hr = item->GetDisplayName(SIGDN_FILESYSPATH, &name);
  if (FAILED(hr) || !name) return FAILED(hr) ? hr : E_FAIL;
  WideString raw(name);
  CoTaskMemFree(name);
  try {
    path = VexaPluginFramework::FileSystemNameToWString(raw);
  } catch (...) {
    return E_FAIL;
  }
  return S_OK;
}

// Title, labels and file types shared by both dialogs; false when the dialog refuses its file
// types, and for the save dialog also when it refuses a title, label or file name (the open
// dialog shows its own texts then).
template <class Dialog>
bool Configure(Dialog* dialog, const DialogOptions& options, bool save) {
  auto refused = [save](HRESULT hr) { return save && FAILED(hr); };
  if (!options.title.empty() && refused(dialog->SetTitle(options.title.c_str()))) return false;
  if (!options.fileNameLabel.empty() &&
      refused(dialog->SetFileNameLabel(options.fileNameLabel.c_str())))
    return false;
  if (save && !options.defaultFileName.empty() &&
      refused(dialog->SetFileName(options.defaultFileName.c_str())))
    return false;
  if (!options.okLabel.empty() && refused(dialog->SetOkButtonLabel(options.okLabel.c_str())))
    return false;
  if (!options.cancelLabel.empty()) {
    com_ptr<IFileDialog2> second;
    if (SUCCEEDED(
            dialog->QueryInterface(IID_IFileDialog2, reinterpret_cast<void**>(second.put()))) &&
        second)
      second->SetCancelButtonLabel(options.cancelLabel.c_str());
  }
  if (!options.fileTypes.empty()) {
    std::vector<WideString> patterns;
    for (const auto& e : options.fileTypes) patterns.push_back(u"*" + e);
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const auto& p : patterns) specs.push_back({p.c_str(), p.c_str()});
    if (FAILED(dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data()))) return false;
  }
  return true;
}

}  // namespace

WideString GetShellItemPath(IShellItem* item) {
  com_ptr<IShellItem> owned(item);
  WideString path;
  if (!item || FAILED(ItemPath(item, path))) return {};
  return path;
}

HRESULT ShellItemFilter::IncludeItem(IShellItem* item) {
  if (!item) return E_INVALIDARG;
  WideString path;
  HRESULT hr = ItemPath(item, path);
  if (FAILED(hr)) return hr;
  try {
    return fFilter && !fFilter->IncludesFile(path) ? S_FALSE : S_OK;
  } catch (...) {
    return S_FALSE;
  }
}

GetFileReply RunOpenDialog(const DialogOptions& options, std::shared_ptr<FileFilter> filter,
                           HWND owner) {
  GetFileReply reply;
  com_ptr<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileOpenDialog, reinterpret_cast<void**>(dialog.put()))) ||
      !dialog)
    return reply;
  DWORD flags = 0;
  if (FAILED(dialog->GetOptions(&flags))) return reply;
  if (options.pickFolders) flags |= FOS_PICKFOLDERS;
  if (options.allowMultiple) flags |= FOS_ALLOWMULTISELECT;
  if (options.showHidden) flags |= FOS_FORCESHOWHIDDEN;
  if (!options.resolveAliases) flags |= FOS_NODEREFERENCELINKS;
  flags |= FOS_FORCEFILESYSTEM;
  if (FAILED(dialog->SetOptions(flags))) return reply;
  if (!Configure(dialog.get(), options, false)) return reply;
  if (filter) {
    com_ptr<IShellItemFilter> itemFilter(new ShellItemFilter(filter));
    if (FAILED(dialog->SetFilter(itemFilter.get()))) return reply;
  }
  if (FAILED(dialog->Show(options.ownedByWindow ? owner : nullptr))) return reply;
  com_ptr<IShellItemArray> items;
  if (FAILED(dialog->GetResults(items.put())) || !items) return reply;
  DWORD count = 0;
  if (FAILED(items->GetCount(&count))) return reply;
  for (DWORD i = 0; i < count; ++i) {
    IShellItem* item = nullptr;
    if (FAILED(items->GetItemAt(i, &item)) || !item) continue;
    WideString path = GetShellItemPath(item);
    if (!path.empty()) reply.files.push_back(std::move(path));
  }
  reply.confirmed = true;
  return reply;
}

PutFileReply RunSaveDialog(const DialogOptions& options, HWND owner) {
  PutFileReply reply;
  com_ptr<IFileSaveDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileSaveDialog, reinterpret_cast<void**>(dialog.put()))) ||
      !dialog)
    return reply;
  DWORD flags = 0;
  if (FAILED(dialog->GetOptions(&flags))) return reply;
  if (options.showHidden) flags |= FOS_FORCESHOWHIDDEN;
  flags |= FOS_FORCEFILESYSTEM;
  if (FAILED(dialog->SetOptions(flags))) return reply;
  if (!Configure(dialog.get(), options, true)) return reply;
  if (FAILED(dialog->Show(options.ownedByWindow ? owner : nullptr))) return reply;
  IShellItem* item = nullptr;
  if (FAILED(dialog->GetResult(&item)) || !item) return reply;
  reply.path = GetShellItemPath(item);
  reply.confirmed = !reply.path.empty();
  return reply;
}

}  // namespace NavServices::Win
