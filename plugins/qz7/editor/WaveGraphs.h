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

// A graph pane filling the whole pane, one data set of `points` that the kernel fills, and a
// fresh drawing whenever a listened property changes.
class WaveGraph : public PluginCompoundPane, public ParameterListener {
 public:
  void ParameterChanged(ParameterBase*, int32_t) override { Update(); }
  virtual void Update() = 0;
  void FrameChanged(const QD::Rect& before) override;

  GraphPane& GetGraph() const { return *fGraph; }
  const GraphData& GetData() const { return fData; }

 protected:
  WaveGraph(int points, SynthKernel* kernel);
  // Listens to the table's parameter `id`.
  ScalarParameter* Follow(const ParameterTable& parameters, int32_t id);
  // The data changed: drawn anew when shown.
  void Redraw();

  GraphPane* fGraph = nullptr;
  GraphData fData;
  SynthKernel* fKernel;
};

class LFOGraph final : public WaveGraph {
 public:
  static constexpr int kPoints = 400;
  static constexpr float kSpan = 11.0f;  // x of the last point
  static constexpr float kXMin = -0.3f * kSpan;
  static constexpr float kXMax = kSpan + 0.3f * kSpan;  // the preview's window length

  LFOGraph(int32_t n, const ParameterTable& parameters, SynthKernel* kernel);
  void Update() override;
  // The plot is drawn inside the pane's inscribed circle.
  void FrameChanged(const QD::Rect& before) override;

 private:
  enum { kWaveform, kSyncMode, kPeriod, kSymmetry, kStartPhase, kRate, kDelay, kRamp, kCount };
  double Value(int which) const { return fParameters[which]->GetValueAsDouble(); }

  ScalarParameter* fParameters[kCount] = {};
};

class OscGraph final : public WaveGraph {
 public:
  static constexpr int kPoints = 200;

  OscGraph(int32_t n, const ParameterTable& parameters, SynthKernel* kernel);
  // The kernel draws the shape of the current waveform, wavetable, index and symmetry.
  void Update() override;

 private:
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
