// Pasted data as another program may leave it on the clipboard: the first byte picks the
// format (text, 8-bit text, a registered format, a file list, a file-group descriptor), the
// rest is the block. Every entry of the board read back is taken as a paste would take it.
// Then the same bytes as our own text go round the clipboard and must come back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/pasteboard/Pasteboard.h"
#include "gui/pasteboard/PasteboardWin.h"
#include "win/Ole.h"

namespace {

// UTF-16 text up to its first 0 within the block, as a paste takes it.
WideString TextOf(Pasteboard::Data& data) {
  const size_t size = data.GetSize();
  const auto* bytes = static_cast<const uint8_t*>(data.GetBytes());
  WideString text;
  if (!bytes) return text;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const WideChar c = WideChar(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Pasteboard;
  if (size < 1) return 0;
  const win::CLIPFORMAT formats[] = {
      win::CF_UNICODETEXT, win::CF_TEXT, win::CF_HDROP,
      static_cast<win::CLIPFORMAT>(FileGroupDescriptorFormat()),
      static_cast<win::CLIPFORMAT>(win::RegisterClipboardFormatW(u"com.example.notes"))};
  const std::vector<uint8_t> block(data + 1, data + size);
  win::MemoryDataObject* source = win::CreateMemoryDataObject();
  win::MemoryDataObjectAdd(source, formats[data[0] % 5], block);
  win::OleSetClipboard(win::AsDataObject(source));
  win::AsDataObject(source)->Release();
  {
    ProxyBoard board = GetClipboardBoard();
    for (size_t i = 0; i < board.GetItemCount(); ++i) {
      const ProxyItem& item = board.GetItem(i);
      for (size_t e = 0; e < item.GetEntryCount(); ++e) {
        const auto& [type, entry] = item.GetEntry(e);
        if (type == FilenamesType())
          entry->GetFilePaths();
        else if (type == PromisedFilesType())
          entry->GetPromisedFileTypes();
        else
          TextOf(*entry);
      }
    }
  }
  // Our own text round the clipboard: the same bytes, then the terminator.
  auto board = std::make_shared<Board>();
  auto item = std::make_shared<Item>();
  item->AddData(std::make_shared<ByteData>(block), UtxtType());
  board->AddItem(item);
  PutBoardOnClipboard(board);
  {
    ProxyBoard back = GetClipboardBoard();
    if (back.GetItemCount() != 1 || !back.GetItem(0).HasType(UtxtType())) std::abort();
    auto text = back.GetItem(0).GetData(UtxtType());
    const size_t got = text->GetSize();
    const auto* bytes = static_cast<const uint8_t*>(text->GetBytes());
    if (got < block.size() + 2 || !bytes ||
        (!block.empty() && std::memcmp(bytes, block.data(), block.size()) != 0) ||
        bytes[block.size()] != 0 || bytes[block.size() + 1] != 0)
      std::abort();
  }
  win::ResetOle();
  return 0;
}
