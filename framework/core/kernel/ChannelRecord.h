#pragma once
// What a kernel receives for one bus: up to 64 channels of one block each, with a flag per
// channel telling that it holds silence.
#include <cstdint>

namespace VexaPluginFramework {

struct ChannelRecord {
  static constexpr int32_t kMaxChannels = 64;
  int32_t channelCount = 0;
  float* buffers[kMaxChannels] = {};
  uint8_t silent[kMaxChannels] = {};

  ChannelRecord() = default;
  explicit ChannelRecord(int32_t count) : channelCount(count) {}
};

}  // namespace VexaPluginFramework
