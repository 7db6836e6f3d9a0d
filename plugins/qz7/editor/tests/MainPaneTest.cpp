// The editor's pane tree over the real synthesizer, laid out by the bundle's layout file: which
// panes the four views and the two show settings leave visible, the kernel's editor flags taken
// in one idle pass, the patch bar's view buttons and Show Controls switch, the random view's
// switches against the kernel's randomize flags, and the tree drawn to pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanesFixture.h"
#include "qz7/editor/EffectSlots.h"
#include "qz7/editor/MainPane.h"
#include "qz7/editor/ModulationPanes.h"
#include "qz7/editor/PatchPanes.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/shell/kernel/KernelSettings.h"

using namespace qz7;
using Modifiers = ModifierKeys::Modifiers;

namespace {

class Tree : public qz7::test::PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    main = root->Adopt(std::make_unique<MainPane>(Table(), &layout, kernel.get()), QD::Rect());
    lower = main->GetLowerPane();
    patch = main->GetPatchPane();
  }
  void SetShow(int32_t id, bool on) { Typed<bool>(id).SetValue(on, 0, nullptr); }
  // Visible in the window: the pane and every pane above it.
  static bool Shown(const PluginSubpane* p) { return p->GetVisibleState() == 1; }

  MainPane* main = nullptr;
  LowerPane* lower = nullptr;
  PatchPane* patch = nullptr;
};

struct ViewCase {
  const char* name;
  bool controls, effects;
  int view;  // 0 main, 1 mods, 2 file, 3 random
  // main group, effects, alternative group, save, random, mods, footer, toggle, selection
  bool expected[9];
};

void ShowView(MainPane& main, int view) {
  switch (view) {
    case 0: main.ShowMainView(); break;
    case 1: main.ShowModsView(); break;
    case 2: main.ShowFileView(); break;
    default: main.ShowRandomView(); break;
  }
}

}  // namespace

TEST_F(Tree, ViewsAndShowSettingsFollowTheTable) {
  // Panes inside a hidden group count as not shown; the effects pane and the footer are
  // given by their own flags, which the show settings alone set.
  const ViewCase cases[] = {
      {"main", true, true, 0, {1, 1, 0, 0, 0, 0, 1, 1, 1}},
      {"main, no controls: the patch bar alone", false, true, 0, {0, 1, 0, 0, 0, 0, 0, 1, 1}},
      {"main, no effects", true, false, 0, {1, 0, 0, 0, 0, 0, 0, 1, 1}},
      {"mods", true, true, 1, {0, 1, 1, 0, 0, 1, 1, 0, 1}},
      {"mods, no effects: no footer", true, false, 1, {0, 0, 1, 0, 0, 1, 0, 0, 1}},
      {"file", true, true, 2, {0, 1, 1, 1, 0, 0, 1, 0, 0}},
      {"random", true, true, 3, {0, 1, 1, 0, 1, 0, 1, 0, 1}},
      {"random, no controls: no footer", false, true, 3, {0, 1, 1, 0, 1, 0, 0, 0, 1}},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetShow(LowerPane::kShowControls, c.controls);
    SetShow(LowerPane::kShowEffects, c.effects);
    ShowView(*main, c.view);
    const bool got[9] = {Shown(lower->GetMainGroup()),
                         lower->GetEffectsPane()->GetVisibleState() != 0,
                         Shown(lower->GetAlternativeGroup()),
                         Shown(lower->GetSavePane()),
                         Shown(lower->GetRandomPane()),
                         Shown(lower->GetModsPane()),
                         lower->GetFooter()->GetVisibleState() != 0,
                         Shown(patch->GetShowControlsButton()),
                         patch->GetSelectionGroup()->IsEnabled()};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], c.expected[i]) << "column " << i;
    // The word beside the toggle names it: no caption without its switch.
    EXPECT_EQ(Shown(patch->GetShowControlsLabel()), c.expected[7]);
    for (int v = 0; v < PatchPane::kViewCount; ++v)
      EXPECT_EQ(patch->GetViewButton(v)->GetState(), v == c.view ? 1 : 0);
    main->ShowMainView();
  }
}

TEST_F(Tree, TheEditorGrowsAndShrinksWithWhatIsShown) {
  const int bar = patch->GetFrame().Height();
  auto height = [&](int set, int id) { return layout.GetLayoutRect(set, id).Height(); };
  const QD::Rect settings = layout.GetLayoutRect(LowerPane::kLayoutSet, LowerPane::kSettingsRect);
  const int footer = static_cast<int>(GetIconSets().Get(59)->CellHeight());
  SetShow(LowerPane::kShowControls, false);
  EXPECT_EQ(main->GetFrame().Height(), bar);  // the patch bar alone
  SetShow(LowerPane::kShowControls, true);
  SetShow(LowerPane::kShowEffects, true);
  EXPECT_EQ(main->GetFrame().Height(),
            bar + settings.Height() + height(EffectsPane::kLayoutSet, 100));
  EXPECT_EQ(main->GetFrame().Width(), settings.Width());
  SetShow(LowerPane::kShowEffects, false);
  EXPECT_EQ(main->GetFrame().Height(), bar + settings.Height());
  SetShow(LowerPane::kShowEffects, true);
  main->ShowFileView();
  const int save = height(LowerPane::kLayoutSet, LowerPane::kSaveRect);
  EXPECT_EQ(main->GetFrame().Height(), bar + save + footer);
  // A show setting changed in another view applies both: the controls come back above it.
  SetShow(LowerPane::kShowEffects, false);
  EXPECT_EQ(main->GetFrame().Height(), bar + settings.Height() + save);
}

TEST_F(Tree, ShowControlsChangedWhileAnotherViewIsShown) {
  // From the host while the mods view is shown: the main group comes back above it.
  SetShow(LowerPane::kShowControls, true);
  main->ShowModsView();
  EXPECT_FALSE(Shown(lower->GetMainGroup()));
  SetShow(LowerPane::kShowControls, false);
  SetShow(LowerPane::kShowControls, true);
  EXPECT_TRUE(Shown(lower->GetMainGroup()));
  EXPECT_TRUE(Shown(lower->GetModsPane()));
  EXPECT_LT(lower->GetMainGroup()->GetFrame().top, lower->GetAlternativeGroup()->GetFrame().top);

  // Back in the main view the group follows the setting as it is now, not as it was.
  for (bool before : {true, false}) {
    SetShow(LowerPane::kShowControls, before);
    main->ShowRandomView();
    SetShow(LowerPane::kShowControls, !before);
    main->ShowMainView();
    EXPECT_EQ(Shown(lower->GetMainGroup()), !before);
    EXPECT_FALSE(Shown(lower->GetAlternativeGroup()));
  }
}

TEST_F(Tree, ViewButtonsAndTheTriangleSwitchDriveTheViews) {
  patch->GetViewButton(1)->SetStateAndNotify(1, Modifiers());
  EXPECT_TRUE(Shown(lower->GetModsPane()));
  patch->GetViewButton(2)->SetStateAndNotify(1, Modifiers());
  EXPECT_TRUE(Shown(lower->GetSavePane()));
  EXPECT_FALSE(patch->GetSelectionGroup()->IsEnabled());
  EXPECT_EQ(patch->GetViewButton(1)->GetState(), 0);
  // A second press on the chosen view keeps it chosen.
  patch->GetViewButton(2)->SetStateAndNotify(0, Modifiers());
  EXPECT_EQ(patch->GetViewButton(2)->GetState(), 1);
  patch->GetViewButton(0)->SetStateAndNotify(1, Modifiers());
  EXPECT_TRUE(Shown(lower->GetMainGroup()));

  // The triangle switch is the "Show Controls" setting.
  patch->GetShowControlsButton()->SetStateAndNotify(0, Modifiers());
  EXPECT_FALSE(Typed<bool>(LowerPane::kShowControls).GetValue());
  EXPECT_FALSE(Shown(lower->GetMainGroup()));
  patch->GetShowControlsButton()->SetStateAndNotify(1, Modifiers());
  EXPECT_TRUE(Shown(lower->GetMainGroup()));
}

TEST_F(Tree, OneIdlePassTakesEveryKernelFlag) {
  main->Idle();  // the flags set at the kernel's start
  kernel->RebuildBankList();
  kernel->RebuildProgramList();
  kernel->SetClientNotice(1);
  main->ShowFileView();
  main->Idle();
  int32_t notice = 0;
  EXPECT_FALSE(kernel->TakeBankListChanged());
  EXPECT_FALSE(kernel->TakeProgramListChanged());
  EXPECT_FALSE(kernel->TakeClientNotice(notice));
  EXPECT_EQ(patch->GetBankMenu()->GetMenu()->Count(),
            static_cast<int>(kernel->GetBankMenuNames().size()));
  EXPECT_EQ(patch->GetProgramMenu()->GetMenu()->Count(),
            static_cast<int>(kernel->GetProgramMenuNames().size()));
  EXPECT_EQ(lower->GetSavePane()->GetBankMenu()->GetMenu()->Count(),
            static_cast<int>(kernel->GetBankMenuNames().size()));
  EXPECT_EQ(lower->GetSavePane()->GetSlotMenu()->GetMenu()->Count(), 128);
  EXPECT_TRUE(patch->ShowsModified());
  EXPECT_NE(patch->GetSaveButton()->GetEnabledState(), 0);

  kernel->SetClientNotice(0);
  main->Idle();
  EXPECT_FALSE(patch->ShowsModified());
  EXPECT_EQ(patch->GetSaveButton()->GetEnabledState(), 0);
  // Nothing set: an idle pass changes nothing.
  main->Idle();
  EXPECT_FALSE(patch->ShowsModified());
}

TEST_F(Tree, RandomSwitchesChooseTheKernelsRandomizeFlags) {
  struct Case {
    size_t index;
    uint32_t flag;  // 0: a section switch, no flag
    int32_t setting;
  };
  const Case cases[] = {
      {4, 0x02, 16400}, {5, 0x04, 16401}, {6, 0x08, 16392}, {9, 0x40, 16397}, {10, 0x80, 16398},
      {0, 0, 16391},    {1, 0, 16396},    {2, 0, 16395},    {3, 0, 16399},
  };
  RandomPane& random = *lower->GetRandomPane();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    ButtonPane& b = *random.GetSwitch(c.index);
    for (int on : {1, 0}) {
      b.SetStateAndNotify(on, Modifiers());
      EXPECT_EQ(Typed<bool>(c.setting).GetValue(), on == 1);
      if (c.flag) {
        EXPECT_EQ((kernel->GetSettingsFlags() & c.flag) != 0, on == 1);
      }
    }
  }
  // The value flag is always there.
  EXPECT_NE(kernel->GetSettingsFlags() & 0x01u, 0u);
}

TEST_F(Tree, TheTreeDrawsAsOnePanel) {
  main->Idle();
  const Shot shot = qz7::test::DrawPanel(*main, "qz7_main_pane.png");
  EXPECT_EQ(shot.width,
            layout.GetLayoutRect(LowerPane::kLayoutSet, LowerPane::kSettingsRect).Width());
  main->ShowRandomView();
  qz7::test::DrawPanel(*main, "qz7_random_view.png");
  main->ShowFileView();
  main->Idle();
  qz7::test::DrawPanel(*main, "qz7_file_view.png");
}
