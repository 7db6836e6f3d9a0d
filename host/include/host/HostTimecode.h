#pragma once
// The host's timecode: the format it reports to plug-ins (frame-rate kind and sub-kind, hook
// selectors 15 and 19), the timecode at the origin of its timeline, and the label it reports
// for a block's start (the timeline's SMPTE query): the label of the first frame that starts
// at or after the block's first sample.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/HostRender.h"

namespace vexahost {

struct __attribute__((visibility("default"))) HostTimecodeFormat {
  const char* name;  // as the host's options name it
  int32_t kind;      // what hook 15 answers
  int32_t subKind;   // what hook 19 answers
  int32_t fps;       // frames per second of the counting: 24, 25 or 30
  bool dropFrame;    // 30-frame drop-frame counting
  double rate;       // frames per second of real time

  int64_t FramesPerDay() const;
};

// Every format the host offers, in rate order.
__attribute__((visibility("default"))) const std::vector<HostTimecodeFormat>& HostTimecodeFormats();
// Null for a name no format has.
__attribute__((visibility("default"))) const HostTimecodeFormat* FindHostTimecodeFormat(
    const std::string& name);

// "HH:MM:SS:FF" (";" or ":" before the frames) to a frame count of the format's counting;
// empty, with the reason in `why`, for a text that is no label of that counting (a field out of
// range, or a label that drop-frame counting skips).
__attribute__((visibility("default"))) std::optional<int64_t> ParseTimecodeLabel(
    const std::string& text, const HostTimecodeFormat& format, std::string& why);
// Label of a frame count (wrapped to one day): hours, minutes, seconds, frames.
__attribute__((visibility("default"))) void TimecodeLabel(int64_t frame,
                                                          const HostTimecodeFormat& format,
                                                          int32_t out[4]);

// The host's timecode service for one render: makes the host report `format` and puts the
// timecode of each block's start on the timeline. Allocates nothing after construction.
class __attribute__((visibility("default"))) HostTimecode {
 public:
  // `origin`: frame count of the timecode at sample position 0; none: the host gives no
  // timecode (only its format).
  HostTimecode(const HostTimecodeFormat& format, std::optional<int64_t> origin, double sampleRate);
  // Tells the host model which format to report (before a processor is made).
  void ApplyFormat() const;
  // The timeline's SMPTE answer for its current position.
  void Stamp(HostTimeline& timeline) const;

 private:
  HostTimecodeFormat fFormat;
  std::optional<int64_t> fOrigin;
  double fSampleRate;
};

}  // namespace vexahost
