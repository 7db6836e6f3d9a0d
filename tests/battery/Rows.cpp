// The rows the battery runs on each class and variant.
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "Battery.h"
#include "RtWatch.h"
#include "core/com/InterfaceIDs.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/MemoryVexaStream.h"

namespace battery {

using vexahost::EffectSession;
using vexahost::MemoryVexaStream;
using vexahost::ParamInfo;
using vexahost::Ref;

std::string Number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

uint32_t Seed(const Target& t, uint32_t salt) {
  return uint32_t(t.classIndex * 7919 + t.variant.id * 104729) ^ (salt * 2654435761u);
}

// Empty when every sample is a finite number and none is subnormal; else what is wrong.
std::string Dirt(const Rendered& out) {
  for (size_t c = 0; c < out.channels.size(); ++c)
    for (size_t i = 0; i < out.channels[c].size(); ++i) {
      const float v = out.channels[c][i];
      if (std::isnan(v))
        return "output channel " + std::to_string(c) + " frame " + std::to_string(i) + " is NaN";
      if (std::isinf(v))
        return "output channel " + std::to_string(c) + " frame " + std::to_string(i) +
               " is infinite";
      if (std::fpclassify(v) == FP_SUBNORMAL)
        return "output channel " + std::to_string(c) + " frame " + std::to_string(i) +
               " is a denormal (" + Number(v) + ")";
    }
  return "";
}

// The level of frames [from, end) over every channel.
double Rms(const Rendered& out, int64_t from) {
  double sum = 0;
  size_t n = 0;
  for (const auto& ch : out.channels)
    for (size_t i = size_t(std::max<int64_t>(from, 0)); i < ch.size(); ++i)
      sum += double(ch[i]) * ch[i], ++n;
  return n ? std::sqrt(sum / double(n)) : 0.0;
}

namespace {

std::string ParamName(const ParamInfo& p) {
  return "parameter " + std::to_string(p.id) + " \"" + p.name + "\"";
}

// Empty when every sample is a finite number; else the first that is not.
std::string NotFinite(const Rendered& out) {
  for (size_t c = 0; c < out.channels.size(); ++c)
    for (size_t i = 0; i < out.channels[c].size(); ++i)
      if (!std::isfinite(out.channels[c][i]))
        return "output channel " + std::to_string(c) + " frame " + std::to_string(i) + " is " +
               Number(out.channels[c][i]);
  return "";
}

// Empty when `b` matches `a` within `tolerance` on every sample of `frames`; else the first
// place where not and the largest difference (what a product's stated tolerance must cover).
std::string Difference(const Rendered& a, const Rendered& b, int64_t frames, double tolerance) {
  if (a.channels.size() != b.channels.size()) return "a different number of outputs";
  std::string first;
  double largest = 0;
  size_t largestChannel = 0;
  int64_t largestFrame = 0;
  for (size_t c = 0; c < a.channels.size(); ++c)
    for (int64_t i = 0; i < frames; ++i) {
      const float x = a.channels[c][size_t(i)], y = b.channels[c][size_t(i)];
      if (x == y || (std::isnan(x) && std::isnan(y))) continue;
      const double d = std::isnan(x) || std::isnan(y) ? INFINITY : std::fabs(double(x) - double(y));
      if (d > largest) largest = d, largestChannel = c, largestFrame = i;
      if (d <= tolerance || !first.empty()) continue;
      first = "output channel " + std::to_string(c) + " frame " + std::to_string(i) + ": " +
              Number(y) + " where the reference has " + Number(x) + " (tolerance " +
              Number(tolerance) + ")";
    }
  if (first.empty()) return "";
  return first + "; the largest difference is " + Number(largest) + " (channel " +
         std::to_string(largestChannel) + ", frame " + std::to_string(largestFrame) + ")";
}

// Whether a render's level (RMS `b`) strays from the reference's (`a`) by more than a factor
// of two, where the reference sounds at all.
bool LevelStrays(double a, double b) { return a > 1e-4 && !(b > 0.5 * a && b < 2.0 * a); }

Plan NotesPlan(const Target& t, int64_t frames, double rate) {
  Plan plan;
  if (t.variant.midi) plan.midi = TestNotes(frames, rate);
  return plan;
}

// The frame of the plan's second note-on, or `frames` when it has fewer notes.
int64_t SecondNote(const Plan& plan, int64_t frames) {
  int notes = 0;
  for (const auto& [at, message] : plan.midi)
    if (message.size() > 2 && (message[0] & 0xF0) == 0x90 && message[2] > 0 && ++notes == 2)
      return std::min(at, frames);
  return frames;
}

// A stepped parameter, or one the host keeps in an integer form, takes whole numbers.
bool TakesWholeNumbers(const ParamInfo& p) { return (p.flags & 1) || p.type <= 4; }

double RandomIn(const ParamInfo& p, std::mt19937& rng) {
  std::uniform_real_distribution<double> d(0.0, 1.0);
  const double v = p.minimum + (p.maximum - p.minimum) * d(rng);
  return TakesWholeNumbers(p) ? std::clamp(std::round(v), p.minimum, p.maximum) : v;
}

}  // namespace

std::vector<std::pair<int32_t, double>> RandomValues(const Target& t, uint32_t salt) {
  std::mt19937 rng(Seed(t, salt));
  std::vector<std::pair<int32_t, double>> values;
  for (const ParamInfo& p : t.params)
    if (p.id != t.bypassId) values.emplace_back(p.id, RandomIn(p, rng));
  return values;
}

namespace {

// Seeded values for every parameter but the bypass.

std::vector<const ParamInfo*> Automatable(const Target& t) {
  std::vector<const ParamInfo*> out;
  for (const ParamInfo& p : t.params)
    if (p.flags & 0x8000) out.push_back(&p);
  return out;
}

// Steps of every automatable parameter, each `every` frames, at seeded values.
std::map<int32_t, std::vector<std::pair<int64_t, float>>> AutomationSteps(const Target& t,
                                                                          int64_t frames,
                                                                          int64_t every,
                                                                          uint32_t salt) {
  std::map<int32_t, std::vector<std::pair<int64_t, float>>> steps;
  std::mt19937 rng(Seed(t, salt));
  int64_t phase = 0;
  const std::vector<const ParamInfo*> automatable = Automatable(t);
  // Hundreds of automatable parameters would otherwise cut a slice at nearly every frame.
  every = std::max<int64_t>(every, 2 * int64_t(automatable.size()));
  for (const ParamInfo* p : automatable) {
    auto& s = steps[p->id];
    for (int64_t at = phase; at < frames; at += every) s.emplace_back(at, float(RandomIn(*p, rng)));
    phase = (phase + 37) % every;  // the parameters step at different frames
  }
  return steps;
}

Ref<MemoryVexaStream> SaveFile(vexahost::ClassSession& cls, EffectSession& effect) {
  Ref<MemoryVexaStream> list = effect.WriteSettingsList();
  Ref<MemoryVexaStream> file(MemoryVexaStream::Create());
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  vexahost::UserPresets(cls)->SavePresetToFile(&error, list.get(), 0, file.get());
  if (error.code != 0)
    throw std::runtime_error("cannot save a preset: " + vexahost::ErrorText(error));
  return file;
}

// The settings list a preset file's bytes give; null when the plug-in refuses them.
Ref<MemoryVexaStream> ReadFile(vexahost::ClassSession& cls, const std::vector<uint8_t>& bytes,
                               std::string& why) {
  Ref<MemoryVexaStream> file(
      MemoryVexaStream::Create(bytes.data(), static_cast<int32_t>(bytes.size())));
  Ref<MemoryVexaStream> settings(MemoryVexaStream::Create());
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  ZunPresetTypeRecord type{};
  int32_t out = 0;
  vexahost::UserPresets(cls)->GetPresetFromFile(&error, file.get(), &type, settings.get(), &out);
  if (error.code != 0) {
    why = vexahost::ErrorText(error);
    return Ref<MemoryVexaStream>();
  }
  return settings;
}

// After a quarter second of silence, what is wrong with the product's sound on `input`; empty
// when it is clean again.
std::string DirtAfterSettling(Instance& instance, const Channels& input, int64_t frames,
                              const Plan& plan) {
  Rendered quiet, after;
  instance.Render(Channels(), 0, int64_t(kRate / 4), Plan(), quiet);
  instance.Render(input, 0, frames, plan, after);
  return Dirt(after);
}

}  // namespace

void RowParameters(const Target& t, Report& r) {
  const std::string where = t.Where("parameters");
  const int64_t frames = t.options->extended ? 24000 : 4800;
  const Channels input = TestSignal(t.variant.inputs, frames, kRate, Seed(t, 1));
  const Plan plan = NotesPlan(t, frames, kRate);
  auto instance = std::make_unique<Instance>(*t.cls, t.variant.id, kRate, kBlock);
  std::mt19937 rng(Seed(t, 2));
  for (const ParamInfo& p : t.params) {
    std::vector<std::pair<std::string, double>> values = {
        {"its minimum", p.minimum}, {"its maximum", p.maximum}, {"its default", p.def}};
    // The long sweep plays four notes through each value; thousands of parameters get fewer
    // random values, or the row would take hours.
    const int randoms = t.options->extended ? (t.params.size() > 1000 ? 2 : 12) : 3;
    for (int k = 0; k < randoms; ++k)
      values.emplace_back("random value " + std::to_string(k + 1), RandomIn(p, rng));
    for (const auto& [label, value] : values) {
      r.Step(where + ": " + ParamName(p) + " at " + label + " " + Number(value));
      instance->Effect().SetValue(p.id, value);
      Rendered out;
      instance->Render(input, 0, frames, plan, out);
      if (const std::string dirt = Dirt(out); !dirt.empty()) {
        r.Fail(where + ": " + ParamName(p) + " at " + label + " " + Number(value) + ": " + dirt);
        // A fresh instance, so that one fault is not blamed on the next values.
        instance = std::make_unique<Instance>(*t.cls, t.variant.id, kRate, kBlock);
        break;
      }
    }
    instance->Effect().SetValue(p.id, p.def);
  }
}

// A host may hand a parameter a value that is not a number or lies far outside its range (a
// broken automation lane, a corrupt project). What that sounds like is the product's affair;
// but it must not crash, and once the value is good again it must soon sound clean again.
void RowBadValues(const Target& t, Report& r) {
  const std::string where = t.Where("bad-values");
  const int64_t frames = 2400;
  const Channels input = TestSignal(t.variant.inputs, frames, kRate, Seed(t, 13));
  const Plan plan = NotesPlan(t, frames, kRate);
  // The short run takes a fixed sample of a large parameter set.
  std::vector<const ParamInfo*> params;
  for (const ParamInfo& p : t.params) params.push_back(&p);
  if (!t.options->extended && params.size() > 48) {
    std::mt19937 rng(Seed(t, 14));
    std::shuffle(params.begin(), params.end(), rng);
    params.resize(48);
  }
  auto instance = std::make_unique<Instance>(*t.cls, t.variant.id, kRate, kBlock);
  for (const ParamInfo* p : params) {
    // The long sweep adds the infinities and values far outside the range (a preset is not
    // held to the range; some are beyond even a float).
    std::vector<double> bad = {double(NAN)};
    const double span = std::max(p->maximum - p->minimum, 1.0);
    if (t.options->extended)
      bad.insert(bad.end(), {double(INFINITY), -double(INFINITY), p->maximum + 10 * span,
                             p->minimum - 10 * span, 1e300, -1e300});
    for (const double value : bad) {
      const std::string what = ParamName(*p) + " at " + Number(value);
      r.Step(where + ": " + what);
      Rendered held;
      instance->Effect().SetValue(p->id, value);
      instance->Render(input, 0, frames, plan, held);
      instance->Effect().SetValue(p->id, p->def);
      if (const std::string dirt = DirtAfterSettling(*instance, input, frames, plan);
          !dirt.empty()) {
        r.Fail(where + ": " + what + ", then back at its default: " + dirt);
        instance = std::make_unique<Instance>(*t.cls, t.variant.id, kRate, kBlock);
      }
    }
  }
}

// A gain stage before the product or a broken track hands it samples far above full scale.
// What it sends meanwhile is its own affair, short of numbers that are not finite; once the
// input is sane again it must soon sound clean again.
void RowLoudInput(const Target& t, Report& r) {
  if (t.variant.inputs <= 0) return;
  const std::string where = t.Where("loud-input");
  const int64_t frames = 2400;
  const Channels input = TestSignal(t.variant.inputs, frames, kRate, Seed(t, 15));
  const Plan plan = NotesPlan(t, frames, kRate);
  auto scaled = [&](float by) {
    Channels out = input;
    for (auto& ch : out)
      for (float& v : ch) v *= by;
    return out;
  };
  std::vector<std::pair<std::string, Channels>> loud = {
      {"the test signal times 1000", scaled(1000.0f)}};
  if (t.options->extended) {
    loud.emplace_back("the test signal times 1e6", scaled(1e6f));
    loud.emplace_back("the test signal times 1e30", scaled(1e30f));
    Channels square = input, dc = input;
    for (auto& ch : square)
      for (size_t i = 0; i < ch.size(); ++i) ch[i] = (i / 109) % 2 ? -1.0f : 1.0f;
    for (auto& ch : dc) std::fill(ch.begin(), ch.end(), 10.0f);
    loud.emplace_back("a full-scale square wave", square);
    loud.emplace_back("a DC of 10", dc);
  }
  auto instance = std::make_unique<Instance>(*t.cls, t.variant.id, kRate, kBlock);
  for (const auto& [what, signal] : loud) {
    r.Step(where + ": " + what);
    Rendered held;
    instance->Render(signal, 0, frames, plan, held);
    if (const std::string bad = NotFinite(held); !bad.empty())
      r.Fail(where + ": " + what + ": " + bad);
    if (const std::string dirt = DirtAfterSettling(*instance, input, frames, plan); !dirt.empty()) {
      r.Fail(where + ": " + what + ", then the test signal: " + dirt);
      instance = std::make_unique<Instance>(*t.cls, t.variant.id, kRate, kBlock);
    }
  }
}

void RowBlockSizes(const Target& t, Report& r) {
  const std::string where = t.Where("block-sizes");
  const int64_t frames = t.options->extended ? 48000 : 6000;
  const Channels input = TestSignal(t.variant.inputs, frames, kRate, Seed(t, 3));
  const double tolerance = t.config->BlockingTolerance(t.variant.id);
  auto render = [&](int32_t block, const std::vector<int32_t>& script) {
    Instance instance(*t.cls, t.variant.id, kRate, block);
    Plan plan = NotesPlan(t, frames, kRate);
    plan.blockSizes = script;
    Rendered out;
    instance.Render(input, 0, frames, plan, out);
    return out;
  };
  r.Step(where + ": block size 512");
  const Rendered reference = render(kBlock, {});
  if (const std::string dirt = Dirt(reference); !dirt.empty())
    r.Fail(where + ": block size 512: " + dirt);
  // Where notes move the controls, the samples agree only up to the second note; the level
  // after it must still agree.
  const int64_t exact =
      t.config->notesMoveControls ? SecondNote(NotesPlan(t, frames, kRate), frames) : frames;
  auto compare = [&](const std::string& what, const Rendered& out, int64_t upTo) {
    if (const std::string d = Difference(reference, out, upTo, tolerance); !d.empty())
      r.Fail(where + ": " + what + " against 512: " + d);
    if (upTo >= frames) return;
    const double a = Rms(reference, upTo), b = Rms(out, upTo);
    if (LevelStrays(a, b))
      r.Fail(where + ": " + what + " against 512: from frame " + std::to_string(upTo) +
             " the level is " + Number(b) + " where the reference has " + Number(a) + " (RMS)");
  };
  for (int32_t block : {1, 3, 64, 4096}) {
    r.Step(where + ": block size " + std::to_string(block));
    compare("block size " + std::to_string(block), render(block, {}), exact);
  }
  // The host changes its block size between blocks.
  std::vector<int32_t> script;
  const int32_t kSizes[] = {512, 1, 3, 64, 4096, 17, 100, 256, 1, 2048, 33, 7, 512, 1000, 2};
  for (int64_t covered = 0; covered < frames;)
    for (int32_t b : kSizes) {
      script.push_back(b);
      covered += b;
    }
  r.Step(where + ": varying block sizes");
  const Rendered varying = render(kBlock, script);
  if (const std::string dirt = Dirt(varying); !dirt.empty())
    r.Fail(where + ": varying block sizes: " + dirt);
  if (t.config->restartsOnBlockSize) {
    // A product whose engine restarts on a block-size change agrees up to the first change.
    const int64_t compared = std::min<int64_t>({script[0], frames, exact});
    if (const std::string d = Difference(reference, varying, compared, tolerance); !d.empty())
      r.Fail(where + ": varying block sizes against 512: " + d);
  } else {
    compare("varying block sizes", varying, exact);
  }
}

void RowSampleRates(const Target& t, Report& r) {
  const std::string where = t.Where("sample-rates");
  for (double rate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0}) {
    r.Step(where + ": " + Number(rate) + " Hz");
    const int64_t frames = int64_t(rate / (t.options->extended ? 1 : 10));
    Instance instance(*t.cls, t.variant.id, rate, kBlock);
    Rendered out;
    instance.Render(TestSignal(t.variant.inputs, frames, rate, Seed(t, 4)), 0, frames,
                    NotesPlan(t, frames, rate), out);
    if (const std::string dirt = Dirt(out); !dirt.empty())
      r.Fail(where + ": at " + Number(rate) + " Hz: " + dirt);
  }
  r.Step(where + ": a rate change from 44100 to 96000 Hz between renders");
  Instance instance(*t.cls, t.variant.id, 44100.0, kBlock);
  Rendered before, after;
  instance.Render(TestSignal(t.variant.inputs, 4410, 44100.0, Seed(t, 5)), 0, 4410,
                  NotesPlan(t, 4410, 44100.0), before);
  instance.ChangeRate(96000.0);
  const int64_t frames = 24000;  // long enough for two of the test notes
  const Plan fresh = NotesPlan(t, frames, 96000.0);
  Plan plan = fresh;
  for (auto& [at, message] : plan.midi) at += instance.Position();
  const Channels input = TestSignal(t.variant.inputs, frames, 96000.0, Seed(t, 4));
  Channels shifted(input.size());
  for (size_t c = 0; c < input.size(); ++c) {
    shifted[c].assign(size_t(instance.Position()), 0.0f);
    shifted[c].insert(shifted[c].end(), input[c].begin(), input[c].end());
  }
  instance.Render(shifted, instance.Position(), frames, plan, after);
  if (const std::string dirt = Dirt(after); !dirt.empty())
    r.Fail(where + ": after a rate change to 96000 Hz: " + dirt);
  r.Step(where + ": the same input and notes through a fresh instance at 96000 Hz");
  Instance other(*t.cls, t.variant.id, 96000.0, kBlock);
  Rendered reference;
  other.Render(input, 0, frames, fresh, reference);
  if (Rms(reference) > 1e-4 && Rms(after) < 1e-3 * Rms(reference))
    r.Fail(where +
           ": silent after a rate change to 96000 Hz, where a fresh instance at that "
           "rate is not");
  CheckRateChanges(t, r);
}

void RowSilence(const Target& t, Report& r) {
  const std::string where = t.Where("silence");
  const int64_t active = 4800;
  const int64_t quiet = int64_t((t.config->tailSeconds + 0.5) * kRate);
  const Channels input = TestSignal(t.variant.inputs, active, kRate, Seed(t, 6));
  Instance instance(*t.cls, t.variant.id, kRate, kBlock);
  Rendered out;
  r.Step(where + ": signal, then " + Number(t.config->tailSeconds + 0.5) + " s of silence");
  instance.Render(input, 0, active + quiet, NotesPlan(t, active, kRate), out);
  if (const std::string dirt = Dirt(out); !dirt.empty()) r.Fail(where + ": " + dirt);
  const int64_t from = active + quiet - int64_t(kRate / 4);
  if (t.config->generator) {
    // A generator sounds on: the last quarter second carries signal, and no block of it is
    // flagged silent.
    Rendered last;
    last.channels.resize(out.channels.size());
    for (size_t c = 0; c < out.channels.size(); ++c)
      last.channels[c].assign(out.channels[c].begin() + from, out.channels[c].end());
    if (Rms(last) < 1e-3)
      r.Fail(where + ": a generator, yet its output falls silent after the input does (RMS " +
             Number(Rms(last)) + " in the last quarter second)");
    int64_t at = 0;
    for (size_t b = 0; b < out.blockSizes.size(); at += out.blockSizes[b], ++b)
      for (size_t c = 0; at >= from && c < out.silent[b].size(); ++c)
        if (out.silent[b][c]) {
          r.Fail(where + ": a generator, yet output " + std::to_string(c) +
                 " is flagged silent in the block at " + Number(double(at - active) / kRate) +
                 " s after the input fell silent");
          return;
        }
    return;
  }
  // The last quarter second: every sample zero, every block flagged silent.
  for (size_t c = 0; c < out.channels.size(); ++c)
    for (int64_t i = from; i < active + quiet; ++i)
      if (out.channels[c][size_t(i)] != 0.0f) {
        r.Fail(where + ": output channel " + std::to_string(c) + " is not silent " +
               Number(double(i - active) / kRate) + " s after the input fell silent (" +
               Number(out.channels[c][size_t(i)]) + "; the tail stated is " +
               Number(t.config->tailSeconds) + " s)");
        break;
      }
  int64_t at = 0;
  for (size_t b = 0; b < out.blockSizes.size(); at += out.blockSizes[b], ++b) {
    if (at < from) continue;
    for (size_t c = 0; c < out.silent[b].size(); ++c)
      if (!out.silent[b][c]) {
        r.Fail(where + ": output " + std::to_string(c) + " is not flagged silent in the block at " +
               Number(double(at - active) / kRate) + " s after the input fell silent");
        return;
      }
  }
}

void RowPresets(const Target& t, Report& r) {
  const std::string where = t.Where("presets");
  r.Step(where + ": save with seeded values");
  EffectSession original(*t.cls, t.variant.id);
  for (auto [id, value] : RandomValues(t, 7)) original.SetValue(id, value);
  original.Engage();
  if (!RandomValues(t, 7).empty()) {
    r.Step(where + ": the values set reach the saved state");
    EffectSession fresh(*t.cls, t.variant.id);
    fresh.Engage();
    if (fresh.WriteSettingsList()->Bytes() == original.WriteSettingsList()->Bytes())
      r.Fail(where + ": the settings after every parameter was set are those of a fresh effect");
  }
  Ref<MemoryVexaStream> saved = SaveFile(*t.cls, original);
  r.Step(where + ": load into a fresh effect");
  std::string why;
  Ref<MemoryVexaStream> settings = ReadFile(*t.cls, saved->Bytes(), why);
  if (!settings) {
    r.Fail(where + ": the plug-in refuses its own preset: " + why);
    return;
  }
  EffectSession loaded(*t.cls, t.variant.id);
  loaded.Engage();
  loaded.ApplySettingsList(settings.get());
  const auto a = original.WriteSettingsList()->Bytes();
  const auto b = loaded.WriteSettingsList()->Bytes();
  if (a != b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    r.Fail(where + ": the loaded effect's settings differ from the saved ones from byte " +
           std::to_string(at) + " (" + std::to_string(a.size()) + " against " +
           std::to_string(b.size()) + " bytes)");
  }
  for (const ParamInfo& p : t.params) {
    const double x = original.GetValue(p.id), y = loaded.GetValue(p.id);
    if (x != y && !(std::isnan(x) && std::isnan(y)))
      r.Fail(where + ": " + ParamName(p) + " is " + Number(y) + " after loading, " + Number(x) +
             " when saved");
  }
  r.Step(where + ": save the loaded effect again");
  if (SaveFile(*t.cls, loaded)->Bytes() != saved->Bytes())
    r.Fail(where + ": the preset file saved after loading differs from the one loaded");
}

void RowMidRenderState(const Target& t, Report& r) {
  const std::string where = t.Where("mid-render-state");
  const int64_t part = 9600;
  const int64_t quiet = int64_t(t.config->tailSeconds * kRate);
  const Channels first = TestSignal(t.variant.inputs, part, kRate, Seed(t, 8));
  const Channels second = TestSignal(t.variant.inputs, part, kRate, Seed(t, 9));
  Instance a(*t.cls, t.variant.id, kRate, kBlock);
  for (auto [id, value] : RandomValues(t, 10)) a.Effect().SetValue(id, value);
  r.Step(where + ": render, then let the tail end");
  Rendered ignored;
  a.Render(first, 0, part + quiet, NotesPlan(t, part, kRate), ignored);
  // The state, saved at a block boundary, into a fresh instance at the same place in time.
  r.Step(where + ": save the state and restore it into a fresh instance");
  Ref<MemoryVexaStream> state = a.Effect().WriteSettingsList();
  Instance b(*t.cls, t.variant.id, kRate, kBlock);
  b.Effect().ApplySettingsList(state.get());
  b.SeekTo(a.Position());
  const int64_t at = a.Position();
  Channels input(second.size());
  for (size_t c = 0; c < second.size(); ++c) {
    input[c].assign(size_t(at), 0.0f);
    input[c].insert(input[c].end(), second[c].begin(), second[c].end());
  }
  Plan plan = NotesPlan(t, part, kRate);
  for (auto& [frame, message] : plan.midi) frame += at;
  Rendered x, y;
  if (t.config->unsavedHistory) {
    // What the state cannot hold sounds on in the instance it came from: the restored one
    // must sound as a fresh one given the same values through the host.
    r.Step(where + ": render on in the restored instance and in a fresh one given the values");
    Instance c(*t.cls, t.variant.id, kRate, kBlock);
    for (const ParamInfo& p : t.params) c.Effect().SetValue(p.id, a.Effect().GetValue(p.id));
    c.SeekTo(at);
    c.Render(input, at, part, plan, x);
    b.Render(input, at, part, plan, y);
    if (const std::string d = Difference(x, y, part, 0.0); !d.empty())
      r.Fail(where +
             ": the restored instance does not sound as a fresh one given the same values: " + d);
    return;
  }
  r.Step(where + ": render on in both");
  a.Render(input, at, part, plan, x);
  b.Render(input, at, part, plan, y);
  if (const std::string d = Difference(x, y, part, t.config->BlockingTolerance(t.variant.id));
      !d.empty())
    r.Fail(where + ": the restored instance does not continue with the same samples: " + d);
}

void RowAutomation(const Target& t, Report& r) {
  const std::string where = t.Where("automation");
  if (Automatable(t).empty()) {
    r.Info(where + ": no automatable parameter");
    return;
  }
  const int64_t frames = t.options->extended ? 48000 : 9600;
  const Channels input = TestSignal(t.variant.inputs, frames, kRate, Seed(t, 11));
  Plan plan = NotesPlan(t, frames, kRate);
  plan.automation = AutomationSteps(t, frames, 700, 12);
  // The same steps fall at other places within the blocks of another blocking.
  std::map<int32_t, Rendered> outs;
  for (int32_t block : {kBlock, 64, 3}) {
    r.Step(where + ": ramps across the blocks of " + std::to_string(block));
    Instance instance(*t.cls, t.variant.id, kRate, block);
    instance.Render(input, 0, frames, plan, outs[block]);
    if (const std::string dirt = Dirt(outs[block]); !dirt.empty())
      r.Fail(where + ": blocks of " + std::to_string(block) + ": " + dirt);
  }
  const double tolerance = t.config->AutomationTolerance(t.variant.id);
  for (int32_t block : {64, 3}) {
    if (std::isinf(tolerance)) {
      // Samples may differ however far; the level may not.
      const double a = Rms(outs[kBlock]), b = Rms(outs[block]);
      if (LevelStrays(a, b))
        r.Fail(where + ": blocks of " + std::to_string(block) + " against 512: the level is " +
               Number(b) + " where the reference has " + Number(a) + " (RMS)");
    } else if (const std::string d = Difference(outs[kBlock], outs[block], frames, tolerance);
               !d.empty()) {
      r.Fail(where + ": blocks of " + std::to_string(block) + " against 512: " + d);
    }
  }
}

void RowRealTime(const Target& t, Report& r) {
  const std::string where = t.Where("real-time");
#if defined(__SANITIZE_THREAD__)
  r.Info(where + ": not measured under ThreadSanitizer");
  return;
#endif
  auto take = reinterpret_cast<VexaRtWatchTakeFn>(dlsym(RTLD_DEFAULT, "VexaRtWatchTake"));
  if (!take) {
    r.Fail(where + ": the real-time watch is not loaded (see tests/rtwatch/RtWatch.h)");
    return;
  }
  const int64_t blocks = t.options->extended ? 3000 : 300;
  const int64_t frames = blocks * kBlock;
  const Channels input = TestSignal(t.variant.inputs, frames, kRate, Seed(t, 13));
  Channels gappy = input;  // silent stretches, so that the silence and tail roads are taken
  for (auto& ch : gappy)
    for (int64_t i = 0; i < frames; ++i)
      if ((i / 24000) % 3 == 2) ch[size_t(i)] = 0.0f;
  Plan plan = NotesPlan(t, frames, kRate);
  plan.automation = AutomationSteps(t, frames, t.options->extended ? 300 : 1500, 14);
  plan.onAudioThread = true;
  Instance instance(*t.cls, t.variant.id, kRate, kBlock);
  std::mt19937 rng(Seed(t, 15));
  // An editor changes values while audio runs.
  plan.beforeBlock = [&](int64_t start) {
    if (t.params.empty() || (start / kBlock) % 7 != 3) return;
    const ParamInfo& p = t.params[rng() % t.params.size()];
    if (p.id != t.bypassId) instance.Effect().SetValue(p.id, RandomIn(p, rng));
  };
  r.Step(where + ": " + std::to_string(blocks) + " blocks on the audio thread");
  take(nullptr);
  Rendered out;
  instance.Render(gappy, 0, frames, plan, out);
  VexaRtWatchCounts c{};
  take(&c);
  auto counts = [](const uint64_t* n) {
    return "alloc " + std::to_string(n[kVexaRtAlloc]) + ", free " + std::to_string(n[kVexaRtFree]) +
           ", lock " + std::to_string(n[kVexaRtLock]) + ", file/console " +
           std::to_string(n[kVexaRtIo]);
  };
  r.Info(where + ": first block: " + counts(c.first) + "; the " + std::to_string(c.blocks - 1) +
         " blocks after it: " + counts(c.later));
  if (c.blocks < uint64_t(blocks))
    r.Fail(where + ": the watch saw " + std::to_string(c.blocks) + " of " + std::to_string(blocks) +
           " blocks on the audio thread");
  const uint64_t* n = c.later;
  if (n[kVexaRtAlloc] + n[kVexaRtFree] + n[kVexaRtLock] + n[kVexaRtIo] > 0) {
    std::string stack;
    if (char** symbols = backtrace_symbols(c.firstLaterStack, c.firstLaterDepth)) {
      int shown = 0;
      for (int i = 0; i < c.firstLaterDepth && shown < 10; ++i) {
        if (std::strstr(symbols[i], "RtWatch")) continue;
        stack += std::string(" <- ") + symbols[i];
        ++shown;
      }
      std::free(symbols);
    }
    r.Fail(where + ": after its first block the audio thread made " +
           std::to_string(n[kVexaRtAlloc]) + " heap allocations, " +
           std::to_string(n[kVexaRtFree]) + " heap releases, " + std::to_string(n[kVexaRtLock]) +
           " waiting lock calls and " + std::to_string(n[kVexaRtIo]) +
           " file or console calls; the first was " + c.firstLaterCall + stack);
  }
  if (const std::string dirt = Dirt(out); !dirt.empty()) r.Fail(where + ": " + dirt);
}

void RowPresetMutations(const Target& t, Report& r) {
  const std::string where = t.Where("preset-mutations");
  EffectSession original(*t.cls, t.variant.id);
  for (auto [id, value] : RandomValues(t, 16)) original.SetValue(id, value);
  original.Engage();
  const std::vector<uint8_t> bytes = SaveFile(*t.cls, original)->Bytes();
  EffectSession target(*t.cls, t.variant.id);
  target.Engage();
  auto attempt = [&](const std::vector<uint8_t>& candidate) {
    std::string why;
    Ref<MemoryVexaStream> settings = ReadFile(*t.cls, candidate, why);
    if (!settings) return;
    try {
      target.ApplySettingsList(settings.get());
    } catch (const vexahost::CommandError&) {
      // refused: as good as loaded
    }
  };
  const size_t step = std::max<size_t>(1, bytes.size() / 2000);
  for (size_t n = 0; n < bytes.size(); n += step) {
    r.Step(where + ": the preset truncated to " + std::to_string(n) + " of " +
           std::to_string(bytes.size()) + " bytes");
    attempt(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
  }
  std::mt19937 rng(Seed(t, 17));
  const int mutations = t.options->extended ? 5000 : 400;
  for (int k = 0; k < mutations; ++k) {
    std::vector<uint8_t> m = bytes;
    const int edits = 1 + int(rng() % 4);
    std::string how;
    for (int e = 0; e < edits && !m.empty(); ++e) {
      const size_t at = rng() % m.size();
      switch (rng() % 4) {
        case 0:
          m[at] ^= uint8_t(1u << (rng() % 8));
          how += " bit flip at " + std::to_string(at);
          break;
        case 1:
          m[at] = uint8_t(rng());
          how += " byte " + std::to_string(at) + " replaced";
          break;
        case 2:
          if (m.size() >= at + 4) {
            const uint32_t kValues[] = {0, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000};
            const uint32_t v = kValues[rng() % 5];
            std::memcpy(m.data() + at, &v, 4);
            how += " word at " + std::to_string(at) + " set to " + std::to_string(v);
          }
          break;
        default:
          m.erase(m.begin() + long(at));
          how += " byte " + std::to_string(at) + " removed";
          break;
      }
    }
    r.Step(where + ": mutation " + std::to_string(k + 1) + ":" + how);
    attempt(m);
  }
}

namespace {

// The settings list of the host's memory stream (little-endian) as the settings of a host
// preset file: big-endian where the listed host type is a number of the value's size.
std::vector<uint8_t> HostFileSettings(const Target& t, const std::vector<uint8_t>& list) {
  auto le = [&](size_t at, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | list.at(at + size_t(i));
    return v;
  };
  auto be = [](std::vector<uint8_t>& out, uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
  };
  std::vector<uint8_t> out;
  const int count = int(le(0, 2));
  be(out, uint64_t(count), 2);
  size_t at = 2;
  for (int k = 0; k < count; ++k) {
    const uint8_t flag = list.at(at);
    const uint32_t id = uint32_t(le(at + 1, 4));
    const uint32_t v = uint32_t(le(at + 5, 4));
    at += 9;
    out.push_back(flag);
    be(out, id, 4);
    be(out, v, 4);
    int type = -1;
    for (const ParamInfo& p : t.params)
      if (int32_t(p.id) == int32_t(id) && !flag) type = int16_t(p.type);
    if ((type == 0 && v == 4) || (type == 1 && v == 2) || (type == 12 && v == 8))
      be(out, le(at, int(v)), int(v));
    else
      out.insert(out.end(), list.begin() + long(at), list.begin() + long(at + v));
    at += v;
  }
  return out;
}

std::vector<uint8_t> HostPresetFile(const Target& t, const std::vector<uint8_t>& settings) {
  std::vector<uint8_t> out;
  auto be = [&](uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
  };
  be(1, 2);  // version 1
  be(1, 2);  // one effect
  const uint32_t body = 14 + 8 + uint32_t(settings.size()) + 2;
  be(0x7C970F1A, 4);
  be(1, 4);
  be(0, 2);
  be(0, 2);
  be(body, 4);
  be(8, 2);
  be(t.cls->Maker(), 4);
  be(t.cls->Product(), 4);
  be(0, 4);
  be(0, 8);
  out.insert(out.end(), settings.begin(), settings.end());
  be(0, 2);
  return out;
}

}  // namespace

// Every parameter at its ends and at seeded values, the bypass too, through each road a
// state travels: a native preset, the host's settings list, a host preset file. The loaded
// effect holds the same values and sounds the same as the one it came from.
void RowPresetRoads(const Target& t, Report& r) {
  const std::string where = t.Where("preset-roads");
  std::vector<std::pair<std::string, std::vector<std::pair<int32_t, double>>>> sets;
  {
    std::mt19937 rng(Seed(t, 31));
    std::vector<std::pair<int32_t, double>> lo, hi, rnd;
    for (const ParamInfo& p : t.params) {
      lo.emplace_back(p.id, p.minimum);
      hi.emplace_back(p.id, p.maximum);
      rnd.emplace_back(p.id, RandomIn(p, rng));
    }
    sets = {{"minimum", lo}, {"maximum", hi}, {"random", rnd}};
  }
  const int64_t frames = int64_t(kRate);
  const Channels input = TestSignal(t.variant.inputs, frames, kRate, Seed(t, 32));
  const Plan plan = NotesPlan(t, frames, kRate);
  for (const auto& [setName, values] : sets) {
    for (const std::string road : {"native", "state", "hostfile"}) {
      // Seeded values through a native preset are the presets row's.
      if (road == "native" && setName == "random") continue;
      // The older generation keeps its own byte form whatever host type it lists, and the
      // host library decodes a host preset file by the listed type.
      if (road == "hostfile" && t.config->anyHost) continue;
      const std::string w = where + " (" + setName + " values, " + road + ")";
      r.Step(w);
      Instance a(*t.cls, t.variant.id, kRate, kBlock);
      for (auto [id, value] : values) a.Effect().SetValue(id, value);
      // Saved right after setting, a bridged plug-in's state would not hold the values yet.
      a.Settle();
      Instance b(*t.cls, t.variant.id, kRate, kBlock);
      try {
        if (road == "native") {
          std::string why;
          Ref<MemoryVexaStream> s = ReadFile(*t.cls, SaveFile(*t.cls, a.Effect())->Bytes(), why);
          if (!s) {
            r.Fail(w + ": refused: " + why);
            continue;
          }
          b.Effect().ApplySettingsList(s.get());
        } else if (road == "state") {
          Ref<MemoryVexaStream> s = a.Effect().WriteSettingsList();
          b.Effect().ApplySettingsList(s.get());
        } else {
          const auto bytes =
              HostPresetFile(t, HostFileSettings(t, a.Effect().WriteSettingsList()->Bytes()));
          const std::string path = t.options->work + "/roads.preset";
          std::ofstream(path, std::ios::binary)
              .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
          vexahost::LoadPresetFile(*t.cls, b.Effect(), path);
        }
      } catch (const std::exception& e) {
        r.Fail(w + ": " + e.what());
        continue;
      }
      for (const ParamInfo& p : t.params) {
        const double x = a.Effect().GetValue(p.id), y = b.Effect().GetValue(p.id);
        if (x != y && !(std::isnan(x) && std::isnan(y)))
          r.Fail(w + ": " + ParamName(p) + " is " + Number(y) + " after loading, " + Number(x) +
                 " when saved");
      }
      const auto sa = a.Effect().WriteSettingsList()->Bytes();
      const auto sb = b.Effect().WriteSettingsList()->Bytes();
      if (sa != sb) {
        size_t at = 0;
        while (at < sa.size() && at < sb.size() && sa[at] == sb[at]) ++at;
        r.Fail(w + ": settings differ from byte " + std::to_string(at));
      }
      Rendered x, y;
      a.Render(input, 0, frames, plan, x);
      b.Render(input, 0, frames, plan, y);
      if (const std::string d = Difference(x, y, frames, 0.0); !d.empty())
        r.Fail(w + ": renders differ: " + d);
    }
  }
}

}  // namespace battery
