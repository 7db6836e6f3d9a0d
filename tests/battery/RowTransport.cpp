// The transport row: the host's time info as real hosts give it, sane and otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "Battery.h"
#include "host/HostRender.h"

namespace battery {

namespace {

constexpr double kBeat = 24000.0;  // 120 beats per minute

// What the host's time info says for one block.
struct Transport {
  double position = 0.0;
  bool playing = true;
  double samplesPerBeat = kBeat;
  uint8_t meter[4] = {4, 4, 2, 0};  // numerator, denominator, beat unit, dotted
  enum Given { kFull, kNothing, kNone } given = kFull;
};

struct Phase {
  std::string what;
  std::vector<Transport> blocks;
};

// The first frame from `from` on where `b` strays from `a` by more than `tolerance`.
std::string Difference(const Rendered& a, const Rendered& b, int64_t from, double tolerance) {
  for (size_t c = 0; c < a.channels.size() && c < b.channels.size(); ++c)
    for (size_t i = size_t(from); i < a.channels[c].size() && i < b.channels[c].size(); ++i)
      if (!(std::fabs(double(a.channels[c][i]) - double(b.channels[c][i])) <= tolerance))
        return "output channel " + std::to_string(c) + " frame " + std::to_string(i) + ": " +
               Number(b.channels[c][i]) + " where the reference has " + Number(a.channels[c][i]) +
               " (tolerance " + Number(tolerance) + ")";
  return "";
}

void Apply(const Transport& t, Instance& instance) {
  vexahost::HostTimeline& line = instance.Timeline();
  line.samplePosition = t.position;
  line.playing = t.playing;
  line.samplesPerBeat = t.samplesPerBeat;
  line.numerator = t.meter[0];
  line.denominator = t.meter[1];
  line.beatUnit = t.meter[2];
  line.dotted = t.meter[3];
  line.answers = t.given != Transport::kNothing;
  instance.GiveTimeline(t.given != Transport::kNone);
}

// The abuse, phase by phase, after a sane start; `pos` ends where the host would go on.
std::vector<Phase> Abuse(bool extended) {
  std::vector<Phase> phases;
  double pos = 0.0;
  auto play = [&](Phase& p, int blocks, Transport t = {}) {
    for (int i = 0; i < blocks; ++i) {
      t.position = pos;
      p.blocks.push_back(t);
      pos += kBlock;
    }
  };
  auto phase = [&](const std::string& what) -> Phase& {
    phases.push_back({what, {}});
    return phases.back();
  };
  // The long sweep holds each state longer and loops more often.
  const int hold = extended ? 4 : 2;
  play(phase("120 beats per minute from 0"), 2 * hold);

  std::vector<double> jumps = {480000.0, -1024.0, 0.0, 2147483648.0 + 77, 1e12, 240000.0};
  if (extended)
    jumps.insert(jumps.end(), {1e15, -1e12, 9007199254740992.0, 1e300, -1e300, -1.0, 96000.0});
  for (double to : jumps) {
    pos = to;
    play(phase("a jump to " + Number(to)), hold);
  }

  const int loops = extended ? 60 : 8;
  for (int blocks : {3, 1}) {
    Phase& p = phase("a loop of " + std::to_string(blocks * kBlock) + " samples at 3 s, " +
                     std::to_string(loops) + " times");
    for (int k = 0; k < loops; ++k) {
      pos = 3 * kRate;
      play(p, blocks);
    }
  }

  {
    Phase& p = phase("stops and starts");
    auto stop = [&](int blocks, double step) {
      for (int i = 0; i < blocks; ++i) {
        Transport t;
        t.position = pos;
        t.playing = false;
        p.blocks.push_back(t);
        pos += step;
      }
    };
    stop(hold + 1, 0.0);
    play(p, hold);
    stop(hold, kRate);  // moved while stopped
    for (int i = 0; i < (extended ? 40 : 2); ++i) {
      play(p, 1);
      stop(1, 0.0);
    }
    play(p, 1);
  }

  for (double bpm : {1.0, 20.0, 999.0}) {
    Transport t;
    t.samplesPerBeat = kRate * 60.0 / bpm;
    play(phase(Number(bpm) + " beats per minute"), hold + 1, t);
  }
  const double inf = std::numeric_limits<double>::infinity();
  for (double spb : {0.0, -kBeat, inf, -inf, std::nan(""), 1e-300, 1e300}) {
    Transport t;
    t.samplesPerBeat = spb;
    play(phase(Number(spb) + " samples per beat"), hold, t);
  }

  for (double at : {std::nan(""), inf, -inf}) {
    Phase& p = phase("the position " + Number(at));
    for (int i = 0; i < hold; ++i) {
      Transport t;
      t.position = at;
      p.blocks.push_back(t);
    }
  }
  pos = 6 * kRate;
  play(phase("120 beats per minute at 6 s"), 2);

  const uint8_t meters[][4] = {{1, 1, 4, 0}, {7, 8, 1, 0},   {4, 0, 2, 0},   {0, 4, 2, 0},
                               {0, 0, 2, 0}, {255, 1, 0, 1}, {3, 4, 200, 0}, {6, 8, 1, 1}};
  for (const auto& m : meters) {
    Transport t;
    std::copy(m, m + 4, t.meter);
    play(phase("the meter " + std::to_string(m[0]) + "/" + std::to_string(m[1]) + ", beat unit " +
               std::to_string(m[2]) + (m[3] ? ", dotted" : "")),
         hold, t);
  }

  {
    Transport t;
    t.given = Transport::kNothing;
    play(phase("a timeline that answers nothing"), hold + 1, t);
    t.given = Transport::kNone;
    play(phase("no timeline"), hold + 1, t);
  }
  return phases;
}

}  // namespace

// A host's transport jumps (back, to 0, before 0), loops, stops and starts, runs at the
// tempos hosts allow and gives what a broken host may (no tempo, a position that is no
// number, odd meters, no time info at all). The sound must stay clean meanwhile; once the
// transport is sane again, the product must sound as one that saw only a sane transport.
void RowTransport(const Target& t, Report& r) {
  const std::string where = t.Where("transport");
  const std::vector<Phase> phases = Abuse(t.options->extended);
  int64_t abused = 0;
  for (const Phase& p : phases) abused += int64_t(p.blocks.size()) * kBlock;
  const int64_t settle = int64_t(kRate / 4),
                compared = int64_t(t.options->extended ? kRate : kRate / 4);
  const int64_t frames = abused + settle + compared;
  const int64_t resume = int64_t(4 * kRate);  // where the sane transport takes up again
  const Channels input =
      TestSignal(t.variant.inputs, frames, kRate, uint32_t(t.classIndex * 31 + t.variant.id + 41));
  Plan notes;
  if (t.variant.midi) notes.midi = TestNotes(frames, kRate);

  // Seeded values reach the tempo-synced parts the defaults may leave off. Over thousands of
  // parameters they mostly give a heavy patch that renders slowly and sounds not at all: the
  // short run takes the defaults of such a product, the long sweep one seeded set besides.
  const bool large = t.params.size() > 1000;
  std::vector<std::pair<std::string, std::vector<std::pair<int32_t, double>>>> sets;
  if (t.options->extended || large) sets.push_back({"default values", {}});
  const uint32_t seeded = t.options->extended ? (large ? 1u : 3u) : (large ? 0u : 1u);
  for (uint32_t k = 0; k < seeded; ++k)
    sets.push_back({"seeded values " + std::to_string(k + 1), RandomValues(t, 42 + k)});

  for (const auto& [setName, values] : sets) {
    const std::string w = where + " (" + setName + ")";
    Instance a(*t.cls, t.variant.id, kRate, kBlock);
    Instance b(*t.cls, t.variant.id, kRate, kBlock);
    for (auto [id, value] : values) {
      a.Effect().SetValue(id, value);
      b.Effect().SetValue(id, value);
    }
    int64_t from = 0;
    bool clean = true;
    for (const Phase& p : phases) {
      r.Step(w + ": " + p.what);
      Plan plan = notes;
      plan.beforeBlock = [&](int64_t start) {
        Apply(p.blocks[size_t((start - from) / kBlock)], a);
      };
      Rendered out;
      const int64_t n = int64_t(p.blocks.size()) * kBlock;
      try {
        a.Render(input, from, n, plan, out);
      } catch (const std::exception& e) {
        r.Fail(w + ": " + p.what + ": " + e.what());
        return;
      }
      if (const std::string dirt = Dirt(out); clean && !dirt.empty()) {
        r.Fail(w + ": " + p.what + ": " + dirt);
        clean = false;  // the first names the fault; what follows may be its echo
      }
      from += n;
    }
    // The same input and notes through a sane transport, then both take up at `resume`.
    r.Step(w + ": the reference, with a sane transport");
    Rendered ignored;
    b.Render(input, 0, abused, notes, ignored);
    Apply(Transport{}, a);
    a.SeekTo(resume);
    b.SeekTo(resume);
    r.Step(w + ": a sane transport again, at " + Number(double(resume) / kRate) + " s");
    Rendered x, y;
    a.Render(input, abused, settle + compared, notes, y);
    b.Render(input, abused, settle + compared, notes, x);
    if (const std::string dirt = Dirt(y); !dirt.empty()) {
      r.Fail(w + ": with the transport sane again: " + dirt);
      continue;
    }
    // The tempo-synced parts lock to the song position again, and what the odd values did to
    // the sound has died away: the samples of a sane transport. A product with history that no
    // state holds may carry on what the transport changed in it (a stop ends the notes it
    // drops and restarts effects; a locate keeps the timecode's half-bit phase): its level may
    // not stray.
    if (!t.config->unsavedHistory) {
      if (const std::string d = Difference(x, y, settle, t.config->BlockingTolerance(t.variant.id));
          !d.empty())
        r.Fail(w + ": " + Number(double(settle) / kRate) +
               " s after the transport is sane again it does not sound as with a sane "
               "transport: " +
               d);
    } else if (const double ref = Rms(x, settle), got = Rms(y, settle);
               ref > 1e-4 && !(got > 0.5 * ref && got < 2.0 * ref)) {
      r.Fail(w + ": " + Number(double(settle) / kRate) +
             " s after the transport is sane again the level is " + Number(got) +
             " where a sane transport gives " + Number(ref) + " (RMS)");
    }
  }
}

}  // namespace battery
