#include "EditorSession.h"

#include <chrono>

#include "host/HostServices.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

namespace vexahost {

void PaneSite::AttachWindow(int32_t code, void* window, intptr_t) {
  if (code != kWindowCode) return;
  fWindow = static_cast<win::HWND>(window);
  // The host places the window and shows it.
  win::SetWindowPos(fWindow, nullptr, kEditorX, kEditorY, 0, 0,
                    win::SWP_NOSIZE | win::SWP_NOZORDER);
  win::ShowWindow(fWindow, win::SW_SHOW);
  win::SetActiveWindow(fWindow);
  win::SetFocus(fWindow);
}

EditorSession::EditorSession(EffectSession& effect) {
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  IZunEffectPane* pane = effect.Effect()->GetView(&error);
  if (error.code != 0 || !pane) throw CommandError("the effect has no editor: " + ErrorText(error));
  fPane = Ref<IZunEffectPane>(pane);
  fPane->SetHostSite(&fSite);
  try {
    fPane->CreateView();
  } catch (...) {
    fPane->SetHostSite(nullptr);
    throw;
  }
}

EditorSession::~EditorSession() { fPane->SetHostSite(nullptr); }

void ServeGuiThread(int ms, const std::atomic<bool>* until) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    win::MSG msg;
    while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
      win::TranslateMessage(&msg);
      win::DispatchMessageW(&msg);
    }
    HostServices::Get().RunIdleChores();  // plug-ins' idle work runs on the GUI thread
    if (until && until->load()) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (!until && left.count() <= 0) return;
    win::MsgWaitForMultipleObjectsEx(0, nullptr, until ? 10 : win::DWORD(left.count()),
                                     win::QS_ALLINPUT, 0);
  }
}

}  // namespace vexahost
