// The instances row: every real session holds several instances of a product in one process.
// One instance must sound the same whatever the others do beside it, so that nothing of its
// sound lives in state they share (statics, tables filled while running, one random source).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Battery.h"

namespace battery {

using vexahost::ParamInfo;

namespace {

// Empty when `b` matches `a` within `tolerance` on every sample; else the first place where not.
std::string Difference(const Rendered& a, const Rendered& b, double tolerance) {
  if (a.channels.size() != b.channels.size()) return "a different number of outputs";
  for (size_t c = 0; c < a.channels.size(); ++c) {
    if (a.channels[c].size() != b.channels[c].size()) return "a different length";
    for (size_t i = 0; i < a.channels[c].size(); ++i) {
      const float x = a.channels[c][i], y = b.channels[c][i];
      if (x == y || (std::isnan(x) && std::isnan(y))) continue;
      if (!std::isnan(x) && !std::isnan(y) && std::fabs(double(x) - double(y)) <= tolerance)
        continue;
      return "output channel " + std::to_string(c) + " frame " + std::to_string(i) + ": " +
             Number(y) + " where the instance alone has " + Number(x) + " (tolerance " +
             Number(tolerance) + ")";
    }
  }
  return "";
}

// Another instance beside the one watched: its own variant, block size, values, input and
// notes, rendered a slice at a time as the host interleaves its effects.
struct Neighbour {
  std::unique_ptr<Instance> instance;
  Channels input;
  Plan plan;
  Rendered out;  // not looked at: only what it does to the watched one counts

  Neighbour(const Target& t, int32_t variant, int32_t block, int64_t frames, uint32_t seed) {
    instance = std::make_unique<Instance>(*t.cls, variant, kRate, block);
    std::mt19937 rng(seed);
    for (const ParamInfo& p : t.cls->Params()) {
      if (p.id == t.bypassId || !t.cls->Class()->QueryVariantParameter(variant, p.id)) continue;
      if (!(p.maximum >= p.minimum) || !std::isfinite(p.minimum) || !std::isfinite(p.maximum))
        continue;
      std::uniform_real_distribution<double> d(p.minimum, p.maximum);
      double v = d(rng);
      if ((p.flags & 1) || p.type <= 4) v = std::round(v);
      try {
        instance->Effect().SetValue(p.id, std::clamp(v, p.minimum, p.maximum));
      } catch (const vexahost::CommandError&) {
        // not settable as a number: left at its default
      }
    }
    input = TestSignal(instance->Inputs(), frames, kRate, seed + 1);
    for (auto& ch : input)
      for (float& v : ch) v *= 1.7f;
    // Other notes, at other places: a fifth up, a third of a note later.
    plan.midi = TestNotes(frames, kRate);
    for (auto& [at, message] : plan.midi) {
      at = std::min(at + int64_t(kRate / 24), frames - 1);
      if (message.size() > 1 && (message[0] & 0xE0) == 0x80) message[1] = uint8_t(message[1] + 7);
    }
    std::stable_sort(plan.midi.begin(), plan.midi.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  void RenderTo(int64_t end) {
    const int64_t at = instance->Position();
    if (end > at) instance->Render(input, at, end - at, plan, out);
  }
};

}  // namespace

void RowInstances(const Target& t, Report& r) {
  const std::string where = t.Where("instances");
  const int64_t frames = t.options->extended ? 48000 : 9600;
  const Channels input = TestSignal(t.variant.inputs, frames, kRate, Seed(t, 41));
  Plan plan;
  if (t.variant.midi) plan.midi = TestNotes(frames, kRate);
  const double tolerance = t.config->BlockingTolerance(t.variant.id);

  r.Step(where + ": one instance alone");
  Rendered reference;
  {
    Instance alone(*t.cls, t.variant.id, kRate, kBlock);
    alone.Render(input, 0, frames, plan, reference);
  }

  // Another variant of the class, where there is one, beside one of the same variant.
  int32_t otherVariant = t.variant.id;
  for (int32_t v : t.cls->VariantIds())
    if (v != t.variant.id) {
      otherVariant = v;
      break;
    }
  const std::string others = otherVariant == t.variant.id
                                 ? "another instance of the variant (blocks of 64)"
                                 : "another instance of the variant (blocks of 64) and one of "
                                   "variant " +
                                       std::to_string(otherVariant) + " (blocks of 128)";
  r.Step(where + ": the same beside " + others + ", at other values, block by block");
  Instance watched(*t.cls, t.variant.id, kRate, kBlock);
  std::vector<std::unique_ptr<Neighbour>> beside;
  auto make = [&](uint32_t salt) {
    beside.clear();
    beside.push_back(std::make_unique<Neighbour>(t, t.variant.id, 64, frames, Seed(t, salt)));
    if (otherVariant != t.variant.id)
      beside.push_back(
          std::make_unique<Neighbour>(t, otherVariant, 128, frames, Seed(t, salt + 1)));
  };
  make(42);
  Rendered out;
  bool remade = false;
  for (int64_t at = 0; at < frames; at += kBlock) {
    const int64_t n = std::min<int64_t>(kBlock, frames - at);
    if (!remade && at >= frames / 2) {
      // The others closed mid-song and new ones made in their place.
      r.Step(where + ": the others destroyed at frame " + std::to_string(at) +
             " and new ones made");
      make(44);
      for (auto& b : beside) b->instance->SeekTo(at);
      remade = true;
    }
    watched.Render(input, at, n, plan, out);
    for (auto& b : beside) b->RenderTo(at + n);
  }
  if (const std::string d = Difference(reference, out, tolerance); !d.empty())
    r.Fail(where + ": beside " + others + ": " + d);

  // The host's main thread opens and closes effects while the audio thread renders.
  r.Step(where + ": the same on the audio thread while others are made and destroyed");
  Instance played(*t.cls, t.variant.id, kRate, kBlock);
  Plan onAudio = plan;
  onAudio.onAudioThread = true;
  Rendered threaded;
  std::atomic<bool> done{false};
  std::string failure;
  std::thread engine([&] {
    try {
      played.Render(input, 0, frames, onAudio, threaded);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    done.store(true, std::memory_order_release);
  });
  for (uint32_t k = 0; k < 4 || !done.load(std::memory_order_acquire); ++k)
    Neighbour(t, k % 2 ? otherVariant : t.variant.id, kBlock, kBlock, Seed(t, 50 + k));
  engine.join();
  if (!failure.empty())
    r.Fail(where + ": on the audio thread while others are made and destroyed: " + failure);
  else if (const std::string d = Difference(reference, threaded, tolerance); !d.empty())
    r.Fail(where + ": on the audio thread while others are made and destroyed: " + d);
}

}  // namespace battery
