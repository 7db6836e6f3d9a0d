#pragma once
// A drop arriving from the system: the source's data object, read into the drop's board
// once, when the drag enters; the proxies fetch their data from the source when asked.
#include <vector>

#include "gui/dnd/DragAndDrop.h"
#include "win/Ole.h"

namespace DnD {

class WinDrop : public Drop {
 public:
  explicit WinDrop(win::IDataObject* source);
  ~WinDrop() override;
  WinDrop(const WinDrop&) = delete;
  WinDrop& operator=(const WinDrop&) = delete;

  virtual void SetText(const WideString& text) { fText = text; }
  // The names in the source's file-group descriptor, in order; empty when it has none.
  virtual std::vector<WideString> GetPromisedFileNames();
  const WideString& GetText() const { return fText; }

 private:
  win::IDataObject* fSource;
  WideString fText;
};

}  // namespace DnD
