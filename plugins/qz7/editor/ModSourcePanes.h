#pragma once
// The mods view's editors of the special modulation sources: the trigger sequencer's steps,
// speed, swing, duration and length; the pattern sequencer's sixteen step levels; the
// transform's window; sample and hold, free or tempo-synced; the quantizer's pitches, range
// and mode. Each shows its plain controls in the mods view's read-out.
#include <array>
#include <cstdint>
#include <memory>

#include "core/strings/HelpTag.h"
#include "core/strings/LocalStr.h"
#include "gui/controls/ButtonPane.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/ControlTables.h"
#include "qz7/editor/Controllers.h"
#include "qz7/parameters/Parameter.h"

namespace LocalizedStrings {
#define QZ7_ModSourceLabels(S)        \
  S(kTriggerSeq, "TRIGGER SEQUENCER") \
  S(kPatternSeq, "PATTERN SEQUENCER") \
  S(kTransform, "TRANSFORM")          \
  S(kSampleAndHold, "SAMPLE & HOLD")  \
  S(kQuantizer, "QUANTIZER")          \
  S(kSpeed, "speed")                  \
  S(kSwing, "swing")                  \
  S(kDuration, "duration")            \
  S(kLength, "length")                \
  S(kLow, "low")                      \
  S(kHigh, "high")                    \
  S(kRange, "range")                  \
  S(kMode, "mode")
VEXA_LOCAL_INDEXED_TABLE(kModSourceLabels, "Mod Source Labels", QZ7_ModSourceLabels)
#define QZ7_PitchNames(S) \
  S(kC, "C")              \
  S(kCs, "C#")            \
  S(kD, "D")              \
  S(kDs, "D#")            \
  S(kE, "E")              \
  S(kF, "F")              \
  S(kFs, "F#")            \
  S(kG, "G")              \
  S(kGs, "G#")            \
  S(kA, "A")              \
  S(kAs, "A#")            \
  S(kB, "B")
VEXA_LOCAL_INDEXED_TABLE(kPitchNames, "Quantizer Pitch Names", QZ7_PitchNames)
namespace kHelpTags {
VEXA_HELP_TAG(kTriggerSeqSpeed, "Trigger sequencer speed")
VEXA_HELP_TAG(kTriggerSeqSwing, "Trigger sequencer swing")
VEXA_HELP_TAG(kTriggerSeqDuration, "Trigger sequencer note duration")
VEXA_HELP_TAG(kTriggerSeqLength, "Trigger sequencer length")
VEXA_HELP_TAG(kTriggerSeqStep, "Trigger sequencer step")
VEXA_HELP_TAG(kPatternSeqSpeed, "Pattern sequencer speed")
VEXA_HELP_TAG(kPatternSeqSwing, "Pattern sequencer swing")
VEXA_HELP_TAG(kPatternSeqLength, "Pattern sequencer length")
VEXA_HELP_TAG(kPatternSeqStep, "Pattern sequencer step level")
VEXA_HELP_TAG(kTransformLow, "Transform output for the lowest input")
VEXA_HELP_TAG(kTransformHigh, "Transform output for the highest input")
VEXA_HELP_TAG(kSnHSync, "Sample and hold tempo sync")
VEXA_HELP_TAG(kQuantizerPitch, "Quantizer pitch")
VEXA_HELP_TAG(kQuantizerRange, "Quantizer range in octaves")
VEXA_HELP_TAG(kQuantizerMode, "Quantizer mode")
}  // namespace kHelpTags
}  // namespace LocalizedStrings

class InterfaceForPluginSubpane;

namespace qz7 {

class ParameterTable;
class ReadoutPane;
class SynthKernel;
class UnmodulatedKnobPane;
class UnmodulatedSliderPane;

// Steps that lie beyond a length property are disabled.
class StepLengthGate final : public ParameterListener {
 public:
  StepLengthGate(ScalarParameter* length, std::array<PluginSubpane*, 16> steps);
  ~StepLengthGate() override;
  void Update();
  void ParameterChanged(ParameterBase*, int32_t) override { Update(); }

 private:
  ScalarParameter* fLength;
  std::array<PluginSubpane*, 16> fSteps;
};

// Sixteen on/off steps, the speed as a note value, swing, note duration and length.
class TriggerSeqPane final : public PluginCompoundPane, public ControllerOwner {
 public:
  static constexpr int kLayoutSet = 1046;
  static constexpr int32_t kSpeed = 1147, kSwing = 1148, kDuration = 1149, kLength = 1150,
                           kPattern = 1151;
  TriggerSeqPane(ReadoutPane* readout, const ParameterTable& parameters,
                 InterfaceForPluginSubpane* layout, SynthKernel* kernel);

  ButtonPane* GetStep(int i) const { return fSteps.at(static_cast<size_t>(i)); }
  MenuPane* GetSpeedMenu() const { return fSpeed; }

 private:
  std::array<ButtonPane*, 16> fSteps{};
  MenuPane* fSpeed = nullptr;
  std::unique_ptr<StepLengthGate> fGate;
};

// Sixteen step levels, the speed as a note value, swing and length.
class PatternSeqPane final : public PluginCompoundPane, public ControllerOwner {
 public:
  static constexpr int kLayoutSet = 1047;
  // The step sliders' own rectangles.
  static constexpr int kStepLayoutSet = 1055;
  static constexpr int32_t kSpeed = 1123, kSwing = 1124, kLength = 1125, kFirstStep = 1126;
  PatternSeqPane(ReadoutPane* readout, const ParameterTable& parameters,
                 InterfaceForPluginSubpane* layout, SynthKernel* kernel);

  UnmodulatedSliderPane* GetStep(int i) const { return fSteps.at(static_cast<size_t>(i)); }
  MenuPane* GetSpeedMenu() const { return fSpeed; }

 private:
  std::array<UnmodulatedSliderPane*, 16> fSteps{};
  MenuPane* fSpeed = nullptr;
  std::unique_ptr<StepLengthGate> fGate;
};

// The output window the transform maps its input onto.
class TransformPane final : public PluginCompoundPane {
 public:
  static constexpr int kLayoutSet = 1048;
  TransformPane(ReadoutPane* readout, const ParameterTable& parameters,
                InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  UnmodulatedKnobPane* GetKnob(int i) const { return fKnobs.at(static_cast<size_t>(i)); }

 private:
  std::array<UnmodulatedKnobPane*, 2> fKnobs{};
};

// The rate in hertz, or as a note value while synced to the tempo.
class SampleAndHoldPane final : public PluginCompoundPane,
                                public ControllerOwner,
                                public ParameterListener {
 public:
  static constexpr int kLayoutSet = 1049;
  static constexpr int32_t kSyncMode = 1120;
  SampleAndHoldPane(ReadoutPane* readout, const ParameterTable& parameters,
                    InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ~SampleAndHoldPane() override;

  // The free rate shows while unsynced, the note value while synced.
  void ApplySyncMode();
  UnmodulatedSliderPane* GetRateSlider() const { return fRate; }
  UnmodulatedSliderPane* GetMensuralSlider() const { return fMensural; }
  ButtonPane* GetSyncButton() const { return fSync; }
  void ParameterChanged(ParameterBase*, int32_t) override { ApplySyncMode(); }

 private:
  ScalarParameter* fSyncMode;
  UnmodulatedSliderPane* fRate = nullptr;
  UnmodulatedSliderPane* fMensural = nullptr;
  ButtonPane* fSync = nullptr;
};

// Twelve pitch switches (C up to B), the range in octaves and the mode.
class QuantizerPane final : public PluginCompoundPane, public ControllerOwner {
 public:
  static constexpr int kLayoutSet = 1054;
  static constexpr int32_t kPitches = 1142, kRange = 1143, kMode = 1144;
  QuantizerPane(ReadoutPane* readout, const ParameterTable& parameters,
                InterfaceForPluginSubpane* layout, SynthKernel* kernel);

  ButtonPane* GetPitch(int i) const { return fPitches.at(static_cast<size_t>(i)); }
  MenuPane* GetModeMenu() const { return fMode; }

 private:
  std::array<ButtonPane*, 12> fPitches{};
  MenuPane* fMode = nullptr;
};

}  // namespace qz7
