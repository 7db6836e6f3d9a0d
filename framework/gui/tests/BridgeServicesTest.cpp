// What the editor window does for its panes: native popup menus, popup pane windows, file
// dialogs, drops from other programs and drags to them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestProductDefinition.h"
#include "TestProductEditor.h"
#include "core/params/ParamStore.h"
#include "core/presets/PresetFormat.h"
#include "gui/bridge/PluginUIFactory.h"
#include "gui/bridge/VPG_HWNDBridge.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/views/ParamProxyEditor.h"
#include "win/Clock.h"
#include "win/DragDrop.h"
#include "win/FileDialogs.h"
#include "win/Input.h"
#include "win/Menus.h"
#include "win/MessageQueue.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

namespace {

using namespace win;
using namespace VexaPluginFramework;
using Mods = ModifierKeys::Modifiers;
namespace fs = std::filesystem;

// The picker a pane pops up: records what reaches it, in its own coordinates.
struct Picker : PluginSubpane {
  std::vector<std::string> log;
  QD::Point screenOrigin;
  bool AcceptsMouse(bool) override { return true; }
  bool MouseDown(const QD::Point& p, Mods) override {
    log.push_back("down " + std::to_string(p.h) + "," + std::to_string(p.v));
    screenOrigin = GetGlobalOffset();
    return true;
  }
  bool MouseUp(const QD::Point& p, Mods) override {
    log.push_back("up " + std::to_string(p.h) + "," + std::to_string(p.v));
    return true;
  }
  void SelfPointerMove(const QD::Point&, bool buttonDown) override {
    log.push_back(buttonDown ? "drag" : "hover");
  }
};

// 200 x 100: a menu pane at the top left; a click elsewhere pops the picker up at the click.
struct ServiceMain : PluginCompoundPane {
  static ServiceMain* last;
  MenuPane* menuPane;
  std::unique_ptr<PluginSubpane> picker;
  Picker* pickerRaw;
  CG::Point offset;
  bool pickerCameBack = false;
  ServiceMain(PluginVariant*, InterfaceForPluginSubpane*, ParamProxyMgr*) {
    last = this;
    SetFrame(QD::Rect(0, 0, 100, 200));
    auto menu = std::make_shared<Menu>();
    menu->AppendItems({u"A", u"B"});
    auto sub = std::make_shared<Menu>();
    sub->AppendItems({u"B1", u"B2", u"B3"});
    menu->GetItem(1)->SetSubmenu(sub);
    auto style = std::make_shared<Text::Style>("Arial", 0, 0, 0, 12.0, CG::Color{0, 0, 0, 1});
    std::unique_ptr<MenuDrawer> drawer = std::make_unique<TextMenuDrawer>(
        style, 2, QD::Rect(0, 0, 20, 80), std::make_shared<StandardMenuItemLabeller>(1), false);
    std::unique_ptr<PluginSubpane> m = std::make_unique<MenuPane>(menu, drawer);
    m->SetFrame(QD::Rect(0, 0, 20, 80));
    menuPane = static_cast<MenuPane*>(AddChild(m));
    picker = std::make_unique<Picker>();
    pickerRaw = static_cast<Picker*>(picker.get());
    picker->SetFrame(QD::Rect(0, 0, 40, 60));
  }
  bool SelfMouseDown(const QD::Point& p, Mods) override {
    PopupCustomMenu(picker, p, offset);
    pickerCameBack = picker.get() == pickerRaw && !picker->GetParent();
    return true;
  }
};
ServiceMain* ServiceMain::last = nullptr;

constexpr UINT kQuitSeen = WM_USER + 77;

class Services : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    ClearPopupMenuScripts();
    ResetDragDrop();
    ResetFileDialogs();
    fakeclock::Install();
  }
  void TearDown() override {
    for (HWND w : windows)
      if (IsWindow(w)) DestroyWindow(w);
    fakeclock::Uninstall();
    ResetDragDrop();
    ResetWindowSystem();
  }
  HWND Open(PluginSubpaneUIFactory& factory, int x, int y, ParamProxyMgr* proxies = nullptr) {
    HWND w = factory.CreateEditorWindow(nullptr, nullptr, nullptr, proxies);
    SetWindowPos(w, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    windows.push_back(w);
    return w;
  }
  // Presses at the screen point now and runs the loop until the queue is empty and the
  // scheduled input has been played; answers the quit code, or -1.
  int PressAndRun(int x, int y, double untilMs) {
    fakeclock::ScheduleAt(untilMs, [] { PostMessageW(nullptr, kQuitSeen, 0, 0); });
    InjectMouseMove(x, y);
    InjectMouseButton(0, true);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      if (msg.message == kQuitSeen) return -1;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    return int(msg.wParam);
  }
  std::vector<HWND> windows;
  PluginSubpaneUIFactory factory{std::make_shared<TypedPluginSubpaneFactory<ServiceMain>>()};
};

TEST_F(Services, NativeMenusOpenAtTheScaledPointAndAnswerPaths) {
  SystemSettings s;
  s.systemDpi = 192;
  SetSystemSettings(s);
  Open(factory, 100, 50);
  ServiceMain& main = *ServiceMain::last;
  QueuePopupMenuScript({{1}, 2});
  PressAndRun(100 + 2 * 30, 50 + 2 * 15, 100);
  EXPECT_EQ((std::vector<int>{1, 2}), main.menuPane->GetSelection());
  auto traces = TakePopupMenuTraces();
  ASSERT_EQ(1u, traces.size());
  // The menu pane asks for (h = left + 1, v = click - 8) in DIPs: (1, 7), doubled, on screen.
  EXPECT_EQ(100 + 2 * 1, traces[0].x);
  EXPECT_EQ(50 + 2 * 7, traces[0].y);
  ASSERT_EQ(2u, traces[0].menus.size()) << "the submenu was filled when it opened";
  EXPECT_EQ(u"B3", traces[0].menus[1][2].text);
  EXPECT_EQ(0, LiveMenuCount());
}

TEST_F(Services, AQuickClickOpensThePopupAndTheNextPressChooses) {
  Open(factory, 100, 50);
  ServiceMain& main = *ServiceMain::last;
  fakeclock::ScheduleAt(10, [] { InjectMouseButton(0, false); });
  fakeclock::ScheduleAt(50, [] { InjectMouseMove(150 + 4, 110 + 4); });
  fakeclock::ScheduleAt(60, [] { InjectMouseMove(150 + 5, 110 + 5); });
  fakeclock::ScheduleAt(1000, [] { InjectMouseButton(0, true); });
  fakeclock::ScheduleAt(1010, [] { InjectMouseButton(0, false); });
  // Pressed at (50, 60) in the window: the picker's top-left goes there on screen.
  PressAndRun(150, 110, 2000);
  // The opening release reaches the picker too (at its origin); the popup stays open.
  EXPECT_EQ((std::vector<std::string>{"up 0,0", "hover", "down 5,5"}), main.pickerRaw->log);
  EXPECT_EQ(QD::Point(110, 150), main.pickerRaw->screenOrigin);
  EXPECT_TRUE(main.pickerCameBack);
  EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(Services, PressDragAndALateReleaseChooseOnTheRelease) {
  Open(factory, 100, 50);
  ServiceMain& main = *ServiceMain::last;
  fakeclock::ScheduleAt(100, [] { InjectMouseMove(150 + 19, 110 + 10); });
  fakeclock::ScheduleAt(110, [] { InjectMouseMove(150 + 20, 110 + 10); });
  fakeclock::ScheduleAt(700, [] { InjectMouseButton(0, false); });
  PressAndRun(150, 110, 2000);
  // The held button does not show while the popup is open; the release goes to the picker.
  EXPECT_EQ((std::vector<std::string>{"hover", "up 20,10"}), main.pickerRaw->log);
  EXPECT_TRUE(main.pickerCameBack);
}

TEST_F(Services, AQuitDuringThePopupEndsItAndReachesTheOuterLoop) {
  Open(factory, 100, 50);
  ServiceMain& main = *ServiceMain::last;
  fakeclock::ScheduleAt(10, [] { InjectMouseButton(0, false); });
  fakeclock::ScheduleAt(20, [] { PostQuitMessage(42); });
  EXPECT_EQ(42, PressAndRun(150, 110, 5000));
  EXPECT_TRUE(main.pickerCameBack);
}

TEST_F(Services, APopupHangingBelowTheWorkAreaMovesUp) {
  SetMonitors({{RECT{0, 0, 1000, 800}, RECT{0, 0, 1000, 760}}});
  Open(factory, 100, 690);  // the click below is at (50, 50) in the window
  ServiceMain& main = *ServiceMain::last;
  main.picker->SetFrame(QD::Rect(0, 0, 120, 60));  // would reach 740 + 120 = 860
  fakeclock::ScheduleAt(10, [] { InjectMouseButton(0, false); });
  fakeclock::ScheduleAt(1000, [] { InjectMouseButton(0, true); });
  fakeclock::ScheduleAt(1010, [] { InjectMouseButton(0, false); });
  PressAndRun(150, 740, 2000);
  ASSERT_FALSE(main.pickerRaw->log.empty());
  EXPECT_EQ(760 - 120, main.pickerRaw->screenOrigin.v) << "its bottom meets the work area";
  EXPECT_EQ(150, main.pickerRaw->screenOrigin.h);
}

// The editor's host side: records the gestures preset loads make.
struct RecordingHost : EditorToHostInterface {
  std::vector<std::string> calls;
  std::map<int32_t, double> values;
  void BeginGesture(int32_t id) override { calls.push_back("begin " + std::to_string(id)); }
  void EndGesture(int32_t id) override { calls.push_back("end " + std::to_string(id)); }
  void WriteAutomation(int32_t id, double v) override {
    calls.push_back("value " + std::to_string(id));
    values[id] = v;
  }
  double ReadAutomatableValue(int32_t id) override { return values[id]; }
  double ConstrainValue(double v) override { return v; }
  void SetValue(int32_t id, double v) override { values[id] = v; }
  double ReadValue(int32_t id) override { return values[id]; }
};

std::vector<uint8_t> FileList(const std::vector<WideString>& paths) {
  HGLOBAL block = CreateFileListBlock(paths);
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  std::vector<uint8_t> bytes(p, p + GlobalSize(block));
  GlobalUnlock(block);
  GlobalFree(block);
  return bytes;
}

WideString W(const fs::path& p) {
  std::string s = p.string();
  return WideString(s.begin(), s.end());
}

class Drops : public Services {
 protected:
  void SetUp() override {
    Services::SetUp();
    dir = fs::temp_directory_path() / ("vexa-drops-" + std::to_string(getpid()));
    fs::create_directories(dir);
    product = testproduct::MakeTestProduct();
    // A preset of the product with the gain at 0.75.
    const PresetFormat& format = product->GetPresetFormat();
    auto writer = format.NewWriter(testproduct::kProductCode, product->GetPresetSubCode());
    ParamStore gain(testproduct::kGain);
    const double v = 0.75;
    gain.SetValueBytes(&v, sizeof v);
    writer->AddParam(gain);
    format.WritePresetFile(*writer, W(dir / "Warm.vexapreset"));
    std::ofstream(dir / "notes.txt") << "not a preset";
    cache =
        std::make_unique<ParamProxyEditor>(&host, product->GetVariant(testproduct::kStereoVariant));
    editorFactory = testproduct::MakeEditorFactory();
    window = Open(static_cast<PluginSubpaneUIFactory&>(*editorFactory), 100, 50,
                  cache->GetParamProxyMgr());
    host.calls.clear();
  }
  void TearDown() override {
    Services::TearDown();
    fs::remove_all(dir);
  }
  DragSession::Answer DropFiles(const std::vector<WideString>& paths, DWORD* enterEffect,
                                DWORD* overEffect) {
    MemoryDataObject* data = CreateMemoryDataObject();
    MemoryDataObjectAdd(data, CF_HDROP, FileList(paths));
    DragSession session(AsDataObject(data));
    AsDataObject(data)->Release();
    *enterEffect = session.Enter(POINT{150, 80}).effect;
    highlightedDuringDrag = VPG_HWNDBridge::FromWindow(window)->IsHighlighted();
    *overEffect = session.Over(POINT{160, 90}).effect;
    return session.Drop(POINT{160, 90});
  }
  fs::path dir;
  std::unique_ptr<PluginVariantMgr> product;
  RecordingHost host;
  std::unique_ptr<ParamProxyEditor> cache;
  std::shared_ptr<PluginUIFactory> editorFactory;
  HWND window = nullptr;
  bool highlightedDuringDrag = false;
};

TEST_F(Drops, OnePresetFileLoadsAndAnswersCopy) {
  DWORD enter, over;
  auto dropped = DropFiles({W(dir / "Warm.vexapreset")}, &enter, &over);
  EXPECT_EQ(DROPEFFECT_COPY, enter);
  EXPECT_TRUE(highlightedDuringDrag);
  EXPECT_EQ(DROPEFFECT_COPY, over);
  EXPECT_EQ(S_OK, dropped.result);
  EXPECT_EQ(DROPEFFECT_COPY, dropped.effect);
  EXPECT_EQ((std::vector<std::string>{"begin 1", "value 1", "end 1"}), host.calls);
  EXPECT_EQ(0.75, host.values[testproduct::kGain]);
  EXPECT_FALSE(VPG_HWNDBridge::FromWindow(window)->IsHighlighted());
}

TEST_F(Drops, TwoFilesOrAnotherFileAnswerNone) {
  struct Row {
    std::vector<WideString> files;
  } rows[] = {{{W(dir / "Warm.vexapreset"), W(dir / "Warm.vexapreset")}},
              {{W(dir / "notes.txt")}},
              {{W(dir / "missing.vexapreset")}}};
  for (auto& row : rows) {
    DWORD enter, over;
    auto dropped = DropFiles(row.files, &enter, &over);
    EXPECT_EQ(DROPEFFECT_NONE, enter);
    EXPECT_FALSE(highlightedDuringDrag);
    EXPECT_EQ(DROPEFFECT_COPY, over) << "moves answer copy whatever the panes think";
    EXPECT_EQ(DROPEFFECT_NONE, dropped.effect);
  }
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(Drops, NullEffectPointersAndPanesThatThrow) {
  VPG_HWNDBridge* bridge = VPG_HWNDBridge::FromWindow(window);
  MemoryDataObject* data = CreateMemoryDataObject();
  IDropTarget* target = static_cast<IDropTarget*>(bridge);
  EXPECT_EQ(E_INVALIDARG, target->DragEnter(AsDataObject(data), 0, POINTL{}, nullptr));
  EXPECT_EQ(E_INVALIDARG, target->DragOver(0, POINTL{}, nullptr));
  EXPECT_EQ(E_INVALIDARG, target->Drop(AsDataObject(data), 0, POINTL{}, nullptr));
  // A filenames entry without a path: the handler's subscript fails; the drop answers none.
  MemoryDataObjectAdd(data, CF_HDROP, FileList({}));
  DWORD effect = 99;
  EXPECT_EQ(S_OK, target->DragEnter(AsDataObject(data), 1, POINTL{150, 80}, &effect));
  EXPECT_EQ(DROPEFFECT_NONE, effect);
  effect = 99;
  EXPECT_EQ(E_UNEXPECTED, target->Drop(AsDataObject(data), 0, POINTL{150, 80}, &effect));
  EXPECT_EQ(DROPEFFECT_NONE, effect);
  EXPECT_EQ(S_OK, target->DragLeave()) << "nothing left to leave";
  AsDataObject(data)->Release();
}

// A pane that starts drags of a text.
struct DragSource : PluginSubpane {
  int32_t operations = Pasteboard::kOperationCopy;
  bool result = false;
  bool AcceptsMouse(bool) override { return true; }
  bool SelfMouseDown(const QD::Point&, Mods) override {
    auto item = std::make_shared<Pasteboard::Item>();
    item->AddData(Pasteboard::ByteData::FromText(u"dragged"), Pasteboard::UtxtType());
    auto board = std::make_shared<Pasteboard::Board>();
    board->AddItem(item);
    board->SetAllowedOperations(operations);
    DnD::Drag drag(board);
    result = InitiateDrag(drag);
    return true;
  }
};

TEST_F(Services, DragsOfferTheBoardAndFollowTheButtons) {
  Open(factory, 100, 50);
  ServiceMain& main = *ServiceMain::last;
  std::unique_ptr<PluginSubpane> s = std::make_unique<DragSource>();
  s->SetFrame(QD::Rect(50, 100, 90, 190));
  auto* source = static_cast<DragSource*>(main.AddChild(s));
  struct Row {
    DragScript script;
    int32_t operations;
    HRESULT result;
    DWORD okEffects;
    bool taken;
  } rows[] = {
      {{{{false, MK_LBUTTON}, {true, MK_LBUTTON}}, false, POINT{}, DROPEFFECT_COPY},
       1,
       DRAGDROP_S_CANCEL,
       1,
       false},
      {{{{false, MK_LBUTTON | MK_RBUTTON}}, false, POINT{}, DROPEFFECT_COPY},
       1 | 4,
       DRAGDROP_S_DROP,
       3,
       true},
      {{{{false, MK_LBUTTON}}, false, POINT{}, DROPEFFECT_LINK}, 2, DRAGDROP_S_DROP, 4, true},
      {{{}, false, POINT{}, DROPEFFECT_COPY}, 0, DRAGDROP_S_DROP, 0, false},
  };
  for (auto& row : rows) {
    source->operations = row.operations;
    QueueDragScript(row.script);
    PressAndRun(100 + 150, 50 + 70, fakeclock::NowMs() + 100);
    InjectMouseButton(0, false);
    auto traces = TakeDragTraces();
    ASSERT_EQ(1u, traces.size());
    EXPECT_EQ(row.result, traces[0].result);
    EXPECT_EQ(row.okEffects, traces[0].okEffects);
    EXPECT_EQ(row.taken, source->result);
    if (row.result == DRAGDROP_S_DROP) {
      EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS,
                traces[0].feedback.empty() ? DRAGDROP_S_USEDEFAULTCURSORS : traces[0].feedback[0]);
    }
    // What the board offered: the text, with its terminating 0.
    FORMATETC f;
    f.cfFormat = CF_UNICODETEXT;
    STGMEDIUM m;
    ASSERT_EQ(S_OK, traces[0].data->GetData(&f, &m));
    EXPECT_EQ(16u, GlobalSize(m.hGlobal));
    ReleaseStgMedium(&m);
    traces[0].data->Release();
  }
}

TEST_F(Services, FileRequestsReachTheDialogsOwnedByTheWindow) {
  HWND w = Open(factory, 100, 50);
  ServiceMain& main = *ServiceMain::last;
  NavServices::DialogOptions o;
  o.ownedByWindow = true;
  QueueFileDialogScript({false, {u"/tmp/a.vexapreset"}, {}});
  auto reply = main.menuPane->GetFiles(o, nullptr);
  EXPECT_TRUE(reply.confirmed);
  EXPECT_EQ((std::vector<WideString>{u"/tmp/a.vexapreset"}), reply.files);
  QueueFileDialogScript({false, {u"/tmp/b.vexapreset"}, {}});
  EXPECT_EQ(u"/tmp/b.vexapreset", main.menuPane->PutFile(o).path);
  auto traces = TakeFileDialogTraces();
  ASSERT_EQ(2u, traces.size());
  EXPECT_EQ(w, traces[0].owner);
  EXPECT_TRUE(traces[1].save);
}

}  // namespace
