#pragma once
// The channel configurations the bridge can offer the host, and the counted arrays of speaker
// arrangements that bus arrangements are asked with.
#include <cstdint>
#include <memory>
#include <vector>

#include "cache/ClassInfo.h"

namespace bridge {

// 29 entries, built once: 0 to 20 for effects (mono, stereo and each surround output from a
// mono, a stereo or a like input), 21 to 28 for instruments (no input).
const std::vector<ChannelFormat>& GetChannelFormatTable();
inline constexpr int32_t kFirstInstrumentFormat = 21;

class SpeakerArrangementArray {
 public:
  // Keeps the first min(count, before) arrangements, zeroes the rest; std::bad_alloc when
  // the storage cannot be had.
  void Resize(int32_t count);
  int32_t Count() const { return fNumArragements; }
  // Outside [0, count): reported, and the access goes to a spare slot instead.
  int64_t& operator[](int32_t i);
  int64_t* Data() { return fStorage.get(); }

 private:
  std::shared_ptr<int64_t[]> fStorage;
  int32_t fNumArragements = 0;
  int64_t fSpare = 0;
};

}  // namespace bridge
