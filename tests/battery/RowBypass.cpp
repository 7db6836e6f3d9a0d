// The bypass row: the effect is switched to bypass while it renders, held there and switched
// back, once by the host's automation at a frame inside a block and once by values set
// between blocks (the host's bypass switch on, the parameter off). Before the switch it sounds
// as an instance never bypassed; while bypassed the host plays the dry input, sample for
// sample (the input falls silent for a while in between); after it either the sound goes on as
// if the effect had never been bypassed (its state kept warm) or it starts afresh as a new
// instance does. A class without a bypass parameter ignores the host's bypass switch.
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Battery.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "host/IZunEffectAutomationMgr.h"

namespace battery {

namespace {

struct Switch {
  std::string road;
  bool automated;  // by the host's automation; else by values set between blocks
  int64_t on, off;
  int32_t block;
  float value = 1.0f;  // what switches it on
};

// What a bypassed effect sends: output c is input c, the last input for the outputs beyond
// it, silence without an input.
Channels Dry(const Channels& input, int32_t outputs, int64_t frames) {
  Channels dry(size_t(std::max(outputs, 0)), std::vector<float>(size_t(frames), 0.0f));
  for (size_t c = 0; c < dry.size() && !input.empty(); ++c)
    dry[c] = input[std::min(c, input.size() - 1)];
  return dry;
}

// Empty when `out` frames [from, to) are `want`'s frames [from - shift, to - shift); else the
// first frame where not.
std::string Mismatch(const Channels& out, const Channels& want, int64_t from, int64_t to,
                     int64_t shift, const std::string& wanted) {
  if (out.size() != want.size()) return "a different number of outputs";
  for (size_t c = 0; c < out.size(); ++c)
    for (int64_t i = from; i < to; ++i) {
      const float x = want[c][size_t(i - shift)], y = out[c][size_t(i)];
      if (x == y || (std::isnan(x) && std::isnan(y))) continue;
      return "output channel " + std::to_string(c) + " frame " + std::to_string(i) + " is " +
             Number(y) + " where " + wanted + " has " + Number(x);
    }
  return "";
}

// What a host plays of a render: an output flagged silent is silence, whatever it holds.
Channels Played(const Rendered& out) {
  Channels played = out.channels;
  int64_t at = 0;
  for (size_t b = 0; b < out.blockSizes.size(); at += out.blockSizes[b], ++b)
    for (size_t c = 0; c < played.size() && c < out.silent[b].size(); ++c)
      if (out.silent[b][c])
        for (int64_t i = at; i < at + out.blockSizes[b] && i < int64_t(played[c].size()); ++i)
          played[c][size_t(i)] = 0.0f;
  return played;
}

// The largest change from one frame to the next over frames [from, to) of any channel.
double LargestStep(const Channels& channels, int64_t from, int64_t to) {
  double largest = 0;
  for (const auto& ch : channels)
    for (int64_t i = std::max<int64_t>(from, 1); i < to && i < int64_t(ch.size()); ++i)
      largest = std::max(largest, std::fabs(double(ch[size_t(i)]) - double(ch[size_t(i - 1)])));
  return largest;
}

std::unique_ptr<Instance> Fresh(const Target& t, int32_t block) {
  auto instance = std::make_unique<Instance>(*t.cls, t.variant.id, kRate, block);
  for (auto [id, value] : RandomValues(t, 41)) instance->Effect().SetValue(id, value);
  return instance;
}

Plan Notes(const Target& t, int64_t frames) {
  Plan plan;
  if (t.variant.midi) plan.midi = TestNotes(frames, kRate);
  return plan;
}

// The notes, and for a switch by automation the bypass at 0 from the start, then `on` (1 when
// `switched`, else 0 again) and 0 at the switch back. A bridged plug-in takes a stepped
// parameter's automation as values the host schedules at sample times, not as ramps.
Plan Automate(Instance& instance, const Target& t, const Switch& s, int64_t frames, bool switched) {
  Plan plan = Notes(t, frames);
  if (!s.automated) return plan;
  const float on = switched ? s.value : 0.0f;
  if (!instance.Effect().HearsValuesOnlyWhileProcessing()) {
    plan.automation[t.bypassId] = {{0, 0.0f}, {s.on, on}, {s.off, 0.0f}};
    return plan;
  }
  IZunEffectAutomationMgr* automation =
      vexahost::HostModel::Get().AutomationMgrOf(instance.Effect().Settings()->GetRampSet());
  if (!automation) throw std::runtime_error("the bridged effect has no automation manager");
  automation->ScheduleValue(t.bypassId, on, double(s.on));
  automation->ScheduleValue(t.bypassId, 0.0f, double(s.off));
  return plan;
}

// A class without a bypass parameter: the host's bypass switch changes nothing.
void NoBypass(const Target& t, Report& r, const std::string& where, const Channels& input,
              int64_t frames) {
  r.Info(where + ": the class declares no bypass parameter");
  r.Step(where + ": the host's bypass switch on after four blocks");
  auto reference = Fresh(t, kBlock), switched = Fresh(t, kBlock);
  Rendered a, b;
  reference->Render(input, 0, frames, Notes(t, frames), a);
  Plan plan = Notes(t, frames);
  plan.beforeBlock = [&](int64_t start) {
    if (start != 4 * kBlock) return;
    switched->Effect().Settings()->SetBypassed(true);
    if (switched->Effect().Settings()->IsBypassed())
      r.Fail(where + ": without a bypass parameter the effect says it is bypassed once the " +
             "host switched its bypass on");
  };
  switched->Render(input, 0, frames, plan, b);
  const std::string d = Mismatch(Played(b), Played(a), 0, frames, 0, "an instance not switched");
  if (!d.empty())
    r.Fail(where + ": the host's bypass switch changes the sound of an effect without a " +
           "bypass parameter: " + d);
}

}  // namespace

void RowBypass(const Target& t, Report& r) {
  const std::string where = t.Where("bypass");
  const int64_t frames = t.options->extended ? 48000 : 9600;
  const Channels signal = TestSignal(t.variant.inputs, frames, kRate, Seed(t, 40));
  if (t.bypassId < 0) {
    NoBypass(t, r, where, signal, frames);
    return;
  }
  std::vector<Switch> switches = {
      {"by automation inside blocks", true, 2 * kBlock + 123, 6 * kBlock + 301, kBlock},
      {"by values set between blocks", false, 3 * kBlock, 7 * kBlock, kBlock},
  };
  if (t.options->extended) {
    switches.push_back({"by automation at a block's first and last frame", true, 8 * kBlock,
                        40 * kBlock - 1, kBlock});
    switches.push_back({"by automation in blocks of 64", true, 1000, 20000, 64});
    switches.push_back({"by automation in blocks of 3", true, 9001, 30001, 3});
    switches.push_back({"by values set between blocks of 64", false, 64 * 50, 64 * 400, 64});
    switches.push_back(
        {"by automation to a value that is no number", true, 4000, 9000, kBlock, NAN});
  }
  for (const Switch& s : switches) {
    const std::string w = where + " (switched " + s.road + ": on at frame " + std::to_string(s.on) +
                          ", off at frame " + std::to_string(s.off) + ")";
    // The input falls silent for the middle half of the bypass, a few blocks at least: the
    // silent road, and the tail's, are taken while bypassed.
    Channels input = signal;
    for (auto& ch : input)
      std::fill(ch.begin() + (3 * s.on + s.off) / 4, ch.begin() + (s.on + 3 * s.off) / 4, 0.0f);
    const Channels dry = Dry(input, t.variant.outputs, frames);
    // The reference is cut into the same slices: the automation sends 0 at the same frames.
    r.Step(w + ": an instance never bypassed");
    auto reference = Fresh(t, s.block);
    // What a bridged plug-in makes of a value that is no number is its own affair.
    if (std::isnan(s.value) && reference->Effect().HearsValuesOnlyWhileProcessing()) continue;
    Rendered ref;
    reference->Render(input, 0, frames, Automate(*reference, t, s, frames, false), ref);

    r.Step(w + ": the instance switched");
    auto instance = Fresh(t, s.block);
    Plan plan = Automate(*instance, t, s, frames, true);
    if (!s.automated) {
      // A bridged plug-in's controller, which answers whether the effect is bypassed, hears
      // the host's edits in the idle work after the block that took them.
      const bool later = instance->Effect().HearsValuesOnlyWhileProcessing();
      plan.beforeBlock = [&, later](int64_t start) {
        IZunEffectSettings* settings = instance->Effect().Settings();
        if (later) vexahost::HostServices::Get().RunIdleChores(true);
        if (start == s.on) settings->SetBypassed(true);
        if (start == s.off) instance->Effect().SetValue(t.bypassId, 0.0);
        const int64_t asked = later ? start - s.block : start;
        if (asked == s.on && !settings->IsBypassed())
          r.Fail(w + ": the effect does not say it is bypassed once the host switched it on");
        if (asked == s.off && settings->IsBypassed())
          r.Fail(w + ": the effect says it is bypassed once its bypass parameter is 0");
      };
    }
    Rendered out;
    instance->Render(input, 0, frames, plan, out);
    if (const std::string dirt = Dirt(out); !dirt.empty()) r.Fail(w + ": " + dirt);
    const Channels played = Played(out), unbypassed = Played(ref);
    if (const std::string d =
            Mismatch(played, unbypassed, 0, s.on, 0, "an instance never bypassed");
        !d.empty())
      r.Fail(w + ": before the switch: " + d);
    if (const std::string d = Mismatch(played, dry, s.on, s.off, 0, "the dry input"); !d.empty())
      r.Fail(w + ": while bypassed: " + d);

    // After the switch back: the state kept while bypassed, or a fresh start.
    r.Step(w + ": after the switch back, against an instance started at that frame");
    auto restarted = Fresh(t, s.block);
    restarted->SeekTo(s.off);
    Rendered fresh;
    restarted->Render(input, s.off, frames - s.off, Notes(t, frames), fresh);
    const std::string kept =
        Mismatch(played, unbypassed, s.off, frames, 0, "an instance never bypassed");
    const std::string anew = Mismatch(played, Played(fresh), s.off, frames, s.off,
                                      "an instance started at frame " + std::to_string(s.off));
    if (!kept.empty() && !anew.empty())
      r.Fail(w + ": after the switch back the effect neither sounds on as if never bypassed (" +
             kept + ") nor starts afresh (" + anew + ")");
    r.Info(w + ": after the switch back the effect " +
           (kept.empty() ? "sounds on as if never bypassed" : "starts afresh") +
           "; the largest step at the switches is " +
           Number(std::max(LargestStep(played, s.on, s.on + 1),
                           LargestStep(played, s.off, s.off + 1))) +
           ", the input's own largest step " + Number(LargestStep(dry, 0, frames)) +
           " and the unbypassed output's " + Number(LargestStep(unbypassed, 0, frames)));
  }
}

}  // namespace battery
