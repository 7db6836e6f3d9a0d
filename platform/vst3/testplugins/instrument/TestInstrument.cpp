// The test instrument: one object with both halves, an event input, an event output and a
// stereo output; each held note sounds a sine or a square at its pitch, moved by whole octaves,
// and every note event goes out again as it came in.
#include <cmath>
#include <vector>

#include "TestModules.h"
#include "kit/Kit.h"

namespace {

using namespace vst3kit;
using namespace vst3test;

constexpr ParamID kVolume = 1;
constexpr ParamID kWaveform = 2;
constexpr ParamID kOctave = kInstrumentOctave;

class Instrument final : public SingleEffect {
 public:
  Instrument() : SingleEffect("instrument") {
    fBuses.addEvent(kInput, u"MIDI In", 16);
    fBuses.addEvent(kOutput, u"MIDI Out", 16);
    fBuses.addAudio(kOutput, u"Stereo Out", SpeakerArr::kStereo);
    fParams.add({kVolume, u"Volume", u"", 0, 0.8, ParameterInfo::kCanAutomate});
    fParams.add({kWaveform,
                 u"Waveform",
                 u"",
                 1,
                 0.0,
                 ParameterInfo::kCanAutomate | ParameterInfo::kIsList,
                 0.0,
                 1.0,
                 "%.0f",
                 {u"Sine", u"Square"}});
    fParams.add({kOctave,
                 u"Octave",
                 u"",
                 4,
                 0.5,
                 ParameterInfo::kCanAutomate | ParameterInfo::kIsList,
                 -2.0,
                 2.0,
                 "%.0f",
                 {u"-2", u"-1", u"0", u"+1", u"+2"}});
    fAccept = [](SpeakerArrangement in, SpeakerArrangement out) {
      return in == 0 && (out == SpeakerArr::kStereo || out == SpeakerArr::kMono);
    };
  }
  static FUnknown* Create() { return static_cast<IComponent*>(new Instrument()); }

 protected:
  tresult processBlock(ProcessData& data) override {
    if (IEventList* events = data.inputEvents) {
      Event e{};
      for (int32 i = 0, n = events->getEventCount(); i < n; ++i) {
        if (events->getEvent(i, e) != kResultOk) continue;
        if (data.outputEvents && (e.type == Event::kNoteOnEvent || e.type == Event::kNoteOffEvent))
          data.outputEvents->addEvent(e);
        if (e.type == Event::kNoteOnEvent && e.noteOn.velocity > 0.0f)
          fNotes.push_back({e.noteOn.channel, e.noteOn.pitch, e.noteOn.velocity, 0.0});
        else if (e.type == Event::kNoteOnEvent || e.type == Event::kNoteOffEvent)
          std::erase_if(fNotes, [&](const Note& note) {
            int16 pitch = e.type == Event::kNoteOnEvent ? e.noteOn.pitch : e.noteOff.pitch;
            int16 channel = e.type == Event::kNoteOnEvent ? e.noteOn.channel : e.noteOff.channel;
            return note.pitch == pitch && note.channel == channel;
          });
      }
    }
    if (data.numSamples <= 0 || data.numOutputs < 1 || !data.outputs) return kResultOk;
    AudioBusBuffers& out = data.outputs[0];
    const double rate = fSetup.sampleRate > 0 ? fSetup.sampleRate : 48000.0;
    const float volume = static_cast<float>(fParams.get(kVolume));
    const bool square = fParams.get(kWaveform) >= 0.5;
    const double octave = std::round(fParams.toPlain(kOctave, fParams.get(kOctave)));
    std::vector<Note> start = fNotes;
    out.silenceFlags = 0;
    for (int32 c = 0; c < out.numChannels; ++c) {
      float* dst = out.channelBuffers32 ? out.channelBuffers32[c] : nullptr;
      if (!dst) continue;
      fNotes = start;  // every channel plays the same phases
      for (int32 i = 0; i < data.numSamples; ++i) {
        float sum = 0.0f;
        for (Note& note : fNotes) {
          double s = std::sin(2.0 * M_PI * note.phase);
          sum += note.velocity * static_cast<float>(square ? (s >= 0.0 ? 1.0 : -1.0) : s);
          note.phase += 440.0 * std::pow(2.0, (note.pitch - 69) / 12.0 + octave) / rate;
          note.phase -= std::floor(note.phase);
        }
        dst[i] = 0.25f * volume * sum;
      }
      if (fNotes.empty()) out.silenceFlags |= uint64{1} << c;
    }
    return kResultOk;
  }

 private:
  struct Note {
    int16 channel;
    int16 pitch;
    float velocity;
    double phase;
  };
  std::vector<Note> fNotes;
};

}  // namespace

const vst3kit::ModuleDescription& vst3kit::Describe() {
  static const ModuleDescription module{
      kInstrumentVendor,
      "https://vexa.invalid/test-instrument",
      "modules@vexa.invalid",
      PFactoryInfo::kNoFlags,
      1,
      {
          {kInstrumentId, PClassInfo::kManyInstances, kVstAudioEffectClass, u"Vexa Test Instrument",
           0, "", u"", u"", u"", &Instrument::Create},
      },
  };
  return module;
}
