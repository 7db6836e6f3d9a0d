#pragma once
// Shared by the follower tests: the parameter snapshot at chosen settings and host-style
// channel records.
#include <array>
#include <cmath>
#include <vector>

#include "SweepGenerator.h"
#include "core/kernel/ChannelRecord.h"
#include "host/VexaAudioSystem.h"

namespace drommel::testing {

// The snapshot with every value constant: a new instance's settings unless changed.
struct Settings {
  std::array<ovrane::RampPair, kEntries> p{};

  Settings() {
    Set(kTriggerLevel, 0.5f);
    Set(kOriginalSignalGain, 1.0f);
    Set(kSweepStartFreq, std::log2(330.0f));
    Set(kSweepEndFreq, std::log2(20000.0f));
    Set(kSweepRate, 0.5f);
    Set(kResonance, 0.5f);
    Set(kMasterVolume, 0.5f);
  }
  Settings& Set(int entry, float value, float change = 0.0f) {
    p[size_t(entry)] = {value, change};
    return *this;
  }
  const ovrane::RampPair* data() const { return p.data(); }
  // As the framework hands them to a kernel.
  std::vector<ZunRampValue> Host() const {
    std::vector<ZunRampValue> v;
    for (const auto& r : p) v.push_back({r.value, r.change});
    return v;
  }
};

// A bus of channels, each a block of frames, with its record.
struct Bus {
  std::vector<std::vector<float>> data;
  VexaPluginFramework::ChannelRecord record;

  Bus(int channels, int frames) : data(size_t(channels), std::vector<float>(size_t(frames))) {
    record.channelCount = channels;
    for (int c = 0; c < channels; ++c) record.buffers[c] = data[size_t(c)].data();
  }
  void Flag(bool silent) {
    for (int c = 0; c < record.channelCount; ++c) record.silent[c] = silent ? 1 : 0;
  }
};

}  // namespace drommel::testing
