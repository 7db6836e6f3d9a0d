// The midi-storm row: the MIDI a real host and real players send, the rough parts included.
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "Battery.h"
#include "RtWatch.h"

namespace battery {

namespace {

using Message = std::vector<uint8_t>;
using Events = std::vector<std::pair<int64_t, Message>>;

// What a player and a host send in a rough second or two, from `at` on; answers the frame
// where it ends. Each message is one host record (at most 256 bytes); the order in `out` is
// the order they reach the plug-in, and a few come out of time order on purpose.
int64_t Storm(int64_t at, Events& out) {
  auto add = [&](int64_t frame, Message m) { out.emplace_back(frame, std::move(m)); };
  // (a) Every key at once on one frame, then every key off together.
  for (int k = 0; k < 128; ++k) add(at + 5, {0x90, uint8_t(k), uint8_t(1 + k % 127)});
  for (int k = 0; k < 128; ++k) add(at + 4096, {0x80, uint8_t(k), uint8_t(k)});
  at += 8192;
  // (b) Offs with no on; a note-on of velocity 0 ending a note; one key struck twice and let
  // go twice, another struck twice and let go once (the final all-notes-off must end it);
  // a note on every channel.
  for (int k = 0; k < 128; k += 5) add(at, {0x80, uint8_t(k), 64});
  for (int k = 1; k < 128; k += 9) add(at + 1, {0x83, uint8_t(k), 0});
  add(at + 100, {0x90, 60, 100});
  add(at + 200, {0x90, 62, 100});
  add(at + 300, {0x90, 62, 90});
  add(at + 310, {0x90, 63, 80});
  add(at + 320, {0x90, 63, 70});
  for (uint8_t ch = 0; ch < 16; ++ch) add(at + 400, {uint8_t(0x90 | ch), uint8_t(40 + ch), 100});
  add(at + 2000, {0x90, 60, 0});
  add(at + 2500, {0x80, 62, 40});
  add(at + 2600, {0x80, 62, 40});
  add(at + 2700, {0x80, 63, 40});
  for (uint8_t ch = 0; ch < 16; ++ch) add(at + 3000, {uint8_t(0x80 | ch), uint8_t(40 + ch), 0});
  at += 4096;
  // (c) The pedal held across note-offs, then up; the mod wheel; pitch bend, channel and key
  // pressure at their ends.
  add(at, {0xB0, 64, 127});
  for (uint8_t k : {48, 52, 55, 59}) add(at + 10, {0x90, k, 90});
  for (uint8_t k : {48, 52, 55, 59}) add(at + 1000, {0x80, k, 64});
  for (int v = 0; v < 128; v += 8) add(at + 1100 + v, {0xB0, 1, uint8_t(v)});
  add(at + 1300, {0xE0, 0, 0});
  add(at + 1400, {0xE0, 127, 127});
  add(at + 1500, {0xD0, 127});
  add(at + 1510, {0xD0, 0});
  for (uint8_t k : {48, 52, 55, 59}) add(at + 1520, {0xA0, k, 127});
  for (uint8_t k : {48, 52, 55, 59}) add(at + 1530, {0xA0, k, 0});
  add(at + 1600, {0xE0, 0, 64});
  add(at + 3000, {0xB0, 64, 0});
  at += 4096;
  // Every controller at 0, then at 127, while a chord sounds (the channel-mode ones among
  // them: all sound off, reset controllers, all notes off, mono and poly); then the chord
  // again, and its offs under the held pedal, with all-sound-off, reset and all-notes-off.
  for (uint8_t k : {36, 43, 50}) add(at, {0x90, k, 110});
  for (int c = 0; c < 128; ++c) add(at + 10 + c, {0xB0, uint8_t(c), 0});
  for (int c = 0; c < 128; ++c) add(at + 522 + c, {0xB0, uint8_t(c), 127});
  for (uint8_t k : {36, 43, 50}) add(at + 1100, {0x80, k, 0});
  add(at + 1200, {0xE0, 0, 64});
  add(at + 1300, {0xB0, 64, 127});
  for (uint8_t k : {38, 45, 52}) add(at + 1310, {0x90, k, 100});
  for (uint8_t k : {38, 45, 52}) add(at + 1800, {0x80, k, 0});
  add(at + 2500, {0xB0, 120, 0});
  add(at + 2600, {0xB0, 121, 0});
  add(at + 2700, {0xB0, 123, 0});
  add(at + 2800, {0xB0, 64, 0});
  // Every key at once again, bent to both ends, now that the sweep left a synth polyphonic
  // (controller 127) with the bend range at the sweep's data entry.
  for (int k = 0; k < 128; ++k) add(at + 3000, {0x90, uint8_t(k), 100});
  add(at + 3100, {0xE0, 0, 0});
  add(at + 3300, {0xE0, 127, 127});
  for (int k = 0; k < 128; ++k) add(at + 3600, {0x80, uint8_t(k), 64});
  add(at + 3700, {0xE0, 0, 64});
  at += 4096;
  // (d) A note at the last frame of one block ended at the last frame of the next; many
  // events on one frame (a note-on and its note-off among them); events that arrive out of
  // time order, one of them stamped before the block it arrives in; records of several
  // messages, of system messages only, of lone data bytes, cut short, empty, or with a status
  // byte among the data.
  const int64_t last = (at / kBlock + 1) * kBlock - 1;
  add(last, {0x90, 67, 100});
  add(last + kBlock, {0x80, 67, 0});
  const int64_t crowd = last + 2 * kBlock + 100;
  for (int i = 0; i < 40; ++i) add(crowd, {0xB0, 7, uint8_t(i * 3)});
  for (int i = 0; i < 16; ++i) add(crowd, {0xE0, uint8_t(i * 8), uint8_t(i * 8)});
  add(crowd, {0x90, 69, 100});
  add(crowd, {0x80, 69, 0});
  add(crowd, {0x80, 71, 0});  // its note-off first, on the same frame
  add(crowd, {0x90, 71, 100});
  add(crowd + 300, {0x80, 72, 0});  // later in the block, yet before its note-on
  add(crowd + 100, {0x90, 72, 100});
  add(crowd - kBlock, {0x90, 74, 90});  // a block late
  add(crowd + 400, {0x80, 74, 0});
  const int64_t rough = crowd + kBlock;
  add(rough, {0x90, 76, 100, 0xF8, 0x80, 76, 0});
  add(rough + 10, {0x90, 77, 100, 77, 0});  // running status: the off may be lost
  add(rough + 20, {0x80, 77, 0});
  add(rough + 30, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  Message sysex(256, 0x55);
  sysex.front() = 0xF0;
  sysex.back() = 0xF7;
  add(rough + 40, sysex);
  add(rough + 50, {0xF8, 0xFA, 0xFE, 0xFC});
  add(rough + 60, {0x40, 0x40});
  add(rough + 70, {});
  add(rough + 80, {0xB0, 7});
  add(rough + 90, {0xE0});
  add(rough + 100, {0x80, 79});
  add(rough + 110, {0x90, 0xE5, 0x40});  // a status byte where a data byte belongs
  add(rough + 120, {0x90, 0x50, 0x90, 0x51, 0x40});
  add(rough + 130, {0x80, 0x51, 0});
  return rough + kBlock;
}

// Bank selects and program changes while a note sounds, one of them cut short.
int64_t Programs(int64_t at, Events& out) {
  auto add = [&](int64_t frame, Message m) { out.emplace_back(frame, std::move(m)); };
  add(at, {0x90, 60, 100});
  add(at + 100, {0xB0, 0, 127});
  add(at + 101, {0xB0, 32, 127});
  add(at + 102, {0xC0, 5});
  add(at + 600, {0xC0, 0});
  add(at + 1200, {0xC0, 127});
  add(at + 1300, {0xC1, 3});
  add(at + 1400, {0xC0});
  add(at + 2000, {0x80, 60, 0});
  return at + 4096;
}

// The first programs of the first banks, where a product keeps its stored programs, while a
// note sounds: each bank selected, then its programs in turn, a few blocks apart.
int64_t ProgramSweep(int64_t at, Events& out) {
  auto add = [&](int64_t frame, Message m) { out.emplace_back(frame, std::move(m)); };
  add(at, {0x90, 60, 100});
  for (uint8_t bank = 0; bank < 3; ++bank) {
    add(at + 10, {0xB0, 0, 0});
    add(at + 11, {0xB0, 32, bank});
    for (uint8_t program = 0; program < 8; ++program)
      add(at + 20 + program * 1024, {0xC0, program});
    at += 8 * 1024;
  }
  add(at, {0x80, 60, 0});
  return at + 16 * kBlock;  // the last program's values reach the engine
}

// What a host sends when the player stops: pedal up and all notes off on every channel.
void AllOff(int64_t at, Events& out) {
  for (uint8_t ch = 0; ch < 16; ++ch) {
    out.push_back({at, {uint8_t(0xB0 | ch), 64, 0}});
    out.push_back({at, {uint8_t(0xB0 | ch), 123, 0}});
  }
}

// Seeded channel messages of every kind but program changes, `count` of them spread over
// `frames` from `at`.
void RandomStorm(int64_t at, int64_t frames, int count, uint32_t seed, Events& out) {
  std::mt19937 rng(seed);
  const uint8_t kinds[] = {0x80, 0x90, 0xA0, 0xB0, 0xD0, 0xE0};
  const size_t first = out.size();
  for (int i = 0; i < count; ++i) {
    const int64_t frame = at + int64_t(rng() % uint64_t(frames));
    const uint8_t status = uint8_t(kinds[rng() % 6] | (rng() % 16));
    const uint8_t a = uint8_t(rng() % 128), b = uint8_t(rng() % 128);
    if ((status & 0xF0) == 0xD0)
      out.push_back({frame, {status, a}});
    else
      out.push_back({frame, {status, a, b}});
  }
  std::stable_sort(out.begin() + long(first), out.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
}

std::string Counts(const uint64_t* n) {
  return "alloc " + std::to_string(n[kVexaRtAlloc]) + ", free " + std::to_string(n[kVexaRtFree]) +
         ", lock " + std::to_string(n[kVexaRtLock]) + ", file/console " +
         std::to_string(n[kVexaRtIo]);
}

}  // namespace

// Rough MIDI: every key at once, offs without ons, doubled ons, every channel and every
// controller at its ends, the pedal, events crowded on one frame, at a block's last frame
// and out of order, records a host should not send yet may. The sound stays clean, the audio
// thread neither allocates nor waits, and once the pedal is up and all notes are off a
// product that is no generator falls silent within its tail: no note sticks.
void RowMidiStorm(const Target& t, Report& r) {
  const std::string where = t.Where("midi-storm");
  if (!t.variant.midi) {
    r.Info(where + ": the variant takes no MIDI");
    return;
  }
  auto take = reinterpret_cast<VexaRtWatchTakeFn>(dlsym(RTLD_DEFAULT, "VexaRtWatchTake"));
  if (!take) r.Info(where + ": the real-time watch is not loaded: the audio thread goes unwatched");
  struct Run {
    std::string what;
    int32_t block;
    bool random;
  };
  std::vector<Run> runs = {{"the storm", kBlock, false}};
  if (t.options->extended) {
    runs.push_back({"the storm in blocks of 64", 64, false});
    runs.push_back({"the storm in blocks of 3", 3, false});
    runs.push_back({"seeded random channel messages", kBlock, true});
  }
  for (const Run& run : runs) {
    const std::string w = where + " (" + run.what + ")";
    Instance instance(*t.cls, t.variant.id, kRate, run.block);
    // The storm, watched; two quiet blocks first (the audio thread's first block may set up).
    Plan storm;
    storm.onAudioThread = true;
    int64_t end = 2 * kBlock;
    if (run.random) {
      RandomStorm(end, int64_t(kRate), 4000, uint32_t(t.classIndex * 131 + t.variant.id),
                  storm.midi);
      end += int64_t(kRate);
    } else {
      end = Storm(end, storm.midi);
    }
    // Program changes are watched where the product says it loads programs in real time.
    if (t.config->programsInRealTime) end = Programs(ProgramSweep(end, storm.midi), storm.midi);
    r.Step(w);
    if (take) take(nullptr);
    Rendered out;
    instance.Render(TestSignal(t.variant.inputs, end, kRate, 41), 0, end, storm, out);
    if (take) {
      VexaRtWatchCounts c{};
      take(&c);
      r.Info(w + ": the audio thread's first block: " + Counts(c.first) + "; the " +
             std::to_string(c.blocks - 1) + " blocks after it: " + Counts(c.later));
      const uint64_t* n = c.later;
      if (n[kVexaRtAlloc] + n[kVexaRtFree] + n[kVexaRtLock] + n[kVexaRtIo] > 0) {
        std::string stack;
        if (char** symbols = backtrace_symbols(c.firstLaterStack, c.firstLaterDepth)) {
          for (int i = 0, shown = 0; i < c.firstLaterDepth && shown < 10; ++i) {
            if (std::strstr(symbols[i], "RtWatch")) continue;
            stack += std::string(" <- ") + symbols[i];
            ++shown;
          }
          std::free(symbols);
        }
        r.Fail(w + ": after its first block the audio thread made " + Counts(n) +
               "; the first was " + c.firstLaterCall + stack);
      }
    }
    if (const std::string dirt = Dirt(out); !dirt.empty()) r.Fail(w + ": " + dirt);
    // Program changes, not watched unless stated: a synth may load its program on the audio
    // thread. Then pedal up and all notes off, and the tail.
    Plan rest;
    rest.onAudioThread = true;
    const int64_t stop = t.config->programsInRealTime ? end : Programs(end, rest.midi);
    AllOff(stop, rest.midi);
    const int64_t frames = stop + int64_t((t.config->tailSeconds + 0.5) * kRate) - end;
    r.Step(w + (t.config->programsInRealTime ? ", then" : ", then program changes,") +
           " pedal up and all notes off and " + std::to_string(frames - (stop - end)) +
           " frames of silence");
    Rendered after;
    instance.Render(Channels(), end, frames, rest, after);
    if (const std::string dirt = Dirt(after); !dirt.empty())
      r.Fail(w + (t.config->programsInRealTime ? ", then all off: " : ", then program changes: ") +
             dirt);
    if (t.config->generator) continue;
    // The last quarter second: no note may still sound.
    const int64_t from = frames - int64_t(kRate / 4);
    for (size_t c = 0; c < after.channels.size(); ++c)
      for (int64_t i = from; i < frames; ++i)
        if (after.channels[c][size_t(i)] != 0.0f) {
          char text[128];
          std::snprintf(text, sizeof text, "%.3f s after pedal up and all notes off (%.9g",
                        double(i - (stop - end)) / kRate, double(after.channels[c][size_t(i)]));
          r.Fail(w + ": output channel " + std::to_string(c) + " still sounds " + text +
                 "; the tail stated is " + std::to_string(t.config->tailSeconds) + " s)");
          break;
        }
  }
}

}  // namespace battery
