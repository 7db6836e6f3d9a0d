// The bridge's editor pane over the test effect's view: the view in the pane's window, sizes
// reaching window and host site, resize requests, the frame's interfaces, options, keys
// passed to the parent, and the view closed before its plug-in goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestEffectClass.h"
#include "TestModules.h"
#include "TestSupport.h"
#include "core/settings/IZunEffectSettings.h"
#include "host/HostRender.h"
#include "host/MemoryVexaStream.h"
#include "shell/BundleResources.h"
#include "shell/VSTWrapper.h"
#include "shell/ZUNApplication.h"
#include "shell/ZunVST3SupportEffect.h"
#include "shell/ZunVST3SupportPane.h"
#include "win/DeviceContext.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

namespace {

using namespace vst3test;
using namespace Steinberg;

constexpr uint32_t kCntl = 0x436E746C, kVst3 = 0x56737433;

class Site : public IZunPaneSite {
 public:
  void SizeChanged(int16_t height, int16_t width) override { sizes.emplace_back(height, width); }
  void AttachWindow(int32_t code, void* window, intptr_t zero) override {
    attached.push_back({code, window, zero});
  }
  struct Attach {
    int32_t code;
    void* window;
    intptr_t zero;
  };
  std::vector<std::pair<int16_t, int16_t>> sizes;  // (height, width)
  std::vector<Attach> attached;
};

// A restore of one chunk through the effect's settings, as the host gives it.
void Restore(IZunEffectSettings* settings, uint32_t id, const std::vector<uint8_t>& bytes) {
  auto* stream = vexahost::MemoryVexaStream::Create(bytes.data(), int32_t(bytes.size()));
  VexaErrorInfo error{};
  settings->ReadSetting(&error, int32_t(bytes.size()), int32_t(id), 0, stream);
  EXPECT_EQ(0, int32_t{error.code});
  stream->Release();
}

// The test effect's controller state: its magic, then the editor's width and height.
std::vector<uint8_t> EditorSizeState(int32_t width, int32_t height) {
  std::vector<uint8_t> bytes;
  for (uint32_t v : {0x56585443u, uint32_t(width), uint32_t(height)})
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  return bytes;
}

class Pane : public ::testing::Test {
 protected:
  void SetUp() override {
    bridge::SetEditorDisplayAllowed(false);  // the headless window, display or not
    win::fakeclock::Install();
    fClass = MakeTestEffectClass();
    VexaErrorInfo error{};
    fEffect = static_cast<ZunVST3SupportEffect*>(
        fClass->CreateEffect(&error, fClass->GetVariantIDAt(0), 0));
    ASSERT_TRUE(fEffect);
    fContext.blockSize = 512;
  }
  void TearDown() override {
    if (fPane) fPane->Release();
    ReleaseTestEffect(fProc, fEffect, fClass);
    bridge::SetEditorDisplayAllowed(true);
    unsetenv(kEffectViewTypeVariable);
  }
  ZunVST3SupportPane* MakePane() {
    VexaErrorInfo error{};
    auto* pane = static_cast<ZunVST3SupportPane*>(fEffect->GetView(&error));
    EXPECT_EQ(0, int32_t{error.code});
    pane->SetHostSite(&fSite);
    return pane;
  }
  IZunEffectProc* MakeProc() {
    VexaErrorInfo error{};
    IZunEffectProc* proc = fEffect->CreateProc(&error, &fContext, 0);
    EXPECT_TRUE(proc) << error.text3;
    return proc;
  }
  static std::pair<int, int> WindowSize(win::HWND window) {
    win::RECT r{};
    win::GetClientRect(window, &r);
    return {r.right, r.bottom};
  }

  ZunVST3SupportClass* fClass = nullptr;
  ZunVST3SupportEffect* fEffect = nullptr;
  ZunVST3SupportPane* fPane = nullptr;
  IZunEffectProc* fProc = nullptr;
  vexahost::HostProcessingContext fContext;
  Site fSite;
};

TEST_F(Pane, TheViewOpensWithTheInstanceAndSizesWindowAndSite) {
  CallLog log;
  // The editor's size comes with the plug-in's state, restored before the instance exists.
  Restore(fEffect->GetSettings(), kCntl, EditorSizeState(600, 400));
  std::vector<uint8_t> id(kEffectComponentId.bytes, kEffectComponentId.bytes + 16);
  Restore(fEffect->GetSettings(), kVst3, id);

  fPane = MakePane();
  fPane->CreateView();  // no instance yet: nothing opens
  EXPECT_FALSE(fPane->IsAttached());
  EXPECT_TRUE(fSite.attached.empty());

  fProc = MakeProc();  // a new instance opens the pane's view
  ASSERT_TRUE(fPane->IsAttached());
  EXPECT_STREQ(kPlatformTypeHWND, fPane->PlatformType());
  ASSERT_EQ(1u, fSite.attached.size());
  EXPECT_EQ(IZunPaneSite::kWindowCode, fSite.attached[0].code);
  EXPECT_EQ(static_cast<void*>(fPane->Window()), fSite.attached[0].window);
  EXPECT_EQ(0, fSite.attached[0].zero);
  ASSERT_FALSE(fSite.sizes.empty());
  EXPECT_EQ((std::pair<int16_t, int16_t>{400, 600}), fSite.sizes.back());
  EXPECT_EQ((std::pair<int, int>{600, 400}), WindowSize(fPane->Window()));
  std::vector<std::string> opening;
  for (const std::string& line : log.lines())
    for (const char* prefix :
         {"effect.controller.createView", "effect.view.setFrame", "effect.view.attached"})
      if (line.rfind(prefix, 0) == 0) opening.push_back(line);
  EXPECT_EQ((std::vector<std::string>{"effect.controller.createView editor",
                                      "effect.view.setFrame set", "effect.view.attached HWND"}),
            opening);

  // What the view draws shows in the pane's window.
  win::WindowPixels pixels;
  ASSERT_TRUE(win::PrintWindowPixels(fPane->Window(), &pixels));
  EXPECT_EQ(600u, pixels.width);
  EXPECT_EQ(400u, pixels.height);
  EXPECT_NE(pixels.pixels.front(), pixels.pixels[size_t(200) * 600 + 300]);

  // Opening again while open changes nothing.
  fPane->CreateView();
  EXPECT_EQ(1u, fSite.attached.size());
  EXPECT_EQ(1, log.count("effect.controller.createView editor"));
}

TEST_F(Pane, ResizeRequestsResizeTheHeldViewWhicheverViewAsks) {
  fPane = MakePane();
  fProc = MakeProc();
  ASSERT_TRUE(fPane->IsAttached());
  ViewRect start;
  fPane->View()->getSize(&start);
  CallLog log;
  const struct {
    char16_t key;
    int width, height;
  } rows[] = {{u'r', start.getWidth() + 40, start.getHeight() + 20},
              {u'R', start.getWidth() + 80, start.getHeight() + 40}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<char>(row.key));
    log.clear();
    fSite.sizes.clear();
    EXPECT_EQ(kResultOk, fPane->View()->onKeyDown(row.key, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"effect.view.onSize " + std::to_string(row.width) + " " +
                                        std::to_string(row.height)}),
              log.matching("effect.view.onSize"));
    EXPECT_EQ((std::vector<std::pair<int16_t, int16_t>>{{int16_t(row.height), int16_t(row.width)}}),
              fSite.sizes);
    EXPECT_EQ((std::pair<int, int>{row.width, row.height}), WindowSize(fPane->Window()));
  }
  // Closed, a request does nothing and still succeeds.
  fPane->CloseView();
  ViewRect any{0, 0, 10, 10};
  fSite.sizes.clear();
  EXPECT_EQ(kResultOk, fPane->resizeView(nullptr, &any));
  EXPECT_TRUE(fSite.sizes.empty());
}

TEST_F(Pane, TheFrameAnswersItselfAndTheHostsRunLoop) {
  fPane = MakePane();
  IPlugFrame* frame = fPane;
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(kResultOk, frame->queryInterface(IPlugFrame::iid, &out));
  EXPECT_EQ(static_cast<IPlugFrame*>(fPane), out);
  EXPECT_EQ(kResultOk, frame->queryInterface(FUnknown::iid, &out));
  EXPECT_EQ(static_cast<IPlugFrame*>(fPane), out);
  EXPECT_EQ(kResultOk, frame->queryInterface(Linux::IRunLoop::iid, &out));
  EXPECT_EQ(static_cast<Linux::IRunLoop*>(Vst::ZUNApplication::Get()), out);
  EXPECT_EQ(kNoInterface, frame->queryInterface(IPlugView::iid, &out));
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(1000u, frame->addRef());
  EXPECT_EQ(1000u, frame->release());
}

TEST_F(Pane, OptionsAnsweredAndLeftAlone) {
  fPane = MakePane();
  const struct {
    int32_t option;
    bool answered;
    bool value;
  } rows[] = {{0, false, true}, {1, false, true}, {2, true, true},
              {3, true, true},  {4, true, false}, {5, false, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.option);
    bool answer = true;  // what an unanswered option leaves
    EXPECT_EQ(row.answered, fPane->QueryFeature(row.option, 0, &answer));
    EXPECT_EQ(row.value, answer);
  }
  EXPECT_EQ(static_cast<IZunEffect*>(fEffect), fPane->GetEffect());
}

std::vector<win::UINT> gParentSaw;
win::LRESULT ParentProc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
  if (m >= win::WM_KEYFIRST && m <= win::WM_KEYFIRST + 8) gParentSaw.push_back(m);
  return win::DefWindowProcW(w, m, wp, lp);
}

TEST_F(Pane, KeyMessagesAlsoReachTheParentWindow) {
  fPane = MakePane();
  fProc = MakeProc();  // the window class is registered with the first window
  ASSERT_TRUE(fPane->Window());
  static char module;
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = ParentProc;
  wc.hInstance = &module;
  wc.lpszClassName = u"Test.PaneParent";
  win::RegisterClassExW(&wc);
  win::HWND parent = win::CreateWindowExW(0, u"Test.PaneParent", u"", win::WS_POPUP, 0, 0, 100, 100,
                                          nullptr, nullptr, &module, nullptr);
  win::HWND child =
      win::CreateWindowExW(0, ZunVST3SupportPane::kWindowClass, u"", win::WS_CHILD, 0, 0, 10, 10,
                           parent, nullptr, BundleResources::RecordedBundle(), nullptr);
  ASSERT_TRUE(child);
  const struct {
    win::UINT message;
    bool passed;
  } rows[] = {{0x100, true}, {0x101, true}, {0x102, false}, {0x103, false},
              {0x104, true}, {0x105, true}, {0x106, false}, {0x107, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.message);
    gParentSaw.clear();
    win::SendMessageW(child, row.message, 'A', 0);
    EXPECT_EQ(row.passed ? std::vector<win::UINT>{row.message} : std::vector<win::UINT>{},
              gParentSaw);
  }
  win::DestroyWindow(parent);
  win::UnregisterClassW(u"Test.PaneParent", &module);
}

TEST_F(Pane, ViewsTheHostCannotShowLeaveThePaneClosed) {
  CallLog log;
  // Only an X11 window would do, and there is no display.
  setenv(kEffectViewTypeVariable, kPlatformTypeX11EmbedWindowID, 1);
  fPane = MakePane();
  fProc = MakeProc();
  EXPECT_FALSE(fPane->IsAttached());
  EXPECT_EQ(nullptr, fPane->Window());
  EXPECT_TRUE(fSite.attached.empty());
  EXPECT_TRUE(log.matching("effect.view.attached").empty());
  EXPECT_EQ(1, log.count("effect.view.destroyed"));
}

TEST_F(Pane, TheViewGoesBeforeItsInstanceAndComesBackWithTheNext) {
  CallLog log;
  fPane = MakePane();
  fProc = MakeProc();
  ASSERT_TRUE(fPane->IsAttached());
  win::HWND first = fPane->Window();
  fProc->Release();
  fProc = nullptr;
  win::fakeclock::Advance(2000);  // past the second an idle instance is kept
  fEffect->IdleWork();
  EXPECT_FALSE(fPane->IsAttached());
  EXPECT_FALSE(win::IsWindow(first));
  const std::vector<std::string> lines = log.lines();
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_LT(at("effect.view.removed"), at("effect.view.destroyed"));
  EXPECT_LT(at("effect.view.destroyed"), at("effect.controller.terminate"));
  ASSERT_LT(at("effect.controller.terminate"), long(lines.size()));

  fSite.attached.clear();
  fProc = MakeProc();
  EXPECT_TRUE(fPane->IsAttached());
  EXPECT_EQ(1u, fSite.attached.size());
}

TEST_F(Pane, APluginWithoutAnEditorLeavesThePaneClosed) {
  ReleaseTestEffect(nullptr, fEffect, fClass);
  win::fakeclock::Install();
  fClass = MakeTestEffectClass(kInstrumentBundle, kInstrumentId);
  VexaErrorInfo error{};
  fEffect = static_cast<ZunVST3SupportEffect*>(
      fClass->CreateEffect(&error, fClass->GetVariantIDAt(0), 0));
  ASSERT_TRUE(fEffect);
  fPane = MakePane();
  fProc = MakeProc();
  fPane->CreateView();
  EXPECT_FALSE(fPane->IsAttached());
  EXPECT_EQ(nullptr, fPane->Window());
  EXPECT_TRUE(fSite.attached.empty());
}

}  // namespace
