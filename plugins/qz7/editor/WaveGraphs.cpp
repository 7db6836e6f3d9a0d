#include "qz7/editor/WaveGraphs.h"

#include <memory>
#include <numbers>

#include "qz7/model/PropertyID.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

namespace {

constexpr CG::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr CG::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

WaveGraph::WaveGraph(int points, SynthKernel* kernel) : fData(points), fKernel(kernel) {
  std::unique_ptr<PluginSubpane> graph = std::make_unique<GraphPane>();
  fGraph = static_cast<GraphPane*>(AddChild(graph));
}

ScalarParameter* WaveGraph::Follow(const ParameterTable& parameters, int32_t id) {
  ScalarParameter* p = &parameters.GetById(id);
  Listen(p);
  return p;
}

void WaveGraph::Redraw() {
  fGraph->InvalidateData(&fData);
  fGraph->RedrawIfVisible();
}

void WaveGraph::FrameChanged(const QD::Rect& before) {
  PluginCompoundPane::FrameChanged(before);
  const QD::Rect& f = GetFrame();
  fGraph->SetFrame(QD::Rect(0, 0, f.Height(), f.Width()));
}

LFOGraph::LFOGraph(int32_t n, const ParameterTable& parameters, SynthKernel* kernel)
    : WaveGraph(kPoints, kernel) {
  fGraph->SetBackground(std::make_unique<SolidGraphBkgd>(kBlack));
  fGraph->SetForeground(
      std::make_unique<IconGraphBkgd>(GetIconSets().Find(kLFOGraphForeground), 0));
  fGraph->SetXMin(kXMin);
  fGraph->SetXMax(kXMax);
  fGraph->SetYMin(-1.5f);
  fGraph->SetYMax(1.5f);
  fData.Compute(0.0f, kSpan, kPoints, IdentityGraphDataFunc());
  fGraph->AddData(&fData, std::make_unique<LinePlotStyle>(kGreen, 2.0f));
  // Waveform, sync mode, period, symmetry, start phase; then rate, delay and ramp (the mono
  // switch between them does not shape the wave).
  static constexpr int32_t kOffsets[kCount] = {0, 1, 2, 3, 4, 6, 7, 8};
  for (int i = 0; i < kCount; ++i)
    fParameters[i] = Follow(parameters, LFOParamIDBase(n) + kOffsets[i]);
  Update();
}

void LFOGraph::Update() {
  if (fKernel != nullptr)
    fKernel->GetLFODisplay(
        static_cast<int32_t>(Value(kWaveform)), static_cast<float>(Value(kSymmetry)),
        static_cast<float>(static_cast<int32_t>(Value(kStartPhase))),
        static_cast<float>(Value(kDelay)), static_cast<float>(Value(kRamp)),
        static_cast<int32_t>(Value(kSyncMode)) != 0, static_cast<int32_t>(Value(kPeriod)),
        static_cast<float>(Value(kRate)), kPoints, kXMax, fData.Y());
  fGraph->InvalidateData(&fData);
  fGraph->RedrawIfVisible();
}

void LFOGraph::FrameChanged(const QD::Rect& before) {
  WaveGraph::FrameChanged(before);
  const QD::Rect& f = GetFrame();
  const float w = f.Width(), h = f.Height();
  CG::Path circle;
  circle.AddArc(w / 2.0f, h / 2.0f, w / 2.0f, 0.0f, 2.0f * std::numbers::pi_v<float>, 0);
  circle.CloseSubpath();
  fGraph->SetPlotClip(circle);
}

OscGraph::OscGraph(int32_t n, const ParameterTable& parameters, SynthKernel* kernel)
    : WaveGraph(kPoints, kernel) {
  fGraph->SetBackground(std::make_unique<SolidGraphBkgd>(kBlack));
  fGraph->SetXMin(0.0f);
  fGraph->SetXMax(1.0f);
  fGraph->SetYMin(-1.1f);
  fGraph->SetYMax(1.1f);
  fGraph->SetXLogarithmic(false);
  const int32_t k = OscillatorParamIDBase(n);
  fSymmetry = Follow(parameters, k + 5);
  fWaveform = Follow(parameters, k + 0);
  fWavetable = Follow(parameters, k + 9);
  fWavetableIndex = Follow(parameters, k + 1);
  fGraph->SetBackground(
      std::make_unique<IconGraphBkgd>(GetIconSets().Find(kOscillatorGraphBackground), 0));
  fData.Compute(0.0f, 1.0f, kPoints, IdentityGraphDataFunc());
  fGraph->AddData(&fData, std::make_unique<LinePlotStyle>(kGreen, 1.0f));
  Update();
}

void OscGraph::Update() {
  if (fKernel != nullptr)
    fKernel->GetOscillatorDisplay(static_cast<int32_t>(fWaveform->GetValueAsDouble()),
                                  static_cast<int32_t>(fWavetable->GetValueAsDouble()),
                                  static_cast<float>(fWavetableIndex->GetValueAsDouble()),
                                  static_cast<float>(fSymmetry->GetValueAsDouble()), kPoints,
                                  fData.Y());
  Redraw();
}

OscillatorPane::OscillatorPane(int32_t n, ReadoutBinder*, const ParameterTable& parameters,
                               InterfaceForPluginSubpane& layout, SynthKernel* kernel) {
  std::unique_ptr<PluginSubpane> graph = std::make_unique<OscGraph>(n, parameters, kernel);
  graph->SetFrame(layout.GetLayoutRect(kRectSet, kGraphRect));
  fGraph = static_cast<OscGraph*>(AddChild(graph));
}

}  // namespace qz7
