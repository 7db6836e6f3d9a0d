#pragma once
// A note's identity, the live performance controls, and one note record of the note list.
#include <cstdint>

#include "gui/pane/PaneSupport.h"

namespace VEXA_QXR_Lumora {

class Tuning;

struct NoteID {
  int32_t note = 57;
  float pitch = 57.0f;  // semitones
  float frequency = 440.0f;
  float ratio = 1.0f;   // unison detuning multiplies it
  float offset = 0.0f;  // Hz; unison detuning adds to it

  NoteID() = default;
  // A copy takes its pitch from the note number again, dropping any fractional pitch.
  NoteID(const NoteID& o)
      : note(o.note),
        pitch(static_cast<float>(o.note)),
        frequency(o.frequency),
        ratio(o.ratio),
        offset(o.offset) {}
  NoteID& operator=(const NoteID& o) {
    Assign(o);
    return *this;
  }
  // Middle A at 440 Hz.
  void InitDefault() { *this = NoteID(); }
  // A null tuning keeps the default frequency.
  void InitForNote(int32_t n, const Tuning* tuning);
  // Copies all but the pitch, which goes back to the copied note.
  void Assign(const NoteID& o) {
    note = o.note;
    pitch = static_cast<float>(o.note);
    frequency = o.frequency;
    ratio = o.ratio;
    offset = o.offset;
  }
};

// The pitch reference notes and the note queue carry.
using TuningReference = NoteID;

// A null tuning keeps the default frequency.
NoteID MakeNoteID(int32_t key, const Tuning* tuning);

struct PerformanceState {
  uint8_t portamentoOn = 0;
  int32_t portamentoMode = 1;  // 0 fixed glide time, else glide time per octave
  uint8_t sustain = 0;
  uint8_t sostenuto = 0;
  uint8_t reserved = 0;
  uint8_t legato = 0;
  float glideTime = 0.0f;  // samples
  float pitchBend = 0.0f;
  float bendRangeUp = 100.0f;
  float bendRangeDown = 100.0f;
  float tuningOffset = 0.0f;
  float pitchOffset = 0.0f;
  float pitchFactor = 1.0f;
  float channelPressure = 0.0f;
  float keyPressure[128] = {};
  float controllerValues[120] = {};
};

class Note : public virtual Invariable<Note> {
 public:
  enum State : int32_t { kNew = 0, kPlaying = 1, kReleased = 2, kPedalHeld = 3, kFinished = 4 };

  uint64_t startTime = 0;
  int64_t scheduledStart = 0;
  int64_t releaseTime = -1;
  NoteID id;
  float currentPitch = 57.0f;
  float frozenPitchFactor = 1.0f;
  float velocity = 0.0f;
  float releaseVelocity = 0.0f;
  float glideRate = 0.0f;
  int32_t state = kNew;
  int32_t pedalBits = 0;
  int32_t voice = -1;
  int32_t slot = 0;
  int32_t tag = 0;
  int32_t endCount = 1;
  int32_t serial = 0;
  uint8_t skipGlide = 0;
  uint8_t releaseScheduled = 0;
  uint8_t releasedUnderPedal = 0;

  virtual bool CheckInvariants() const;

  void ScheduleRelease(float releaseVel, int64_t time);
  void Release(float pitchFactor);
  void Resume(int64_t now);
  void EndVoice();
  void TakeVoice(int32_t voiceIndex, const Note& from);
  void TakeVoiceGlide(int32_t voiceIndex, const Note& from, float duration);
  void GlideFrom(const Note& from, float duration);
  bool GlideStep(float dt);
  void MarkPedal(int32_t bit);
  void UnmarkPedal(int32_t bit);
  void ClearPedals();
};

}  // namespace VEXA_QXR_Lumora
