#pragma once
// The records of the file requests panes pass up to the window (the dialogs themselves are
// the window's).
#include <vector>

#include "win/WideString.h"

namespace NavServices {

struct DialogOptions {
  WideString title;
  WideString defaultName;
};

class FileFilter {
 public:
  virtual ~FileFilter() = default;
};

struct GetFileReply {
  bool confirmed = false;
  std::vector<WideString> files;
};

struct PutFileReply {
  bool confirmed = false;
  WideString path;
};

}  // namespace NavServices
