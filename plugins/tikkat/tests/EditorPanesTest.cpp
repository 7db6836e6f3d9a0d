// The editor's panes over the product's own parameter table, the build's bundle and a running
// kernel: the mode buttons, the frame-rate menu and check boxes, the readout, the level field
// and the main pane's offset fields, as the parameters and the kernel's state change.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "CommandRoadSupport.h"
#include "DrawingTestSupport.h"
#include "LayoutBridge.h"
#include "MainPane.h"
#include "TikkatDefinition.h"
#include "TikkatFrameRatePanes.h"
#include "TikkatFrameReadoutPane.h"
#include "TikkatModePane.h"
#include "TikkatOutputLevelPane.h"
#include "core/module/ModuleGlobals.h"
#include "core/params/Param.h"
#include "core/text/UtfConvert.h"
#include "gui/controls/KnobPane.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/keys/KeyEvent.h"
#include "gui/layout/LayoutResource.h"
#include "win/Types.h"

namespace Tikkat {
namespace {

using namespace VexaPluginFramework;
using TikkatParams::Settings::GUIData;

// The effect's side: the host's ramps hold the values the host last set.
class Renderer : public RendererForTest {
 public:
  using RendererForTest::RendererForTest;
  double GetCurrentRampValue(int32_t id) override {
    return dynamic_cast<ScalarParam&>(GetParamMgr().GetParam(id)).GetStoredValue();
  }
};

// The editor's cache over the renderer, counting the values the panes send.
class Editor : public EditorForTest {
 public:
  explicit Editor(RendererForTest& r) : EditorForTest(r), fR(r) {}
  // The proxies of automatable parameters write and read them as automation.
  void WriteAutomation(int32_t id, double v) override {
    ++sent[id];
    fR.SetValue(id, v);
  }
  double ReadAutomatableValue(int32_t id) override { return fR.GetValue(id); }
  void GetValueBytes(ByteBlock& out, int32_t id) override { fR.GetValueBytes(out, id); }
  std::map<int32_t, int> sent;

 private:
  RendererForTest& fR;
};

class EditorPanes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeModuleGlobals(nullptr); }
  EditorPanes() : mgr(MakeTikkatVariantMgr()), renderer(*mgr, kMonoVariant), editor(renderer) {
    std::vector<std::unique_ptr<ParamProxy>> list;
    for (const auto& [id, def] : mgr->GetVariant(kMonoVariant).GetParams())
      list.push_back(def->NewProxy(&editor));
    proxies.AddProxies(std::move(list));
  }
  // The host (automation) changes a parameter; the editor hears of it.
  void Automate(int32_t id, double value) {
    renderer.SetValue(id, value);
    proxies.ParamChanged(id);
  }
  double Value(int32_t id) { return renderer.GetValue(id); }
  TikkatMonoKernel& Kernel() { return dynamic_cast<TikkatMonoKernel&>(renderer.GetKernel()); }
  // One slice of 512 samples at 48 kHz with the host playing at `hostIndex` from `position`.
  void Slice(int32_t hostIndex, double position) {
    TikkatMonoKernel& k = Kernel();
    InitDefaultTimeInfo(k.fTimeInfo);
    k.fTimeInfo.frameRate = FrameRateFromIndex(hostIndex);
    k.fTimeInfo.flag = 1;
    k.fTimeInfo.samplePositionA = position;
    ZunRampValue values[kKernelInputs] = {};
    const int32_t ids[kKernelInputs] = {kFrameRateId,   kFrameRateSourceId,   kGeneratorModeId,
                                        kFrameOffsetId, kFrameOffsetSourceId, kOutputLevelId,
                                        kBypassId};
    for (int i = 0; i < kKernelInputs; ++i) values[i] = {float(Value(ids[i])), 0.0f};
    std::vector<float> samples(512);
    ChannelRecord in(1), out(1);
    in.buffers[0] = samples.data();
    out.buffers[0] = samples.data();
    k.Process(&in, &out, nullptr, 0, nullptr, 0, values, 0, 512);
  }
  template <class P>
  P* Build() {
    std::unique_ptr<PluginSubpane> pane = std::make_unique<P>(&bridge, &proxies);
    return static_cast<P*>(root.AddChild(pane));
  }

  std::unique_ptr<PluginVariantMgr> mgr;
  Renderer renderer;
  Editor editor;
  ParamProxyMgr proxies{nullptr};
  LayoutBridge bridge;
  PluginCompoundPane root;
};

// The first child of `pane` of class T, or null.
template <class T>
T* FindChild(PluginCompoundPane& pane) {
  for (auto it = pane.ChildrenBegin(); it != pane.ChildrenEnd(); ++it)
    if (auto* t = dynamic_cast<T*>(it->get())) return t;
  return nullptr;
}

std::vector<int> States(const std::vector<ButtonPane*>& buttons) {
  std::vector<int> s;
  for (ButtonPane* b : buttons) s.push_back(b->GetState());
  return s;
}

TEST_F(EditorPanes, ModeButtonsAreOneExclusiveChoice) {
  TikkatModePane* pane = Build<TikkatModePane>();
  const std::vector<ButtonPane*>& b = pane->GetButtons();
  ASSERT_EQ(3u, b.size());
  EXPECT_EQ((std::vector<int>{1, 0, 0}), States(b));
  // Automation: the first goes up, the third down, and nothing is sent back.
  Automate(kGeneratorModeId, 2);
  EXPECT_EQ((std::vector<int>{0, 0, 1}), States(b));
  EXPECT_EQ(0, editor.sent[kGeneratorModeId]);
  // A click on Stillframe (a press advances the button's state).
  b[1]->Advance(ModifierKeys::Modifiers());
  EXPECT_EQ((std::vector<int>{0, 1, 0}), States(b));
  EXPECT_EQ(1.0, Value(kGeneratorModeId));
  EXPECT_EQ(1, editor.sent[kGeneratorModeId]);
  // A click on the button that is down leaves it down and sends nothing new.
  b[1]->Advance(ModifierKeys::Modifiers());
  EXPECT_EQ((std::vector<int>{0, 1, 0}), States(b));
  EXPECT_EQ(1, editor.sent[kGeneratorModeId]);
}

TEST_F(EditorPanes, FrameRateMenuAndSource) {
  TikkatFrameRateMenuPane* pane = Build<TikkatFrameRateMenuPane>();
  MenuPane* menu = pane->GetMenuPane();
  // The menu position of a rate is its value.
  struct Row {
    double value;
    std::vector<int> path;
    const char16_t* name;
  } rows[] = {{0, {0}, u"23.976 fps"},     {3, {3}, u"29.97 fps Drop"},
              {4, {4}, u"29.97 fps"},      {5, {5}, u"30 fps"},
              {6, {6, 0}, u"30 fps Drop"}, {7, {6, 1}, u"Legacy 29.97 Drop"},
              {8, {6, 2}, u"Legacy 29.97"}};
  for (const Row& r : rows) {
    Automate(kFrameRateId, r.value);
    EXPECT_EQ(r.path, menu->GetSelection()) << r.value;
    EXPECT_EQ(std::u16string(r.name), menu->GetSelectedItemName()) << r.value;
  }
  EXPECT_EQ(u"Non-standard", menu->GetMenu()->GetItem(6)->GetName());
  // Choosing: a submenu path adds 6; the "Non-standard" item alone is 6.
  for (const Row& r : std::vector<Row>{{1, {1}, u""}, {8, {6, 2}, u""}, {6, {6}, u""}}) {
    pane->SelectionChanged(menu, r.path, ModifierKeys::Modifiers());
    EXPECT_EQ(r.value, Value(kFrameRateId));
  }
  pane->SelectionChanged(menu, {}, ModifierKeys::Modifiers());
  EXPECT_EQ(6.0, Value(kFrameRateId)) << "an empty path changes nothing";

  // Source host: the host's format as text; custom: the menu.
  EXPECT_TRUE(pane->GetTextPane()->IsVisible());
  EXPECT_FALSE(menu->IsVisible());
  Automate(kFrameRateSourceId, kSourceCustom);
  EXPECT_FALSE(pane->GetTextPane()->IsVisible());
  EXPECT_TRUE(menu->IsVisible());
  for (auto [index, name] :
       std::vector<std::pair<int32_t, std::u16string>>{{0, u"not set"},
                                                       {3, u"25 fps"},
                                                       {9, u"Legacy 29.97 Drop"},
                                                       {10, u"29.97 fps Drop"},
                                                       {-1, u"29.97 fps Drop"}}) {
    GUIData d;
    d.fHostFormatIndex = index;
    pane->SetHostFormatText(d);
    EXPECT_EQ(name, pane->GetTextPane()->GetText()) << index;
  }
}

TEST_F(EditorPanes, SyncCheckBoxFlipsTheSource) {
  auto* box = FindChild<ButtonPane>(*Build<TikkatSyncPane>());
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(0, box->GetState());
  box->Advance(ModifierKeys::Modifiers());
  EXPECT_EQ(1.0, Value(kFrameRateSourceId));
  box->Advance(ModifierKeys::Modifiers());
  EXPECT_EQ(0.0, Value(kFrameRateSourceId));
  Automate(kFrameRateSourceId, 1);
  EXPECT_EQ(1, box->GetState());
}

TEST_F(EditorPanes, ReadoutShowsTheBitsOfTheFrameBeingSent) {
  TikkatFrameReadoutPane* pane = Build<TikkatFrameReadoutPane>();
  EXPECT_EQ(u"", pane->GetShownText()) << "empty until the first update";
  struct Row {
    bool running;
    int32_t index;
    Smpte::HMSF time;
    const char16_t* text;
  } rows[] = {
      {false, 5, {1, 2, 3, 4}, u"--:--:--:--"},    {true, 5, {1, 2, 3, 4}, u"01:02:03;04"},
      {true, 6, {1, 2, 3, 4}, u"01:02:03:04"},     {true, 4, {23, 59, 59, 29}, u"23:59:59:29"},
      {true, 7, {12, 34, 56, 28}, u"12:34:56;28"}, {false, 6, {23, 59, 59, 29}, u"--:--:--:--"},
  };
  for (const Row& r : rows) {
    GUIData d;
    d.fRunning = r.running;
    d.fFormatIndex = r.index;
    d.fTime = Smpte::Time(r.time, 0.0);
    pane->Update(d);
    EXPECT_EQ(std::u16string(r.text), pane->GetShownText());
    EXPECT_EQ(r.running, pane->GetLight()->IsBlinking());
  }
  // The characters sit where the layout and the advances put them.
  const std::vector<TikkatCharacterPane*>& c = pane->GetCharacters();
  ASSERT_EQ(11u, c.size());
  EXPECT_EQ(bridge.GetLayoutRect(1000, 61), c[0]->GetFrame());
  EXPECT_EQ(c[0]->GetFrame().left + 298, c[10]->GetFrame().left);
  EXPECT_EQ(c[1]->GetFrame().left + 27, c[2]->GetFrame().left);
}

TEST_F(EditorPanes, LevelFieldInDecibelsAndAmber) {
  TikkatOutputLevelPane* pane = Build<TikkatOutputLevelPane>();
  auto* field = FindChild<EditValuePane>(*pane);
  auto* knob = FindChild<KnobPane>(*pane);
  ASSERT_TRUE(field && knob);
  for (auto [level, text] :
       std::vector<std::pair<double, std::u16string>>{{1.0, u"0 dB"},
                                                      {0.5, u"-6 dB"},
                                                      {0.0001, u"-80 dB"},
                                                      {0.000009, u"-\u221E dB"},
                                                      {0.0, u"-\u221E dB"}}) {
    Automate(kOutputLevelId, level);
    EXPECT_EQ(text, field->GetText()) << level;
    EXPECT_EQ(level, knob->GetValue());
  }
  // The knob turned to its lowest position.
  Automate(kOutputLevelId, 1.0);
  knob->SetValue(0.0);
  EXPECT_EQ(0.0, Value(kOutputLevelId));
  EXPECT_EQ(u"-\u221E dB", field->GetText());

  // The value is drawn in amber while the field is not being edited.
  Automate(kOutputLevelId, 0.5);
  const QD::Rect f = field->GetFrame();
  auto canvas = CG::BitmapContext::Create(uint32_t(f.Width()), uint32_t(f.Height()));
  field->Draw(*canvas, f);
  const Shot shot = Snap(*canvas);
  int amber = 0, dark = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      if (shot.Alpha(x, y) < 200) continue;
      if (shot.Red(x, y) > 200 && shot.Green(x, y) > 140 && shot.Blue(x, y) < 120) ++amber;
      if (shot.Red(x, y) < 60 && shot.Green(x, y) < 60) ++dark;
    }
  EXPECT_GT(amber, 10);
  EXPECT_EQ(0, dark);
}

class MainPaneTest : public EditorPanes {
 protected:
  MainPane* BuildMain() {
    std::unique_ptr<PluginSubpane> pane = std::make_unique<MainPane>(nullptr, &bridge, &proxies);
    return static_cast<MainPane*>(root.AddChild(pane));
  }
};

TEST_F(MainPaneTest, BeforeTheKernelRunsTheDisplaysWait) {
  MainPane* main = BuildMain();
  EXPECT_EQ(u"--:--:--:--", main->GetReadoutPane()->GetShownText());
  EXPECT_FALSE(main->GetReadoutPane()->GetLight()->IsBlinking());
  // Host offset -1 (none): 0 frames in the host's format.
  EXPECT_EQ(u"00:00:00:00", main->GetHostOffsetField()->GetText());
  EXPECT_TRUE(main->GetHostOffsetField()->IsVisible());
  EXPECT_FALSE(main->GetHostOffsetField()->IsEnabled());
  EXPECT_FALSE(main->GetCustomOffsetField()->IsVisible());
}

TEST_F(MainPaneTest, FollowsTheKernelAndTheOffsetSource) {
  MainPane* main = BuildMain();
  Kernel().SetSampleRate(48000.0);
  Kernel().Activate();
  Slice(3, 48000.0 * 2);  // the host plays at 25 fps, two seconds in
  main->Update();
  EXPECT_EQ(u"00:00:02:00", main->GetReadoutPane()->GetShownText());
  EXPECT_TRUE(main->GetReadoutPane()->GetLight()->IsBlinking());
  EXPECT_EQ(u"25 fps", main->GetFrameRatePane()->GetTextPane()->GetText());

  // The host moves to 29.97 fps drop-frame: within one tick the host's offset and format
  // name follow.
  Slice(5, 48000.0 * 2);
  main->SelfIdle();
  EXPECT_EQ(u"00:00:00;00", main->GetHostOffsetField()->GetText());
  EXPECT_EQ(u"29.97 fps Drop", main->GetFrameRatePane()->GetTextPane()->GetText());

  // Custom offset, custom rate of 25 fps: the field shows the offset in that rate at once.
  Automate(kFrameOffsetId, 90000);
  Automate(kFrameRateSourceId, kSourceCustom);
  Automate(kFrameRateId, 2);
  Automate(kFrameOffsetSourceId, kSourceCustom);
  EXPECT_TRUE(main->GetCustomOffsetField()->IsVisible());
  EXPECT_FALSE(main->GetHostOffsetField()->IsVisible());
  Slice(5, 48000.0 * 2);
  main->SelfIdle();
  EXPECT_EQ(u"01:00:00:00", main->GetCustomOffsetField()->GetText());
  EXPECT_EQ(u"01:00:02:00", main->GetReadoutPane()->GetShownText());
  Automate(kFrameRateId, 5);  // 30 fps
  Slice(5, 48000.0 * 2);
  main->SelfIdle();
  EXPECT_EQ(u"00:50:00:00", main->GetCustomOffsetField()->GetText());

  // Back to the host's offset.
  Automate(kFrameOffsetSourceId, kSourceHost);
  EXPECT_FALSE(main->GetCustomOffsetField()->IsVisible());
  EXPECT_TRUE(main->GetHostOffsetField()->IsVisible());

  // The processor goes away: the readout goes dark.
  Kernel().Deactivate();
  main->SelfIdle();
  EXPECT_EQ(u"--:--:--:--", main->GetReadoutPane()->GetShownText());
}

// Text typed into the custom offset field and entered: a label within the day of the format
// in effect reaches the frame offset as the field shows it; a later one is refused and the
// offset keeps its value (the frame offset ends at 2591999).
TEST_F(MainPaneTest, TypedOffsetStaysWithinTheDay) {
  MainPane* main = BuildMain();
  EditValuePane* field = main->GetCustomOffsetField();
  Automate(kFrameOffsetSourceId, kSourceCustom);
  Automate(kFrameRateSourceId, kSourceCustom);
  Kernel().SetSampleRate(48000.0);
  Kernel().Activate();
  struct Row {
    double rate;  // frame-rate value: 5 is 30 fps, 2 is 25 fps, 3 is 29.97 fps drop-frame
    const char16_t* typed;
    double offset;  // -1: refused, the offset stays 90000
  } rows[] = {
      {5, u"23:59:59:29", 2591999}, {5, u"24:00:00:00", -1}, {5, u"99:99:99:99", -1},
      {2, u"23:59:59:24", 2159999}, {2, u"24:00:00:00", -1}, {3, u"23:59:59;29", 2589407},
  };
  for (const Row& r : rows) {
    Automate(kFrameOffsetId, 90000);
    Automate(kFrameRateId, r.rate);
    Slice(0, 0.0);
    main->SelfIdle();
    field->SetText(r.typed);
    const ModifierKeys::Modifiers none;
    const TranslatedKey t = TranslateVirtualKey(win::VK_RETURN, none);
    KeyEvent enter(t.characters, GetKeyCode(win::VK_RETURN), none, t.deadKey, win::VK_RETURN);
    enter.action = GetKeyActionInterpreter()->GetAction(enter);
    field->KeyDown(enter);
    const double expected = r.offset < 0 ? 90000 : r.offset;
    EXPECT_EQ(expected, Value(kFrameOffsetId)) << ToUtf8(r.typed);
    if (r.offset >= 0) {
      EXPECT_EQ(expected, field->GetValue()) << ToUtf8(r.typed);
      EXPECT_EQ(std::u16string(r.typed), field->GetText());
    }
  }
}

// The host sets the frame offset (a preset load, automation) to a value past the day of the
// format the custom field shows: the field's format follows the kernel a tick later, and
// meanwhile it may show the value clamped, but the offset keeps the host's value, and after
// the tick the field shows it in the new format. Shown or hidden, the field writes nothing
// back; a step of the user's still writes.
TEST_F(MainPaneTest, HostOffsetPastTheShownDayIsKept) {
  struct Row {
    int32_t source;         // the offset source: the custom field visible or hidden
    double rate;            // frame-rate value the host sets: 5 is 30 fps, 2 stays at 25 fps
    double offset;          // what the host sets the frame offset to
    const char16_t* shown;  // the custom field after the tick
  } rows[] = {
      {kSourceCustom, 5, 2484000, u"23:00:00:00"},
      {kSourceHost, 5, 2484000, u"23:00:00:00"},
      {kSourceCustom, 2, 2200000, nullptr},  // the kernel wraps it within the day
      {kSourceHost, 2, 2200000, nullptr},
  };
  Kernel().SetSampleRate(48000.0);
  Kernel().Activate();
  for (const Row& r : rows) {
    MainPane* main = BuildMain();
    EditValuePane* field = main->GetCustomOffsetField();
    Automate(kFrameOffsetSourceId, r.source);
    Automate(kFrameRateSourceId, kSourceCustom);
    Automate(kFrameRateId, 2);  // 25 fps
    Automate(kFrameOffsetId, 90000);
    Slice(0, 0.0);
    main->SelfIdle();
    ASSERT_EQ(u"01:00:00:00", field->GetText());
    editor.sent.clear();

    Automate(kFrameRateId, r.rate);
    Automate(kFrameOffsetId, r.offset);
    EXPECT_EQ(r.offset, Value(kFrameOffsetId)) << r.offset;
    Slice(0, 0.0);
    main->SelfIdle();
    main->SelfIdle();
    EXPECT_EQ(r.offset, Value(kFrameOffsetId)) << r.offset;
    EXPECT_EQ(0, editor.sent[kFrameOffsetId]) << r.offset;
    if (r.shown) {
      EXPECT_EQ(r.offset, field->GetValue());
      EXPECT_EQ(std::u16string(r.shown), field->GetText());
    }

    // The user steps the hours down: that goes to the parameter.
    field->WheelGestureBegin({});
    field->WheelStep(QD::Point(), -120, true, {});
    field->WheelGestureEnd();
    EXPECT_EQ(field->GetValue(), Value(kFrameOffsetId)) << r.offset;
    EXPECT_GT(r.offset, Value(kFrameOffsetId)) << r.offset;
    EXPECT_EQ(1, editor.sent[kFrameOffsetId]) << r.offset;
    root.RemoveChild(main);
  }
}

// The kernel publishes on an audio thread while the editor polls on this one: every label the
// readout shows is whole, in drop-frame form.
TEST_F(MainPaneTest, ReadoutWhileTheKernelRunsOnAnotherThread) {
  MainPane* main = BuildMain();
  Automate(kFrameRateSourceId, kSourceCustom);
  Automate(kFrameRateId, 3);  // 29.97 fps drop-frame
  Automate(kGeneratorModeId, 2);
  Kernel().SetSampleRate(48000.0);
  Kernel().Activate();
  std::atomic<bool> stop{false};
  std::atomic<int> slices{0};
  std::thread audio([&] {
    double position = 0;
    while (!stop.load()) {
      Slice(0, position);
      position += 512;
      ++slices;
    }
  });
  // The first slice has published a running state before the editor starts polling.
  while (slices.load() == 0) std::this_thread::yield();
  const std::regex label("[0-2][0-9]:[0-5][0-9]:[0-5][0-9];[0-2][0-9]");
  int shown = 0;
  for (int i = 0; i < 300; ++i) {
    main->SelfIdle();
    const std::string text = ToUtf8(main->GetReadoutPane()->GetShownText());
    if (text == "--:--:--:--") continue;
    EXPECT_TRUE(std::regex_match(text, label)) << text;
    ++shown;
    std::this_thread::yield();
  }
  stop.store(true);
  audio.join();
  EXPECT_GT(shown, 0);
}

}  // namespace
}  // namespace Tikkat
