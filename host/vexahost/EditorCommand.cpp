// vexahost editor: opens an effect's editor as the host does (pane, site, window), plays a
// script of input events into it on the GUI thread, lets the refresh ticks run and writes
// the window's pixels to a PNG file.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include "AudioEngine.h"
#include "AudioFiles.h"
#include "Commands.h"
#include "EditorScript.h"
#include "EditorSession.h"
#include "EffectSession.h"
#include "HostTimeOptions.h"
#include "MidiFile.h"
#include "OutputFile.h"
#include "gfx/Bitmap.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "host/ZunPaneInterfaces.h"
#include "win/CodePage.h"
#include "win/DeviceContext.h"
#include "win/Menus.h"
#include "win/MessageQueue.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

namespace vexahost {
namespace {

constexpr win::UINT kSetMessage = win::WM_USER + 0x100;
constexpr size_t kMaxScript = 1 << 20;

constexpr int32_t kAudioBlock = 512;  // the audio thread's block while the editor runs
constexpr int64_t kMaxLoopFrames = int64_t(1) << 24;  // of an input held in memory

struct EditorArgs {
  std::string plugin, png, events, in, midi;
  EffectChoice effect;
  AutomationArgs automation;
  HostTimeArgs time;
  int dpi = 96;
};

CommandLine EditorLine(EditorArgs& a) {
  CommandLine line("editor",
                   "Makes an effect of the plug-in and opens its editor as the host does, "
                   "headless: the window is placed at (100, 100) on a virtual screen, plays the "
                   "events of a script into it as a user would, lets the editor's refresh run and "
                   "writes the window's pixels to a PNG file. Then closes the editor as the host "
                   "does and prints the edits it sent to the host and every parameter's value.");
  line.Positional("PLUGIN.so", "the plug-in library", a.plugin)
      .Required("--png", "OUT.png", "the PNG file to write; replaced only when complete",
                [&a](const std::string& v) { a.png = v; })
      .Option("--events", "FILE", "a script of input events to play (below); default: none",
              [&a](const std::string& v) { a.events = v; })
      .Option("--dpi", "D",
              "the screen's dots per inch, 24 to 960; default 96 (192 draws at twice the size)",
              [&a](const std::string& v) {
                if (!ParseInt(v, 24, 960, a.dpi))
                  throw UsageError("bad --dpi '" + v + "' (24 to 960)");
              })
      .Option("--in", "FILE",
              "audio the effect renders on the host's audio thread while the editor runs, "
              "played round and round in real time (in blocks of 512), so meters and read-outs "
              "move; its sample rate is the host's",
              [&a](const std::string& v) { a.in = v; })
      .Option("--midi", "FILE",
              "a Standard MIDI File played into the effect meanwhile, looped with the audio "
              "(alone: looped one second after its last event)",
              [&a](const std::string& v) { a.midi = v; })
      .Option("--automate", "ID:T=V,...",
              "steps of an automatable parameter while the audio runs (repeatable), as for "
              "vexahost render; needs --in or --midi",
              [&a](const std::string& v) {
                int32_t id = 0;
                std::vector<std::pair<double, double>> points;
                if (!ParseAutomation(v, id, points))
                  throw UsageError("bad --automate '" + v +
                                   "' (expected ID:TIME=VALUE,..., times in seconds from 0)");
                auto& all = a.automation[id];
                all.insert(all.end(), points.begin(), points.end());
              })
      .Notes(std::string(kEditorScriptHelp) +
             "\nPrints \"wrote OUT.png (W x H pixels)\", then \"edit begin ID\", \"edit value ID "
             "V\" and \"edit end ID\" for each edit the editor sent, then every parameter's id, "
             "name and value; with audio, \"rendered N blocks while the editor ran\" after the "
             "first line.")
      .Example(
          "printf 'drag 60 100 60 70 6\\nwait 50\\nset 4 7.5\\n' >events\n"
          "vexahost editor build/release/lib/VexaTestProduct.so --png editor.png --events "
          "events");
  AddEffectOptions(line, a.effect, "the first",
                   "a parameter's value before the editor opens (repeatable), in the parameter's "
                   "own units and within its range (see vexahost list)");
  // With audio: the host's transport and timecode while it runs.
  AddHostTimeOptions(line, a.time);
  return line;
}

// The host's own hidden window on the GUI thread. Parameter changes from the script arrive
// as its messages, so whichever loop serves the thread applies them, a drag's own loop too
// (a thread message would be dropped there).
using SetHandler = std::function<void(const EditorEvent&)>;

win::LRESULT HostWindowProc(win::HWND w, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam) {
  if (message != kSetMessage) return win::DefWindowProcW(w, message, wParam, lParam);
  if (auto* apply = reinterpret_cast<SetHandler*>(win::GetWindowLongPtrW(w, win::GWLP_USERDATA)))
    (*apply)(*reinterpret_cast<const EditorEvent*>(wParam));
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

[[noreturn]] void FailAt(const EditorEvent& e, const std::string& why) {
  throw CommandError("events line " + std::to_string(e.line) + ": " + why);
}

// Each menu answer of the script against the menus the editor tracked, in order: every
// answer was taken by a menu and named an item that menu had. Throws naming the line.
void CheckMenuAnswers(const std::vector<EditorEvent>& events) {
  std::vector<win::PopupMenuTrace> taken;
  for (win::PopupMenuTrace& t : win::TakePopupMenuTraces())
    if (t.scripted) taken.push_back(std::move(t));
  size_t next = 0;
  for (const EditorEvent& e : events) {
    if (e.kind != EditorEvent::MenuAnswer) continue;
    if (next >= taken.size())
      FailAt(e, "no menu took this answer (the script opens none after it)");
    const auto& menus = taken[next++].menus;
    for (size_t step = 0; step <= e.open.size() && step < menus.size(); ++step) {
      const bool last = step == e.open.size();
      const int position = last ? e.choose : e.open[step];
      if (position < 0) break;  // dismissed
      const auto& items = menus[step];
      const std::string menu = step == 0 ? "the menu" : "its submenu";
      if (static_cast<size_t>(position) >= items.size())
        FailAt(e, menu + " has no item " + std::to_string(position) + " (it has " +
                      std::to_string(items.size()) + ", counted from 0)");
      const win::ShownMenuItem& item = items[static_cast<size_t>(position)];
      std::string text;
      win::WideToNarrow(item.text.data(), static_cast<int>(item.text.size()), text, win::CP_UTF8);
      const std::string name = "item " + std::to_string(position) + " of " + menu +
                               (text.empty() ? "" : " (\"" + text + "\")");
      if (item.flags & win::MF_SEPARATOR) FailAt(e, name + " is a separator");
      if (item.flags & (win::MF_GRAYED | win::MF_DISABLED)) FailAt(e, name + " is disabled");
      const bool popup = (item.flags & win::MF_POPUP) != 0;
      if (!last && !popup) FailAt(e, name + " opens no submenu");
      if (last && popup) FailAt(e, name + " opens a submenu; choose an item in it");
    }
  }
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
  OutputFile out(path);
  if (!bitmap->SavePng(out.TemporaryPath()))
    throw CommandError(path + ": cannot write the PNG file");
  out.Commit();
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

  // Audio to render while the editor runs, at the input's rate.
  const bool withAudio = !a.in.empty() || !a.midi.empty();
  if (!a.automation.empty() && !withAudio)
    throw UsageError("--automate needs --in or --midi (the audio it automates)");
  std::vector<float> loop;
  int channels = 0;
  double rate = 48000.0;
  if (!a.in.empty()) {
    AudioInput in(a.in);
    if (in.Frames() < 0 || in.Frames() > kMaxLoopFrames)
      throw CommandError(a.in + ": too long to play round and round (at most " +
                         std::to_string(kMaxLoopFrames) + " frames)");
    channels = in.Channels();
    rate = in.Rate();
    loop.resize(size_t(in.Frames()) * size_t(channels));
    const int64_t n = in.Read(loop.data(), in.Frames());
    if (n != in.Frames())
      throw CommandError(a.in + " is cut short" +
                         (in.Failure().empty() ? "" : " (" + in.Failure() + ")"));
  }
  std::vector<TimedMidiMessage> midi;
  if (!a.midi.empty()) midi = ReadMidiFile(a.midi);
  if (withAudio) {
    HostModel::Get().SetSampleRate(rate);
    HostModel::Get().SetBlockSize(kAudioBlock);
  }

  PluginLibrary library(a.plugin);
  ClassSession session(library, a.effect.classIndex);
  const int32_t variant = session.ChooseVariant(a.effect.variant);
  EffectSession effect(session, variant);
  for (auto [id, value] : a.effect.values) effect.CheckValue(id, value);
  for (const auto& [id, points] : a.automation) {
    for (auto [time, value] : points) effect.CheckValue(id, value);
    const ParamInfo& p = effect.CheckValue(id, points.front().second);
    if (!(p.flags & 0x8000)) throw UsageError("parameter " + p.Label() + " cannot be automated");
  }
  int32_t inputs = 0, outputs = 0;
  session.Class()->GetVariantChannels(variant, &inputs, &outputs);
  if (!a.in.empty() && inputs != channels)
    throw CommandError("variant " + std::to_string(variant) + " takes " + std::to_string(inputs) +
                       " input channels, " + a.in + " has " + std::to_string(channels));
  for (const EditorEvent& e : events) {
    if (e.kind != EditorEvent::Set) continue;
    try {
      effect.CheckValue(e.id, e.value);
    } catch (const UsageError& refused) {
      FailAt(e, refused.what());
    }
  }
  for (auto [id, value] : a.effect.values) effect.SetValue(id, value);

  // Closed before its edits are listed, so that those it sends as it closes (the end of a
  // wheel gesture still in its second) are listed too.
  std::optional<EditorSession> editor(std::in_place, effect);
  // A pane may show its view only once the effect has a processor (a bridged plug-in does).
  if (!editor->Window() && !withAudio) throw CommandError("the editor made no window");
  HostModel::Get().ClearRampEdits();
  win::ClearPopupMenuScripts();

  std::string refusal;  // the first script set the effect refused
  SetHandler applySet = [&](const EditorEvent& e) {
    try {
      effect.SetValue(e.id, e.value);
    } catch (const std::exception& ex) {
      if (refusal.empty()) refusal = "events line " + std::to_string(e.line) + ": " + ex.what();
    }
  };
  const win::HWND hostWindow = MakeHostWindow(&applySet);
  struct HostWindowGuard {
    win::HWND w;
    ~HostWindowGuard() { win::DestroyWindow(w); }
  } hostWindowGuard{hostWindow};
  // The audio runs on the host's audio thread, paced as a sound card would, while the
  // editor plays its script: meters and read-outs move as they do in use.
  HostProcessingContext context;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  Ref<IZunEffectProc> proc;
  std::unique_ptr<LoopSource> source;
  std::unique_ptr<AudioEngine> engine;
  std::thread feeder;
  std::string audioFailure;
  std::atomic<bool> feederDone{false};
  if (withAudio) {
    EngineConfig config;
    config.channels = std::max(inputs, 1);
    config.inputs = inputs;
    config.outputs = outputs;
    config.block = kAudioBlock;
    config.rate = rate;
    AddAutomation(config, a.automation);
    AddMidi(config, midi);
    ApplyHostTime(a.time, config);
    config.paced = true;
    const int64_t length = int64_t(loop.size() / size_t(std::max(channels, 1)));
    config.midiLoop = length > 0     ? length
                      : midi.empty() ? int64_t(rate)
                                     : int64_t((midi.back().seconds + 1.0) * rate);
    context.blockSize = kAudioBlock;
    proc = Ref<IZunEffectProc>(effect.Effect()->CreateProc(&error, &context, 0));
    if (!proc) throw CommandError("cannot make the processor: " + ErrorText(error));
    config.midiPorts = PortsOf(effect.Effect());
    if (!midi.empty() && config.midiPorts.empty())
      throw CommandError("variant " + std::to_string(variant) + " takes no MIDI");
    source = std::make_unique<LoopSource>(std::move(loop), config.channels);
    engine = std::make_unique<AudioEngine>(proc.get(), effect.Settings()->GetRampSet(), config,
                                           *source, nullptr);
    feeder = std::thread([&] {
      try {
        engine->Run();
      } catch (const std::exception& e) {
        audioFailure = e.what();
      }
      feederDone = true;
    });
  }
  struct AudioGuard {
    std::unique_ptr<AudioEngine>& engine;
    std::thread& feeder;
    ~AudioGuard() {
      if (engine) engine->Stop();
      if (feeder.joinable()) feeder.join();
    }
  } audioGuard{engine, feeder};
  if (!editor->Window()) throw CommandError("the editor made no window");

  ServeGuiThread(100);  // the first paint and ticks
  if (!events.empty()) {
    std::atomic<bool> done{false};
    const EventTarget target{kEditorX, kEditorY, win::GetCurrentThreadId(), hostWindow,
                             kSetMessage};
    std::thread player(PlayEditorEvents, std::cref(events), std::cref(target), std::ref(done));
    ServeGuiThread(0, &done);
    player.join();
  }
  ServeGuiThread(200);  // the editor's poll and the refresh ticks catch up
  // On a loaded machine the audio thread can start late; the picture is of an editor with
  // audio running, so give it a few blocks (and the editor its ticks) before taking it.
  if (engine) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine->Rendered() < 4 * kAudioBlock && !feederDone &&
           std::chrono::steady_clock::now() < giveUp)
      ServeGuiThread(50);
  }
  if (!refusal.empty()) throw CommandError(refusal);
  CheckMenuAnswers(events);
  WritePng(editor->Window(), a.png);
  if (engine) {
    engine->Stop();
    feeder.join();
    if (!audioFailure.empty()) throw CommandError(audioFailure);
    std::printf("rendered %lld blocks while the editor ran\n",
                static_cast<long long>(engine->Blocks()));
  }
  editor.reset();
  for (const std::string& edit : HostModel::Get().RampEdits())
    std::printf("edit %s\n", edit.c_str());
  for (const ParamInfo& p : session.Params())
    std::printf("%6d  %-12s %s\n", p.id, p.name.c_str(),
                FormatNumber(effect.GetValue(p.id)).c_str());
  return kExitDone;
}

}  // namespace

int RunEditor(const Args& args) {
  EditorArgs a;
  CommandLine line = EditorLine(a);
  return RunCommand("editor", [&] {
    if (!line.Parse(args)) return kExitDone;
    return Run(a);
  });
}

}  // namespace vexahost
