// vexahost editor: opens an effect's editor as the host does (pane, site, window), plays a
// script of input events into it on the GUI thread, lets the refresh ticks run and writes
// the window's pixels to a PNG file.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "Commands.h"
#include "EditorScript.h"
#include "EffectSession.h"
#include "gfx/Bitmap.h"
#include "host/HostModel.h"
#include "host/ZunPaneInterfaces.h"
#include "win/DeviceContext.h"
#include "win/Input.h"
#include "win/Menus.h"
#include "win/MessageQueue.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

namespace vexahost {
namespace {

constexpr int kWindowX = 100, kWindowY = 100;  // where the host places the editor
constexpr win::UINT kSetMessage = win::WM_USER + 0x100;
constexpr size_t kMaxScript = 1 << 20;

struct EditorArgs {
  std::string plugin, png, events;
  int32_t classIndex = 0;
  int32_t variant = 0;
  bool hasVariant = false;
  int dpi = 96;
  std::vector<std::pair<int32_t, double>> values;
};

// The host's side of a pane: takes the window and its size.
class PaneSite : public IZunPaneSite {
 public:
  void SizeChanged(int16_t height, int16_t width) override {
    fWidth = width;
    fHeight = height;
  }
  void AttachWindow(int32_t code, void* window, intptr_t) override {
    if (code != kWindowCode) return;
    fWindow = static_cast<win::HWND>(window);
    // The host places the window and shows it.
    win::SetWindowPos(fWindow, nullptr, kWindowX, kWindowY, 0, 0,
                      win::SWP_NOSIZE | win::SWP_NOZORDER);
    win::ShowWindow(fWindow, win::SW_SHOW);
    win::SetActiveWindow(fWindow);
    win::SetFocus(fWindow);
  }
  win::HWND Window() const { return fWindow; }

 private:
  win::HWND fWindow = nullptr;
  int fWidth = 0, fHeight = 0;
};

int Usage() {
  std::fprintf(
      stderr,
      "usage: vexahost editor PLUGIN.so --png OUT.png [--class N] [--variant V] [--dpi D]\n"
      "                       [--set ID=VALUE ...] [--events FILE]\n");
  return 2;
}

bool ParseInt(const std::string& text, long lo, long hi, int& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || errno || *end || v < lo || v > hi) return false;
  out = int(v);
  return true;
}

int Parse(const Args& args, EditorArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto next = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (arg == "--png" || arg == "--events" || arg == "--class" || arg == "--variant" ||
        arg == "--dpi" || arg == "--set") {
      const std::string* v = next();
      if (!v) {
        std::fprintf(stderr, "vexahost editor: %s needs a value\n", arg.c_str());
        return Usage();
      }
      bool ok = true;
      if (arg == "--png")
        a.png = *v;
      else if (arg == "--events")
        a.events = *v;
      else if (arg == "--class")
        ok = ParseInt(*v, 0, 1000, a.classIndex);
      else if (arg == "--variant")
        ok = (a.hasVariant = ParseInt(*v, INT32_MIN, INT32_MAX, a.variant));
      else if (arg == "--dpi")
        ok = ParseInt(*v, 24, 960, a.dpi);
      else {
        int32_t id;
        double value;
        ok = ParseIdValue(*v, id, value);
        if (ok) a.values.emplace_back(id, value);
      }
      if (!ok) {
        std::fprintf(stderr, "vexahost editor: bad value '%s' for %s\n", v->c_str(), arg.c_str());
        return Usage();
      }
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "vexahost editor: unknown option '%s'\n", arg.c_str());
      return Usage();
    } else if (a.plugin.empty()) {
      a.plugin = arg;
    } else {
      return Usage();
    }
  }
  if (a.plugin.empty() || a.png.empty()) return Usage();
  return 0;
}

// Serves the GUI thread's messages for `ms` of real time, or until `until` turns true.
void Pump(int ms, const std::atomic<bool>* until = nullptr) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    win::MSG msg;
    while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
      win::TranslateMessage(&msg);
      win::DispatchMessageW(&msg);
    }
    if (until && until->load()) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (!until && left.count() <= 0) return;
    win::MsgWaitForMultipleObjectsEx(0, nullptr, until ? 10 : win::DWORD(left.count()),
                                     win::QS_ALLINPUT, 0);
  }
}

// The host's own hidden window on the GUI thread. Parameter changes from the script arrive
// as its messages, so whichever loop serves the thread applies them, a drag's own loop too
// (a thread message would be dropped there).
using SetHandler = std::function<void(int32_t, double)>;

win::LRESULT HostWindowProc(win::HWND w, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam) {
  if (message != kSetMessage) return win::DefWindowProcW(w, message, wParam, lParam);
  if (auto* apply = reinterpret_cast<SetHandler*>(win::GetWindowLongPtrW(w, win::GWLP_USERDATA))) {
    double value;
    const uint64_t bits = uint64_t(lParam);
    std::memcpy(&value, &bits, sizeof value);
    (*apply)(int32_t(uint32_t(wParam)), value);
  }
  return 0;
}

win::HWND MakeHostWindow(SetHandler* apply) {
  static const win::ATOM atom = [] {
    win::WNDCLASSEXW wc;
    wc.lpfnWndProc = HostWindowProc;
    wc.lpszClassName = u"vexahost.editor.host";
    return win::RegisterClassExW(&wc);
  }();
  win::HWND w = atom ? win::CreateWindowExW(0, u"vexahost.editor.host", u"", win::WS_POPUP, 0, 0, 0,
                                            0, nullptr, nullptr, nullptr, nullptr)
                     : nullptr;
  if (!w) throw CommandError("cannot make the host's window");
  win::SetWindowLongPtrW(w, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(apply));
  return w;
}

// Plays the events from a thread of their own, as a user would, while the GUI thread
// serves the editor (drags run their own loops there).
void PlayEvents(const std::vector<EditorEvent>& events, win::HWND hostWindow,
                std::atomic<bool>& done) {
  using namespace std::chrono_literals;
  for (const EditorEvent& e : events) {
    switch (e.kind) {
      case EditorEvent::Move: win::InjectMouseMove(kWindowX + e.x, kWindowY + e.y); break;
      case EditorEvent::Button: win::InjectMouseButton(e.button, e.down); break;
      case EditorEvent::Wheel: win::InjectMouseWheel(e.delta, e.vertical); break;
      case EditorEvent::Key: win::InjectKey(e.virtualKey, e.down); break;
      case EditorEvent::Wait:
        std::this_thread::sleep_for(std::chrono::milliseconds(e.milliseconds));
        break;
      case EditorEvent::MenuAnswer: win::QueuePopupMenuScript({e.open, e.choose}); break;
      case EditorEvent::Set: {
        uint64_t bits;
        std::memcpy(&bits, &e.value, sizeof bits);
        win::PostMessageW(hostWindow, kSetMessage, win::WPARAM(uint32_t(e.id)), win::LPARAM(bits));
        break;
      }
    }
    std::this_thread::sleep_for(5ms);
  }
  done = true;
}

void WritePng(win::HWND window, const std::string& path) {
  win::UpdateWindow(window);
  win::WindowPixels pixels;
  if (!win::PrintWindowPixels(window, &pixels))
    throw CommandError("the editor window shows nothing");
  auto bitmap = gfx::Bitmap::Create(pixels.width, pixels.height);
  if (!bitmap) throw CommandError("the editor window has no size");
  std::memcpy(bitmap->Lock(), pixels.pixels.data(), pixels.pixels.size() * sizeof(uint32_t));
  bitmap->Unlock();
  const std::string temporary = path + ".part";
  if (!bitmap->SavePng(temporary)) {
    std::filesystem::remove(temporary);
    throw CommandError(path + ": cannot write the PNG file");
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary);
    throw CommandError(path + ": " + ec.message());
  }
  std::printf("wrote %s (%u x %u pixels)\n", path.c_str(), pixels.width, pixels.height);
}

int Run(const EditorArgs& a) {
  std::vector<EditorEvent> events;
  if (!a.events.empty()) {
    const std::vector<uint8_t> bytes = ReadFileBytes(a.events, kMaxScript);
    events = ParseEditorScript(std::string(bytes.begin(), bytes.end()));
  }
  win::SystemSettings settings = win::GetSystemSettings();
  settings.systemDpi = win::UINT(a.dpi);
  win::SetSystemSettings(settings);

  PluginLibrary library(a.plugin);
  ClassSession session(library, a.classIndex);
  EffectSession effect(session, a.hasVariant ? a.variant : session.DefaultVariant());
  for (auto [id, value] : a.values) effect.SetValue(id, value);

  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  IZunEffectPane* rawPane = effect.Effect()->GetView(&error);
  if (error.code != 0 || !rawPane)
    throw CommandError("the effect has no editor: " + ErrorText(error));
  Ref<IZunEffectPane> pane(rawPane);
  PaneSite site;
  pane->SetHostSite(&site);
  pane->CreateView();
  if (!site.Window()) throw CommandError("the editor made no window");
  HostModel::Get().ClearRampEdits();

  SetHandler applySet = [&](int32_t id, double value) {
    try {
      effect.SetValue(id, value);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vexahost editor: set: %s\n", e.what());
    }
  };
  const win::HWND hostWindow = MakeHostWindow(&applySet);
  struct HostWindowGuard {
    win::HWND w;
    ~HostWindowGuard() { win::DestroyWindow(w); }
  } hostWindowGuard{hostWindow};
  Pump(100);  // the first paint and ticks
  if (!events.empty()) {
    std::atomic<bool> done{false};
    std::thread player(PlayEvents, std::cref(events), hostWindow, std::ref(done));
    Pump(0, &done);
    player.join();
  }
  Pump(200);  // the editor's poll and the refresh ticks catch up
  WritePng(site.Window(), a.png);
  for (const std::string& edit : HostModel::Get().RampEdits())
    std::printf("edit %s\n", edit.c_str());
  for (const ParamInfo& p : session.Params())
    std::printf("%6d  %-12s %s\n", p.id, p.name.c_str(),
                FormatNumber(effect.GetValue(p.id)).c_str());
  pane->SetHostSite(nullptr);
  return 0;
}

}  // namespace

int RunEditor(const Args& args) {
  EditorArgs a;
  if (int status = Parse(args, a)) return status;
  try {
    return Run(a);
  } catch (const LoadError& e) {
    std::fprintf(stderr, "vexahost editor: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vexahost editor: %s\n", e.what());
    return 1;
  }
}

}  // namespace vexahost
