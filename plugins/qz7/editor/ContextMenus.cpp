#include "qz7/editor/ContextMenus.h"

#include "qz7/engine/sound/SoundGlue.h"

namespace qz7 {

namespace P = LocalizedStrings::kPopupStrings;

void ContextMenuHandler::GetMenu(std::shared_ptr<Menu>& out) {
  fMenu->Clear();
  Fill(*fMenu);
  out = fMenu;
}

void AppendMenuHeader(Menu& menu, const WideString& text) {
  menu.AppendItem(text + u":", -1);
  menu.SetItemEnabled(menu.Count() - 1, false);
}

void CopyParamCMHandler::Fill(Menu& menu) {
  menu.AppendItem(P::kCopyParam::Get().GetText(), 0);
  menu.AppendItem(P::kCopyParamAndMods::Get().GetText(), 1);
}

void CopyParamCMHandler::Perform(int32_t tag) {
  if (!fSound || (tag != 0 && tag != 1)) return;
  fSound->CopyPropertyToSiblings(fSection, fID, tag);
}

void CopySectionCMHandler::Fill(Menu& menu) {
  menu.AppendItem(P::kCopySection::Get().GetText(), 0);
}

void CopySectionCMHandler::Perform(int32_t tag) {
  if (fSound && tag == 0) fSound->CopySectionToSiblings(fSection);
}

void RandomizeSectionCMHandler::Fill(Menu& menu) {
  if (fTitle) AppendMenuHeader(menu, fTitle->GetText());
  menu.AppendItem((fBaseText ? *fBaseText : P::kRandomizeSection::Get()).GetText(), 0);
  menu.AppendItem((fAllText ? *fAllText : P::kRandomizeSectionAll::Get()).GetText(), 1);
}

void RandomizeSectionCMHandler::Perform(int32_t tag) {
  if (!fSound) return;
  if (tag == 0) fSound->RandomizeSection(fSection, 1, 1.0f);
  if (tag == 1) fSound->RandomizeSection(fSection, 3, 1.0f);
}

}  // namespace qz7
