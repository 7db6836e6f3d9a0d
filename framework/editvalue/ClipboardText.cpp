#include "editvalue/ClipboardText.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace Pasteboard {

void PutTextOnClipboard(const WideString& text) {
  auto board = std::make_shared<Board>();
  board->AddItem().AddType(std::make_shared<UStringData>(text), UtxtType());
  PutBoardOnClipboard(board);
}

WideString GetClipboardText() {
  try {
    ProxyBoard board = GetClipboardBoard();
    if (board.GetItemCount() == 0) return {};
    const ProxyItem& item = board.GetItem(0);
    if (!item.HasType(UtxtType())) return {};
    const std::shared_ptr<Data> data = item.GetData(UtxtType());
    // An odd byte at the end is half a unit: left out. The block may carry a terminator.
    const size_t units = data->GetSize() / 2;
    const auto* bytes = static_cast<const uint8_t*>(data->GetBytes());
    if (!bytes) return {};
    WideString text(units, u'\0');
    std::memcpy(text.data(), bytes, 2 * units);
    text.resize(std::min(text.find(u'\0'), text.size()));
    return text;
  } catch (const std::exception&) {
    return {};  // a source that cannot deliver its data: nothing to paste
  }
}

}  // namespace Pasteboard
