// The bridge's editor pane on an X11 display (the test runs under a virtual X server): a view
// that supports X11 windows gets a real one, sized to the view and destroyed with it, while the
// host's site still gets the pane's own window and the view's size.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestEffectClass.h"
#include "TestModules.h"
#include "TestSupport.h"
#include "host/HostRender.h"
#include "shell/ZunVST3SupportEffect.h"
#include "shell/ZunVST3SupportPane.h"
#include "win/Window.h"
// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

namespace {

using namespace vst3test;
using namespace Steinberg;

class Site : public IZunPaneSite {
 public:
  void SizeChanged(int16_t height, int16_t width) override { size = {height, width}; }
  void AttachWindow(int32_t, void* w, intptr_t) override { window = w; }
  std::pair<int16_t, int16_t> size{0, 0};
  void* window = nullptr;
};

int gXErrors = 0;
int CountError(Display*, XErrorEvent*) {
  ++gXErrors;
  return 0;
}

// The window's size as the X server has it; (0, 0) when the server knows no such window.
std::pair<int, int> ServerSize(Display* display, uintptr_t window) {
  // The bridge's requests are handled before anything asked afterwards on its connection.
  XSync(static_cast<Display*>(bridge::EditorDisplay()), False);
  gXErrors = 0;
  XWindowAttributes attributes{};
  const Status ok = XGetWindowAttributes(display, window, &attributes);
  XSync(display, False);
  if (!ok || gXErrors) return {0, 0};
  return {attributes.width, attributes.height};
}

TEST(PaneX11, AViewGetsARealWindowSizedToItAndGoneWithIt) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "runs on a display";
  Display* observer = XOpenDisplay(nullptr);
  ASSERT_TRUE(observer);
  XSetErrorHandler(CountError);
  ASSERT_TRUE(bridge::EditorDisplay());

  CallLog log;
  win::fakeclock::Install();
  ZunVST3SupportClass* cls = MakeTestEffectClass();
  VexaErrorInfo error{};
  auto* effect =
      static_cast<ZunVST3SupportEffect*>(cls->CreateEffect(&error, cls->GetVariantIDAt(0), 0));
  ASSERT_TRUE(effect);
  auto* pane = static_cast<ZunVST3SupportPane*>(effect->GetView(&error));
  Site site;
  pane->SetHostSite(&site);
  vexahost::HostProcessingContext context;
  context.blockSize = 512;
  IZunEffectProc* proc = effect->CreateProc(&error, &context, 0);
  ASSERT_TRUE(proc);

  ASSERT_TRUE(pane->IsAttached());
  EXPECT_STREQ(kPlatformTypeX11EmbedWindowID, pane->PlatformType());
  EXPECT_EQ(1, log.count("effect.view.attached X11EmbedWindowID"));
  const uintptr_t window = pane->X11Window();
  ASSERT_NE(0u, window);
  EXPECT_EQ((std::pair<int, int>{320, 200}), ServerSize(observer, window));
  EXPECT_EQ(static_cast<void*>(pane->Window()), site.window);
  EXPECT_EQ((std::pair<int16_t, int16_t>{200, 320}), site.size);

  ASSERT_EQ(kResultOk, pane->View()->onKeyDown(u'r', 0, 0));  // asks for 40 x 20 more
  EXPECT_EQ((std::pair<int, int>{360, 220}), ServerSize(observer, window));
  EXPECT_EQ((std::pair<int16_t, int16_t>{220, 360}), site.size);

  pane->CloseView();
  EXPECT_EQ(0u, pane->X11Window());
  EXPECT_EQ((std::pair<int, int>{0, 0}), ServerSize(observer, window));
  EXPECT_EQ(1, log.count("effect.view.removed"));

  pane->Release();
  ReleaseTestEffect(proc, effect, cls);
  XCloseDisplay(observer);
}

}  // namespace
