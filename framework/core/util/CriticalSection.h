#pragma once
// A recursive lock held by pointer, in the manner of a Windows critical section: the MIDI
// connection's guard between the audio thread (which only tries it) and host control calls.
#include <mutex>

class CriticalSection {
 public:
  static CriticalSection* Create() { return new CriticalSection; }
  static void Destroy(CriticalSection* cs) { delete cs; }
  static void Enter(CriticalSection* cs) { cs->mutex_.lock(); }
  static bool TryEnter(CriticalSection* cs) { return cs->mutex_.try_lock(); }
  static void Leave(CriticalSection* cs) { cs->mutex_.unlock(); }

  // Holds the section for a scope.
  class Lock {
   public:
    explicit Lock(CriticalSection* cs) : cs_(cs) { Enter(cs_); }
    ~Lock() { Leave(cs_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    CriticalSection* cs_;
  };

 private:
  CriticalSection() = default;
  std::recursive_mutex mutex_;
};
