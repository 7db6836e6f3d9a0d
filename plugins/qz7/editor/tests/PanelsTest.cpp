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
    qz7::test::SetControlLayouts(layout);
    layout.Set(SettingsPane::kLayoutSet, SettingsPane::kReadoutRect, R(0, 0, 60, 100));
    settings = std::make_unique<SettingsPane>(Table(), &layout, kernel.get());
    Buses(4);
  }
  void TearDown() override {
    root.reset();
    settings.reset();
    vexahost::HostModel::Get().SetBuses({});
    RebuildBusMenus(1);
    PanesTest::TearDown();
  }
  // The host and the kernel both count `n` buses, "A", "B", ...
  void Buses(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(std::string(1, static_cast<char>('A' + i)));
    vexahost::HostModel::Get().SetBuses(names);
    RebuildBusMenus(1);
    kernel->SetBusCount(n);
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
  int32_t Int(int32_t id) { return Typed<int32_t>(id).GetValue(); }
  // A host edit: the value, then the notice the editor's poll sends.
  void Edit(int32_t id, double v) {
    ScalarParameter* p = Table().Find(id);
    p->SetValueAsEditFromDouble(v);
    p->NotifyWithValue(0, nullptr);
  }

  std::unique_ptr<SettingsPane> settings;
  Plate* plate = nullptr;
};

// --- Mixer ---------------------------------------------------------------------------------

namespace {

void MixerLayout(qz7::test::FakeLayout& layout) {
  const int s = MixerPane::kLayoutSet;
  layout.Set(s, 200, R(6, 8, 54, 48));
  layout.Set(s, 201, R(6, 52, 54, 92));
  layout.Set(s, 202, R(6, 96, 54, 136));
  layout.Set(s, 203, R(58, 8, 88, 128));
  layout.Set(s, 204, R(90, 8, 120, 128));
  layout.Set(s, 4003, R(10, 142, 22, 192));
  layout.Set(s, 4000, R(10, 142, 22, 192));
  layout.Set(s, 4001, R(28, 142, 42, 156));
  layout.Set(s, 4002, R(29, 160, 41, 200));
}

}  // namespace

class Mixer : public Panels {
 protected:
  MixerPane* Make() {
    MixerLayout(layout);
    auto pane = std::make_unique<MixerPane>(settings.get(), Table(), &layout, kernel.get());
    pane->SetFrame(R(0, 0, 126, 206));
    return OnPlate(std::move(pane), 214, 150, 20, 4, true, u"MIXER");
  }
};

TEST_F(Mixer, StereoModeSwapsTheBusMenusAndEnablesThePans) {
  Edit(MixerPane::kStereoMode, 0);
  MixerPane* mixer = Make();
  EXPECT_TRUE(mixer->GetBusNumberMenu()->IsVisible());
  EXPECT_FALSE(mixer->GetBusFormatMenu()->IsVisible());
  ASSERT_EQ(mixer->GetPanSliders().size(), 2u);
  for (auto* pan : mixer->GetPanSliders()) EXPECT_FALSE(pan->IsEnabled());
  // The stereo button: at (29 + 20 + 6, 160 + 4 + 20) in the window.
  Drag(4 + 160 + 20, 20 + 29 + 6, {});
  EXPECT_EQ(Int(MixerPane::kStereoMode), 1);
  EXPECT_FALSE(mixer->GetBusNumberMenu()->IsVisible());
  EXPECT_TRUE(mixer->GetBusFormatMenu()->IsVisible());
  for (auto* pan : mixer->GetPanSliders()) EXPECT_TRUE(pan->IsEnabled());
  Drag(4 + 160 + 20, 20 + 29 + 6, {});  // and off again
  EXPECT_EQ(Int(MixerPane::kStereoMode), 0);
  EXPECT_TRUE(mixer->GetBusNumberMenu()->IsVisible());
  EXPECT_FALSE(mixer->GetPanSliders()[1]->IsEnabled());
  // The input switch.
  Drag(4 + 142 + 7, 20 + 28 + 7, {});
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
  const int x = 4 + 160, y = 20 + 16;
  win::QueuePopupMenuScript({{2}, 1});  // stereo pair 1: buses 2 and 3
  Press(x, y);
  // The editor's own settings announce no begin; the writes lie inside the gesture.
  EXPECT_EQ(log.events, (std::vector<std::string>{"16390=1", "16389=2", "end 16390", "end 16389"}));
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{2, 1}));
  EXPECT_EQ(kernel->GetBusNumber(), 2);
  EXPECT_EQ(kernel->GetBusFormat(), 1);

  log.events.clear();
  win::QueuePopupMenuScript({{1}, 3});  // mono bus D
  Press(x, y);
  EXPECT_EQ(Int(MixerPane::kBusFormat), 0);
  EXPECT_EQ(Int(MixerPane::kBusNumber), 3);
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{1, 3}));

  log.events.clear();
  win::QueuePopupMenuScript({{}, 0});  // "none": the number only
  Press(x, y);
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
  Press(4 + 160, 20 + 16);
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
  const int s = EnvFollowerPane::kLayoutSet;
  layout.Set(s, 3000, R(4, 4, 18, 136));
  layout.Set(s, 3001, R(26, 4, 36, 36));
  layout.Set(s, 1000, R(25, 40, 37, 106));
  layout.Set(s, 100, R(44, 8, 74, 128));
  layout.Set(s, 101, R(78, 8, 108, 128));
  auto pane = std::make_unique<EnvFollowerPane>(settings.get(), Table(), &layout, kernel.get());
  pane->SetFrame(R(0, 0, 112, 140));
  auto* follower = OnPlate(std::move(pane), 148, 120, 4, 4, false, nullptr);
  MenuPane& menu = *follower->GetBusFormatMenu();
  Typed<int32_t>(MixerPane::kBusNumber).SetValue(1, 0, nullptr);  // the mixer's: not this one
  Typed<int32_t>(EnvFollowerPane::kBusFormat).SetValue(1, 0, nullptr);
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{0}));  // -1 whatever the format
  win::QueuePopupMenuScript({{2}, 1});
  Press(4 + 60, 4 + 30);
  EXPECT_EQ(Int(EnvFollowerPane::kBusFormat), 1);
  EXPECT_EQ(Int(EnvFollowerPane::kBusNumber), 2);
  EXPECT_EQ(kernel->GetEnvFollowerBusNumber(), 2);
  EXPECT_EQ(Int(MixerPane::kBusNumber), 1);
  EXPECT_EQ(menu.GetSelection(), (std::vector<int>{2, 1}));
  win::QueuePopupMenuScript({{}, 0});
  Press(4 + 60, 4 + 30);
  EXPECT_EQ(Int(EnvFollowerPane::kBusNumber), -1);
  EXPECT_EQ(Int(EnvFollowerPane::kBusFormat), 1);
  // The sliders edit the follower's attack and release.
  EXPECT_EQ(follower->GetSlider(0)->GetParameter()->GetID(), 1145);
  EXPECT_EQ(follower->GetSlider(1)->GetParameter()->GetID(), 1146);
  const Shot shot = qz7::test::DrawPanel(*plate, "qz7_env_follower_pane.png");
  EXPECT_EQ(shot.width, 148);
}

// --- Master --------------------------------------------------------------------------------

namespace {

void MasterLayout(qz7::test::FakeLayout& layout) {
  const int s = MasterPane::kLayoutSet;
  layout.Set(s, 101, R(4, 4, 124, 56));
  layout.Set(s, 102, R(4, 56, 124, 108));
  layout.Set(s, 103, R(4, 108, 124, 160));
  layout.Set(s, 107, R(4, 160, 124, 212));
  layout.Set(s, 105, R(4, 218, 34, 338));
  layout.Set(s, 106, R(36, 218, 66, 338));
  layout.Set(s, 104, R(74, 222, 86, 282));
  layout.Set(s, 108, R(74, 288, 86, 328));
  layout.Set(s, 999, R(108, 218, 120, 338));
}

}  // namespace

class Master : public Panels {
 protected:
  MasterPane* Make() {
    MasterLayout(layout);
    auto pane = std::make_unique<MasterPane>(settings.get(), Table(), &layout, kernel.get());
    pane->SetFrame(R(0, 0, 126, 342));
    // The menu's well, in the plate's frame.
    return OnPlate(std::move(pane), 350, 150, 20, 4, true, u"MASTER", {R(94, 226, 106, 286)});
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
  auto choose = [this](int item) {
    vexahost::HostModel::Get().ClearRampEdits();
    win::QueuePopupMenuScript({{}, item});
    Press(4 + 230, 20 + 80);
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
  Drag(4 + 308, 20 + 80, {});
  EXPECT_EQ(Int(MasterPane::kAnalogDrift), 1 - drift);
  Edit(1107, -12.0);
  Edit(13, 0.4);
  Edit(1101, 30.0);
  Edit(0x40000002, 7.0);
  const Shot shot = qz7::test::DrawPanel(*plate, "qz7_master_pane.png");
  // The ANALOG button lit amber exactly when analog drift is on.
  EXPECT_EQ(shot.Red(4 + 292, 20 + 80) > 180u, Int(MasterPane::kAnalogDrift) == 1);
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
  EXPECT_EQ(shot.width, 214);
}

// --- Delay ---------------------------------------------------------------------------------

namespace {

void DelayLayout(qz7::test::FakeLayout& layout) {
  const int s = DelayPane::kLayoutSet;
  layout.Set(s, 3003, R(0, 4, 12, 180));
  layout.Set(s, 204, R(16, 8, 32, 68));
  layout.Set(s, 201, R(18, 10, 30, 40));
  layout.Set(s, 202, R(20, 46, 28, 54));
  layout.Set(s, 203, R(20, 56, 28, 64));
  layout.Set(s, 100, R(38, 4, 86, 44));
  layout.Set(s, 101, R(38, 48, 86, 88));
  layout.Set(s, 102, R(38, 92, 86, 132));
  layout.Set(s, 106, R(38, 136, 86, 176));
  layout.Set(s, 3001, R(0, 188, 12, 296));
  layout.Set(s, 4001, R(16, 192, 48, 236));
  layout.Set(s, 4000, R(18, 194, 46, 234));
  layout.Set(s, 3000, R(50, 192, 60, 236));
  layout.Set(s, 103, R(14, 244, 62, 284));
  layout.Set(s, 3002, R(112, 192, 122, 284));
  layout.Set(s, 104, R(64, 196, 112, 236));
  layout.Set(s, 105, R(64, 244, 112, 284));
}

}  // namespace

class Delay : public Panels {
 protected:
  DelayPane* Make() {
    DelayLayout(layout);
    auto pane = std::make_unique<DelayPane>(settings.get(), Table(), &layout, kernel.get());
    pane->SetFrame(R(0, 0, 124, 300));
    return OnPlate(std::move(pane), 308, 150, 22, 4, false, u"EFFECT 2");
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
  Drag(4 + 25, 22 + 24, {});
  EXPECT_EQ(Int(DelayPane::kMensuralMode), 0);
  EXPECT_TRUE(delay->GetTimeKnob(1)->IsVisible());
}

// Highpass sits at the top left whatever the modes' numbers; a press writes the mode there.
TEST_F(Delay, FilterModeMenuPlacesTheModesByTheTranslator) {
  DelayPane* delay = Make();
  IconMenuPane& menu = *delay->GetFilterMenu();
  const struct { int x, y, mode; } cells[] = {{5, 5, 3}, {25, 5, 2}, {5, 19, 0}, {25, 19, 1}};
  for (const auto& c : cells) {
    const int x = 4 + 194 + c.x, y = 22 + 18 + c.y;
    Drag(x, y, {});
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
  EXPECT_EQ(shot.width, 308);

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
  const int f = FlangerPane::kLayoutSet;
  for (int i = 0; i < 4; ++i) layout.Set(f, 100 + i, R(0, 4 + 44 * i, 48, 44 + 44 * i));
  auto flangerPane = std::make_unique<FlangerPane>(settings.get(), Table(), &layout, kernel.get());
  flangerPane->SetFrame(R(0, 0, 48, 184));
  auto* flanger = OnPlate(std::move(flangerPane), 192, 76, 22, 4, false, u"FLANGER");
  const int32_t ids[] = {1919, 1921, 1920, 1922};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(flanger->GetKnob(i)->GetBaseParameter()->GetID(), ids[i]);
  // The rate's slot j: Enabled 8876 + j, Value 16876 + j.
  Typed<int32_t>(ModulatedPane::kModulatorSelection).SetValue(5, 0, nullptr);
  EXPECT_TRUE(flanger->GetKnob(0)->GetValueMux()->IsParameter(Table().Find(16881)));
  EXPECT_TRUE(flanger->GetKnob(0)->GetEnabledMux()->IsParameter(Table().Find(8881)));
  Edit(1919, 0.3);
  Edit(1921, 0.8);
  qz7::test::DrawPanel(*plate, "qz7_flanger_pane.png");

  const int s = LagPane::kLayoutSet;
  layout.Set(s, 100, R(0, 4, 14, 136));
  layout.Set(s, 101, R(20, 8, 50, 128));
  layout.Set(s, 102, R(54, 8, 84, 128));
  auto lagPane = std::make_unique<LagPane>(settings.get(), Table(), &layout, kernel.get());
  lagPane->SetFrame(R(0, 0, 88, 140));
  auto* lag = OnPlate(std::move(lagPane), 148, 100, 6, 4, false, nullptr);
  EXPECT_EQ(lag->GetSlider(0)->GetParameter()->GetID(), 1121);
  EXPECT_EQ(lag->GetSlider(1)->GetParameter()->GetID(), 1122);
  EXPECT_TRUE(lag->GetSlider(0)->GetSlider()->IsHorizontal());
  qz7::test::DrawPanel(*plate, "qz7_lag_pane.png");
}

// --- Modes ---------------------------------------------------------------------------------

namespace {

void ModesLayout(qz7::test::FakeLayout& layout) {
  const int s = ModesPane::kLayoutSet;
  layout.Set(s, 4009, R(4, 8, 16, 38));
  layout.Set(s, 4000, R(4, 44, 16, 74));
  layout.Set(s, 4002, R(22, 8, 34, 38));
  layout.Set(s, 4001, R(22, 44, 34, 74));
  layout.Set(s, 4003, R(40, 6, 52, 40));
  layout.Set(s, 4004, R(40, 44, 52, 78));
  layout.Set(s, 3000, R(58, 8, 68, 74));
  layout.Set(s, 4005, R(70, 8, 82, 38));
  layout.Set(s, 4006, R(70, 44, 82, 74));
  layout.Set(s, 3001, R(4, 92, 14, 160));
  layout.Set(s, 4008, R(18, 96, 30, 156));
  layout.Set(s, 4007, R(36, 111, 48, 141));
}

}  // namespace

class Modes : public Panels {
 protected:
  ModesPane* Make() {
    ModesLayout(layout);
    auto pane =
        std::make_unique<ModesPane>(settings->GetReadoutPane(), Table(), &layout, kernel.get());
    pane->SetFrame(R(0, 0, 88, 168));
    return OnPlate(std::move(pane), 176, 114, 22, 4, false, u"MODES", {R(40, 100, 52, 160)});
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
  Drag(4 + 8 + 5, 22 + 22 + 5, {});
  EXPECT_EQ(Int(9), 0);
  Drag(4 + 44 + 5, 22 + 22 + 5, {});
  EXPECT_EQ(Int(9), 1);
  const int32_t legato = Int(10);
  Drag(4 + 6 + 5, 22 + 40 + 5, {});
  EXPECT_EQ(Int(10), 1 - legato);
  Edit(2, 2);
  Edit(4, 12);
  const Shot shot = qz7::test::DrawPanel(*plate, "qz7_modes_pane.png");
  EXPECT_EQ(shot.width, 176);
}
