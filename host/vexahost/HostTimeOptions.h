#pragma once
// The host's musical time, transport and timecode as vexahost's commands take them on their
// command lines, and what they make of them for the audio engine.
#include <string>
#include <utility>
#include <vector>

#include "AudioEngine.h"
#include "CommandSupport.h"

namespace vexahost {

struct HostTimeArgs {
  double tempo = 120.0;  // beats per minute
  // The transport's changes: {seconds, playing}, in time order; it plays from the start
  // unless told otherwise.
  std::vector<std::pair<double, bool>> transport;
  double start = 0.0;  // seconds on the host's timeline
  std::string timecodeFormat, timecode;
};

// --tempo, --transport, --start, --timecode-format and --timecode.
void AddHostTimeOptions(CommandLine& line, HostTimeArgs& a);
// The engine's tempo, transport, start position and timecode at `config.rate`; a label the
// format cannot count throws UsageError. The host reports the format from here on.
void ApplyHostTime(const HostTimeArgs& a, EngineConfig& config);

}  // namespace vexahost
