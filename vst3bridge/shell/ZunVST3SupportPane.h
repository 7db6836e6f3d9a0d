#pragma once
// The host-format editor pane of a bridge effect: it shows the VST 3 plug-in's own editor view
// in a window of its own, hands that window to the host's pane site, keeps window and site
// sized to the view, and is the view's frame, through which the plug-in asks for a new size
// and finds the host's run loop.
//
// On Linux a view is attached to a real X11 window ("X11EmbedWindowID") when the host has a
// display; the project's own views may take the headless window itself ("HWND"). A view that
// supports neither type the pane can offer leaves the pane closed without error.
#include <cstdint>

#include "host/ZunEffectInterfaces.h"
#include "host/ZunPaneInterfaces.h"
#include "shell/ObjectModel.h"
#include "vst3/IPtr.h"
#include "vst3/Interfaces.h"
#include "win/Types.h"

class ZunVST3SupportEffect;
class VSTWrapper;

class ZunVST3SupportPane final
    : public bridge::HostObject<IZunEffectPane, bridge::kZunEffectPaneIID>,
      public Steinberg::IPlugFrame {
 public:
  static constexpr char16_t kWindowClass[] = u"ZUN_VST_WRAPPER_WINDOW_CLASS";

  explicit ZunVST3SupportPane(ZunVST3SupportEffect& effect);

  // IZunEffectPane
  void SetHostSite(IZunPaneSite* site) override { fSite = site; }
  void ForwardRequest() override {}
  // GetOption: options 2 and 3 answer 1, option 4 answers 0; other options are not answered.
  bool QueryFeature(int32_t option, intptr_t ignored, bool* answer) override;
  void CreateView() override;  // Open
  IZunEffect* GetEffect() override;

  // IPlugFrame. The frame is not counted: the pane's own count governs its life.
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return 1000; }
  Steinberg::uint32 release() override { return 1000; }
  Steinberg::tresult resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

  // From the effect, on the host's main thread.
  void OpenView();
  void CloseView();
  void DetachEffect() { fEffect = nullptr; }

  bool IsAttached() const { return fAttached; }
  Steinberg::IPlugView* View() const { return fView.get(); }
  win::HWND Window() const { return fWindow; }
  uintptr_t X11Window() const { return fX11Window; }
  const char* PlatformType() const { return fPlatformType; }

 private:
  ~ZunVST3SupportPane() override;
  void SyncSize();
  void ForgetView();  // no view held, no windows
  void MakeWindows(const Steinberg::ViewRect& size);
  void DestroyWindows();
  static win::LRESULT WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                 win::LPARAM lParam);

  ZunVST3SupportEffect* fEffect;  // not counted; cleared when the effect goes first
  IZunPaneSite* fSite = nullptr;  // not counted
  vst3::IPtr<Steinberg::IPlugView> fView;
  VSTWrapper* fViewWrapper = nullptr;
  bool fAttached = false;
  win::HWND fWindow = nullptr;
  bool fCountsWindow = false;  // counted among the class's windows
  const char* fPlatformType = nullptr;
  uintptr_t fX11Window = 0;
};

namespace bridge {
// The X11 display the bridge's editor windows live on: opened once, from the environment's
// DISPLAY, and closed with the library; null when the host has none. Tests may refuse it.
void* EditorDisplay();
void SetEditorDisplayAllowed(bool allowed);
}  // namespace bridge
