#include "qz7/engine/notes/Note.h"

#include <cmath>

#include "qz7/model/Tuning.h"

namespace VEXA_QXR_Lumora {

void NoteID::InitForNote(int32_t n, const Tuning* tuning) {
  *this = NoteID();
  note = n;
  pitch = static_cast<float>(n);
  if (tuning != nullptr) frequency = tuning->GetNoteFrequency(n);
}

NoteID MakeNoteID(int32_t key, const Tuning* tuning) {
  NoteID id;
  id.InitForNote(key, tuning);
  return id;
}

bool Note::CheckInvariants() const {
  return voice >= -1 && voice <= 1023 && slot >= 0 && slot <= 1023 && endCount >= 0 &&
         endCount <= 99 && state >= 0 && state <= kFinished && std::isfinite(glideRate) &&
         currentPitch >= 0.0f;
}

void Note::ScheduleRelease(float releaseVel, int64_t time) {
  releaseVelocity = releaseVel;
  releaseTime = time;
  releaseScheduled = 1;
}

void Note::Release(float pitchFactor) {
  frozenPitchFactor = pitchFactor;
  if (pedalBits != 0) {
    state = kPedalHeld;
    releasedUnderPedal = 1;
  } else {
    state = kReleased;
  }
}

void Note::Resume(int64_t now) {
  scheduledStart = now;
  endCount = 1;
  if (releaseScheduled != 0 && releaseTime < now) releaseTime = now;
}

void Note::EndVoice() {
  if (--endCount <= 0) state = kFinished;
}

void Note::TakeVoice(int32_t voiceIndex, const Note& from) {
  voice = voiceIndex;
  skipGlide = 1;
  velocity = from.velocity;
}

void Note::TakeVoiceGlide(int32_t voiceIndex, const Note& from, float duration) {
  voice = voiceIndex;
  velocity = from.velocity;
  GlideFrom(from, duration);
}

void Note::GlideFrom(const Note& from, float duration) {
  if (duration > 0.0f) {
    currentPitch = from.currentPitch;
    glideRate = (id.pitch - currentPitch) / duration;
  }
}

bool Note::GlideStep(float dt) {
  if (skipGlide != 0) {
    skipGlide = 0;
    return true;
  }
  if (glideRate == 0.0f) return false;
  currentPitch += glideRate * dt;
  if ((glideRate > 0.0f && id.pitch <= currentPitch) ||
      (glideRate < 0.0f && id.pitch >= currentPitch)) {
    currentPitch = id.pitch;
    glideRate = 0.0f;
  }
  return true;
}

void Note::MarkPedal(int32_t bit) {
  if (state == kPlaying) pedalBits |= 1 << bit;
}

void Note::UnmarkPedal(int32_t bit) {
  pedalBits &= ~(1 << bit);
  if (state == kPedalHeld && pedalBits == 0) state = kReleased;
}

void Note::ClearPedals() {
  pedalBits = 0;
  if (state == kPedalHeld) state = kReleased;
}

}  // namespace VEXA_QXR_Lumora
