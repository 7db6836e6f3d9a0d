#include "gui/dnd/WinDrop.h"

#include "gui/pasteboard/PasteboardWin.h"

using namespace win;

namespace DnD {

WinDrop::WinDrop(IDataObject* source) : fSource(source) {
  if (fSource) {
    fSource->AddRef();
    fSource->AddRef();  // the board's reading takes one
  }
  board.ReadDataObject(fSource);
}

WinDrop::~WinDrop() {
  if (fSource) fSource->Release();
}

std::vector<WideString> WinDrop::GetPromisedFileNames() {
  std::vector<WideString> names;
  if (!fSource) return names;
  FORMATETC f;
  f.cfFormat = static_cast<CLIPFORMAT>(Pasteboard::FileGroupDescriptorFormat());
  STGMEDIUM medium;
  if (FAILED(fSource->GetData(&f, &medium))) return names;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal)
    names = Pasteboard::ReadFileGroupDescriptor(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return names;
}

}  // namespace DnD
