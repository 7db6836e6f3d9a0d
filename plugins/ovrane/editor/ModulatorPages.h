#pragma once
// The modulator panel's pages and the macros: the two envelopes with their stage lights and
// the envelope follower with its trigger lamp; the two LFOs; the 16-step pattern with the
// lamp of the playing step; the two macro knobs. Each page holds the connectors of its
// modulators. The lights follow the kernel's read-back parameters on the editor's idle tick.
#include <array>
#include <memory>
#include <vector>

#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controllers/ParamController.h"
#include "gui/controls/IconPane.h"
#include "gui/menumodel/Menu.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/text/TextDrawer.h"

class ButtonPane;
class RadioGroup;

namespace ovrane {

class ModAssignHelper;
class ReadoutPane;
class RoutingHelper;

// One column of the stage letters: the letter, and the lights of envelope 1 and 2 under it.
class ADSRLabelAndHighlightPane : public PluginCompoundPane {
 public:
  ADSRLabelAndHighlightPane(InterfaceForPluginSubpane& layout, const WideString& label);
  IconPane* GetHighlight(int envelope) const { return fHighlights[envelope]; }

 private:
  IconPane* fHighlights[2] = {};
};

// One envelope's row: attack, decay, sustain and release knobs.
class IndividualEnvelopePane : public PluginCompoundPane {
 public:
  IndividualEnvelopePane(InterfaceForPluginSubpane& layout, ReadoutPane& readout, int32_t knobImage,
                         const Text::TextDrawer::Settings& readoutStyle, int envelope,
                         VexaPluginFramework::ParamProxyMgr& proxies);
};

// One envelope knob with its readout (times in ms or s, sustain in percent).
class ADSRKnobPane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  ADSRKnobPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout, int32_t knobImage,
               const Text::TextDrawer::Settings& readoutStyle, int32_t paramId,
               VexaPluginFramework::ParamProxyMgr& proxies);
};

class EnvelopePane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  EnvelopePane(InterfaceForPluginSubpane& layout, ReadoutPane& readout, RoutingHelper& routing,
               ModAssignHelper& assign, VexaPluginFramework::ParamProxyMgr& proxies);

  void SelfIdle() override;

  IconPane* GetTriggerLamp() const { return fTriggerLamp; }
  ADSRLabelAndHighlightPane* GetStage(int letter) const { return fStages[size_t(letter)]; }

 private:
  void UpdateStageHighlights();

  IconPane* fTriggerLamp = nullptr;
  VexaPluginFramework::ScalarParamProxy* fGate = nullptr;
  std::array<ADSRLabelAndHighlightPane*, 4> fStages{};
  VexaPluginFramework::ScalarParamProxy* fStage[2] = {};
  VexaPluginFramework::ScalarParamProxy* fFinished[2] = {};
  int fShown[2] = {-1, -1};  // the letter lit for each envelope, -1 for none
};

// One LFO's row: its four waveform buttons and its speed menu.
class IndividualLFOPane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  IndividualLFOPane(InterfaceForPluginSubpane& layout, const std::shared_ptr<Menu>& speeds, int lfo,
                    VexaPluginFramework::ParamProxyMgr& proxies);
  ~IndividualLFOPane() override;
  RadioGroup* GetWaveforms() const { return fWaveforms.get(); }

 private:
  std::unique_ptr<RadioGroup> fWaveforms;
};

class LFOPane : public PluginCompoundPane {
 public:
  LFOPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout,
          const std::shared_ptr<Menu>& speeds, RoutingHelper& routing, ModAssignHelper& assign,
          VexaPluginFramework::ParamProxyMgr& proxies);
};

class IndividualMacroPane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  IndividualMacroPane(InterfaceForPluginSubpane& layout, int32_t knobImage,
                      const Text::TextDrawer::Settings& readoutStyle, int macro,
                      ReadoutPane& readout, VexaPluginFramework::ParamProxyMgr& proxies);
};

class MacrosPane : public PluginCompoundPane {
 public:
  MacrosPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout,
             VexaPluginFramework::ParamProxyMgr& proxies);
};

// One step: its on/off button and the lamp lit while the pattern plays it.
class PatternStep : public PluginCompoundPane, public ParamControllerOwner {
 public:
  PatternStep(InterfaceForPluginSubpane& layout, VexaPluginFramework::ParamProxyMgr& proxies,
              int step);
  ButtonPane* GetButton() const { return fStageButton; }
  IconPane* GetLamp() const { return fCurrentLamp; }

 private:
  ButtonPane* fStageButton = nullptr;
  IconPane* fCurrentLamp = nullptr;
};

// The sixteen steps in a row: as many enabled as the step count says, and the lamp of the
// step the pattern plays.
class PatternStepsPane : public PluginCompoundPane,
                         public ParamControllerOwner,
                         public VexaPluginFramework::ParamProxyListener {
 public:
  PatternStepsPane(InterfaceForPluginSubpane& layout, VexaPluginFramework::ParamProxyMgr& proxies,
                   VexaPluginFramework::ScalarParamProxy& stepCount);

  void SelfIdle() override;
  void ValueChanged(const VexaPluginFramework::ParamProxy* proxy) override;

  PatternStep* GetStep(int i) const { return fSteps[size_t(i)]; }
  int GetCurrentStep() const { return fCurrentStep; }

 private:
  void EnableSteps();
  void ShowCurrentStep();

  std::vector<PatternStep*> fSteps;
  VexaPluginFramework::ScalarParamProxy& fNumStepsProxy;
  VexaPluginFramework::ScalarParamProxy* fCurrentStepProxy = nullptr;
  int fCurrentStep = -1;  // the step whose lamp is lit, -1 for none
};

class PatternPane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  PatternPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout,
              const std::shared_ptr<Menu>& speeds, const std::shared_ptr<Menu>& stepCounts,
              RoutingHelper& routing, ModAssignHelper& assign,
              VexaPluginFramework::ParamProxyMgr& proxies);
  PatternStepsPane* GetSteps() const { return fSteps; }

 private:
  PatternStepsPane* fSteps = nullptr;
};

}  // namespace ovrane
