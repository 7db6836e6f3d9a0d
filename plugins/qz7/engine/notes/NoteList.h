#pragma once
// The engine's bookkeeping of notes and voices: when each note starts, which voice index it
// plays on, when it is released, stolen, resumed and finished. It renders nothing; it tells the
// voice processor what to do and hands the engine the notes to render in a fixed order.
#include <array>
#include <cstdint>
#include <vector>

#include "qz7/engine/notes/Note.h"
#include "qz7/engine/notes/VoiceProc.h"

namespace VEXA_QXR_Lumora {

class NoteList : public virtual Invariable<NoteList> {
 public:
  static constexpr int32_t kCapacity = 256;
  static constexpr int32_t kSlots = kCapacity + 256;
  static constexpr int32_t kNothingScheduled = 2147483647;

  NoteList();
  NoteList(const NoteList&) = delete;
  NoteList& operator=(const NoteList&) = delete;
  virtual ~NoteList() = default;

  virtual bool CheckInvariants() const;
  // False when the note slots ran out; copies made before stay.
  virtual bool NoteOn(const NoteID& id, float velocity, uint64_t time, int32_t tag,
                      int32_t endCount);
  virtual bool GlideNoteOn(const NoteID& fromId, const NoteID& toId, float duration, float velocity,
                           uint64_t time, int32_t tag, int32_t endCount);
  virtual bool TimedNoteOn(const NoteID& id, float velocity, float releaseVelocity, uint64_t time,
                           uint64_t duration, int32_t tag, int32_t endCount);
  virtual void NoteOff(const NoteID& id, float releaseVelocity, uint64_t time);

  void ReleaseBySerial(int32_t serial, float releaseVelocity, uint64_t time);
  void ReleaseAll(uint64_t time);
  void Reset();
  void KillReleased();

  int32_t SamplesToNextEvent(uint64_t now) const;
  // Whether a note moved (started, released, handed over or dropped).
  bool ProcessEvents(uint64_t now, bool notify, VoiceProc& proc);
  void ReleasePedalled(VoiceProc& proc);
  void RetireFinished(uint64_t now);

  void SetPolyphony(int32_t n);
  void SetUnison(int32_t n);
  void SetVoicesPerKey(int32_t n) { fVoicesPerKey = n; }
  void SetPolyMode(bool poly);
  void SetLegato(bool on);
  void SetDetuneMode(int32_t m) { fDetuneMode = m; }
  void SetLogDetune(float cents) { fLogDetune = cents / 1200.0f; }
  void SetLinearDetune(float hz) { fLinearDetune = hz; }
  void SetSustain(bool on);
  void SetSostenuto(bool on);
  void SetKeyPressure(int32_t key, float value);

  int32_t SoundingCount() const {
    return static_cast<int32_t>(fHeld.size() + fReleased.size() + fPedalHeld.size());
  }
  void BeginRenderIteration() { fRenderIndex = 0; }
  Note* NextRenderNote();

  PerformanceState& Performance() { return fPerformance; }
  const PerformanceState& Performance() const { return fPerformance; }
  const int16_t* KeyCounts() const { return fKeyCounts.data(); }
  bool IsPolyphonic() const { return fMonophonic == 0; }
  bool IsLegato() const { return fPerformance.legato != 0; }
  int32_t Polyphony() const { return fPolyphony; }
  int32_t VoiceLimit() const { return fVoiceLimit; }
  int32_t Unison() const { return fUnison; }
  int32_t VoicesPerKey() const { return fVoicesPerKey; }
  int32_t DetuneMode() const { return fDetuneMode; }
  float LogDetune() const { return fLogDetune; }
  float LinearDetune() const { return fLinearDetune; }
  size_t FreeVoiceCount() const { return fFreeVoices.size(); }
  size_t FreeSlotCount() const { return fFreeSlots.size(); }

  using List = std::vector<Note*>;
  const List& All() const { return fAll; }
  const List& Pending() const { return fPending; }
  const List& Held() const { return fHeld; }
  const List& Released() const { return fReleased; }
  const List& PedalHeld() const { return fPedalHeld; }
  const List& Stopping() const { return fStopping; }
  const List& Resumable() const { return fResumable; }
  const List& Done() const { return fDone; }

 private:
  Note* NewNote(uint64_t time, int32_t tag, int32_t endCount);
  void Free(Note* n);
  void CopyToResumable(const Note& n);
  float GlideLength(float targetPitch, float fromPitch) const;
  Note* Oldest(const List& list, uint64_t now) const;
  int32_t PopVoice();
  void ReturnVoice(Note* n);
  int32_t AllocateVoice(uint64_t now, Note** stolen, VoiceProc& proc);
  int32_t FindSameNoteVoice(uint64_t now, int32_t key, Note** stolen);
  int32_t AllocateVoiceLegato(Note** taken, VoiceProc& proc);
  void StartVoice(int32_t voice, Note& note, VoiceProc& proc);
  void Detune(Note& n, int32_t count);
  void ReleaseToList(Note* n, VoiceProc& proc);
  void ReleaseDue(uint64_t now, VoiceProc& proc);
  void StartPendingNotes(uint64_t now, bool notify, VoiceProc& proc);
  void Legato(uint64_t now, bool notify, VoiceProc& proc);
  void Refuse(Note* n);
  void ResumeLast(uint64_t now, const Note& from);
  int16_t& KeyCount(const Note& n);
  void UpdateVoiceLimit();
  void SetPedal(uint8_t& stored, int32_t bit, bool on);
  template <class Handle>
  void TakeFinished(List& list, Handle handle);

  int32_t fPolyphony = 0;
  int32_t fVoiceLimit = 0;
  int32_t fVoicesPerKey = 256;
  int32_t fUnison = 1;
  float fLogDetune = 1.0f / 1200.0f;
  float fLinearDetune = 0.0f;
  int32_t fDetuneMode = 0;
  uint8_t fMonophonic = 0;
  PerformanceState fPerformance;
  List fAll, fPending, fHeld, fReleased, fPedalHeld, fStopping, fResumable, fDone;
  int32_t fRenderIndex = 0;
  std::vector<int32_t> fFreeVoices;
  std::vector<int32_t> fFreeSlots;
  std::array<Note, kSlots> fNotes;
  std::array<int16_t, 128> fKeyCounts{};
  int32_t fSerial = 0;
};

}  // namespace VEXA_QXR_Lumora
