#pragma once
// The magnitude response of one voice filter in decibels over a logarithmic frequency axis
// (radians per sample, the Nyquist frequency at pi), from the engine's own filter sections.
// A point sets cutoff (across) and resonance (up); with a modulator selected that modulates
// them, a dashed response shows base plus amounts and a second point sets the amounts.
#include <cstdint>

#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/GraphPane.h"
#include "qz7/editor/GraphSupport.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/Translators.h"

namespace qz7 {

class SynthKernel;

// FilterFrequency (1/1200 octave, 13200 at the Nyquist frequency) as radians per sample.
float FilterCutoffToRadians(float v);
// The inverse, held within -6000..12000 (a NaN gives -6000).
float FilterRadiansToCutoff(float w);

class FilterGraph final : public PluginCompoundPane,
                          public ControllerOwner,
                          public ParameterListener,
                          public GraphControlPointListener {
 public:
  static constexpr int kPoints = 50;
  static constexpr float kMinRadians = 0.00031415926f;  // pi / 10000
  static constexpr float kMaxRadians = 3.1415927f;
  static constexpr float kMinDB = -40.0f;
  static constexpr float kMaxDB = 20.0f;

  // The creator sets the frame.
  FilterGraph(int32_t n, ReadoutBinder* settings, const ParameterTable& parameters,
              SynthKernel* kernel);
  ~FilterGraph() override;

  void ParameterChanged(ParameterBase* parameter, int32_t option) override;
  void PointMoved(GraphControlPoint*, float, float) override {}
  void DragBegan(GraphControlPoint* point) override;
  void DragEnded(GraphControlPoint* point) override;
  void FrameChanged(const QD::Rect& before) override;
  void EnabledChanged() override;

  void Update();
  // |H| in dB at the data set's x values, of the sections the kernel designs for the values.
  void ComputeResponse(int32_t mode, int32_t order, float cutoff, float resonance,
                       GraphData& data) const;

  GraphPane& GetGraph() const { return *fGraph; }
  const GraphData& GetResponse() const { return fResponse; }
  const GraphData& GetModulatedResponse() const { return fModResponse; }
  GraphControlPoint& GetBasePoint() const { return *fBasePoint; }
  GraphControlPoint& GetModulatedPoint() const { return *fModPoint; }

 private:
  GraphData fResponse{kPoints};
  GraphData fModResponse{kPoints};
  GraphControlPoint* fBasePoint = nullptr;
  GraphControlPoint* fModPoint = nullptr;
  TypedParameterInterface<float>* fCutoff;
  TypedParameterInterface<float>* fResonance;
  MultiplexerTranslator<float>* fCutoffValue = nullptr;
  MultiplexerTranslator<int32_t>* fCutoffEnabled = nullptr;
  MultiplexerTranslator<float>* fResonanceValue = nullptr;
  MultiplexerTranslator<int32_t>* fResonanceEnabled = nullptr;
  ScalarParameter* fMode;
  ScalarParameter* fOrder;
  TypedParameterInterface<int32_t>* fSelection;
  ControllerBase* fModController = nullptr;
  GraphPane* fGraph = nullptr;
  ReadoutBinder* fSettings;
  const ParameterTable& fParameters;
  SynthKernel* fKernel;
  int32_t fFilter;
};

}  // namespace qz7
