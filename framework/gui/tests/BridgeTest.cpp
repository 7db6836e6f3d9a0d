// The editor window bridge: a test editor opened through the UI factory, driven by window
// messages, painted into its window's pixels, and refreshed by the process-wide timer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/bridge/BridgeWindowList.h"
#include "gui/bridge/PluginUIFactory.h"
#include "gui/bridge/VPG_HWNDBridge.h"
#include "win/DeviceContext.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/Ole.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

namespace {

using namespace win;
using namespace VexaPluginFramework;
using Mods = ModifierKeys::Modifiers;

struct RecordingHost : InterfaceFromGUIToHost {
  std::vector<std::pair<int, int>> sizes;
  int activity = 0;
  void SizeChanged(int w, int h) override { sizes.emplace_back(w, h); }
  void UserActivity() override { ++activity; }
};

std::vector<std::string> gLog;

// A leaf that draws a solid colour and records what reaches it.
struct Probe : PluginSubpane {
  float r, g, b;
  bool takeWheel = true, takeClick = true, throwInDraw = false;
  Mods lastMods;
  int idles = 0;
  Probe(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}
  bool AcceptsMouse(bool) override { return true; }  // button releases too
  void Draw(CG::Context& ctx, const QD::Rect&) override {
    if (throwInDraw) {
      ctx.SaveState();  // left unbalanced on purpose
      ctx.ClipToRect(CG::Rect(0, 0, 1, 1));
      throw std::runtime_error("probe");
    }
    ctx.SetRGBFillColor(r, g, b, 1);
    ctx.FillRect(CG::Rect(0, 0, GetFrame().Width(), GetFrame().Height()));
  }
  bool MouseDown(const QD::Point& p, Mods m) override {
    gLog.push_back("down " + std::to_string(p.h) + "," + std::to_string(p.v));
    lastMods = m;
    return takeClick;
  }
  bool MouseUp(const QD::Point&, Mods m) override {
    lastMods = m;
    return takeClick;
  }
  bool Wheel(const QD::Point& p, int delta, bool vertical, Mods m) override {
    gLog.push_back("wheel " + std::to_string(delta) + (vertical ? " v " : " h ") +
                   std::to_string(p.h) + "," + std::to_string(p.v));
    lastMods = m;
    return takeWheel;
  }
  void SelfMouseEnter(const QD::Point& p) override {
    gLog.push_back("enter " + std::to_string(p.h) + "," + std::to_string(p.v));
  }
  void SelfMouseMove(const QD::Point& p) override {
    gLog.push_back("move " + std::to_string(p.h) + "," + std::to_string(p.v));
  }
  void SelfMouseExit() override { gLog.push_back("exit"); }
  void SelfIdle() override { ++idles; }
};

// The test product's editor: 200 wide, 100 high, grey, with a red probe at (top 20, left
// 30, bottom 60, right 90).
struct TestMainPane : PluginCompoundPane {
  static bool gHostBackground;
  Probe* probe;
  InterfaceForPluginSubpane* bridge;
  TestMainPane(PluginVariant*, InterfaceForPluginSubpane* b, ParamProxyMgr*) : bridge(b) {
    SetFrame(QD::Rect(0, 0, 100, 200));
    SetHostBackground(gHostBackground);
    std::unique_ptr<PluginSubpane> p = std::make_unique<Probe>(1.0f, 0.0f, 0.0f);
    p->SetFrame(QD::Rect(20, 30, 60, 90));
    probe = static_cast<Probe*>(AddChild(p));
  }
  // While gTakeLetters is set, letters are the editor's own shortcuts; their characters are
  // logged.
  static inline bool gTakeLetters = false;
  bool SelfKeyShortcut(KeyEvent& event) override {
    if (!gTakeLetters || event.keyCode < 54 || event.keyCode > 79) return false;
    gLog.push_back("key " + std::string(event.characters.begin(), event.characters.end()));
    return true;
  }
  void DrawBeforeChildren(CG::Context& ctx, const QD::Rect&) override {
    if (GetHostBackground()) return;  // the host's colour shows through
    ctx.SetRGBFillColor(0.5f, 0.5f, 0.5f, 1);
    ctx.FillRect(CG::Rect(0, 0, GetFrame().Width(), GetFrame().Height()));
  }
};
bool TestMainPane::gHostBackground = false;

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

class Bridge : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    TestMainPane::gHostBackground = false;
    SystemSettings s;
    SetSystemSettings(s);
  }
  void TearDown() override {
    for (HWND w : fWindows)
      if (IsWindow(w)) DestroyWindow(w);
    SetSystemSettings(SystemSettings());
  }

  HWND Open(HWND parent = nullptr) {
    HWND w = fFactory.CreateEditorWindow(parent, &fHost, nullptr, nullptr);
    fWindows.push_back(w);
    return w;
  }
  VPG_HWNDBridge& BridgeOf(HWND w) { return *VPG_HWNDBridge::FromWindow(w); }
  TestMainPane& Main(HWND w) { return static_cast<TestMainPane&>(**BridgeOf(w).ChildrenBegin()); }

  RecordingHost fHost;
  PluginSubpaneUIFactory fFactory{std::make_shared<TypedPluginSubpaneFactory<TestMainPane>>()};
  std::vector<HWND> fWindows;
};

RECT WindowRect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

TEST_F(Bridge, EditorRendersAtDpi96And192WithScaledPixelSizes) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vexa_bridge_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string files[2];
  const UINT dpis[2] = {96, 192};
  for (int i = 0; i < 2; ++i) {
    SystemSettings s;
    s.systemDpi = dpis[i];
    SetSystemSettings(s);
    HWND w = Open();
    const RECT r = WindowRect(w);
    EXPECT_EQ(r.right - r.left, 200 * int(dpis[i]) / 96);
    EXPECT_EQ(r.bottom - r.top, 100 * int(dpis[i]) / 96);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    WindowPixels pixels;
    ASSERT_TRUE(PrintWindowPixels(w, &pixels));
    EXPECT_EQ(pixels.width, uint32_t(r.right - r.left));
    EXPECT_EQ(pixels.height, uint32_t(r.bottom - r.top));
    const int k = int(dpis[i]) / 96;
    HDC dc = GetDC(w);
    EXPECT_EQ(GetPixel(dc, 60 * k, 40 * k), RGB(255, 0, 0));  // inside the probe
    EXPECT_EQ(GetPixel(dc, 10 * k, 10 * k), RGB(128, 128, 128));
    ReleaseDC(w, dc);
    files[i] = (dir / ("editor" + std::to_string(dpis[i]) + ".png")).string();
    ASSERT_TRUE(BridgeOf(w).GetRenderTarget()->GetBitmap()->SavePng(files[i]));
    DestroyWindow(w);
  }
  // Independent check: the files' sizes, and the 192-DPI picture halved matches the 96 one.
  EXPECT_EQ(Shell("identify -format '%w %h' " + files[0]), "200 100");
  EXPECT_EQ(Shell("identify -format '%w %h' " + files[1]), "400 200");
  const std::string halved = (dir / "halved.png").string();
  Shell("convert " + files[1] + " -resize 200x100 " + halved);
  // Resampling may touch a few edge pixels, never the picture.
  const int differing = std::atoi(
      Shell("compare -metric AE -fuzz 5% " + files[0] + " " + halved + " null: 2>&1").c_str());
  EXPECT_LE(differing, 20);
  std::filesystem::remove_all(dir);
}

TEST_F(Bridge, MouseMovesAreTrackedOnceAndConvertedToDips) {
  SystemSettings s;
  s.systemDpi = 192;
  SetSystemSettings(s);
  HWND w = Open();
  SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(100, 80));  // (50, 40) in DIPs: inside the probe
  SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(100, 80));  // repeated by the system
  SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(101, 81));  // the same DIP point
  SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(104, 80));
  SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  EXPECT_EQ(gLog, (std::vector<std::string>{"enter 50,40", "move 52,40", "exit"}));
}

TEST_F(Bridge, WheelMessagesNeedWholeNotchesAndAWheelSetting) {
  HWND w = Open();
  SetWindowPos(w, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const LPARAM at = MAKELPARAM(300 + 50, 200 + 30);  // screen point over the probe
  EXPECT_EQ(SendMessageW(w, WM_MOUSEWHEEL, WPARAM(119) << 16, at), 0);
  EXPECT_EQ(SendMessageW(w, WM_MOUSEWHEEL, WPARAM(uint16_t(-240)) << 16 | MK_SHIFT, at), 0);
  Probe& probe = *Main(w).probe;
  EXPECT_TRUE(probe.lastMods.Shift());
  EXPECT_FALSE(probe.lastMods.Control());
  SendMessageW(w, WM_MOUSEHWHEEL, WPARAM(360) << 16 | MK_CONTROL, at);
  EXPECT_TRUE(probe.lastMods.Control());
  EXPECT_EQ(gLog, (std::vector<std::string>{"wheel -2 v 50,30", "wheel 3 h 50,30"}));
  EXPECT_EQ(fHost.activity, 0);  // the window's wheel path reports nothing to the host

  // Ctrl held on the keyboard adds Command to the wheel's Control.
  InjectKey(VK_CONTROL, true);
  Pump();
  SendMessageW(w, WM_MOUSEWHEEL, WPARAM(120) << 16 | MK_CONTROL, at);
  EXPECT_EQ(probe.lastMods.Word(), ModifierKeys::kCommand | ModifierKeys::kControl);
  InjectKey(VK_CONTROL, false);
  Pump();

  SystemSettings s;
  s.wheelScrollLines = 0;
  SetSystemSettings(s);
  gLog.clear();
  EXPECT_EQ(SendMessageW(w, WM_MOUSEWHEEL, WPARAM(240) << 16, at), 0);
  EXPECT_TRUE(gLog.empty());
}

TEST_F(Bridge, ClicksCarryTheButtonsModifiers) {
  HWND w = Open();
  Probe& probe = *Main(w).probe;
  const LPARAM at = MAKELPARAM(50, 30);
  EXPECT_EQ(SendMessageW(w, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, at), 0);
  EXPECT_EQ(probe.lastMods.Word(), ModifierKeys::kControl);  // right click: Control, never Shift
  SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at);
  EXPECT_EQ(probe.lastMods.Word(), ModifierKeys::kShift);
  SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at);
  EXPECT_EQ(probe.lastMods.Word(), ModifierKeys::kControl);
  SendMessageW(w, WM_LBUTTONUP, MK_SHIFT, at);
  EXPECT_EQ(probe.lastMods.Word(), ModifierKeys::kShift);
  EXPECT_EQ(fHost.activity, 3);  // each handled press
  probe.takeClick = false;
  SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
  EXPECT_EQ(fHost.activity, 3);
}

LRESULT gParentAnswer = 0;
std::vector<UINT> gParentKeys;
LRESULT ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_SYSKEYDOWN || m == WM_KEYDOWN) {
    gParentKeys.push_back(m);
    return gParentAnswer;
  }
  return DefWindowProcW(w, m, wp, lp);
}

HWND MakeHostWindow() {
  static ATOM atom = [] {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = u"bridge-test-host";
    return RegisterClassExW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return CreateWindowExW(0, u"bridge-test-host", u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                         nullptr, nullptr, nullptr, nullptr);
}

TEST_F(Bridge, UnhandledKeysGoToTheParentWithItsAnswer) {
  HWND host = MakeHostWindow();
  HWND w = Open(host);
  gParentAnswer = 1234;
  gParentKeys.clear();
  EXPECT_EQ(SendMessageW(w, WM_SYSKEYDOWN, 'F', 0), 1234);
  EXPECT_EQ(gParentKeys, std::vector<UINT>{WM_SYSKEYDOWN});
  DestroyWindow(host);
}

// The keyboard's Caps Lock is not the modifier word's: a letter typed with it on, and
// without Shift, reaches the panes in lower case; with Shift, in upper case.
TEST_F(Bridge, KeysTypedWithTheRealCapsLockOn) {
  HWND w = Open();
  SetActiveWindow(w);
  SetFocus(w);
  InjectKey(VK_CAPITAL, true);
  InjectKey(VK_CAPITAL, false);
  Pump();
  ASSERT_EQ(1, GetKeyState(VK_CAPITAL) & 1) << "Caps Lock is on";
  gLog.clear();
  TestMainPane::gTakeLetters = true;
  InjectKey('A', true);
  InjectKey('A', false);
  InjectKey(VK_SHIFT, true);
  InjectKey('B', true);
  InjectKey('B', false);
  InjectKey(VK_SHIFT, false);
  Pump();
  TestMainPane::gTakeLetters = false;
  EXPECT_EQ((std::vector<std::string>{"key a", "key B"}), gLog);
  InjectKey(VK_CAPITAL, true);
  InjectKey(VK_CAPITAL, false);
  Pump();
}

TEST_F(Bridge, MainPaneResizeResizesTheWindowAndTellsTheHostOnce) {
  SystemSettings s;
  s.systemDpi = 144;
  SetSystemSettings(s);
  HWND w = Open();
  fHost.sizes.clear();
  Main(w).SetFrame(QD::Rect(0, 0, 50, 120));
  EXPECT_EQ(fHost.sizes, (std::vector<std::pair<int, int>>{{180, 75}}));
  const RECT r = WindowRect(w);
  EXPECT_EQ(r.right - r.left, 180);
  EXPECT_EQ(r.bottom - r.top, 75);
  Main(w).SetFrame(QD::Rect(0, 0, 50, 120));
  EXPECT_EQ(fHost.sizes.size(), 1u);
  EXPECT_EQ(BridgeOf(w).GetFrame(), QD::Rect(0, 0, 50, 120));
}

TEST_F(Bridge, LostTargetIsRebuiltAndThrowingPanesLeaveNothingOpen) {
  HWND w = Open();
  ShowWindow(w, SW_SHOW);
  UpdateWindow(w);
  VPG_HWNDBridge& bridge = BridgeOf(w);
  gfx::RenderTarget* first = bridge.GetRenderTarget();
  ASSERT_NE(first, nullptr);
  first->SimulateLoss();
  InvalidateRect(w, nullptr, 0);
  UpdateWindow(w);
  EXPECT_FALSE(bridge.HasRenderTarget());  // dropped; nothing drawn until the next paint
  InvalidateRect(w, nullptr, 0);
  UpdateWindow(w);
  ASSERT_TRUE(bridge.HasRenderTarget());

  const size_t depth = bridge.GetDrawingContext()->StateDepth();
  Main(w).probe->throwInDraw = true;
  for (int i = 0; i < 2; ++i) {
    InvalidateRect(w, nullptr, 0);
    UpdateWindow(w);  // the window procedure swallows the exception
    EXPECT_FALSE(bridge.GetRenderTarget()->IsDrawing());
    EXPECT_EQ(bridge.GetRenderTarget()->ClipDepth(), 0);
    EXPECT_EQ(bridge.GetDrawingContext()->StateDepth(), depth) << "paint " << i;
  }
  RECT update;
  EXPECT_FALSE(GetUpdateRect(w, &update, 0));
  Main(w).probe->throwInDraw = false;
  InvalidateRect(w, nullptr, 0);
  UpdateWindow(w);
  HDC dc = GetDC(w);
  EXPECT_EQ(GetPixel(dc, 60, 40), RGB(255, 0, 0));
  ReleaseDC(w, dc);
}

TEST_F(Bridge, HostBackgroundIsSampledAboveTheWindow) {
  TestMainPane::gHostBackground = true;
  HWND host = MakeHostWindow();
  SetWindowPixelSource(host, [](WindowPixels& out) {
    out.width = 400;
    out.height = 300;
    out.pixels.assign(400 * 300, 0xFF000000u);
    out.pixels[size_t(19) * 400 + 10] = 0xFF203040u;  // just above the editor's corner
    return true;
  });
  HWND w = Open(host);
  SetWindowPos(w, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(BridgeOf(w).UsesHostBackground());
  InvalidateRect(w, nullptr, 0);
  UpdateWindow(w);
  HDC dc = GetDC(w);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0x20, 0x30, 0x40));
  ReleaseDC(w, dc);
  SetWindowPixelSource(host, {});
  DestroyWindow(host);
}

TEST_F(Bridge, TopLevelWindowSamplesItselfForTheHostBackground) {
  TestMainPane::gHostBackground = true;
  HWND w = Open();  // no parent: no ancestor to read, the pixel above is outside the window
  ShowWindow(w, SW_SHOW);
  InvalidateRect(w, nullptr, 0);
  UpdateWindow(w);
  HDC dc = GetDC(w);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));  // CLR_INVALID read as a colour
  ReleaseDC(w, dc);
}

TEST_F(Bridge, DestroyRevokesTheDropTargetAndTheLastReferenceDeletes) {
  HWND w = Open();
  VPG_HWNDBridge* bridge = VPG_HWNDBridge::FromWindow(w);
  IDropTarget* target = GetRegisteredDropTarget(w);
  ASSERT_NE(target, nullptr);
  target->AddRef();  // a drag in progress holds the bridge
  DestroyWindow(w);
  EXPECT_EQ(GetRegisteredDropTarget(w), nullptr);
  EXPECT_EQ(VPG_HWNDBridge::FromWindow(w), nullptr);
  // Still alive: its tree can be asked.
  EXPECT_EQ(bridge->GetFrame(), QD::Rect(0, 0, 100, 200));
  EXPECT_EQ(target->Release(), 0u);  // the last reference deletes it (ASan would see a leak)
}

TEST_F(Bridge, PanesTakeLayoutRectanglesAndAskForFocus) {
  HWND w = Open();
  VPG_HWNDBridge& bridge = BridgeOf(w);
  const auto dir =
      std::filesystem::temp_directory_path() / ("vexa_bridge_layout_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::FILE* f = std::fopen((dir / "Layout.xml").c_str(), "w");
    std::fputs("<Layout><RectSet id=\"2\"><TLBR id=\"5\">1,2,30,40</TLBR></RectSet></Layout>", f);
    std::fclose(f);
  }
  const std::string file = (dir / "Layout.xml").string();
  bridge.GetLayout() =
      LayoutResource([file](const char*) { return WideString(file.begin(), file.end()); });
  PluginSubpane* pane =
      bridge.AddPaneAtLayoutRect(std::make_unique<Probe>(0, 0, 1), 2, 5, &Main(w));
  EXPECT_EQ(pane->GetFrame(), QD::Rect(1, 2, 30, 40));
  EXPECT_EQ(pane->GetParent(), &Main(w));
  EXPECT_EQ(bridge.GetLayoutRect(2, 6), QD::Rect());
  bridge.RequestFocus(&Main(w));
  EXPECT_EQ(GetFocus(), w);
  EXPECT_EQ(bridge.GetFocusedChild(), &Main(w));
  std::filesystem::remove_all(dir);
}

TEST_F(Bridge, RefreshTicksReachThePanesUntilTheWindowGoes) {
  // Timed from before the window is listed: the first tick it gets may have been due just
  // before, and a late tick lets the next one follow at once, so five ticks take at least
  // three whole periods.
  const auto start = std::chrono::steady_clock::now();
  HWND w = Open();
  EXPECT_EQ(BridgeWindowList::Get().Windows(), std::vector<HWND>{w});
  Probe& probe = *Main(w).probe;
  while (probe.idles < 5 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, 0);
    Pump();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(probe.idles, 5);
  EXPECT_GE(ms, 3 * 33);  // never faster than the timer
  DestroyWindow(w);
  EXPECT_TRUE(BridgeWindowList::Get().Windows().empty());
}

}  // namespace

namespace {
// The host's view of an editor window: when the host lets go of it, it destroys its window.
struct ClosingHostView : InterfaceFromGUIToHost {
  HWND window = nullptr;
  ~ClosingHostView() override { DestroyWindow(window); }
  void SizeChanged(int, int) override {}
  void UserActivity() override { gLog.push_back("activity"); }
};
ClosingHostView* gClosingView = nullptr;
constexpr UINT kHostLetsGo = WM_USER + 40;

LRESULT ClosingHostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == kHostLetsGo) {
    delete gClosingView;
    gClosingView = nullptr;
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

// A pane whose press runs a modal loop (as a knob drag or a popup menu does), which
// dispatches the host's messages; it looks at itself once the loop is over.
struct ModalPress : PluginSubpane {
  HWND host = nullptr;
  bool AcceptsMouse(bool) override { return true; }
  bool MouseDown(const QD::Point&, Mods) override {
    PostMessageW(host, kHostLetsGo, 0, 0);
    Pump();
    if (!BridgeWindowList::Get().Windows().empty()) gLog.push_back("still ticked");
    gLog.push_back(GetParent() ? "press over" : "orphaned");
    return true;
  }
};
}  // namespace

TEST_F(Bridge, HostClosingTheEditorDuringAModalPressLetsThePressFinish) {
  static ATOM atom = [] {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = ClosingHostProc;
    wc.lpszClassName = u"bridge-test-closing-host";
    return RegisterClassExW(&wc);
  }();
  ASSERT_NE(atom, 0);
  HWND host = CreateWindowExW(0, u"bridge-test-closing-host", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
  gClosingView = new ClosingHostView;
  HWND w = fFactory.CreateEditorWindow(nullptr, gClosingView, nullptr, nullptr);
  gClosingView->window = w;
  std::unique_ptr<PluginSubpane> p = std::make_unique<ModalPress>();
  static_cast<ModalPress&>(*p).host = host;
  p->SetFrame(QD::Rect(70, 0, 100, 20));
  Main(w).AddChild(p);

  EXPECT_EQ(SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 80)), 0);
  EXPECT_EQ(gClosingView, nullptr);
  EXPECT_FALSE(IsWindow(w));
  // The closed window left the refresh list at once; the pane was still in its tree when
  // its loop ended; the host that had gone heard nothing of the press.
  EXPECT_EQ(gLog, std::vector<std::string>{"press over"});
  DestroyWindow(host);
}
