#pragma once
// The shell's open and save dialogs behind the window's file requests.
#include <memory>

#include "gui/dialogs/NavServices.h"
#include "gui/util/ImplementsCOM.h"
#include "win/FileDialogs.h"

namespace NavServices::Win {

// Not confirmed, with no paths, on any failure or when the user cancels.
GetFileReply RunOpenDialog(const DialogOptions& options, std::shared_ptr<FileFilter> filter,
                           win::HWND owner);
PutFileReply RunSaveDialog(const DialogOptions& options, win::HWND owner);

// The item's file-system path, normalised as file names are elsewhere; takes over the
// caller's reference to the item. Empty when the item has no such path.
WideString GetShellItemPath(win::IShellItem* item);

// Shows the items the pane's filter includes.
class ShellItemFilter
    : public WinUtils::ImplementsCOM<win::IShellItemFilter, win::IID_IShellItemFilter> {
 public:
  explicit ShellItemFilter(std::shared_ptr<FileFilter> filter) : fFilter(std::move(filter)) {}
  win::HRESULT IncludeItem(win::IShellItem* item) override;
  win::HRESULT GetEnumFlagsForItem(win::IShellItem*, win::DWORD*) override { return win::S_FALSE; }

 private:
  std::shared_ptr<FileFilter> fFilter;
};

}  // namespace NavServices::Win
