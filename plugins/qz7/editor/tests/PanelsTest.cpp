// The mixer, modes, master, delay, flanger, lag and envelope-follower panels over the real
// synthesizer: clicks and menu choices in a headless window, the properties they write (and
// the host gestures around them), the side-chain menus against the host's buses, the delay's
// lamps against the engine's own out-of-range flags, and each panel drawn to a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelArt.h"
#include "PanesFixture.h"
#include "gui/keys/KeyEvent.h"
#include "qz7/editor/BusMenus.h"
#include "qz7/editor/EffectPanels.h"
#include "qz7/editor/EffectSlots.h"
#include "qz7/editor/ModulatedPane.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/editor/SettingsPanels.h"
#include "qz7/editor/UnmodulatedControls.h"
#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/shell/DataFolders.h"
#include "win/Input.h"
#include "win/Keyboard.h"

using namespace qz7;
using qz7::test::Plate;

namespace {

std::string Narrow(const WideString& w) { return std::string(w.begin(), w.end()); }

QD::Rect R(int top, int left, int bottom, int right) {
  return QD::Rect(static_cast<int16_t>(top), static_cast<int16_t>(left),
                  static_cast<int16_t>(bottom), static_cast<int16_t>(right));
}

// Every change and gesture of the parameters it listens to, as "id=value", "begin id",
// "end id".
struct Log final : ParameterListener {
  void ParameterChanged(ParameterBase* p, int32_t) override {
    events.push_back(std::to_string(p->GetID()) + "=" +
                     std::to_string(static_cast<int>(p->GetValueAsDouble())));
  }
  void EditBegan(ParameterBase* p) override {
    events.push_back("begin " + std::to_string(p->GetID()));
  }
  void EditEnded(ParameterBase* p) override {
    events.push_back("end " + std::to_string(p->GetID()));
  }
  std::vector<std::string> events;
};

std::vector<std::string> Names(const Menu& menu) {
  std::vector<std::string> out;
  for (int i = 0; i < menu.Count(); ++i) out.push_back(Narrow(menu.GetItem(i)->GetLabel()));
  return out;
}

}  // namespace

class Panels : public qz7::test::PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    qz7::test::PaintPanelIcons();
    settings = std::make_unique<SettingsPane>(Table(), &layout, kernel.get());
    Buses(4);
  }
  void TearDown() override {
    root.reset();
    settings.reset();
    PanesTest::TearDown();
  }
  // A plate at the window's origin holding the pane at (top, left); light for black captions.
  template <class P>
  P* OnPlate(std::unique_ptr<P> pane, int width, int height, int top, int left, bool light,
             const char16_t* title, std::vector<QD::Rect> wells = {}) {
    plate = root->Adopt(std::make_unique<Plate>(light, std::move(wells)), R(0, 0, height, width));
    if (title) AddLabel(*plate, R(4, 4, 17, width - 4), title, GetLabelStyle7White(), 2, false);
    P* raw = pane.get();
    const QD::Rect f = raw->GetFrame();
    raw->SetFrame(R(top, left, top + f.Height(), left + f.Width()));
    std::unique_ptr<PluginSubpane> owned(pane.release());
    plate->AddChild(owned);
    return raw;
  }
  // A pane's rectangle `id` of its layout set `set`, in the plate's (the window's) frame.
  QD::Rect OnPlateRect(const PluginSubpane& pane, int set, int id) {
    const QD::Rect r = layout.GetLayoutRect(set, id);
    const QD::Rect f = pane.GetFrame();
    return R(f.top + r.top, f.left + r.left, f.top + r.bottom, f.left + r.right);
  }
  // A press (and release) in the middle of that rectangle.
  void Click(const PluginSubpane& pane, int set, int id) {
    const QD::Rect r = OnPlateRect(pane, set, id);
    Drag((r.left + r.right) / 2, (r.top + r.bottom) / 2, {});
  }
  // A press that opens the menu at that rectangle.
  void PressMenu(const PluginSubpane& pane, int set, int id) {
    const QD::Rect r = OnPlateRect(pane, set, id);
    Press((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // An effect slot's size: the effect panels lie over the whole slot.
  QD::Rect SlotSize() { return layout.GetLayoutRect(Effect2Pane::kLayoutSet, 100); }
  // The panel's size in the settings view.
  QD::Rect ViewSize(int rect) {
    const QD::Rect r = layout.GetLayoutRect(SettingsPane::kLayoutSet, rect);
    return R(0, 0, r.Height(), r.Width());
  }

  std::unique_ptr<SettingsPane> settings;
  Plate* plate = nullptr;
};

// --- Mixer ---------------------------------------------------------------------------------

class Mixer : public Panels {
 protected:
  MixerPane* Make() {
    auto pane = std::make_unique<MixerPane>(settings.get(), Table(), &layout, kernel.get());
    const QD::Rect size = ViewSize(SettingsPane::kMixerRect);
    pane->SetFrame(size);
    return OnPlate(std::move(pane), size.Width() + 8, size.Height() + 24, 20, 4, true, u"MIXER");
  }
};

TEST_F(Mixer, StereoModeSwapsTheBusMenusAndEnablesThePans) {
  Edit(MixerPane::kStereoMode, 0);
  MixerPane* mixer = Make();
  EXPECT_TRUE(mixer->GetBusNumberMenu()->IsVisible());
  EXPECT_FALSE(mixer->GetBusFormatMenu()->IsVisible());
  ASSERT_EQ(mixer->GetPanSliders().size(), 2u);
  for (auto* pan : mixer->GetPanSliders()) EXPECT_FALSE(pan->IsEnabled());
  const int s = MixerPane::kLayoutSet;
  Click(*mixer, s, 4002);  // the stereo button
  EXPECT_EQ(Int(MixerPane::kStereoMode), 1);
  EXPECT_FALSE(mixer->GetBusNumberMenu()->IsVisible());
  EXPECT_TRUE(mixer->GetBusFormatMenu()->IsVisible());
  for (auto* pan : mixer->GetPanSliders()) EXPECT_TRUE(pan->IsEnabled());
  Click(*mixer, s, 4002);  // and off again
  EXPECT_EQ(Int(MixerPane::kStereoMode), 0);
  EXPECT_TRUE(mixer->GetBusNumberMenu()->IsVisible());
  EXPECT_FALSE(mixer->GetPanSliders()[1]->IsEnabled());
  // The input switch.
  Click(*mixer, s, 4001);
  EXPECT_EQ(Int(MixerPane::kInputEnable), 1);
}

TEST_F(Mixer, SidechainMenuWritesNumberAndFormatInOneGesture) {
  Edit(MixerPane::kStereoMode, 1);
  MixerPane* mixer = Make();
  MenuPane& menu = *mixer->GetBusFormatMenu();
  // Four buses: two stereo pairs.
  EXPECT_EQ(Names(*menu.GetMenu()->GetItem(2)->GetSubmenu()),
            (std::vector<std::string>{"A + B", "C + D"}));
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{0}));
  Log log;
  Table().Find(MixerPane::kBusNumber)->AddDependent(&log);
  Table().Find(MixerPane::kBusFormat)->AddDependent(&log);
  auto open = [&] { PressMenu(*mixer, MixerPane::kLayoutSet, 4000); };
  win::QueuePopupMenuScript({{2}, 1});  // stereo pair 1: buses 2 and 3
  open();
  // The editor's own settings announce no begin; the writes lie inside the gesture.
  EXPECT_EQ(log.events, (std::vector<std::string>{"16390=1", "16389=2", "end 16390", "end 16389"}));
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{2, 1}));
  EXPECT_EQ(kernel->GetBusNumber(), 2);
  EXPECT_EQ(kernel->GetBusFormat(), 1);

  log.events.clear();
  win::QueuePopupMenuScript({{1}, 3});  // mono bus D
  open();
  EXPECT_EQ(Int(MixerPane::kBusFormat), 0);
  EXPECT_EQ(Int(MixerPane::kBusNumber), 3);
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{1, 3}));

  log.events.clear();
  win::QueuePopupMenuScript({{}, 0});  // "none": the number only
  open();
  EXPECT_EQ(log.events, (std::vector<std::string>{"16389=-1", "end 16390", "end 16389"}));
  EXPECT_EQ(Int(MixerPane::kBusFormat), 0);

  // From elsewhere: the menu follows both properties.
  const struct {
    int32_t format, number;
    std::vector<int> path;
  } shown[] = {{1, -1, {0}}, {0, -1, {0}}, {0, 2, {1, 2}}, {1, 3, {2, 1}}, {1, 0, {2, 0}}};
  for (const auto& s : shown) {
    Typed<int32_t>(MixerPane::kBusFormat).SetValue(s.format, 0, nullptr);
    Typed<int32_t>(MixerPane::kBusNumber).SetValue(s.number, 0, nullptr);
    EXPECT_EQ(menu.GetSelection(), s.path) << s.format << " " << s.number;
  }
  Table().Find(MixerPane::kBusNumber)->RemoveDependent(&log);
  Table().Find(MixerPane::kBusFormat)->RemoveDependent(&log);
}

// A stored pair the host no longer has shows "none": pair 2 of six buses after the host's
// list shrank to four, and again once the kernel counts four too.
TEST_F(Mixer, BusThatIsGoneShowsNone) {
  Edit(MixerPane::kStereoMode, 1);
  Buses(6);
  MixerPane* mixer = Make();
  Typed<int32_t>(MixerPane::kBusFormat).SetValue(1, 0, nullptr);
  Typed<int32_t>(MixerPane::kBusNumber).SetValue(4, 0, nullptr);
  MenuPane& menu = *mixer->GetBusFormatMenu();
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{2, 2}));
  vexahost::HostModel::Get().SetBuses({"A", "B", "C", "D"});
  RebuildBusMenus(1);
  mixer->RedrawBusMenus();
  EXPECT_EQ(Int(MixerPane::kBusNumber), 4);  // the kernel still counts six
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{0}));
  EXPECT_EQ(Narrow(menu.GetSelectedItemName()), "none");
  kernel->SetBusCount(4);
  mixer->RedrawBusMenus();
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{0}));
  EXPECT_EQ(mixer->GetBusNumberMenu()->GetSelection(), (std::vector<int>{0}));
}

TEST_F(Mixer, FlatMenuLeavesTheFormatAndTheContextMenuRandomizesTheMixer) {
  Edit(MixerPane::kStereoMode, 0);
  MixerPane* mixer = Make();
  Typed<int32_t>(MixerPane::kBusFormat).SetValue(1, 0, nullptr);
  win::QueuePopupMenuScript({{}, 3});  // bus C
  PressMenu(*mixer, MixerPane::kLayoutSet, 4000);
  EXPECT_EQ(Int(MixerPane::kBusNumber), 2);
  EXPECT_EQ(Int(MixerPane::kBusFormat), 1);
  EXPECT_EQ(mixer->GetBusNumberMenu()->GetSelection(), (std::vector<int>{3}));

  ASSERT_TRUE(mixer->BuildContextMenu());
  const Menu& shared = *PluginSubpane::SharedContextMenu();
  ASSERT_GE(shared.Count(), 3);
  EXPECT_EQ(Narrow(shared.GetItem(0)->GetLabel()), "Mixer:");
  EXPECT_EQ(Narrow(shared.GetItem(1)->GetLabel()), "Randomize mixer base values");
  EXPECT_EQ(Narrow(shared.GetItem(2)->GetLabel()), "Randomize mixer base and modulations values");
  auto& sound = Sound();
  const int32_t bases[] = {1104, 1105, 1106, 1108, 1110};
  auto snapshot = [&] {
    std::vector<float> v;
    for (int32_t id : bases) v.push_back(sound.GetParameterValue(id));
    return v;
  };
  const auto before = snapshot();
  mixer->DispatchContextMenuChoice(1, -1, shared.GetItem(1)->GetTag());
  PluginSubpane::SharedContextMenu()->Clear();
  kernel->Idle();
  EXPECT_NE(snapshot(), before);
}

// --- Envelope follower ---------------------------------------------------------------------

TEST_F(Panels, FollowerMenuWritesItsOwnBusProperties) {
  auto pane = std::make_unique<EnvFollowerPane>(settings.get(), Table(), &layout, kernel.get());
  pane->SetFrame(R(0, 0, 112, 140));
  auto* follower = OnPlate(std::move(pane), 148, 120, 4, 4, false, nullptr);
  MenuPane& menu = *follower->GetBusFormatMenu();
  Typed<int32_t>(MixerPane::kBusNumber).SetValue(1, 0, nullptr);  // the mixer's: not this one
  Typed<int32_t>(EnvFollowerPane::kBusFormat).SetValue(1, 0, nullptr);
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{0}));  // -1 whatever the format
  win::QueuePopupMenuScript({{2}, 1});
  PressMenu(*follower, EnvFollowerPane::kLayoutSet, 1000);
  EXPECT_EQ(Int(EnvFollowerPane::kBusFormat), 1);
  EXPECT_EQ(Int(EnvFollowerPane::kBusNumber), 2);
  EXPECT_EQ(kernel->GetEnvFollowerBusNumber(), 2);
  EXPECT_EQ(Int(MixerPane::kBusNumber), 1);
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{2, 1}));
  win::QueuePopupMenuScript({{}, 0});
  PressMenu(*follower, EnvFollowerPane::kLayoutSet, 1000);
  EXPECT_EQ(Int(EnvFollowerPane::kBusNumber), -1);
  EXPECT_EQ(Int(EnvFollowerPane::kBusFormat), 1);
  // The sliders edit the follower's attack and release.
  EXPECT_EQ(follower->GetSlider(0)->GetParameter()->GetID(), 1145);
  EXPECT_EQ(follower->GetSlider(1)->GetParameter()->GetID(), 1146);
  const Shot shot = qz7::test::DrawPanel(*plate, "qz7_env_follower_pane.png");
  EXPECT_EQ(shot.width, 148);
}

// --- Master --------------------------------------------------------------------------------

class Master : public Panels {
 protected:
  MasterPane* Make() {
    auto pane = std::make_unique<MasterPane>(settings.get(), Table(), &layout, kernel.get());
    const QD::Rect size = ViewSize(SettingsPane::kMasterRect);
    pane->SetFrame(size);
    // The menu's well, in the plate's frame.
    const QD::Rect menu = layout.GetLayoutRect(MasterPane::kLayoutSet, 104);
    return OnPlate(std::move(pane), size.Width() + 8, size.Height() + 24, 20, 4, true, u"MASTER",
                   {R(20 + menu.top, 4 + menu.left, 20 + menu.bottom, 4 + menu.right)});
  }
  std::string Shown(MasterPane& master) {
    return Narrow(master.GetPortamentoMenu()->GetSelectedItem()->GetLabel());
  }
};

TEST_F(Master, PortamentoMenuShowsAndWritesBothProperties) {
  MasterPane* master = Make();
  EXPECT_EQ(Names(*master->GetPortamentoMenu()->GetMenu()),
            (std::vector<std::string>{"OFF", "SEC", "SEC/OCT"}));
  EXPECT_EQ(Narrow(master->GetPortamentoMenu()->GetMenu()->GetItem(0)->GetName()),
            "Portamento Off");
  EXPECT_EQ(Narrow(master->GetPortamentoMenu()->GetMenu()->GetItem(2)->GetName()),
            "Constant Portamento Time Per Octave");
  EXPECT_EQ(Shown(*master), "OFF");
  auto choose = [this, master](int item) {
    vexahost::HostModel::Get().ClearRampEdits();
    win::QueuePopupMenuScript({{}, item});
    PressMenu(*master, MasterPane::kLayoutSet, 104);
    return vexahost::HostModel::Get().RampEdits();
  };
  // Both properties, each in its own gesture, Mode's begun and ended first.
  auto gestures = [](const std::vector<std::string>& edits) {
    std::vector<std::string> out;
    for (const auto& e : edits)
      if (e.rfind("begin", 0) == 0 || e.rfind("end", 0) == 0) out.push_back(e);
    return out;
  };
  const std::vector<std::string> both{"begin 12", "begin 11", "end 12", "end 11"};
  const auto edits = choose(2);
  EXPECT_EQ(gestures(edits), both) << ::testing::PrintToString(edits);
  EXPECT_EQ(Int(MasterPane::kPortamentoOn), 1);
  EXPECT_EQ(Int(MasterPane::kPortamentoMode), 1);
  EXPECT_EQ(Shown(*master), "SEC/OCT");
  // "OFF" writes only the switch.
  choose(0);
  EXPECT_EQ(Int(MasterPane::kPortamentoOn), 0);
  EXPECT_EQ(Int(MasterPane::kPortamentoMode), 1);
  EXPECT_EQ(Shown(*master), "OFF");
  choose(1);
  EXPECT_EQ(Int(MasterPane::kPortamentoOn), 1);
  EXPECT_EQ(Int(MasterPane::kPortamentoMode), 0);
  EXPECT_EQ(Shown(*master), "SEC");
}

TEST_F(Master, StereoDetuningFollowsStereoModeAndTheVersionIsTheLibrarys) {
  Edit(MasterPane::kStereoMode, 0);
  MasterPane* master = Make();
  EXPECT_FALSE(master->GetStereoDetuningSlider()->IsEnabled());
  EXPECT_EQ(master->GetStereoDetuningSlider()->GetParameter()->GetID(), 1101);
  Edit(MasterPane::kStereoMode, 1);
  EXPECT_TRUE(master->GetStereoDetuningSlider()->IsEnabled());
  // The version text of the build, as the shell reads it.
  EXPECT_EQ(master->GetVersionLabel()->GetText(), FormatVersionText(VEXA_QZ7_EXPECTED_VERSION));
  EXPECT_NE(Narrow(master->GetVersionLabel()->GetText()), "0.0.0");
  const int32_t drift = Int(MasterPane::kAnalogDrift);
  Click(*master, MasterPane::kLayoutSet, 108);
  EXPECT_EQ(Int(MasterPane::kAnalogDrift), 1 - drift);
  Edit(1107, -12.0);
  Edit(13, 0.4);
  Edit(1101, 30.0);
  Edit(0x40000002, 7.0);
  const Shot shot = qz7::test::DrawPanel(*plate, "qz7_master_pane.png");
  // The ANALOG button lit amber exactly when analog drift is on.
  const QD::Rect analog = OnPlateRect(*master, MasterPane::kLayoutSet, 108);
  EXPECT_EQ(shot.Red(analog.left + 4, (analog.top + analog.bottom) / 2) > 180u,
            Int(MasterPane::kAnalogDrift) == 1);
}

// The word stays where it is while the button is held: only the button's frames change.
TEST_F(Master, AnalogWordKeepsItsPlaceWhilePressed) {
  MasterPane* master = Make();
  ButtonPane* analog = master->GetAnalogButton();
  const QD::Rect frame = analog->GetFrame();
  const int w = frame.Width(), h = frame.Height();
  auto canvas = CG::BitmapContext::Create(static_cast<uint32_t>(2 * w), static_cast<uint32_t>(h));
  for (int pressed = 0; pressed < 2; ++pressed) {
    CG::ContextStateSaver saver(*canvas);
    canvas->TranslateCTM(static_cast<float>(pressed * w), 0);
    analog->GetDrawer()->Draw(*canvas, QD::Rect(0, 0, h, w), 0, pressed != 0, true, false);
  }
  const Shot shot = Snap(*canvas);
  // The rows holding the white letters, released and pressed.
  auto rows = [&](int x0) {
    std::pair<int, int> span{h, -1};
    for (int y = 0; y < h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (shot.Red(x, y) > 160 && shot.Green(x, y) > 160 && shot.Blue(x, y) > 160) {
          span.first = std::min(span.first, y);
          span.second = std::max(span.second, y);
        }
    return span;
  };
  const auto released = rows(0), pressed = rows(w);
  ASSERT_LE(released.first, released.second) << "the word shows";
  EXPECT_EQ(released, pressed);
}

TEST_F(Mixer, PanelDrawsAsAPicture) {
  Edit(MixerPane::kStereoMode, 1);
  MixerPane* mixer = Make();
  Typed<int32_t>(MixerPane::kBusFormat).SetValue(1, 0, nullptr);
  Typed<int32_t>(MixerPane::kBusNumber).SetValue(2, 0, nullptr);
  Edit(1106, 0.7);
  Edit(1104, 0.3);
  EXPECT_EQ(Narrow(mixer->GetBusFormatMenu()->GetSelectedItemName()), "C + D");
  const Shot shot = qz7::test::DrawPanel(*plate, "qz7_mixer_pane.png");
  EXPECT_EQ(shot.width, ViewSize(SettingsPane::kMixerRect).Width() + 8);
}

// --- Delay ---------------------------------------------------------------------------------

class Delay : public Panels {
 protected:
  DelayPane* Make() {
    auto pane = std::make_unique<DelayPane>(settings.get(), Table(), &layout, kernel.get());
    pane->SetFrame(SlotSize());
    return OnPlate(std::move(pane), SlotSize().Width() + 8, SlotSize().Height() + 26, 22, 4, false,
                   u"EFFECT 2");
  }
  // Blocks of the engine at 60 quarter notes a minute, the transport running.
  void Render(int blocks) {
    float left[64] = {}, right[64] = {};
    float* outputs[2] = {left, right};
    uint8_t silent[2] = {1, 1};
    vexahost::HostModel::Get().SetBlockLength(record.rampSet, 64);
    for (int i = 0; i < blocks; ++i)
      kernel->ProcessBlock(outputs, silent, true, 0.0, 0, 0, 48000.0f, 100.0f, 0.0f, 480.0f, 4.0f,
                           nullptr, nullptr, 0, nullptr);
  }
};

TEST_F(Delay, MensuralModeSwapsTheTimeKnobs) {
  DelayPane* delay = Make();
  EXPECT_EQ(delay->GetTimeKnob(0)->GetBaseParameter()->GetID(), 1906);
  EXPECT_EQ(delay->GetMensuralKnob(1)->GetParameter()->GetID(), 1915);
  const struct {
    int mode;
    bool free;
  } cases[] = {{1, false}, {0, true}, {1, false}};
  for (const auto& c : cases) {
    Edit(DelayPane::kMensuralMode, c.mode);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(delay->GetTimeKnob(i)->IsVisible(), c.free) << c.mode;
      EXPECT_EQ(delay->GetMensuralKnob(i)->IsVisible(), !c.free) << c.mode;
    }
  }
  // The mode button: a click writes Realtime again.
  Click(*delay, DelayPane::kLayoutSet, 201);
  EXPECT_EQ(Int(DelayPane::kMensuralMode), 0);
  EXPECT_TRUE(delay->GetTimeKnob(1)->IsVisible());
}

// Highpass sits at the top left whatever the modes' numbers; a press writes the mode there.
TEST_F(Delay, FilterModeMenuPlacesTheModesByTheTranslator) {
  DelayPane* delay = Make();
  // Points inside the menu's 2 x 2 cells of 20 x 14.
  const struct { int x, y, mode; } cells[] = {{4, 5, 3}, {24, 5, 2}, {4, 19, 0}, {24, 19, 1}};
  const QD::Rect at = OnPlateRect(*delay, DelayPane::kLayoutSet, 4000);
  for (const auto& c : cells) {
    Drag(at.left + c.x, at.top + c.y, {});
    EXPECT_EQ(Int(DelayPane::kFilterMode), c.mode) << c.x << "," << c.y;
  }
  ModeTranslator t;
  int column = -1, row = -1;
  t.CellOf(9, column, row);  // out of range: bottom right
  EXPECT_EQ(column * 10 + row, 11);
  EXPECT_EQ(t.ValueAt(2, 0), -1);
}

// The lamps follow the engine's out-of-range flags on idle ticks: a bar at 60 a minute (4 s)
// is past the delay's longest time on the left, a quarter (1 s) on the right is not.
TEST_F(Delay, LampsFollowTheEnginesFlagsOnIdleTicks) {
  DelayPane* delay = Make();
  auto& sound = Sound();
  for (const auto& [id, v] :
       {std::pair{1918, 0.0f}, {1905, 1.0f}, {1914, 30.0f}, {1915, 17.0f}, {1916, 1.0f}})
    sound.SetParameterValue(id, v, 0);
  Edit(DelayPane::kMensuralMode, 1);
  kernel->Idle();
  Render(4);
  uint8_t left = 9, right = 9;
  Sound().GetDelayFlags(left, right);
  ASSERT_EQ(left, 1);
  ASSERT_EQ(right, 0);
  EXPECT_FALSE(delay->GetLed(0)->IsVisible());  // not before the tick
  plate->Idle();
  EXPECT_TRUE(delay->GetLed(0)->IsVisible());
  EXPECT_TRUE(delay->GetLed(0)->IsBlinking());
  EXPECT_FALSE(delay->GetLed(1)->IsVisible());
  EXPECT_FALSE(delay->GetLed(1)->IsBlinking());

  // A press on the mode button hides them until the next tick.
  delay->PressBegan(delay->GetModeButton(), {});
  EXPECT_FALSE(delay->GetLed(0)->IsVisible());
  plate->Idle();
  EXPECT_TRUE(delay->GetLed(0)->IsVisible());
  const Shot shot = qz7::test::DrawPanel(*plate, "qz7_delay_pane.png");
  EXPECT_EQ(shot.width, SlotSize().Width() + 8);

  // Realtime mode: no lamp, whatever the engine says.
  Edit(DelayPane::kMensuralMode, 0);
  EXPECT_FALSE(delay->GetLed(0)->IsVisible());
  plate->Idle();
  EXPECT_FALSE(delay->GetLed(0)->IsVisible());
  // Beats again with the left time shortened to a quarter: in range once the engine ran.
  Edit(DelayPane::kMensuralMode, 1);
  sound.SetParameterValue(1914, 17.0f, 0);
  kernel->Idle();
  Render(4);
  plate->Idle();
  EXPECT_FALSE(delay->GetLed(0)->IsVisible());
  EXPECT_FALSE(delay->GetLed(1)->IsVisible());
}

// --- Flanger and lag -----------------------------------------------------------------------

TEST_F(Panels, FlangerAndLagBindTheirTableRows) {
  auto flangerPane = std::make_unique<FlangerPane>(settings.get(), Table(), &layout, kernel.get());
  flangerPane->SetFrame(SlotSize());
  auto* flanger = OnPlate(std::move(flangerPane), SlotSize().Width() + 8, SlotSize().Height() + 26,
                          22, 4, false, u"FLANGER");
  const int32_t ids[] = {1919, 1921, 1920, 1922};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(flanger->GetKnob(i)->GetBaseParameter()->GetID(), ids[i]);
  // The rate's slot j: Enabled 8876 + j, Value 16876 + j.
  Typed<int32_t>(ModulatedPane::kModulatorSelection).SetValue(5, 0, nullptr);
  EXPECT_TRUE(flanger->GetKnob(0)->GetValueMux()->IsParameter(Table().Find(16881)));
  EXPECT_TRUE(flanger->GetKnob(0)->GetEnabledMux()->IsParameter(Table().Find(8881)));
  Edit(1919, 0.3);
  Edit(1921, 0.8);
  qz7::test::DrawPanel(*plate, "qz7_flanger_pane.png");

  auto lagPane = std::make_unique<LagPane>(settings.get(), Table(), &layout, kernel.get());
  lagPane->SetFrame(R(0, 0, 88, 140));
  auto* lag = OnPlate(std::move(lagPane), 148, 100, 6, 4, false, nullptr);
  EXPECT_EQ(lag->GetSlider(0)->GetParameter()->GetID(), 1121);
  EXPECT_EQ(lag->GetSlider(1)->GetParameter()->GetID(), 1122);
  EXPECT_TRUE(lag->GetSlider(0)->GetSlider()->IsHorizontal());
  qz7::test::DrawPanel(*plate, "qz7_lag_pane.png");
}

// --- Modes ---------------------------------------------------------------------------------

class Modes : public Panels {
 protected:
  ModesPane* Make() {
    auto pane =
        std::make_unique<ModesPane>(settings->GetReadoutPane(), Table(), &layout, kernel.get());
    const QD::Rect size = ViewSize(SettingsPane::kModesRect);
    pane->SetFrame(size);
    // The detuning menu's well, in the plate's frame.
    const QD::Rect menu = layout.GetLayoutRect(ModesPane::kLayoutSet, 4008);
    return OnPlate(std::move(pane), size.Width() + 8, size.Height() + 26, 22, 4, false, u"MODES",
                   {R(22 + menu.top, 4 + menu.left, 22 + menu.bottom, 4 + menu.right)});
  }
  // Types `text` into the field and commits it.
  void Type(EditValuePane& field, const WideString& text) {
    field.RequestFocus();
    field.SetText(text);
    using namespace win;
    const ModifierKeys::Modifiers none;
    const TranslatedKey t = TranslateVirtualKey(VK_RETURN, none);
    KeyEvent event(t.characters, GetKeyCode(VK_RETURN), none, t.deadKey, VK_RETURN);
    event.action = GetKeyActionInterpreter()->GetAction(event);
    root->KeyDown(event);
  }
};

// Bends are stored in cents and shown in whole semitones.
TEST_F(Modes, BendBoxesShowSemitonesAndWriteCents) {
  Edit(7, 4800);
  Edit(8, 150);
  ModesPane* modes = Make();
  EXPECT_EQ(Narrow(modes->GetLowerBendField()->GetText()), "48");
  EXPECT_EQ(Narrow(modes->GetUpperBendField()->GetText()), "2");
  Type(*modes->GetLowerBendField(), u"12");
  EXPECT_EQ(Table().Find(7)->GetValueAsDouble(), 1200.0);
  EXPECT_EQ(Narrow(modes->GetMultiplierField()->GetText()),
            std::to_string(static_cast<int>(Table().Find(14)->GetValueAsDouble())));
  EXPECT_EQ(Names(*modes->GetDetuningMenu()->GetMenu()),
            (std::vector<std::string>{"Off", "CBF", "CPR"}));
  EXPECT_EQ(&*modes->GetDetuningMenu()->GetMenu(), &*GetDetuningModeMenu());
}

TEST_F(Modes, DetuningModeChoosesTheAmountBoxAndPolyphonyNeedsPolyWithoutLegato) {
  Edit(2, 0);
  ModesPane* modes = Make();
  EditValuePane& hertz = *modes->GetHertzField();
  EditValuePane& cents = *modes->GetCentsField();
  EXPECT_FALSE(hertz.IsEnabled());
  EXPECT_FALSE(cents.IsEnabled());
  EXPECT_TRUE(hertz.IsVisible());
  EXPECT_TRUE(cents.IsVisible());
  const struct {
    int mode;
    bool enabled, hertzShown, centsShown;
  } detune[] = {{1, true, true, false},
                {2, true, false, true},
                {0, false, false, true},
                {1, true, true, false},
                {0, false, true, false}};
  for (const auto& d : detune) {
    Edit(2, d.mode);
    EXPECT_EQ(hertz.IsEnabled(), d.enabled) << d.mode;
    EXPECT_EQ(cents.IsEnabled(), d.enabled) << d.mode;
    EXPECT_EQ(hertz.IsVisible(), d.hertzShown) << d.mode;
    EXPECT_EQ(cents.IsVisible(), d.centsShown) << d.mode;
  }
  const struct {
    int poly, legato;
    bool enabled;
  } voices[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}, {0, 1, false}};
  for (const auto& v : voices) {
    Edit(9, v.poly);
    Edit(10, v.legato);
    EXPECT_EQ(modes->GetPolyphonyField()->IsEnabled(), v.enabled) << v.poly << v.legato;
  }
  // The radio buttons write the play mode; the legato button toggles.
  Click(*modes, ModesPane::kLayoutSet, 4002);  // mono
  EXPECT_EQ(Int(9), 0);
  Click(*modes, ModesPane::kLayoutSet, 4001);  // poly
  EXPECT_EQ(Int(9), 1);
  const int32_t legato = Int(10);
  Click(*modes, ModesPane::kLayoutSet, 4003);
  EXPECT_EQ(Int(10), 1 - legato);
  Edit(2, 2);
  Edit(4, 12);
  const Shot shot = qz7::test::DrawPanel(*plate, "qz7_modes_pane.png");
  EXPECT_EQ(shot.width, ViewSize(SettingsPane::kModesRect).Width() + 8);
}
