#include "qz7/engine/notes/NoteList.h"

#include <algorithm>
#include <cmath>

#include "qz7/engine/oscillators/RandomSources.h"

namespace VEXA_QXR_Lumora {

namespace {

void Remove(NoteList::List& list, const Note* n) {
  auto it = std::find(list.begin(), list.end(), n);
  if (it != list.end()) list.erase(it);
}

bool Contains(const NoteList::List& list, const Note* n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

}  // namespace

NoteList::NoteList() {
  // Each list may come to hold every slot (notes still releasing beside new ones): the audio
  // thread never grows them.
  for (List* l :
       {&fAll, &fPending, &fHeld, &fReleased, &fPedalHeld, &fStopping, &fResumable, &fDone})
    l->reserve(kSlots);
  fFreeVoices.reserve(kSlots);
  fFreeSlots.reserve(kSlots);
  Reset();
}

void NoteList::Reset() {
  for (List* l :
       {&fAll, &fPending, &fHeld, &fReleased, &fPedalHeld, &fStopping, &fResumable, &fDone})
    l->clear();
  fKeyCounts.fill(0);
  fFreeVoices.clear();
  fFreeSlots.clear();
  // Top of the stack is the back: 0 comes out first.
  for (int32_t i = kSlots - 1; i >= 0; --i) {
    fFreeVoices.push_back(i);
    fFreeSlots.push_back(i);
  }
  fRenderIndex = 0;
}

int16_t& NoteList::KeyCount(const Note& n) { return fKeyCounts[std::clamp(n.id.note, 0, 127)]; }

Note* NoteList::NewNote(uint64_t time, int32_t tag, int32_t endCount) {
  if (fFreeSlots.empty()) return nullptr;
  int32_t slot = fFreeSlots.back();
  fFreeSlots.pop_back();
  Note& n = fNotes[slot];
  n = Note();
  n.slot = slot;
  n.startTime = time;
  n.scheduledStart = static_cast<int64_t>(time);
  n.tag = tag;
  n.endCount = endCount;
  n.serial = fSerial;
  fAll.push_back(&n);
  fPending.push_back(&n);
  return &n;
}

bool NoteList::NoteOn(const NoteID& id, float velocity, uint64_t time, int32_t tag,
                      int32_t endCount) {
  ++fSerial;
  for (int32_t u = 0; u < fUnison; ++u) {
    Note* n = NewNote(time, tag, endCount);
    if (n == nullptr) return false;
    n->id = id;
    n->currentPitch = n->id.pitch;
    n->velocity = velocity;
  }
  return true;
}

bool NoteList::GlideNoteOn(const NoteID& fromId, const NoteID& toId, float duration, float velocity,
                           uint64_t time, int32_t tag, int32_t endCount) {
  ++fSerial;
  for (int32_t u = 0; u < fUnison; ++u) {
    Note* n = NewNote(time, tag, endCount);
    if (n == nullptr) return false;
    n->id = toId;
    n->velocity = velocity;
    n->currentPitch = n->id.pitch;
    // A glide of no length begins at its target.
    if (duration > 0.0f) {
      n->currentPitch = static_cast<float>(fromId.note);
      n->glideRate = (n->id.pitch - n->currentPitch) / duration;
    }
  }
  return true;
}

bool NoteList::TimedNoteOn(const NoteID& id, float velocity, float releaseVelocity, uint64_t time,
                           uint64_t duration, int32_t tag, int32_t endCount) {
  const bool made = NoteOn(id, velocity, time, tag, endCount);
  for (Note* n : fPending)
    if (n->serial == fSerial)
      n->ScheduleRelease(releaseVelocity, static_cast<int64_t>(time + duration));
  return made;
}

void NoteList::NoteOff(const NoteID& id, float releaseVelocity, uint64_t time) {
  const auto matches = [&](const Note* n) {
    return n->id.note == id.note && n->releaseScheduled == 0;
  };
  for (Note* n : fDone)
    if (matches(n)) {
      ReleaseBySerial(n->serial, releaseVelocity, time);
      return;
    }
  // The oldest note-on of the key goes first. A key struck again at its voices-per-key limit
  // leaves its older note waiting as a resumable copy behind the newer held one: releasing the
  // newer one would cut it and sound the older one again.
  const Note* oldest = nullptr;
  for (const List* l : {&fHeld, &fPending, &fResumable})
    for (const Note* n : *l)
      if (matches(n) &&
          (oldest == nullptr || static_cast<int32_t>(static_cast<uint32_t>(n->serial) -
                                                     static_cast<uint32_t>(oldest->serial)) < 0))
        oldest = n;
  if (oldest != nullptr) ReleaseBySerial(oldest->serial, releaseVelocity, time);
}

void NoteList::ReleaseBySerial(int32_t serial, float releaseVelocity, uint64_t time) {
  for (size_t i = 0; i < fDone.size();) {
    Note* n = fDone[i];
    if (n->serial == serial) {
      fDone.erase(fDone.begin() + static_cast<std::ptrdiff_t>(i));
      Free(n);
    } else {
      ++i;
    }
  }
  for (List* l : {&fHeld, &fPending, &fResumable})
    for (Note* n : *l)
      if (n->serial == serial) n->ScheduleRelease(releaseVelocity, static_cast<int64_t>(time));
}

void NoteList::Free(Note* n) {
  Remove(fAll, n);
  n->voice = -1;
  fFreeSlots.push_back(n->slot);
}

void NoteList::ReleaseAll(uint64_t time) {
  for (List* l : {&fHeld, &fPending, &fResumable})
    for (Note* n : *l) n->ScheduleRelease(0.0f, static_cast<int64_t>(time));
  for (Note* n : fPedalHeld) n->ClearPedals();
}

void NoteList::KillReleased() {
  for (Note* n : fReleased) {
    --KeyCount(*n);
    ReturnVoice(n);
    Free(n);
  }
  for (Note* n : fStopping) {
    ReturnVoice(n);
    Free(n);
  }
  fReleased.clear();
  fStopping.clear();
}

int32_t NoteList::SamplesToNextEvent(uint64_t now) const {
  const int64_t t = static_cast<int64_t>(now);
  int64_t best = kNothingScheduled;
  for (const Note* n : fPending) best = std::min(best, n->scheduledStart - t);
  for (const Note* n : fHeld)
    if (n->releaseScheduled != 0) best = std::min(best, n->releaseTime - t);
  return static_cast<int32_t>(std::max<int64_t>(best, 0));
}

bool NoteList::ProcessEvents(uint64_t now, bool notify, VoiceProc& proc) {
  // Every move changes the size of one of these lists.
  const auto sizes = [this] {
    return std::array<size_t, 4>{fAll.size(), fPending.size(), fHeld.size(), fResumable.size()};
  };
  const auto before = sizes();
  const int64_t t = static_cast<int64_t>(now);
  for (size_t i = 0; i < fResumable.size();) {
    Note* n = fResumable[i];
    if (n->releaseScheduled != 0 && n->releaseTime <= t) {
      fResumable.erase(fResumable.begin() + static_cast<std::ptrdiff_t>(i));
      Free(n);
    } else {
      ++i;
    }
  }
  if (fPerformance.legato != 0) {
    Legato(now, notify, proc);
  } else {
    ReleaseDue(now, proc);
    StartPendingNotes(now, notify, proc);
  }
  return sizes() != before;
}

float NoteList::GlideLength(float targetPitch, float fromPitch) const {
  if (fPerformance.portamentoMode == 0) return fPerformance.glideTime;
  return fPerformance.glideTime * std::fabs(targetPitch - fromPitch) / 12.0f;
}

void NoteList::ReleaseToList(Note* n, VoiceProc& proc) {
  if (fPerformance.sustain == 0 && n->pedalBits == 0) {
    proc.GetVoiceState(n->voice).released = 1;
    proc.ReleaseVoice(*n, proc.GetVoiceState(n->voice), fPerformance);
    fReleased.push_back(n);
  } else {
    fPedalHeld.push_back(n);
  }
}

void NoteList::ResumeLast(uint64_t now, const Note& from) {
  Note* r = fResumable.back();
  fResumable.pop_back();
  r->Resume(static_cast<int64_t>(now));
  if (fMonophonic != 0 && fPerformance.portamentoOn != 0)
    r->GlideFrom(from, GlideLength(r->id.pitch, from.currentPitch));
  fPending.push_back(r);
}

void NoteList::ReleaseDue(uint64_t now, VoiceProc& proc) {
  const int64_t t = static_cast<int64_t>(now);
  for (size_t i = 0; i < fHeld.size();) {
    Note* n = fHeld[i];
    if (n->releaseScheduled == 0 || n->releaseTime > t) {
      ++i;
      continue;
    }
    n->Release(fPerformance.pitchFactor);
    fHeld.erase(fHeld.begin() + static_cast<std::ptrdiff_t>(i));
    if (fResumable.empty()) {
      ReleaseToList(n, proc);
    } else {
      // A stolen note waits: this voice fades fast and the waiting note takes its place.
      fStopping.push_back(n);
      --KeyCount(*n);
      proc.ReleaseVoice(*n, proc.GetVoiceState(n->voice), fPerformance);
      proc.StealVoice(*n);
      ResumeLast(now, *n);
    }
  }
}

Note* NoteList::Oldest(const List& list, uint64_t now) const {
  Note* best = nullptr;
  uint64_t bestAge = 0;
  for (Note* n : list) {
    uint64_t age = now - n->startTime;
    if (best == nullptr || age > bestAge) {
      best = n;
      bestAge = age;
    }
  }
  return best;
}

void NoteList::CopyToResumable(const Note& n) {
  if (fFreeSlots.empty()) return;
  int32_t slot = fFreeSlots.back();
  fFreeSlots.pop_back();
  Note& copy = fNotes[slot];
  copy = n;
  copy.id.pitch = n.id.pitch;
  copy.slot = slot;
  copy.voice = -1;
  fAll.push_back(&copy);
  fResumable.push_back(&copy);
}

int32_t NoteList::PopVoice() {
  if (fFreeVoices.empty()) return -1;
  int32_t v = fFreeVoices.back();
  fFreeVoices.pop_back();
  return v;
}

void NoteList::ReturnVoice(Note* n) {
  if (n->voice >= 0) fFreeVoices.push_back(n->voice);
  n->voice = -1;
}

int32_t NoteList::AllocateVoice(uint64_t now, Note** stolen, VoiceProc& proc) {
  *stolen = nullptr;
  if (SoundingCount() >= fVoiceLimit) {
    Note* s = nullptr;
    List* from = nullptr;
    if (!fReleased.empty()) {
      s = fReleased.front();
      from = &fReleased;
    } else if (fPedalHeld.empty()) {
      s = Oldest(fHeld, now);
      from = &fHeld;
      if (s != nullptr) CopyToResumable(*s);
    } else {
      s = Oldest(fPedalHeld, now);
      from = &fPedalHeld;
    }
    // A limit of 0 with nothing sounding leaves nothing to steal: the note is refused.
    if (s == nullptr) return -1;
    Remove(*from, s);
    --KeyCount(*s);
    fStopping.push_back(s);
    proc.ReleaseVoice(*s, proc.GetVoiceState(s->voice), fPerformance);
    proc.StealVoice(*s);
    *stolen = s;
  }
  return PopVoice();
}

int32_t NoteList::FindSameNoteVoice(uint64_t now, int32_t key, Note** stolen) {
  *stolen = nullptr;
  for (List* l : {&fReleased, &fPedalHeld, &fHeld}) {
    List same;
    for (Note* n : *l)
      if (n->id.note == key) same.push_back(n);
    if (same.empty()) continue;
    Note* s = Oldest(same, now);
    if (l == &fHeld) CopyToResumable(*s);
    Remove(*l, s);
    --KeyCount(*s);
    fStopping.push_back(s);
    *stolen = s;
    break;
  }
  return PopVoice();
}

void NoteList::StartVoice(int32_t voice, Note& note, VoiceProc& proc) {
  if (fHeld.empty() && fReleased.empty() && fPedalHeld.empty() && fResumable.empty() &&
      fStopping.empty())
    proc.RestartMonoLFOs();
  proc.StartVoice(voice, note);
}

void NoteList::Detune(Note& n, int32_t count) {
  if (fDetuneMode == 0 || count <= 0) return;
  float r = RandomUnitValue(RandomStep());
  if (fDetuneMode == 2)
    n.id.ratio *= std::exp2(r * fLogDetune);
  else
    n.id.offset += r * fLinearDetune;
}

void NoteList::Refuse(Note* n) {
  Remove(fPending, n);
  Free(n);
}

void NoteList::StartPendingNotes(uint64_t now, bool notify, VoiceProc& proc) {
  const int64_t t = static_cast<int64_t>(now);
  for (size_t i = 0; i < fPending.size();) {
    Note* p = fPending[i];
    if (p->scheduledStart > t) {
      ++i;
      continue;
    }
    const int32_t c = KeyCount(*p);
    Note* stolen = nullptr;
    int32_t voice;
    if (fMonophonic == 0 && fUnison == 1 && c == fVoicesPerKey) {
      voice = FindSameNoteVoice(now, p->id.note, &stolen);
      if (stolen != nullptr) {
        proc.ReleaseVoice(*stolen, proc.GetVoiceState(stolen->voice), fPerformance);
        proc.StealVoice(*stolen);
      }
    } else {
      voice = AllocateVoice(now, &stolen, proc);
    }
    if (voice < 0) {
      Refuse(p);
      continue;
    }
    Detune(*p, c);
    p->voice = voice;
    StartVoice(voice, *p, proc);
    if (p->state == Note::kNew) p->state = Note::kPlaying;
    if (fMonophonic != 0 && stolen != nullptr && fPerformance.portamentoOn != 0)
      p->GlideFrom(*stolen, GlideLength(p->id.pitch, stolen->currentPitch));
    if (fPerformance.sustain != 0) p->MarkPedal(0);
    if (notify) proc.NoteAssigned(*p);
    fPending.erase(fPending.begin() + static_cast<std::ptrdiff_t>(i));
    ++KeyCount(*p);
    fHeld.push_back(p);
  }
}

int32_t NoteList::AllocateVoiceLegato(Note** taken, VoiceProc& proc) {
  *taken = nullptr;
  if (SoundingCount() < fUnison) return PopVoice();
  if (!fReleased.empty()) {
    Note* f = fReleased.front();
    fReleased.erase(fReleased.begin());
    --KeyCount(*f);
    fStopping.push_back(f);
    proc.StealVoice(*f);
    return PopVoice();
  }
  List& from = fPedalHeld.empty() ? fHeld : fPedalHeld;
  Note* h = from.front();
  from.erase(from.begin());
  --KeyCount(*h);
  const int32_t voice = h->voice;
  h->voice = -1;
  *taken = h;
  if (&from == &fHeld)
    fResumable.push_back(h);
  else
    Free(h);
  return voice;
}

void NoteList::Legato(uint64_t now, bool notify, VoiceProc& proc) {
  const int64_t t = static_cast<int64_t>(now);
  if (!fHeld.empty() && fHeld.front()->releaseScheduled != 0 && fHeld.front()->releaseTime <= t) {
    Note* n = fHeld.front();
    n->Release(fPerformance.pitchFactor);
    fHeld.erase(fHeld.begin());
    Note* s = nullptr;
    if (!fResumable.empty()) {
      s = fResumable.back();
      fResumable.pop_back();
    } else {
      for (size_t i = 0; i < fPending.size(); ++i)
        if (fPending[i]->scheduledStart <= t) {
          s = fPending[i];
          fPending.erase(fPending.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
    }
    if (s == nullptr) {
      ReleaseToList(n, proc);
    } else {
      if (fPerformance.portamentoOn == 0)
        s->TakeVoice(n->voice, *n);
      else
        s->TakeVoiceGlide(n->voice, *n, GlideLength(n->currentPitch, s->id.pitch));
      if (s->state == Note::kNew) s->state = Note::kPlaying;
      if (fPerformance.sustain != 0) s->MarkPedal(0);
      if (notify) proc.NoteAssigned(*s);
      n->voice = -1;
      --KeyCount(*n);
      Free(n);
      ++KeyCount(*s);
      fHeld.push_back(s);
    }
  }
  for (size_t i = 0; i < fPending.size();) {
    Note* p = fPending[i];
    if (p->scheduledStart > t) {
      ++i;
      continue;
    }
    Note* taken = nullptr;
    const int32_t voice = AllocateVoiceLegato(&taken, proc);
    if (voice < 0) {
      Refuse(p);
      continue;
    }
    ++KeyCount(*p);
    Detune(*p, KeyCount(*p));
    if (taken == nullptr) {
      p->voice = voice;
      StartVoice(voice, *p, proc);
    } else if (fPerformance.portamentoOn == 0) {
      p->TakeVoice(voice, *taken);
    } else {
      p->TakeVoiceGlide(voice, *taken, GlideLength(p->id.pitch, taken->currentPitch));
    }
    if (p->state == Note::kNew) p->state = Note::kPlaying;
    if (fPerformance.sustain != 0) p->MarkPedal(0);
    if (notify) proc.NoteAssigned(*p);
    fPending.erase(fPending.begin() + static_cast<std::ptrdiff_t>(i));
    fHeld.push_back(p);
  }
}

void NoteList::ReleasePedalled(VoiceProc& proc) {
  if (fPerformance.sustain != 0) return;
  for (size_t i = 0; i < fPedalHeld.size();) {
    Note* n = fPedalHeld[i];
    if (n->pedalBits != 0) {
      ++i;
      continue;
    }
    n->state = Note::kReleased;
    proc.GetVoiceState(n->voice).released = 1;
    proc.ReleaseVoice(*n, proc.GetVoiceState(n->voice), fPerformance);
    fPedalHeld.erase(fPedalHeld.begin() + static_cast<std::ptrdiff_t>(i));
    fReleased.push_back(n);
  }
}

template <class Handle>
void NoteList::TakeFinished(List& list, Handle handle) {
  for (size_t i = 0; i < list.size();) {
    Note* n = list[i];
    if (n->state != Note::kFinished) {
      ++i;
      continue;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    handle(n);
  }
}

void NoteList::RetireFinished(uint64_t now) {
  // Held notes whose voice ended wait in the done list for their note-off.
  TakeFinished(fHeld, [&](Note* n) {
    --KeyCount(*n);
    fDone.push_back(n);
    if (!fResumable.empty()) ResumeLast(now, *n);
    ReturnVoice(n);
  });
  TakeFinished(fReleased, [&](Note* n) {
    ReturnVoice(n);
    --KeyCount(*n);
    Free(n);
  });
  TakeFinished(fStopping, [&](Note* n) {
    ReturnVoice(n);
    Free(n);
  });
}

Note* NoteList::NextRenderNote() {
  int32_t i = fRenderIndex++;
  for (const List* l : {&fStopping, &fHeld, &fPedalHeld, &fReleased}) {
    if (i < static_cast<int32_t>(l->size())) return (*l)[static_cast<size_t>(i)];
    i -= static_cast<int32_t>(l->size());
  }
  return nullptr;
}

void NoteList::UpdateVoiceLimit() {
  if (fMonophonic == 0)
    fVoiceLimit = fPolyphony;
  else
    fVoiceLimit = fPolyphony > 0 ? fUnison : 0;
}

void NoteList::SetPolyphony(int32_t n) {
  fPolyphony = n;
  UpdateVoiceLimit();
}

void NoteList::SetUnison(int32_t n) {
  fUnison = n;
  UpdateVoiceLimit();
}

void NoteList::SetPolyMode(bool poly) {
  const uint8_t mono = poly ? 0 : 1;
  if (mono != fMonophonic) {
    Reset();
    fMonophonic = mono;
  }
  UpdateVoiceLimit();
}

void NoteList::SetLegato(bool on) {
  const uint8_t v = on ? 1 : 0;
  if (v == fPerformance.legato) return;
  if (v != 0 && fMonophonic == 0) Reset();
  fPerformance.legato = v;
}

void NoteList::SetPedal(uint8_t& stored, int32_t bit, bool on) {
  const uint8_t v = on ? 1 : 0;
  if (v == stored) return;
  stored = v;
  for (Note* n : fAll) v != 0 ? n->MarkPedal(bit) : n->UnmarkPedal(bit);
}

void NoteList::SetSustain(bool on) { SetPedal(fPerformance.sustain, 0, on); }
void NoteList::SetSostenuto(bool on) { SetPedal(fPerformance.sostenuto, 1, on); }

void NoteList::SetKeyPressure(int32_t key, float value) {
  if (key >= 0 && key < 128) fPerformance.keyPressure[key] = value;
}

bool NoteList::CheckInvariants() const {
  std::array<int16_t, 128> counts{};
  for (const Note* n : fAll) {
    if (!n->CheckInvariants()) return false;
    if (std::find(fFreeSlots.begin(), fFreeSlots.end(), n->slot) != fFreeSlots.end()) return false;
    if (n->voice >= 0 &&
        std::find(fFreeVoices.begin(), fFreeVoices.end(), n->voice) != fFreeVoices.end())
      return false;
    int32_t in = 0;
    bool voiced = false;
    for (const List* l : {&fPending, &fResumable, &fDone})
      if (Contains(*l, n)) ++in;
    for (const List* l : {&fHeld, &fReleased, &fPedalHeld, &fStopping})
      if (Contains(*l, n)) {
        ++in;
        voiced = true;
      }
    if (in != 1 || voiced != (n->voice >= 0)) return false;
  }
  for (const List* l :
       {&fPending, &fHeld, &fReleased, &fPedalHeld, &fStopping, &fResumable, &fDone})
    for (const Note* n : *l)
      if (!Contains(fAll, n)) return false;
  for (const List* l : {&fHeld, &fReleased, &fPedalHeld})
    for (const Note* n : *l) ++counts[std::clamp(n->id.note, 0, 127)];
  if (counts != fKeyCounts) return false;
  if (fPolyphony < 0) return false;
  if (!(fPolyphony == 0 && fVoiceLimit == 0) &&
      fVoiceLimit != (fMonophonic == 0 ? fPolyphony : fUnison))
    return false;
  return true;
}

}  // namespace VEXA_QXR_Lumora
