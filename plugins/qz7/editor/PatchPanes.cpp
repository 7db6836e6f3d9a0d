#include "qz7/editor/PatchPanes.h"

#include <algorithm>
#include <string>

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controls/IconPane.h"
#include "gui/controls/LabelledIconButtonDrawer.h"
#include "gui/graphics/Context.h"
#include "qz7/editor/MainPane.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/PanelParts.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

namespace L = LocalizedStrings;

namespace {

constexpr int kWordKey = 28, kLEDs = 31, kMenuWell = 74, kTriangles = 80, kWideKey = 84;
constexpr int kPatchBackground = 81, kSaveBackground = 82, kRandomBackground = 83;
constexpr int kAmberLED = 4;  // the second LED colour's frames

QD::Rect LayoutRect(InterfaceForPluginSubpane* layout, int set, int id) {
  return layout ? layout->GetLayoutRect(set, id) : QD::Rect();
}

// `r` moved from the pane's coordinates into those of a group at `group`.
QD::Rect Inside(const QD::Rect& r, const QD::Rect& group) {
  return QD::Rect(
      static_cast<int16_t>(r.top - group.top), static_cast<int16_t>(r.left - group.left),
      static_cast<int16_t>(r.bottom - group.top), static_cast<int16_t>(r.right - group.left));
}

// A key with its word on it: two states, lit when on.
std::unique_ptr<ButtonPane> MakeWordButton(const WideString& word, int states, int key = kWordKey) {
  Text::TextDrawer::Settings label = MakeHeadingLabelStyle(GetTinyStyleWhite());
  return std::make_unique<ButtonPane>(
      states, std::make_unique<LabelledIconButtonDrawer>(
                  word, std::make_unique<StandardCGStringDrawer>(label, true, 0.5f),
                  LabelledIconButtonDrawer::Insets{}, 1, 2, 0, GetIconSets().Get(key), 0, 2, 0));
}

// A menu in a sunken well, its text inset from the well's ends.
MenuPane* AddMenuInWell(PluginCompoundPane& parent, std::shared_ptr<Menu> menu,
                        const QD::Rect& frame) {
  AddOwned(parent, std::make_unique<IconPane>(GetIconSets().Find(kMenuWell), 0), frame);
  const MenuGeometry geometry{1, 6, static_cast<int16_t>(frame.Height() - 3),
                              static_cast<int16_t>(frame.Width() - 6)};
  return AddOwned(parent, MakeTextMenuPane(std::move(menu), geometry), frame);
}

void DrawBackground(PluginSubpane& pane, CG::Context& context, int image) {
  const QD::Rect& f = pane.GetFrame();
  if (auto background = GetIconSets().Find(image)) {
    background->DrawFrame(context, 0, CG::Rect(0, 0, f.Width(), f.Height()));
    return;
  }
  context.SetRGBFillColor(0.1f, 0.11f, 0.12f, 1.0f);
  context.FillRect(CG::Rect(0, 0, f.Width(), f.Height()));
}

void FillMenu(Menu& menu, const std::vector<WideString>& names) {
  menu.Clear();
  for (size_t i = 0; i < names.size(); ++i) menu.AppendItem(names[i], static_cast<int>(i));
}

int IndexOf(const std::vector<int32_t>& numbers, int32_t number) {
  auto it = std::find(numbers.begin(), numbers.end(), number);
  return it == numbers.end() ? -1 : static_cast<int>(it - numbers.begin());
}

WideString Widen(const std::string& s) { return WideString(s.begin(), s.end()); }

}  // namespace

// ---- patch pane ----

PatchPane::PatchPane(MainPane* main, const ParameterTable& parameters,
                     InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : fMain(main), fKernel(kernel) {
  auto rect = [&](int id) { return LayoutRect(layout, kLayoutSet, id); };
  SetFrame(rect(100));
  const QD::Rect group = rect(1);
  fSelection = AddOwned(*this, std::make_unique<PluginCompoundPane>(), group);
  const auto& style = GetTinyStyleWhite();
  AddLabel(*fSelection, Inside(rect(20), group), L::kPatchLabels::kBank::Get().GetText(), style, 1,
           true);
  AddLabel(*fSelection, Inside(rect(21), group), L::kPatchLabels::kProgram::Get().GetText(), style,
           1, true);
  fBankMenu = AddMenuInWell(*fSelection, std::make_shared<Menu>(), Inside(rect(2), group));
  fProgramMenu = AddMenuInWell(*fSelection, std::make_shared<Menu>(), Inside(rect(3), group));
  fModifiedMark = AddOwned(*fSelection, MakeIconButton(2, kLEDs, kAmberLED, kAmberLED + 2),
                           Inside(rect(4), group));
  fModifiedMark->SetEnabled(false);
  AddLabel(*fSelection, Inside(rect(22), group), L::kPatchLabels::kModified::Get().GetText(), style,
           0, true);
  fSave = AddOwned(*fSelection, MakeWordButton(L::kPatchLabels::kSave::Get().GetText(), 1),
                   Inside(rect(5), group));
  fSave->SetEnabled(false);
  // Children: each tells this pane when it goes.
  fBankMenu->AddDependent(this);
  fProgramMenu->AddDependent(this);
  fSave->AddDependent(this);

  for (int i = 0; i < kViewCount; ++i) {
    fViews[static_cast<size_t>(i)] =
        AddOwned(*this, MakeWordButton(L::kPatchLabels::GetTableText(i), 2), rect(10 + i));
    fViews[static_cast<size_t>(i)]->AddDependent(this);
  }
  ShowView(0);
  fShowControls = AddOwned(*this, MakeIconButton(2, kTriangles, 0, 2), rect(14));
  if (auto* show = AsInt(parameters.Find(kShowControls)))
    Adopt(std::make_unique<ButtonController>(show, fShowControls));
  fShowControlsLabel =
      AddLabel(*this, rect(23), L::kPatchLabels::kControls::Get().GetText(), style, 0, false);
}

void PatchPane::ShowControlsToggle(bool shown) {
  fShowControls->SetVisible(shown);
  fShowControlsLabel->SetVisible(shown);
}

void PatchPane::RebuildBankMenu() {
  if (!fKernel) return;
  FillMenu(*fBankMenu->GetMenu(), fKernel->GetBankMenuNames());
  SelectCurrent();
}

void PatchPane::RebuildProgramMenu() {
  if (!fKernel) return;
  FillMenu(*fProgramMenu->GetMenu(), fKernel->GetProgramMenuNames());
  SelectCurrent();
}

void PatchPane::SelectCurrent() {
  if (!fKernel) return;
  fShownProgramValue = fKernel->GetProgramValue();
  fSwitching = true;
  const int bank = IndexOf(fKernel->GetBankNumbers(), fKernel->GetBank());
  const int program = IndexOf(fKernel->GetProgramNumbers(), fKernel->GetProgram());
  fBankMenu->SetSelection(bank < 0 ? std::vector<int>{} : std::vector<int>{bank});
  fProgramMenu->SetSelection(program < 0 ? std::vector<int>{} : std::vector<int>{program});
  fSwitching = false;
  fBankMenu->Invalidate();
  fProgramMenu->Invalidate();
}

void PatchPane::UpdateModified(bool modified) {
  fModified = modified;
  fModifiedMark->SetState(modified ? 1 : 0);
  fModifiedMark->Invalidate();
  fSave->SetEnabled(modified);
}

void PatchPane::ShowView(int view) {
  for (int i = 0; i < kViewCount; ++i) {
    fViews[static_cast<size_t>(i)]->SetState(i == view ? 1 : 0);
    fViews[static_cast<size_t>(i)]->Invalidate();
  }
}

void PatchPane::SelectionChanged(MenuPane* menu, const std::vector<int>& path,
                                 ModifierKeys::Modifiers) {
  if (fSwitching || !fKernel || path.empty()) return;
  const auto index = static_cast<size_t>(path.front());
  if (menu == fBankMenu && index < fKernel->GetBankNumbers().size()) {
    // A bank opens at its first program.
    const int32_t bank = fKernel->GetBankNumbers()[index];
    int32_t program = 0;
    WideString name;
    if (auto* definition = fKernel->GetDefinitionInterface())
      definition->GetNthProgram(bank, 0, program, name);
    fKernel->SelectProgramInEditor(bank, program);
  } else if (menu == fProgramMenu && index < fKernel->GetProgramNumbers().size()) {
    fKernel->SelectProgramInEditor(fKernel->GetBank(), fKernel->GetProgramNumbers()[index]);
  }
}

void PatchPane::StateChanged(ButtonPane* button, ModifierKeys::Modifiers) {
  if (button == fSave) {
    if (fKernel) fKernel->SaveProgram();
    return;
  }
  for (int i = 0; i < kViewCount; ++i) {
    if (button != fViews[static_cast<size_t>(i)] || !fMain) continue;
    switch (i) {
      case 0: fMain->ShowMainView(); break;
      case 1: fMain->ShowModsView(); break;
      case 2: fMain->ShowFileView(); break;
      default: fMain->ShowRandomView(); break;
    }
  }
}

void PatchPane::SelfIdle() {
  // A program chosen elsewhere (the host, a program change) shows in the menus.
  if (fKernel && fKernel->GetProgramValue() != fShownProgramValue) SelectCurrent();
}

void PatchPane::DrawBeforeChildren(CG::Context& context, const QD::Rect&) {
  DrawBackground(*this, context, kPatchBackground);
}

// ---- save pane ----

SavePane::SavePane(LowerPane*, const ParameterTable&, InterfaceForPluginSubpane* layout,
                   SynthKernel* kernel)
    : fKernel(kernel) {
  auto rect = [&](int id) { return LayoutRect(layout, kLayoutSet, id); };
  AddOwned(*this, MakeHeading(L::kSaveLabels::kTitle::Get().GetText()), rect(1));
  const auto& style = GetLabelStyle7White();
  AddLabel(*this, rect(20), L::kSaveLabels::kBank::Get().GetText(), style, 1, false);
  AddLabel(*this, rect(21), L::kSaveLabels::kSlot::Get().GetText(), style, 1, false);
  AddLabel(*this, rect(22), L::kSaveLabels::kName::Get().GetText(), style, 1, false);
  fBankMenu = AddMenuInWell(*this, std::make_shared<Menu>(), rect(2));
  fSlotMenu = AddMenuInWell(*this, std::make_shared<Menu>(), rect(3));
  AddOwned(*this, std::make_unique<IconPane>(GetIconSets().Find(kMenuWell), 0), rect(4));
  fName =
      AddLabel(*this, Inside(rect(4), QD::Rect(0, -6, 0, 0)), {}, GetTinyStyleWhite(), 0, false);
  fStatus = AddLabel(*this, rect(6), {}, GetTinyStyleGreen(), 0, false);
  fSaveButton =
      AddOwned(*this, MakeWordButton(L::kSaveLabels::kSave::Get().GetText(), 1, kWideKey), rect(5));
  fBankMenu->AddDependent(this);
  fSlotMenu->AddDependent(this);
  fSaveButton->AddDependent(this);
}

void SavePane::FindFreeSlot(int32_t bank, int32_t program) {
  if (auto* definition = fKernel ? fKernel->GetDefinitionInterface() : nullptr)
    definition->FindFreeProgramSlot(bank, program);
  fBank = bank;
  fProgram = program;
}

void SavePane::RefreshBankList() {
  if (!IsVisible() || !fKernel) return;
  fBanks = fKernel->GetBankNumbers();
  FillMenu(*fBankMenu->GetMenu(), fKernel->GetBankMenuNames());
  FindFreeSlot(fKernel->GetBank(), fKernel->GetProgram());
  RefreshProgramList();
}

void SavePane::RefreshProgramList() {
  if (!IsVisible() || !fKernel) return;
  auto* definition = fKernel->GetDefinitionInterface();
  Menu& slots = *fSlotMenu->GetMenu();
  slots.Clear();
  const WideString free = L::kSaveLabels::kFree::Get().GetText();
  for (int32_t p = 0; p < 128; ++p) {
    WideString name;
    if (!definition || !definition->GetProgramName(fBank, p, name)) name = free;
    slots.AppendItem(Widen(std::to_string(p + 1) + " ") + name, p);
  }
  ShowTarget();
}

void SavePane::ShowTarget() {
  const int bank = IndexOf(fBanks, fBank);
  // Selecting announces like a choice: not taken as one here.
  fShowing = true;
  fBankMenu->SetSelection(bank < 0 ? std::vector<int>{} : std::vector<int>{bank});
  fSlotMenu->SetSelection({fProgram});
  fShowing = false;
  fBankMenu->Invalidate();
  fSlotMenu->Invalidate();
  fName->SetText(fKernel ? fKernel->GetCurrentProgramName() : WideString());
  WideString existing;
  auto* definition = fKernel ? fKernel->GetDefinitionInterface() : nullptr;
  const bool taken = definition && definition->GetProgramName(fBank, fProgram, existing);
  fStatus->SetText(taken ? L::kSaveLabels::kReplaces::Get().GetText()
                         : L::kSaveLabels::kNew::Get().GetText());
}

bool SavePane::Save() {
  if (!fKernel) return false;
  WideString name = fKernel->GetCurrentProgramName();
  if (name.empty()) name = L::kSaveLabels::kUntitled::Get().GetText();
  const bool saved = fKernel->SaveProgramAs(fBank, fProgram, name);
  if (saved) {
    // The next save goes to the next free slot.
    FindFreeSlot(fBank, fProgram);
    RefreshProgramList();
  }
  return saved;
}

void SavePane::SelectionChanged(MenuPane* menu, const std::vector<int>& path,
                                ModifierKeys::Modifiers) {
  if (fShowing || path.empty()) return;
  const auto index = static_cast<size_t>(path.front());
  if (menu == fBankMenu && index < fBanks.size()) {
    // A bank chosen here opens at its first free slot.
    FindFreeSlot(fBanks[index], -1);
    RefreshProgramList();
  } else if (menu == fSlotMenu && index < 128) {
    fProgram = static_cast<int32_t>(index);
    ShowTarget();
  }
}

void SavePane::StateChanged(ButtonPane* button, ModifierKeys::Modifiers) {
  if (button == fSaveButton) Save();
}

void SavePane::DrawBeforeChildren(CG::Context& context, const QD::Rect&) {
  DrawBackground(*this, context, kSaveBackground);
}

// ---- random pane ----

RandomPane::RandomPane(LowerPane*, const ParameterTable& parameters,
                       InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : fKernel(kernel) {
  auto rect = [&](int id) { return LayoutRect(layout, kLayoutSet, id); };
  AddOwned(*this, MakeHeading(L::kRandomLabels::kTitle::Get().GetText()), rect(1));
  AddOwned(*this, MakeHeading(L::kRandomLabels::kSections::Get().GetText()), rect(2));
  AddOwned(*this, MakeHeading(L::kRandomLabels::kValues::Get().GetText()), rect(3));
  for (size_t i = 0; i < kSettings.size(); ++i) {
    const int id = static_cast<int>(i);
    auto button = MakeIconButton(2, kLEDs, 0, 2);
    fSwitches[i] = AddOwned(*this, std::move(button), rect(10 + id));
    if (auto* p = AsInt(parameters.Find(kSettings[i])))
      Adopt(std::make_unique<ButtonController>(p, fSwitches[i]));
    // The switches' words follow the title and the two headings in the table.
    AddLabel(*this, rect(30 + id), L::kRandomLabels::GetTableText(id + 3), GetLabelStyle7White(), 0,
             true);
  }
  fRun = AddOwned(*this, MakeWordButton(L::kRandomLabels::kRun::Get().GetText(), 1, kWideKey),
                  rect(5));
  fRun->AddDependent(this);
}

void RandomPane::StateChanged(ButtonPane* button, ModifierKeys::Modifiers) {
  if (button == fRun && fKernel) fKernel->RandomizeSections();
}

void RandomPane::DrawBeforeChildren(CG::Context& context, const QD::Rect&) {
  DrawBackground(*this, context, kRandomBackground);
}

}  // namespace qz7
