#pragma once
// The engine's tempo and song-position record, one per engine. The engine's transport operation
// fills it from the host; tempo-synced code reads it.

namespace VEXA_QXR_Lumora {

struct TempoInfo {
  double sampleRate = 44100.0;
  double samplePeriod = 1.0 / 44100.0;
  double samplePosition = 0.0;  // samples rendered since the transport was last set
  double tickPosition = 0.0;    // song position in host ticks
  double beatsPerBar = 4.0;
  double ticksPerBeat = 480.0;
  double beatsPerTick = 1.0 / 480.0;
  double ticksPerBar = 1920.0;
  double secondsPerBeat = 0.25;
  double secondsPerBeatFromTicks = 0.25;  // advances the song position
  double secondsPerBar = 1.0;
  double beatsPerSample = 0.0;  // 0 until the first transport update
  unsigned char playing = 0;

  // The song position in quarter notes at the given sample position of the block.
  double SongPositionBeats(double blockSamplePosition) const {
    return playing != 0 ? tickPosition * beatsPerTick : blockSamplePosition * beatsPerSample;
  }
};

}  // namespace VEXA_QXR_Lumora
