// The battery: discovers the classes and variants of one plug-in library, registers one test
// per row of each, and runs each row in a child process of its own. Usage:
//   vexa_battery --plugin LIB.so --product NAME [--config battery.conf] [--vexahost PATH]
//                [--work DIR] [--bundles DIR] [--extended] [gtest options]
// --bundles: the folder holding the plug-ins' bundles (<build>/ProgramData/VEXA/Plug-ins).
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "Battery.h"
#include "core/com/InterfaceIDs.h"
#include "gfx/Bitmap.h"
#include "host/HostModel.h"
#include "host/ZunPaneInterfaces.h"

namespace battery {

using vexahost::ClassSession;
using vexahost::ParamInfo;

double ProductConfig::BlockingTolerance(int32_t variant) const {
  if (auto it = blocking.find(variant); it != blocking.end()) return it->second;
  if (auto it = blocking.find(-1); it != blocking.end()) return it->second;
  return 0.0;
}

double ProductConfig::AutomationTolerance(int32_t variant) const {
  if (auto it = automation.find(variant); it != automation.end()) return it->second;
  if (auto it = automation.find(-1); it != automation.end()) return it->second;
  return BlockingTolerance(variant);
}

ProductConfig ProductConfig::Read(const std::string& path) {
  ProductConfig config;
  std::ifstream in(path);
  if (!in) return config;  // a product that states nothing takes the defaults
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    auto bad = [&] {
      return std::runtime_error(path + ":" + std::to_string(number) + ": cannot read '" + line +
                                "'");
    };
    if (key == "unsaved-history" || key == "generator" || key == "any-host" ||
        key == "restarts-on-block-size" || key == "notes-move-controls" ||
        key == "programs-in-real-time") {
      (key == "generator"                ? config.generator
       : key == "any-host"               ? config.anyHost
       : key == "restarts-on-block-size" ? config.restartsOnBlockSize
       : key == "notes-move-controls"    ? config.notesMoveControls
       : key == "programs-in-real-time"  ? config.programsInRealTime
                                         : config.unsavedHistory) = true;
      std::string extra;
      if (words >> extra) throw bad();
      continue;
    }
    std::string word;
    if (!(words >> word)) throw bad();
    double value = 0;
    if (key == "automation" && word == "any") {
      value = INFINITY;
    } else {
      std::istringstream number(word);
      if (!(number >> value) || !number.eof() || !std::isfinite(value) || value < 0) throw bad();
    }
    if (key == "blocking" || key == "automation") {
      int32_t variant = -1;
      if (!(words >> variant)) variant = -1;
      (key == "blocking" ? config.blocking : config.automation)[variant] = value;
    } else if (key == "tail") {
      config.tailSeconds = value;
    } else {
      throw bad();
    }
    std::string extra;
    if (words >> extra) throw bad();
  }
  return config;
}

std::string Target::Where(const std::string& row) const {
  return options->product + " class " + std::to_string(classIndex) + " \"" + className +
         "\", variant " + std::to_string(variant.id) + " (" + std::to_string(variant.inputs) +
         " in, " + std::to_string(variant.outputs) + " out), row " + row;
}

namespace {

void WriteWav(const std::string& path, const Channels& channels, double rate) {
  SF_INFO info{};
  info.samplerate = int(rate);
  info.channels = int(channels.size());
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) throw std::runtime_error(path + ": cannot write");
  const size_t frames = channels.empty() ? 0 : channels[0].size();
  std::vector<float> interleaved(frames * channels.size());
  for (size_t i = 0; i < frames; ++i)
    for (size_t c = 0; c < channels.size(); ++c)
      interleaved[i * channels.size() + c] = channels[c][i];
  sf_writef_float(f, interleaved.data(), sf_count_t(frames));
  sf_close(f);
}

// A format-0 file of the test notes at 120 beats per minute, 480 ticks a beat.
void WriteMidi(const std::string& path, int64_t frames, double rate) {
  std::vector<uint8_t> track;
  int64_t last = 0;
  for (const auto& [at, message] : TestNotes(frames, rate)) {
    const int64_t tick = int64_t(std::llround(double(at) / rate * 960.0));
    uint32_t delta = uint32_t(std::max<int64_t>(0, tick - last));
    last = std::max(last, tick);
    uint8_t vlq[4];
    int n = 0;
    do {
      vlq[n++] = uint8_t(delta & 0x7F);
      delta >>= 7;
    } while (delta);
    for (int i = n - 1; i >= 0; --i) track.push_back(uint8_t(vlq[i] | (i ? 0x80 : 0)));
    track.insert(track.end(), message.begin(), message.end());
  }
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                               0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
  const uint32_t size = uint32_t(track.size());
  for (int s = 24; s >= 0; s -= 8) file.push_back(uint8_t(size >> s));
  file.insert(file.end(), track.begin(), track.end());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Distinct colours of a PNG (0 when unreadable); its size in `w`, `h`.
size_t Colours(const std::string& path, uint32_t& w, uint32_t& h) {
  auto bitmap = gfx::Bitmap::LoadPng(path);
  w = h = 0;
  if (!bitmap) return 0;
  w = bitmap->Width();
  h = bitmap->Height();
  std::vector<uint32_t> seen;
  for (uint32_t y = 0; y < h && seen.size() < 3; ++y)
    for (uint32_t x = 0; x < w && seen.size() < 3; ++x) {
      const uint32_t p = bitmap->PixelAt(x, y);
      if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
    }
  return seen.size();
}

// The real-time watch's line in a report file: "" when every later count is zero and the
// audio thread rendered, else what it found.
std::string RtVerdict(const std::string& report) {
  const size_t at = report.rfind("rtwatch pid");
  if (at == std::string::npos) return "";  // no watch in this build
  const std::string line = report.substr(at, report.find('\n', at) - at);
  unsigned long long blocks = 0, a = 0, f = 0, l = 0, io = 0;
  const size_t later = line.find("later blocks:");
  if (std::sscanf(line.c_str() + line.find(':') + 1, " %llu blocks", &blocks) != 1 ||
      later == std::string::npos ||
      std::sscanf(line.c_str() + later, "later blocks: alloc %llu free %llu lock %llu io %llu", &a,
                  &f, &l, &io) != 4)
    return "cannot read the real-time watch's report: " + line;
  if (blocks < 2) return "the audio thread rendered " + std::to_string(blocks) + " blocks";
  if (a + f + l + io) return "the audio thread after its first block: " + line;
  return "";
}

}  // namespace

void RowEditor(const Target& t, Report& r) {
  const std::string where = t.Where("editor");
  if (!t.variant.editor) {
    r.Info(where + ": the effect has no editor");
    return;
  }
  if (t.options->vexahost.empty()) {
    r.Fail(where + ": no vexahost to run the editor with (--vexahost)");
    return;
  }
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(t.options->work) / ("editor-" + std::to_string(t.classIndex) + "-" +
                                                    std::to_string(t.variant.id));
  fs::create_directories(dir);
  const std::string wav = (dir / "in.wav").string(), mid = (dir / "notes.mid").string();
  WriteWav(wav, TestSignal(std::max(1, t.variant.inputs), 48000, 48000.0, 21), 48000.0);
  if (t.variant.midi) WriteMidi(mid, 48000, 48000.0);
  const std::string report = (dir / "rtwatch.txt").string();
  setenv("VEXA_RTWATCH_REPORT", report.c_str(), 1);

  auto run = [&](const std::string& name, int dpi, const std::string& events, uint32_t& w,
                 uint32_t& h) {
    const std::string png = (dir / (name + ".png")).string(),
                      out = (dir / (name + ".txt")).string();
    std::vector<std::string> argv = {t.options->vexahost,
                                     "editor",
                                     t.options->plugin,
                                     "--class",
                                     std::to_string(t.classIndex),
                                     "--variant",
                                     std::to_string(t.variant.id),
                                     "--dpi",
                                     std::to_string(dpi),
                                     "--png",
                                     png};
    if (t.variant.inputs > 0) argv.insert(argv.end(), {"--in", wav});
    if (t.variant.midi) argv.insert(argv.end(), {"--midi", mid});
    if (!events.empty()) argv.insert(argv.end(), {"--events", events});
    fs::remove(report);
    r.Step(where + ": " + name + " at " + std::to_string(dpi) + " DPI");
    const int status = RunProgram(argv, out);
    if (status != 0) {
      std::string text = Slurp(out);
      if (text.size() > 2000) text = text.substr(0, 2000) + "...";
      r.Fail(where + ": " + name + " at " + std::to_string(dpi) + " DPI: vexahost ended with " +
             std::to_string(status) + ": " + text);
      return false;
    }
    if (Colours(png, w, h) < 2) {
      r.Fail(where + ": " + name + " at " + std::to_string(dpi) + " DPI: the PNG is blank");
      return false;
    }
    if (const std::string rt = RtVerdict(Slurp(report)); !rt.empty())
      r.Fail(where + ": " + name + " at " + std::to_string(dpi) + " DPI: " + rt);
    return true;
  };
  uint32_t w = 0, h = 0;
  if (!run("open", 96, "", w, h)) return;
  // A seeded script of clicks, drags and wheel turns on random points of the window.
  auto script = [&](int scale) {
    std::mt19937 rng(uint32_t(t.classIndex * 31 + t.variant.id));
    std::ostringstream s;
    auto x = [&] { return int(rng() % w) * scale; };
    auto y = [&] { return int(rng() % h) * scale; };
    for (int i = 0; i < 24; ++i) {
      switch (rng() % 4) {
        case 0: s << "click " << x() << ' ' << y() << '\n'; break;
        case 1: s << "drag " << x() << ' ' << y() << ' ' << x() << ' ' << y() << " 6\n"; break;
        case 2:
          s << "move " << x() << ' ' << y() << "\nwheel " << (rng() % 2 ? 120 : -240) << '\n';
          break;
        default: s << "click " << x() << ' ' << y() << " right\n"; break;  // menus dismissed
      }
      if (i % 6 == 5) s << "wait 30\n";
    }
    const std::string path = (dir / ("events" + std::to_string(scale) + ".txt")).string();
    std::ofstream(path) << s.str();
    return path;
  };
  uint32_t w2 = 0, h2 = 0;
  if (run("scripted", 192, script(2), w2, h2) && (w2 != 2 * w || h2 != 2 * h))
    r.Fail(where + ": at 192 DPI the editor is " + std::to_string(w2) + " x " + std::to_string(h2) +
           " pixels, at 96 DPI " + std::to_string(w) + " x " + std::to_string(h));
  unsetenv("VEXA_RTWATCH_REPORT");
}

namespace {

struct Library {
  Options options;
  ProductConfig config;
  std::unique_ptr<vexahost::PluginLibrary> library;
  std::vector<std::unique_ptr<ClassSession>> classes;
  std::vector<Target> targets;
  // The parts of a long parameter list, each swept by a row test of its own.
  std::deque<Target> parameterParts;
};

Library* gLibrary = nullptr;

void Discover(Library& lib) {
  lib.library = std::make_unique<vexahost::PluginLibrary>(lib.options.plugin);
  for (int32_t index = 0;; ++index) {
    vexahost::Ref<VexaCOM::IVexaUnknown> probe(lib.library->GetClass(index));
    if (!probe) break;
    lib.classes.push_back(std::make_unique<ClassSession>(*lib.library, index));
  }
  for (size_t c = 0; c < lib.classes.size(); ++c) {
    ClassSession& cls = *lib.classes[c];
    int32_t bypass = -1;
    if (!cls.Class()->GetBypassParameter(&bypass)) bypass = -1;
    for (int32_t variant : cls.VariantIds()) {
      Target t;
      t.options = &lib.options;
      t.config = &lib.config;
      t.cls = &cls;
      t.classIndex = int32_t(c);
      t.className = cls.Name();
      t.bypassId = bypass;
      t.variant.id = variant;
      cls.Class()->GetVariantChannels(variant, &t.variant.inputs, &t.variant.outputs);
      vexahost::EffectSession effect(cls, variant);
      for (const ParamInfo& p : cls.Params()) {
        if (!cls.Class()->QueryVariantParameter(variant, p.id)) continue;
        if (!(p.maximum >= p.minimum) || !std::isfinite(p.minimum) || !std::isfinite(p.maximum))
          continue;
        // Settable as a number through the host's settings interface.
        try {
          effect.SetValue(p.id, effect.GetValue(p.id));
        } catch (const vexahost::CommandError&) {
          continue;
        }
        t.params.push_back(p);
      }
      VexaErrorInfo error = VexaCOM::FreshErrorInfo();
      if (IZunEffectPane* pane = effect.Effect()->GetView(&error)) {
        t.variant.editor = error.code == 0;
        pane->Release();
      }
      lib.targets.push_back(std::move(t));
    }
  }
  // Whether a variant takes MIDI shows when its processor opens ports on the host's MIDI
  // service; asked in a child, so that this process starts no thread before it forks rows.
  for (Target& t : lib.targets) {
    const RowResult answer = RunIsolated(t.Where("discovery"), 120, [&](Report& r) {
      Instance instance(*t.cls, t.variant.id, 48000.0, 512);
      r.Info(instance.TakesMidi() ? "midi" : "no midi");
    });
    if (!answer.failures.empty()) throw std::runtime_error(answer.failures.front());
    t.variant.midi = !answer.infos.empty() && answer.infos.front() == "midi";
  }
}

std::string Identifier(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

class RowTest : public testing::Test {
 public:
  RowTest(const Target* t, std::string row, void (*fn)(const Target&, Report&), bool isolated)
      : fTarget(t), fRow(std::move(row)), fFn(fn), fIsolated(isolated) {}
  void TestBody() override {
    RowResult result;
    if (fIsolated) {
      // The long sweep renders ten times as much; a synth with thousands of parameters needs
      // most of an hour for some rows under the sanitizers.
      const int limit = fTarget->options->extended ? 3600 : 600;
      result = RunIsolated(fTarget->Where(fRow), limit, [&](Report& r) { fFn(*fTarget, r); });
    } else {
      int fds[2];
      ASSERT_EQ(0, pipe(fds));
      {
        Report r(fds[1]);
        fFn(*fTarget, r);
      }
      close(fds[1]);
      std::string all;
      char buffer[4096];
      for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) all.append(buffer, size_t(n));
      close(fds[0]);
      std::istringstream lines(all);
      for (std::string line; std::getline(lines, line);) {
        if (line.size() < 2) continue;
        if (line[0] == 'F') result.failures.push_back(line.substr(2));
        if (line[0] == 'I') result.infos.push_back(line.substr(2));
      }
    }
    for (const std::string& info : result.infos) std::printf("battery: %s\n", info.c_str());
    for (const std::string& failure : result.failures) ADD_FAILURE() << failure;
  }

 private:
  const Target* fTarget;
  std::string fRow;
  void (*fFn)(const Target&, Report&);
  bool fIsolated;
};

// The library as a whole: discovered, and as vexahost's probe and list show it.
void LibraryRow(Report& r) {
  Library& lib = *gLibrary;
  const std::string where = lib.options.product + " (" + lib.options.plugin + "), row library";
  if (lib.classes.empty()) r.Fail(where + ": the library offers no class");
  for (const auto& cls : lib.classes)
    if (cls->VariantIds().empty()) r.Fail(where + ": class \"" + cls->Name() + "\" has no variant");
  if (lib.options.vexahost.empty()) return;
  const std::string out = lib.options.work + "/probe.txt";
  r.Step(where + ": vexahost probe");
  if (int s = RunProgram({lib.options.vexahost, "probe", lib.options.plugin}, out); s != 0)
    r.Fail(where + ": vexahost probe ended with " + std::to_string(s) + ": " + Slurp(out));
  size_t lines = 0;
  std::istringstream probe(Slurp(out));
  for (std::string line; std::getline(probe, line);)
    if (line.rfind("class ", 0) == 0 && line.find("IZunEffectClass") != std::string::npos) ++lines;
  if (lines != lib.classes.size())
    r.Fail(where + ": vexahost probe shows " + std::to_string(lines) + " effect classes, the " +
           "library offers " + std::to_string(lib.classes.size()));
  // The host-version gate: a host older than the framework's oldest refuses every class;
  // the older generation serves it.
  r.Step(where + ": vexahost probe on a host at version 0.0");
  const int expected = lib.config.anyHost ? 0 : 1;
  if (int s = RunProgram(
          {lib.options.vexahost, "probe", lib.options.plugin, "--host-version", "0.0"}, out);
      s != expected)
    r.Fail(where + ": a host at version 0.0 was " +
           (lib.config.anyHost ? "refused" : "offered classes") + " (vexahost probe ended with " +
           std::to_string(s) + ")");
  r.Step(where + ": vexahost list");
  if (int s = RunProgram({lib.options.vexahost, "list", lib.options.plugin}, out); s != 0) {
    r.Fail(where + ": vexahost list ended with " + std::to_string(s) + ": " + Slurp(out));
  } else {
    const std::string listed = Slurp(out);
    for (const auto& cls : lib.classes)
      if (listed.find(cls->Name()) == std::string::npos)
        r.Fail(where + ": vexahost list does not show class \"" + cls->Name() + "\"");
  }
}

struct LibraryTest : testing::Test {
  void TestBody() override {
    const RowResult result = RunIsolated(gLibrary->options.product + " row library", 300,
                                         [](Report& r) { LibraryRow(r); });
    for (const std::string& failure : result.failures) ADD_FAILURE() << failure;
  }
};

int Usage() {
  std::fprintf(stderr,
               "usage: vexa_battery --plugin LIB.so --product NAME [--config FILE] [--vexahost "
               "PATH] [--work DIR] [--bundles DIR] [--extended] [gtest options]\n");
  return 2;
}

}  // namespace
}  // namespace battery

int main(int argc, char** argv) {
  using namespace battery;
  testing::InitGoogleTest(&argc, argv);
  Library lib;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--plugin")
      lib.options.plugin = value();
    else if (a == "--product")
      lib.options.product = value();
    else if (a == "--config")
      lib.options.config = value();
    else if (a == "--vexahost")
      lib.options.vexahost = value();
    else if (a == "--work")
      lib.options.work = value();
    else if (a == "--bundles")
      lib.options.bundles = value();
    else if (a == "--extended")
      lib.options.extended = true;
    else
      return Usage();
  }
  if (lib.options.plugin.empty() || lib.options.product.empty()) return Usage();
  if (lib.options.work.empty()) {
    char pattern[] = "/tmp/vexa-battery-XXXXXX";
    if (!mkdtemp(pattern)) return Usage();
    lib.options.work = pattern;
  }
  std::filesystem::create_directories(lib.options.work);
  // Preset folders and known folders of the plug-in stay inside the work folder; the
  // plug-ins' bundles (layouts, images, strings) are the build's.
  for (const char* v :
       {"VEXA_PROGRAMDATA", "VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS", "VEXA_APPDATA"}) {
    const std::string dir = lib.options.work + "/" + v;
    std::filesystem::create_directories(dir);
    setenv(v, dir.c_str(), 1);
  }
  if (!lib.options.bundles.empty()) {
    namespace fs = std::filesystem;
    const fs::path link = fs::path(lib.options.work) / "VEXA_PROGRAMDATA" / "VEXA" / "Plug-ins";
    std::error_code ec;
    fs::create_directories(link.parent_path(), ec);
    fs::remove_all(link, ec);
    fs::create_directory_symlink(fs::absolute(lib.options.bundles), link, ec);
    if (ec) {
      std::fprintf(stderr, "vexa_battery: %s: cannot reach the bundles in %s: %s\n",
                   lib.options.product.c_str(), lib.options.bundles.c_str(), ec.message().c_str());
      return 1;
    }
  }
  try {
    if (!lib.options.config.empty()) lib.config = ProductConfig::Read(lib.options.config);
    Discover(lib);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vexa_battery: %s: %s\n", lib.options.product.c_str(), e.what());
    return 1;
  }
  gLibrary = &lib;
  const std::string suite = Identifier(lib.options.product);
  testing::RegisterTest(suite.c_str(), "Library", nullptr, nullptr, __FILE__, __LINE__,
                        []() -> testing::Test* { return new LibraryTest; });
  struct RowSpec {
    const char* name;
    void (*fn)(const Target&, Report&);
    bool isolated;
  };
#if defined(__SANITIZE_THREAD__)
  // Under ThreadSanitizer the rows that cross threads: the editor while audio runs, effects
  // made and destroyed while another renders. In this process: the sanitizer forks no child
  // of a process that already runs threads.
  const RowSpec rows[] = {{"editor", RowEditor, false}, {"instances", RowInstances, false}};
#else
  const RowSpec rows[] = {
      {"parameters", RowParameters, true},
      {"bad-values", RowBadValues, true},
      {"loud-input", RowLoudInput, true},
      {"block-sizes", RowBlockSizes, true},
      {"sample-rates", RowSampleRates, true},
      {"silence", RowSilence, true},
      {"presets", RowPresets, true},
      {"mid-render-state", RowMidRenderState, true},
      {"automation", RowAutomation, true},
      {"real-time", RowRealTime, true},
      {"preset-mutations", RowPresetMutations, true},
      {"preset-roads", RowPresetRoads, true},
      {"value-texts", RowValueTexts, true},
      {"midi-storm", RowMidiStorm, true},
      {"transport", RowTransport, true},
      {"instances", RowInstances, true},
      {"bypass", RowBypass, true},
      {"editor", RowEditor, false},
  };
#endif
  auto add = [&](const Target* target, const RowSpec& row, const std::string& name) {
    testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [target, row]() -> testing::Test* {
                            return new RowTest(target, row.name, row.fn, row.isolated);
                          });
  };
  // A synth's thousands of parameters take minutes to sweep; in parts, the shards of a CTest
  // entry share them out.
  constexpr size_t kParametersPerPart = 1000;
  for (const Target& t : lib.targets)
    for (const RowSpec& row : rows) {
      const std::string name = "class" + std::to_string(t.classIndex) + "_variant" +
                               std::to_string(t.variant.id) + "_" + Identifier(row.name);
      if (row.fn != RowParameters || t.params.size() <= kParametersPerPart) {
        add(&t, row, name);
        continue;
      }
      for (size_t from = 0, part = 1; from < t.params.size(); from += kParametersPerPart, ++part) {
        const size_t to = std::min(t.params.size(), from + kParametersPerPart);
        Target& slice = lib.parameterParts.emplace_back(t);
        slice.params.assign(t.params.begin() + std::ptrdiff_t(from),
                            t.params.begin() + std::ptrdiff_t(to));
        add(&slice, row, name + "_part" + std::to_string(part));
      }
    }
  return RUN_ALL_TESTS();
}
