#pragma once
// The picture of one DADSHR envelope: a schematic in which every segment has its own stretch
// of the x axis and every time sits at its position on the envelope's control scale. Six
// points write attack, decay, sustain level, hold and release; with a modulator selected,
// dashed lines and two more points show and set its amounts of attack and release.
#include <cstdint>

#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/GraphPane.h"
#include "qz7/editor/GraphSupport.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/Translators.h"

namespace qz7 {

class SynthKernel;

// S * b^(x - x0) in single precision.
class ReleaseGraphDataFunc final : public GraphDataFunc {
 public:
  float Value(float x) const override;
  float start = 2.0f;
  float level = 1.0f;
  float base = 0.01f;
};

class EnvelopeGraph final : public PluginCompoundPane,
                            public ControllerOwner,
                            public ParameterListener,
                            public GraphControlPointListener {
 public:
  // Layout of the x axis.
  static constexpr float kAttackStart = -1.0f;
  static constexpr float kPeak = 0.0f;
  static constexpr float kDecayEnd = 1.0f;
  static constexpr float kReleaseStart = 2.0f;
  static constexpr float kRightEnd = 4.0f;
  static constexpr int kReleasePoints = 100;

  EnvelopeGraph(int32_t n, const QD::Rect& frame, ReadoutBinder* settings,
                const ParameterTable& parameters, SynthKernel* kernel);
  ~EnvelopeGraph() override;

  void ParameterChanged(ParameterBase* parameter, int32_t option) override;
  void PointMoved(GraphControlPoint*, float, float) override {}
  void DragBegan(GraphControlPoint* point) override;
  void DragEnded(GraphControlPoint* point) override;
  void FrameChanged(const QD::Rect& before) override;

  GraphPane& GetGraph() const { return *fGraph; }
  const GraphData& GetShape() const { return fShape; }
  const GraphData& GetModAttackLine() const { return fModAttack; }
  const GraphData& GetReleaseCurve() const { return fRelease; }
  const GraphData& GetModReleaseCurve() const { return fModRelease; }
  const GraphData& GetHoldMarker() const { return fMarker; }
  enum Point {
    kAttackPoint,
    kModAttackPoint,
    kDecayPoint,
    kHoldPoint,
    kReleasePoint,
    kModReleasePoint,
    kPointCount
  };
  GraphControlPoint& GetPoint(Point p) const { return *fPoints[p]; }
  float GetUnitsPerPixel() const { return fUnitsPerPixel; }

 private:
  void OnParameterChanged(ParameterBase* p);
  void AddPoint(Point which, bool horizontal, float x0, float x1, float y0, float y1,
                const LocalizedStrings::HelpTag& tag);
  int32_t Selection();
  void UpdateRelease(GraphData& curve, ReleaseGraphDataFunc& f,
                     ShiftParameterTranslator<float>* shift, GraphControlPoint& point,
                     ControllerBase* controller, float time);
  ScalarParameter* BaseOf(GraphControlPoint* point) const;

  GraphData fShape{4};
  GraphData fModAttack{2};
  GraphData fRelease{kReleasePoints};
  GraphData fModRelease{kReleasePoints};
  GraphData fMarker{2};
  ReleaseGraphDataFunc fReleaseFunc;
  ReleaseGraphDataFunc fModReleaseFunc;
  TypedParameterInterface<float>* fAttack;
  TypedParameterInterface<float>* fDecay;
  TypedParameterInterface<float>* fSustain;
  TypedParameterInterface<float>* fHold;
  TypedParameterInterface<float>* fReleaseTime;
  GraphControlPoint* fPoints[kPointCount] = {};
  ControllerBase* fHoldController = nullptr;
  ControllerBase* fReleaseController = nullptr;
  ControllerBase* fModReleaseController = nullptr;
  ControllerBase* fModAttackController = nullptr;
  MultiplexerTranslator<float>* fAttackValue = nullptr;
  MultiplexerTranslator<int32_t>* fAttackEnabled = nullptr;
  MultiplexerTranslator<float>* fReleaseValue = nullptr;
  MultiplexerTranslator<int32_t>* fReleaseEnabled = nullptr;
  TypedParameterInterface<int32_t>* fSelection;
  ShiftParameterTranslator<float>* fHoldShift = nullptr;
  ShiftParameterTranslator<float>* fReleaseShift = nullptr;
  ShiftParameterTranslator<float>* fModReleaseShift = nullptr;
  GraphPane* fGraph = nullptr;
  ReadoutBinder* fSettings;
  const ParameterTable& fParameters;
  SynthKernel* fKernel;
  float fUnitsPerPixel = 0.0f;
  int32_t fEnvelope;
};

}  // namespace qz7
