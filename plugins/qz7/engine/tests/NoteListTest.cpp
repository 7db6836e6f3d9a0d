// The note list's allocation, stealing, resuming, pedals, legato, glide and detune; the event
// queue and the trigger list. The note list's consistency check runs after every call.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LcgModel.h"
#include "qz7/engine/notes/NoteEventQueue.h"
#include "qz7/engine/notes/NoteList.h"
#include "qz7/engine/oscillators/RandomSources.h"
#include "qz7/model/Tuning.h"

namespace {

using namespace VEXA_QXR_Lumora;

// Records what the note list asks of the voice processor.
struct Recorder : VoiceProc {
  VoiceState states[1024];
  std::vector<std::string> log;
  VoiceState& GetVoiceState(int32_t v) override { return states[v < 0 ? 1023 : v]; }
  void StartVoice(int32_t v, Note& n) override {
    states[v] = VoiceState();
    log.push_back("start " + std::to_string(n.id.note) + "@" + std::to_string(v));
  }
  void ReleaseVoice(Note& n, VoiceState&, const PerformanceState&) override {
    log.push_back("release " + std::to_string(n.id.note));
  }
  void StealVoice(Note& n) override { log.push_back("steal " + std::to_string(n.id.note)); }
};

NoteID Key(int32_t k) {
  NoteID id;
  id.note = k;
  id.pitch = static_cast<float>(k);
  return id;
}

struct Fixture {
  NoteList list;
  Recorder proc;
  uint64_t now = 0;

  void Check() { ASSERT_TRUE(list.CheckInvariants()); }
  void On(int32_t k) {
    list.NoteOn(Key(k), 0.8f, now, 0, 1);
    Check();
  }
  void Off(int32_t k) {
    list.NoteOff(Key(k), 0.5f, now);
    Check();
  }
  void Step(uint64_t dt = 1) {
    now += dt;
    list.ProcessEvents(now, false, proc);
    Check();
    list.RetireFinished(now);
    Check();
  }
  static std::vector<int32_t> Keys(const NoteList::List& l) {
    std::vector<int32_t> k;
    for (const Note* n : l) k.push_back(n->id.note);
    return k;
  }
  // The voice processor's end of a fade.
  void EndVoices(const NoteList::List& l) {
    for (Note* n : std::vector<Note*>(l)) n->EndVoice();
  }
};

using Keys = std::vector<int32_t>;

// The pitch reference: defaults, set from a note of an even-tempered tuning (A4 = 440 Hz), and
// assignment, which puts the pitch back on the note.
TEST(TuningReference, InitAndAssign) {
  TuningReference r;
  r.note = 3;
  r.pitch = 9.5f;
  r.InitDefault();
  EXPECT_EQ(r.note, 57);
  EXPECT_EQ(r.pitch, 57.0f);
  EXPECT_EQ(r.frequency, 440.0f);
  EXPECT_EQ(r.ratio, 1.0f);
  EXPECT_EQ(r.offset, 0.0f);

  const Tuning even(u"Even", std::make_unique<EvenTempered>());
  for (int32_t n : {0, 57, 60, 127}) {
    r.ratio = 2.0f;
    r.InitForNote(n, &even);
    EXPECT_EQ(r.note, n);
    EXPECT_EQ(r.pitch, static_cast<float>(n));
    EXPECT_NEAR(r.frequency, 440.0 * std::pow(2.0, (n - 69) / 12.0), 1e-4 * r.frequency) << n;
    EXPECT_EQ(r.ratio, 1.0f);
    EXPECT_EQ(r.offset, 0.0f);
  }

  TuningReference glided;
  glided.InitForNote(64, &even);
  glided.pitch = 66.25f;
  glided.ratio = 1.5f;
  glided.offset = 0.75f;
  TuningReference copy;
  copy.Assign(glided);
  EXPECT_EQ(copy.note, 64);
  EXPECT_EQ(copy.pitch, 64.0f);
  EXPECT_EQ(copy.frequency, glided.frequency);
  EXPECT_EQ(copy.ratio, 1.5f);
  EXPECT_EQ(copy.offset, 0.75f);
}

TEST(NoteList, StolenHeldNoteResumesWhenAVoiceFrees) {
  Fixture f;
  f.list.SetPolyphony(2);
  f.On(60);
  f.Step();
  f.On(62);
  f.Step();
  f.On(64);
  f.Step();
  EXPECT_EQ(Fixture::Keys(f.list.Held()), (Keys{62, 64}));
  EXPECT_EQ(Fixture::Keys(f.list.Stopping()), (Keys{60}));
  EXPECT_EQ(Fixture::Keys(f.list.Resumable()), (Keys{60}));
  EXPECT_EQ(f.list.Resumable()[0]->voice, -1);
  f.EndVoices(f.list.Stopping());
  f.Step();
  EXPECT_TRUE(f.list.Stopping().empty());
  f.Off(64);
  f.Step();
  // The releasing note fades fast and the waiting note starts again at once.
  EXPECT_EQ(Fixture::Keys(f.list.Held()), (Keys{62, 60}));
  EXPECT_EQ(Fixture::Keys(f.list.Stopping()), (Keys{64}));
  EXPECT_TRUE(f.list.Resumable().empty());
  EXPECT_EQ(f.list.Held()[1]->scheduledStart, static_cast<int64_t>(f.now));
  EXPECT_EQ(f.proc.log.back(), "start 60@0");  // the faded voice came back on top
}

TEST(NoteList, UnisonCopiesStealOneAtATimeTheOldestHeld) {
  Fixture f;
  f.list.SetPolyphony(4);
  f.list.SetUnison(2);
  f.On(60);
  f.Step();
  f.On(62);
  f.Step();
  EXPECT_EQ(f.list.Held().size(), 4u);
  f.On(64);
  f.Step();
  EXPECT_EQ(Fixture::Keys(f.list.Held()), (Keys{62, 62, 64, 64}));
  EXPECT_EQ(Fixture::Keys(f.list.Stopping()), (Keys{60, 60}));
  EXPECT_EQ(Fixture::Keys(f.list.Resumable()), (Keys{60, 60}));
  // The voices are fresh indices; the stolen ones stay taken until their fades end.
  EXPECT_EQ(f.list.Held()[2]->voice, 4);
  EXPECT_EQ(f.list.Held()[3]->voice, 5);
  // One note-off releases both copies.
  f.Off(62);
  f.Step();
  EXPECT_EQ(Fixture::Keys(f.list.Held()), (Keys{64, 64, 60, 60}));
}

TEST(NoteList, ReleasedNotesAreStolenBeforeHeldOnes) {
  Fixture f;
  f.list.SetPolyphony(3);
  for (int k : {60, 62, 64}) {
    f.On(k);
    f.Step();
  }
  f.Off(64);
  f.Step();
  f.Off(62);
  f.Step();
  EXPECT_EQ(Fixture::Keys(f.list.Released()), (Keys{64, 62}));
  f.On(65);
  f.Step();
  EXPECT_EQ(Fixture::Keys(f.list.Stopping()), (Keys{64}));
  EXPECT_EQ(Fixture::Keys(f.list.Held()), (Keys{60, 65}));
  EXPECT_TRUE(f.list.Resumable().empty());
}

TEST(NoteList, RestruckKeyStopsItsReleasingVoiceAtOneVoicePerKey) {
  Fixture f;
  f.list.SetPolyphony(8);
  f.list.SetVoicesPerKey(1);
  f.On(60);
  f.Step();
  f.Off(60);
  f.Step();
  const int32_t oldVoice = f.list.Released()[0]->voice;
  f.On(60);
  f.Step();
  EXPECT_EQ(Fixture::Keys(f.list.Stopping()), (Keys{60}));
  EXPECT_EQ(Fixture::Keys(f.list.Held()), (Keys{60}));
  EXPECT_NE(f.list.Held()[0]->voice, oldVoice);
  EXPECT_EQ(f.list.FreeVoiceCount(), 510u);
  f.EndVoices(f.list.Stopping());
  f.Step();
  EXPECT_EQ(f.list.FreeVoiceCount(), 511u);
}

// Overlapping note-ons of one key (a sequencer's repeated notes): the first note-off is the
// first note's, whatever the voices-per-key limit did with it, and nothing starts again.
TEST(NoteList, RepeatedNoteOnsOfAKeyAreReleasedOldestFirst) {
  for (const int32_t voicesPerKey : {1, 2, 256}) {
    SCOPED_TRACE(voicesPerKey);
    Fixture f;
    f.list.SetPolyphony(8);
    f.list.SetVoicesPerKey(voicesPerKey);
    f.list.NoteOn(Key(60), 0.8f, f.now, 0, 1);
    f.Step();
    f.list.NoteOn(Key(60), 0.5f, f.now, 0, 1);
    f.Step();
    f.proc.log.clear();
    f.Off(60);
    f.Step();
    f.Step();
    for (const std::string& entry : f.proc.log)
      EXPECT_EQ(entry.rfind("start", 0), std::string::npos);
    ASSERT_EQ(Fixture::Keys(f.list.Held()), (Keys{60}));
    EXPECT_EQ(f.list.Held()[0]->velocity, 0.5f);
    EXPECT_EQ(f.list.Held()[0]->releaseScheduled, 0);
    EXPECT_TRUE(f.list.Resumable().empty());
    f.Off(60);
    f.Step();
    EXPECT_TRUE(f.list.Held().empty());
  }
}

TEST(NoteList, UnisonDetuneLeavesTheFirstCopyAndDrawsTheOthers) {
  Fixture f;
  f.list.SetPolyphony(8);
  f.list.SetUnison(4);
  f.list.SetDetuneMode(2);
  f.list.SetLogDetune(10.0f);
  qz7test::Lcg model{gRandomState.load()};
  f.On(60);
  f.Step();
  ASSERT_EQ(f.list.Held().size(), 4u);
  EXPECT_EQ(f.list.Held()[0]->id.ratio, 1.0f);
  for (int i = 1; i < 4; ++i) {
    const float expected = std::exp2(model.Unit() * (10.0f / 1200.0f));
    EXPECT_FLOAT_EQ(f.list.Held()[i]->id.ratio, expected) << i;
    EXPECT_GE(f.list.Held()[i]->id.ratio, 1.0f);
    EXPECT_LT(f.list.Held()[i]->id.ratio, std::exp2(10.0f / 1200.0f));
  }
}

TEST(NoteList, SustainAndSostenutoKeepTheirNotes) {
  Fixture f;
  f.list.SetPolyphony(8);
  f.list.SetSustain(true);
  f.On(60);
  f.Step();
  f.Off(60);
  f.Step();
  ASSERT_EQ(f.list.PedalHeld().size(), 1u);
  EXPECT_EQ(f.list.PedalHeld()[0]->state, Note::kPedalHeld);
  f.list.SetSustain(false);
  EXPECT_EQ(f.list.PedalHeld()[0]->state, Note::kReleased);
  f.list.ReleasePedalled(f.proc);
  f.Check();
  EXPECT_EQ(Fixture::Keys(f.list.Released()), (Keys{60}));

  Fixture g;
  g.list.SetPolyphony(8);
  g.On(60);
  g.Step();
  g.list.SetSostenuto(true);
  g.On(62);
  g.Step();
  g.Off(60);
  g.Off(62);
  g.Step();
  g.list.ReleasePedalled(g.proc);
  EXPECT_EQ(Fixture::Keys(g.list.PedalHeld()), (Keys{60}));
  EXPECT_EQ(Fixture::Keys(g.list.Released()), (Keys{62}));
}

TEST(NoteList, LegatoHandsTheVoiceOverWithoutRestarting) {
  Fixture f;
  f.list.SetPolyphony(8);
  f.list.SetLegato(true);
  f.On(60);
  f.Step();
  f.On(64);
  f.Step();
  ASSERT_EQ(Fixture::Keys(f.list.Held()), (Keys{64}));
  EXPECT_EQ(f.list.Held()[0]->voice, 0);
  EXPECT_EQ(f.proc.log, (std::vector<std::string>{"start 60@0"}));
  EXPECT_EQ(Fixture::Keys(f.list.Resumable()), (Keys{60}));
  f.Off(64);
  f.Step();
  EXPECT_EQ(Fixture::Keys(f.list.Held()), (Keys{60}));
  EXPECT_EQ(f.list.Held()[0]->voice, 0);
  f.Off(60);
  f.Step();
  EXPECT_EQ(Fixture::Keys(f.list.Released()), (Keys{60}));
  EXPECT_EQ(f.proc.log, (std::vector<std::string>{"start 60@0", "release 60"}));
}

TEST(NoteList, MonophonicPortamentoGlidesPerOctave) {
  Fixture f;
  f.list.SetPolyMode(false);
  f.list.SetPolyphony(1);
  f.list.Performance().portamentoOn = 1;
  f.list.Performance().portamentoMode = 1;
  f.list.Performance().glideTime = 4410.0f;  // 0.1 s at 44.1 kHz
  f.On(48);
  f.Step();
  f.On(72);
  f.Step();
  ASSERT_EQ(Fixture::Keys(f.list.Held()), (Keys{72}));
  Note& n = *f.list.Held()[0];
  EXPECT_FLOAT_EQ(n.currentPitch, 48.0f);
  EXPECT_FLOAT_EQ(24.0f / n.glideRate, 8820.0f);
  int steps = 0;
  while (n.glideRate != 0.0f && steps < 100000) {
    n.GlideStep(1.0f);
    ++steps;
  }
  EXPECT_NEAR(steps, 8820, 2);
  EXPECT_EQ(n.currentPitch, 72.0f);
}

TEST(NoteList, NotesWithoutAVoiceOrSlotAreRefused) {
  // Voice limit 0: nothing sounds, so nothing can be stolen; the note is dropped.
  Fixture f;
  f.list.SetPolyphony(0);
  for (int k : {60, 62, 60}) {
    f.On(k);
    f.Step();
    EXPECT_TRUE(f.list.All().empty());
  }
  EXPECT_EQ(f.list.FreeVoiceCount(), 512u);
  EXPECT_EQ(f.list.FreeSlotCount(), 512u);
  EXPECT_EQ(f.list.SamplesToNextEvent(f.now), NoteList::kNothingScheduled);

  // Fades that never end keep their slots; note-ons beyond the array are refused.
  Fixture g;
  g.list.SetPolyphony(1);
  int refused = 0;
  for (int i = 0; i < 600; ++i) {
    if (!g.list.NoteOn(Key(40 + i % 60), 0.5f, g.now, 0, 1)) ++refused;
    g.Step();
  }
  EXPECT_GT(refused, 0);
  EXPECT_EQ(g.list.FreeSlotCount(), 0u);
  EXPECT_EQ(g.list.Held().size(), 1u);
  EXPECT_TRUE(g.list.Pending().empty());
}

TEST(NoteList, NoteOffOfAPendingNoteReleasesItOnceStarted) {
  Fixture f;
  f.list.SetPolyphony(4);
  f.list.NoteOn(Key(60), 0.5f, 100, 0, 1);
  f.list.NoteOff(Key(60), 0.3f, 150);
  f.Check();
  EXPECT_EQ(f.list.SamplesToNextEvent(0), 100);
  f.Step(100);
  EXPECT_EQ(Fixture::Keys(f.list.Held()), (Keys{60}));
  EXPECT_EQ(f.list.SamplesToNextEvent(f.now), 50);
  f.Step(50);
  EXPECT_EQ(Fixture::Keys(f.list.Released()), (Keys{60}));
  EXPECT_EQ(f.list.Released()[0]->releaseVelocity, 0.3f);
  EXPECT_EQ(f.list.SamplesToNextEvent(f.now), NoteList::kNothingScheduled);
}

TEST(NoteList, TimedNotesReleaseEveryCopyAfterTheirDuration) {
  Fixture f;
  f.list.SetPolyphony(8);
  f.list.SetUnison(2);
  f.list.TimedNoteOn(Key(60), 0.5f, 0.4f, 10, 30, 0, 1);
  f.Check();
  f.Step(10);
  EXPECT_EQ(f.list.Held().size(), 2u);
  EXPECT_EQ(f.list.SamplesToNextEvent(f.now), 30);
  f.Step(30);
  EXPECT_EQ(Fixture::Keys(f.list.Released()), (Keys{60, 60}));
  EXPECT_EQ(f.list.Released()[1]->releaseVelocity, 0.4f);
}

TEST(NoteEventQueue, DueEventsLeaveInQueueOrder) {
  NoteEventQueue q;
  EXPECT_EQ(q.SamplesToNextEvent(0), NoteEventQueue::kNothingScheduled);
  q.QueueNoteOn(Key(60), 0.5f, 20);
  q.QueueNoteOn(Key(62), 0.5f, 10);
  q.QueueNoteOff(Key(64), 0.25f, 10);
  EXPECT_EQ(q.SamplesToNextEvent(0), 10);
  EXPECT_EQ(q.SamplesToNextEvent(15), 0);  // overdue
  NoteEventQueue::Event e;
  EXPECT_FALSE(q.PopDue(9, e));
  ASSERT_TRUE(q.PopDue(10, e));
  EXPECT_EQ(e.first.note, 62);
  EXPECT_EQ(e.kind, NoteEventQueue::kNoteOn);
  ASSERT_TRUE(q.PopDue(10, e));
  EXPECT_EQ(e.first.note, 64);
  EXPECT_EQ(e.kind, NoteEventQueue::kNoteOff);
  EXPECT_EQ(e.valueB, 0.25f);
  EXPECT_FALSE(q.PopDue(10, e));
  q.QueueGlideNoteOn(Key(50), Key(55), 300.0f, 0.9f, 5);
  ASSERT_TRUE(q.PopDue(30, e));
  EXPECT_EQ(e.first.note, 60);
  ASSERT_TRUE(q.PopDue(30, e));
  EXPECT_EQ(e.kind, NoteEventQueue::kGlideNoteOn);
  EXPECT_EQ(e.second.note, 55);
  EXPECT_EQ(e.valueA, 300.0f);
}

struct TriggerLog : TriggerListVisitor {
  std::vector<std::string> log;
  void TriggerOn(int32_t i, float v) override {
    log.push_back("on " + std::to_string(i) + " " + std::to_string(v));
  }
  void TriggerOff(int32_t i, float v) override {
    log.push_back("off " + std::to_string(i) + " " + std::to_string(v));
  }
};

TEST(TriggerList, EntriesArmFireAndTurnOff) {
  TriggerList t;
  TriggerLog v;
  EXPECT_EQ(t.SamplesToNextEvent(0), TriggerList::kNothingScheduled);
  for (int i = 0; i < 6; ++i) t.TriggerOn(2, 0.5f, 10 + i);
  EXPECT_EQ(t.At(2, 4).onTime, 14);  // the sixth was dropped
  t.TriggerOff(0, 1, 0.5f, 20);      // nothing armed on trigger 1
  t.TriggerOff(0, 2, 0.25f, 12);     // the earliest armed entry
  EXPECT_EQ(t.SamplesToNextEvent(0), 10);
  t.Fire(12, v);
  EXPECT_EQ(v.log, (std::vector<std::string>{"on 2 0.500000", "off 2 0.250000", "on 2 0.500000",
                                             "on 2 0.500000"}));
  EXPECT_EQ(t.At(2, 0).armed, 0);
  // Reset turns fired entries off at the next fire with 0 and disarms unfired ones.
  v.log.clear();
  t.Reset();
  EXPECT_EQ(t.SamplesToNextEvent(100), 0);
  t.Fire(100, v);
  EXPECT_EQ(v.log, (std::vector<std::string>{"off 2 0.000000", "off 2 0.000000"}));
  EXPECT_EQ(t.SamplesToNextEvent(100), TriggerList::kNothingScheduled);
}

}  // namespace
