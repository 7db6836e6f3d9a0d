// The test instrument: one object with both halves, an event input, an event output and a
// stereo output; each held note sounds a sine or a square at its pitch, moved by whole octaves,
// and every note event goes out again as it came in. Each note-on also moves three read-only
// output parameters that its MIDI mapping ties to controllers, at the note's offset.
#include <cmath>
#include <iterator>
#include <vector>

#include "TestModules.h"
#include "kit/Kit.h"

namespace {

using namespace vst3kit;
using namespace vst3test;

// The output parameters and the controllers the mapping ties them to (bus 0).
struct OutputParam {
  ParamID id;
  const char16_t* title;
  int16 channel;
  CtrlNumber controller;
};
constexpr OutputParam kOutputParams[] = {
    {kInstrumentVelocityOut, u"Velocity Out", 2, kCtrlVolume},  // the note-on's velocity
    {kInstrumentPitchOut, u"Pitch Out", 0, kPitchBend},         // its pitch / 128
    {kInstrumentRestOut, u"Rest Out", 5, kAfterTouch},          // 1 - its velocity
};

constexpr ParamID kVolume = 1;
constexpr ParamID kWaveform = 2;
constexpr ParamID kOctave = kInstrumentOctave;

class Instrument final : public SingleEffect, public IMidiMapping {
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
    for (const OutputParam& out : kOutputParams)
      fParams.add({out.id, out.title, u"", 0, 0.0, ParameterInfo::kIsReadOnly});
    fAccept = [](SpeakerArrangement in, SpeakerArrangement out) {
      return in == 0 && (out == SpeakerArr::kStereo || out == SpeakerArr::kMono);
    };
  }
  static FUnknown* Create() { return static_cast<IComponent*>(new Instrument()); }

  tresult queryInterface(const TUID iid, void** obj) override {
    if (obj && IdsEqual(iid, IMidiMapping::iid)) {
      *obj = static_cast<IMidiMapping*>(this);
      addRef();
      return kResultOk;
    }
    return SingleEffect::queryInterface(iid, obj);
  }
  uint32 addRef() override { return SingleEffect::addRef(); }
  uint32 release() override { return SingleEffect::release(); }

  tresult getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber number,
                                      ParamID& id) override {
    for (const OutputParam& out : kOutputParams)
      if (busIndex == 0 && channel == out.channel && number == out.controller) {
        id = out.id;
        return kResultOk;
      }
    return kResultFalse;
  }

 protected:
  tresult processBlock(ProcessData& data) override {
    if (IEventList* events = data.inputEvents) {
      Event e{};
      for (int32 i = 0, n = events->getEventCount(); i < n; ++i) {
        if (events->getEvent(i, e) != kResultOk) continue;
        if (data.outputEvents && (e.type == Event::kNoteOnEvent || e.type == Event::kNoteOffEvent))
          data.outputEvents->addEvent(e);
        if (e.type == Event::kNoteOnEvent && data.outputParameterChanges) {
          const double values[] = {e.noteOn.velocity, e.noteOn.pitch / 128.0,
                                   1.0 - e.noteOn.velocity};
          for (size_t k = 0; k < std::size(kOutputParams); ++k) {
            int32 index = 0;
            if (IParamValueQueue* queue =
                    data.outputParameterChanges->addParameterData(kOutputParams[k].id, index))
              queue->addPoint(e.sampleOffset, values[k], index);
          }
        }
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
