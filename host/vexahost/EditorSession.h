#pragma once
// An effect's editor opened as the host opens it: the effect's pane, the host's site that takes
// the pane's window, places it at (kEditorX, kEditorY) on the virtual screen and shows it.
// Everything here runs on the GUI thread.
#include <atomic>

#include "EffectSession.h"
#include "host/ZunPaneInterfaces.h"
#include "win/Types.h"

namespace vexahost {

constexpr int kEditorX = 100, kEditorY = 100;  // where the host places the editor

// The host's side of a pane: takes the window and its size.
class PaneSite : public IZunPaneSite {
 public:
  void SizeChanged(int16_t height, int16_t width) override {
    fWidth = width;
    fHeight = height;
  }
  void AttachWindow(int32_t code, void* window, intptr_t) override;
  win::HWND Window() const { return fWindow; }

 private:
  win::HWND fWindow = nullptr;
  int fWidth = 0, fHeight = 0;
};

class EditorSession {
 public:
  // Asks the effect for its pane and opens it; throws CommandError when the effect has no
  // editor. A pane may show its window only once the effect has a processor (a bridged plug-in
  // does), so Window() can still be null here.
  explicit EditorSession(EffectSession& effect);
  ~EditorSession();  // takes the site back; the pane closes its window when released
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  IZunEffectPane* Pane() const { return fPane.get(); }
  win::HWND Window() const { return fSite.Window(); }

 private:
  Ref<IZunEffectPane> fPane;
  PaneSite fSite;
};

// Serves the GUI thread's messages and the plug-ins' idle chores for `ms` of real time, or,
// with `until`, until it turns true.
void ServeGuiThread(int ms, const std::atomic<bool>* until = nullptr);

}  // namespace vexahost
