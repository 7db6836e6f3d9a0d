#pragma once
// The records of the file requests panes pass up to the window: the dialog options, the
// replies, and the filter that decides which files an open dialog shows. The dialogs
// themselves are the window's (NavServicesWin.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "win/WideString.h"

namespace NavServices {

// The int32 word's default; the dialogs here do not use it.
inline constexpr int32_t kDefaultDialogWord = 0;

struct DialogOptions {
  WideString text1;            // not used by these dialogs
  WideString title;            // the dialog's title when not empty
  WideString text3;            // not used by these dialogs
  WideString fileNameLabel;    // label of the file-name box when not empty
  WideString defaultFileName;  // save dialog: the initial file name when not empty
  WideString okLabel;
  WideString cancelLabel;
  // One filter entry per extension (".vexapreset" shows "*.vexapreset").
  std::vector<WideString> fileTypes;
  int32_t word = kDefaultDialogWord;
  bool flag = true;
  bool pickFolders = false;    // open dialog: choose a folder
  bool allowMultiple = false;  // open dialog: several files
  bool showHidden = false;
  bool resolveAliases = true;  // open dialog: false returns shortcuts themselves
  bool reserved = false;
  bool ownedByWindow = false;  // the editor window owns the dialog
};

class FileFilter {
 public:
  virtual ~FileFilter() = default;
  virtual bool IncludesFile(const WideString& path) = 0;
};

struct GetFileReply {
  bool confirmed = false;
  std::vector<WideString> files;  // in the dialog's order
};

struct PutFileReply {
  bool confirmed = false;
  WideString path;
};

}  // namespace NavServices
