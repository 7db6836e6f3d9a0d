#pragma once
// The small wave pictures: an LFO's round display and an oscillator's wave shape. Neither
// computes the wave: the engine draws it with the generators the voices use, whenever one of
// the properties that shape it changes.
#include <cstdint>
#include <vector>

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/GraphPane.h"
#include "qz7/editor/GraphSupport.h"
#include "qz7/parameters/ParameterMgr.h"

namespace qz7 {

class SynthKernel;

class LFOGraph final : public PluginCompoundPane, public ParameterListener {
 public:
  static constexpr int kPoints = 400;
  static constexpr float kSpan = 11.0f;  // x of the last point
  static constexpr float kXMin = -0.3f * kSpan;
  static constexpr float kXMax = kSpan + 0.3f * kSpan;  // the preview's window length

  LFOGraph(int32_t n, const ParameterTable& parameters, SynthKernel* kernel);
  void ParameterChanged(ParameterBase*, int32_t) override { Update(); }
  void Update();
  // The graph takes the whole pane and draws its plot inside the inscribed circle.
  void FrameChanged(const QD::Rect& before) override;

  GraphPane& GetGraph() const { return *fGraph; }
  const GraphData& GetData() const { return fData; }

 private:
  enum { kWaveform, kSyncMode, kPeriod, kSymmetry, kStartPhase, kRate, kDelay, kRamp, kCount };
  double Value(int which) const { return fParameters[which]->GetValueAsDouble(); }

  GraphPane* fGraph = nullptr;
  GraphData fData{kPoints};
  SynthKernel* fKernel;
  ScalarParameter* fParameters[kCount] = {};
};

class OscGraph final : public PluginCompoundPane, public ParameterListener {
 public:
  static constexpr int kPoints = 200;

  OscGraph(int32_t n, const ParameterTable& parameters, SynthKernel* kernel);
  ~OscGraph() override = default;
  void ParameterChanged(ParameterBase*, int32_t) override { Update(); }
  // The kernel draws the shape of the current waveform, wavetable, index and symmetry.
  void Update();
  void FrameChanged(const QD::Rect& before) override;

  GraphPane& GetGraph() const { return *fGraph; }
  const GraphData& GetData() const { return fData; }

 private:
  GraphPane* fGraph = nullptr;
  GraphData fData{kPoints};
  SynthKernel* fKernel;
  ScalarParameter* fSymmetry;
  ScalarParameter* fWaveform;
  ScalarParameter* fWavetable;
  ScalarParameter* fWavetableIndex;
};

// One oscillator's panel, as far as its wave picture: the graph at rectangle 4003 of set 1004.
class OscillatorPane final : public PluginCompoundPane {
 public:
  static constexpr int kRectSet = 1004;
  static constexpr int kGraphRect = 4003;
  OscillatorPane(int32_t n, ReadoutBinder* settings, const ParameterTable& parameters,
                 InterfaceForPluginSubpane& layout, SynthKernel* kernel);
  OscGraph& GetGraph() const { return *fGraph; }

 private:
  OscGraph* fGraph = nullptr;
};

}  // namespace qz7
