#pragma once
// The shell's common item dialogs, headless: open and save dialogs made through
// CoCreateInstance, shell items with file-system paths, and an item filter. The user's
// part is played by a script queued beforehand: cancel, or pick these paths. A dialog told
// to browse a folder lists that folder's entries through its file types and filter, as
// the user would see them, and picks only among what is shown. Each run is recorded.
#include <vector>

#include "win/Types.h"
#include "win/Unknown.h"

namespace win {

constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
// HRESULT_FROM_WIN32(ERROR_CANCELLED): what Show answers when the user cancels.
constexpr HRESULT HRESULT_ERROR_CANCELLED = static_cast<HRESULT>(0x800704C7u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

constexpr DWORD FOS_OVERWRITEPROMPT = 0x2;
constexpr DWORD FOS_NOCHANGEDIR = 0x8;
constexpr DWORD FOS_PICKFOLDERS = 0x20;
constexpr DWORD FOS_FORCEFILESYSTEM = 0x40;
constexpr DWORD FOS_ALLOWMULTISELECT = 0x200;
constexpr DWORD FOS_PATHMUSTEXIST = 0x800;
constexpr DWORD FOS_FILEMUSTEXIST = 0x1000;
constexpr DWORD FOS_NOREADONLYRETURN = 0x8000;
constexpr DWORD FOS_NODEREFERENCELINKS = 0x100000;
constexpr DWORD FOS_FORCESHOWHIDDEN = 0x10000000;

using SIGDN = DWORD;
constexpr SIGDN SIGDN_NORMALDISPLAY = 0;
constexpr SIGDN SIGDN_FILESYSPATH = 0x80058000u;

struct COMDLG_FILTERSPEC {
  const WideChar* pszName;
  const WideChar* pszSpec;
};

// {DC1C5A9C-E88A-4DDE-A5A1-60F82A20AEF7}
inline constexpr GUID CLSID_FileOpenDialog = {
    0xDC1C5A9C, 0xE88A, 0x4DDE, {0xA5, 0xA1, 0x60, 0xF8, 0x2A, 0x20, 0xAE, 0xF7}};
// {C0B4E2F3-BA21-4773-8DBA-335EC946EB8B}
inline constexpr GUID CLSID_FileSaveDialog = {
    0xC0B4E2F3, 0xBA21, 0x4773, {0x8D, 0xBA, 0x33, 0x5E, 0xC9, 0x46, 0xEB, 0x8B}};
// {43826D1E-E718-42EE-BC55-A1E261C37BFE}
inline constexpr IID IID_IShellItem = {
    0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};
// {B63EA76D-1F85-456F-A19C-48159EFA858B}
inline constexpr IID IID_IShellItemArray = {
    0xB63EA76D, 0x1F85, 0x456F, {0xA1, 0x9C, 0x48, 0x15, 0x9E, 0xFA, 0x85, 0x8B}};
// {2659B475-EEB8-48B7-8F07-B378810F48CF}
inline constexpr IID IID_IShellItemFilter = {
    0x2659B475, 0xEEB8, 0x48B7, {0x8F, 0x07, 0xB3, 0x78, 0x81, 0x0F, 0x48, 0xCF}};
// {42F85136-DB7E-439C-85F1-E4075D135FC8}
inline constexpr IID IID_IFileDialog = {
    0x42F85136, 0xDB7E, 0x439C, {0x85, 0xF1, 0xE4, 0x07, 0x5D, 0x13, 0x5F, 0xC8}};
// {61744FC7-85B5-4791-A9B0-272276309B13}
inline constexpr IID IID_IFileDialog2 = {
    0x61744FC7, 0x85B5, 0x4791, {0xA9, 0xB0, 0x27, 0x22, 0x76, 0x30, 0x9B, 0x13}};
// {D57C7288-D4AD-4768-BE02-9D969532D960}
inline constexpr IID IID_IFileOpenDialog = {
    0xD57C7288, 0xD4AD, 0x4768, {0xBE, 0x02, 0x9D, 0x96, 0x95, 0x32, 0xD9, 0x60}};
// {84BCCD23-5FDE-4CDB-AEA4-AF64B83D78AB}
inline constexpr IID IID_IFileSaveDialog = {
    0x84BCCD23, 0x5FDE, 0x4CDB, {0xAE, 0xA4, 0xAF, 0x64, 0xB8, 0x3D, 0x78, 0xAB}};

// The parts of the shell interfaces these dialogs use.
struct IShellItem : IUnknown {
  // The text comes from CoTaskMemAlloc; the caller frees it with CoTaskMemFree.
  virtual HRESULT GetDisplayName(SIGDN kind, WideChar** name) = 0;

 protected:
  ~IShellItem() = default;
};

struct IShellItemArray : IUnknown {
  virtual HRESULT GetCount(DWORD* count) = 0;
  virtual HRESULT GetItemAt(DWORD index, IShellItem** item) = 0;

 protected:
  ~IShellItemArray() = default;
};

struct IShellItemFilter : IUnknown {
  // S_OK shows the item, S_FALSE hides it.
  virtual HRESULT IncludeItem(IShellItem* item) = 0;
  virtual HRESULT GetEnumFlagsForItem(IShellItem* item, DWORD* flags) = 0;

 protected:
  ~IShellItemFilter() = default;
};

struct IFileDialog : IUnknown {
  virtual HRESULT Show(HWND owner) = 0;
  virtual HRESULT SetFileTypes(UINT count, const COMDLG_FILTERSPEC* specs) = 0;
  virtual HRESULT SetOptions(DWORD options) = 0;
  virtual HRESULT GetOptions(DWORD* options) = 0;
  virtual HRESULT SetFileName(const WideChar* name) = 0;
  virtual HRESULT SetTitle(const WideChar* title) = 0;
  virtual HRESULT SetOkButtonLabel(const WideChar* text) = 0;
  virtual HRESULT SetFileNameLabel(const WideChar* text) = 0;
  virtual HRESULT GetResult(IShellItem** item) = 0;
  virtual HRESULT SetFilter(IShellItemFilter* filter) = 0;

 protected:
  ~IFileDialog() = default;
};

struct IFileDialog2 : IFileDialog {
  virtual HRESULT SetCancelButtonLabel(const WideChar* text) = 0;

 protected:
  ~IFileDialog2() = default;
};

struct IFileOpenDialog : IFileDialog2 {
  virtual HRESULT GetResults(IShellItemArray** items) = 0;

 protected:
  ~IFileOpenDialog() = default;
};

struct IFileSaveDialog : IFileDialog2 {
 protected:
  ~IFileSaveDialog() = default;
};

// Makes the open or the save dialog; REGDB_E_CLASSNOTREG for any other class.
HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, DWORD context, const IID& iid,
                         void** out);

// A shell item for a path (reference count 1).
IShellItem* CreateShellItemForPath(const WideString& path);

struct FileDialogScript {
  bool cancel = false;
  // Full paths for the dialog to answer. With `browse` set they must be among the
  // entries shown, else the dialog is cancelled.
  std::vector<WideString> choose;
  WideString browse;
  // Save dialog: with nothing chosen, `browse` joined with the dialog's file name.
  // Failures to inject into the run, for tests of the callers' error paths.
  bool failCreate = false;
  bool failResults = false;
  // The dialog made for this script refuses its title, labels and file name.
  bool failLabels = false;
};
void QueueFileDialogScript(const FileDialogScript& script);

struct FileDialogTrace {
  bool save = false;
  HWND owner = nullptr;
  DWORD options = 0;
  WideString title, fileNameLabel, okLabel, cancelLabel, fileName;
  std::vector<std::pair<WideString, WideString>> fileTypes;  // display name, pattern
  bool hasFilter = false;
  std::vector<WideString> shown;  // entries of the browsed folder the user saw
  bool cancelled = false;
};
std::vector<FileDialogTrace> TakeFileDialogTraces();
void ResetFileDialogs();
int LiveShellObjectCount();  // dialogs, items and arrays not yet released

}  // namespace win
