#pragma once
// Text on the clipboard for the edit-value widgets: a pasteboard data holding UTF-16 text,
// and the widgets' two clipboard operations over the toolkit's board and clipboard.
#include "gui/pasteboard/Pasteboard.h"

namespace Pasteboard {

// One text, offered as its UTF-16 code units without a terminator.
class UStringData : public Data {
 public:
  explicit UStringData(WideString text) : fText(std::move(text)) {}
  size_t GetSize() override { return 2 * fText.size(); }
  const void* GetBytes() override { return fText.data(); }
  WideString GetText() const { return fText; }

 private:
  WideString fText;
};

// Puts `text` on the system clipboard as the one item of a new board.
void PutTextOnClipboard(const WideString& text);

// The clipboard's text: item 0's data of the text type, at most its size in whole UTF-16
// units and up to its first 0. Nothing (an empty text) when the clipboard holds no text or
// cannot be read.
WideString GetClipboardText();

}  // namespace Pasteboard
