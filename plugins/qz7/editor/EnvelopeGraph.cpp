#include "qz7/editor/EnvelopeGraph.h"

#include <cmath>
#include <memory>

#include "qz7/editor/ControlTables.h"
#include "qz7/model/PropertyID.h"
#include "qz7/shell/kernel/KernelSettings.h"

namespace qz7 {

namespace {

constexpr CG::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr CG::Color kMarkerGrey{0.9f, 0.9f, 0.9f, 1.0f};
constexpr int32_t kAttack = 2, kDecay = 3, kSustainLevel = 4, kHold = 5, kRelease = 6;
constexpr int32_t kAttackSlots = 16, kReleaseSlots = 80;

float PositionOn(const MultiSlopeControlScale& scale, double v) {
  scale.Clamp(v);
  return static_cast<float>(scale.ValueToPosition(v));
}
float TimePos(double t) { return PositionOn(EnvelopeTimeScale(), t); }
float HoldPos(double h) { return PositionOn(EnvelopeHoldScale(), h); }
float LevelPos(double s) { return PositionOn(EnvelopeLevelScale(), s); }

// 0.01^(1 / position): the curve falls to 1 % where x - x0 is the release's position.
float ReleaseBase(float position) { return expf(logf(0.01f) * (1.0f / position)); }

std::unique_ptr<GraphPlotStyle> Filled() {
  return std::make_unique<StrokedIconFilledPlotStyle>(GetIconSets().Find(kEnvelopeGraphFill),
                                                      kGreen, 2.0f);
}
std::unique_ptr<GraphPlotStyle> Dashed() {
  return std::make_unique<LinePlotStyle>(kGreen, 2.0f, std::vector<float>{3.0f, 3.0f}, true);
}

}  // namespace

float ReleaseGraphDataFunc::Value(float x) const { return level * powf(base, x - start); }

EnvelopeGraph::EnvelopeGraph(int32_t n, const QD::Rect& frame, ReadoutBinder* settings,
                             const ParameterTable& parameters, SynthKernel* kernel)
    : fAttack(&parameters.GetTypedById<float>(EnvelopeParamIDBase(n) + kAttack)),
      fDecay(&parameters.GetTypedById<float>(EnvelopeParamIDBase(n) + kDecay)),
      fSustain(&parameters.GetTypedById<float>(EnvelopeParamIDBase(n) + kSustainLevel)),
      fHold(&parameters.GetTypedById<float>(EnvelopeParamIDBase(n) + kHold)),
      fReleaseTime(&parameters.GetTypedById<float>(EnvelopeParamIDBase(n) + kRelease)),
      fSelection(&parameters.GetTypedById<int32_t>(kModulatorSelection)),
      fSettings(settings),
      fParameters(parameters),
      fKernel(kernel),
      fEnvelope(n) {
  std::unique_ptr<PluginSubpane> graph = std::make_unique<GraphPane>();
  fGraph = static_cast<GraphPane*>(AddChild(graph));
  fGraph->SetBackground(
      std::make_unique<IconGraphBkgd>(GetIconSets().Find(kEnvelopeGraphBackground)));
  SetFrame(frame);

  // Three pixels of margin on every side.
  const auto width = static_cast<float>(std::max<int>(1, frame.Width()));
  const auto height = static_cast<float>(std::max<int>(1, frame.Height()));
  fUnitsPerPixel = 5.0f / width;
  fGraph->SetXMin(kAttackStart - 3.0f * fUnitsPerPixel);
  fGraph->SetXMax(kRightEnd + 3.0f * fUnitsPerPixel);
  const float v = 1.0f / height;
  fGraph->SetYMin(-3.0f * v);
  fGraph->SetYMax(1.0f + 3.0f * v);

  for (auto* p : {fAttack, fDecay, fSustain, fHold, fReleaseTime}) p->AddListener(this);

  namespace T = LocalizedStrings::kHelpTags;
  const IdentityGraphDataFunc identity;
  fShape.Compute(kAttackStart, kPeak, 4, identity);
  fShape.Y()[0] = 0.0f;  // the start, then the peak
  fShape.X()[1] = kPeak;
  fShape.Y()[1] = 1.0f;
  fGraph->AddData(&fShape, Filled());

  AddPoint(kAttackPoint, true, -1.0f, 0.0f, 0.0f, 0.0f, T::kAttack::Get());
  Adopt(std::make_unique<HorizontalGraphControlPointController>(
      new ScalingParameterTranslator<float>(new TimeTranslator(fAttack), -1.0f),
      fPoints[kAttackPoint]));

  AddPoint(kDecayPoint, false, 0.0f, 1.0f, 0.0f, 1.0f, T::kDecay::Get());
  Adopt(std::make_unique<GraphControlPointController>(
      new PairSplitterTranslator(new TimeTranslator(fDecay), new LevelTranslator(fSustain)),
      fPoints[kDecayPoint]));

  AddPoint(kHoldPoint, false, 1.0f, 3.0f, 0.0f, 1.0f, T::kHold::Get());
  fHoldShift = new ShiftParameterTranslator<float>(new HoldTranslator(fHold), kDecayEnd);
  fHoldController = Adopt(std::make_unique<GraphControlPointController>(
      new PairSplitterTranslator(fHoldShift, new LevelTranslator(fSustain)), fPoints[kHoldPoint]));

  fAttackValue =
      MakeSlotMultiplexer<float>(fParameters, EnvelopeSubIDBase2(n) + kAttackSlots, this);
  fAttackEnabled =
      MakeSlotMultiplexer<int32_t>(fParameters, EnvelopeSubIDBase1(n) + kAttackSlots, this);

  fModAttack.Compute(kAttackStart, kPeak, 2, identity);
  fModAttack.Y()[0] = 0.0f;
  fModAttack.Y()[1] = 1.0f;
  fGraph->AddData(&fModAttack, Dashed());
  AddPoint(kModAttackPoint, true, -1.0f, 0.0f, 0.0f, 0.0f, T::kAttack::Get());
  fModAttackController = Adopt(std::make_unique<HorizontalGraphControlPointController>(
      new ScalingParameterTranslator<float>(new ModTimeTranslator(fAttackValue, fAttack), -1.0f),
      fPoints[kModAttackPoint]));

  fRelease.Compute(kReleaseStart, kRightEnd, kReleasePoints, fReleaseFunc);
  fGraph->AddData(&fRelease, Filled());
  AddPoint(kReleasePoint, true, 0.0f, kRightEnd, 0.0f, 0.0f, T::kRelease::Get());
  fReleaseShift =
      new ShiftParameterTranslator<float>(new TimeTranslator(fReleaseTime), kReleaseStart);
  fReleaseController = Adopt(std::make_unique<HorizontalGraphControlPointController>(
      fReleaseShift, fPoints[kReleasePoint]));

  fReleaseValue =
      MakeSlotMultiplexer<float>(fParameters, EnvelopeSubIDBase2(n) + kReleaseSlots, this);
  fReleaseEnabled =
      MakeSlotMultiplexer<int32_t>(fParameters, EnvelopeSubIDBase1(n) + kReleaseSlots, this);

  fModRelease.Compute(kReleaseStart, kRightEnd, kReleasePoints, fModReleaseFunc);
  fGraph->AddData(&fModRelease, Dashed());
  AddPoint(kModReleasePoint, true, 0.0f, kRightEnd, 0.0f, 0.0f, T::kRelease::Get());
  fModReleaseShift = new ShiftParameterTranslator<float>(
      new ModTimeTranslator(fReleaseValue, fReleaseTime), kReleaseStart);
  fModReleaseController = Adopt(std::make_unique<HorizontalGraphControlPointController>(
      fModReleaseShift, fPoints[kModReleasePoint]));

  // Where Hold = 0 puts the hold point, from the bottom of the y axis to its top.
  fMarker.Compute(kReleaseStart, kReleaseStart, 2, identity);
  fMarker.Y()[0] = fGraph->GetYAxis().min;
  fMarker.Y()[1] = fGraph->GetYAxis().max;
  fGraph->AddData(&fMarker,
                  std::make_unique<LinePlotStyle>(kMarkerGrey, 1.0f, std::vector<float>{}, true));

  fSelection->AddListener(this);
  OnParameterChanged(nullptr);
}

EnvelopeGraph::~EnvelopeGraph() {
  for (auto* m : {fAttackValue, fReleaseValue}) m->Release();
  for (auto* m : {fAttackEnabled, fReleaseEnabled}) m->Release();
}

void EnvelopeGraph::AddPoint(Point which, bool horizontal, float x0, float x1, float y0, float y1,
                             const LocalizedStrings::HelpTag& tag) {
  auto point = std::make_unique<SquareGraphControlPoint>(horizontal, 1);
  point->SetHelpTag(&tag);
  point->SetLimits(x0, x1, y0, y1);
  fPoints[which] = fGraph->AddControlPoint(std::move(point));
  Listen(fPoints[which]);
}

int32_t EnvelopeGraph::Selection() { return fSelection->GetValue(); }

void EnvelopeGraph::ParameterChanged(ParameterBase* parameter, int32_t) {
  OnParameterChanged(parameter);
}

void EnvelopeGraph::OnParameterChanged(ParameterBase* p) {
  bool shapeDirty = false, holdDirty = false, releaseDirty = false, modReleaseDirty = false;
  const int32_t s = Selection();
  auto showAttack = [&](bool on) {
    fGraph->SetDataVisible(&fModAttack, on);
    fPoints[kModAttackPoint]->SetVisible(on);
  };
  auto showRelease = [&](bool on) {
    fGraph->SetDataVisible(&fModRelease, on);
    fPoints[kModReleasePoint]->SetVisible(on);
  };
  if (p == nullptr || fSelection->IsParameter(p)) {
    SelectSlot({fAttackValue, fAttackEnabled, fReleaseValue, fReleaseEnabled}, s);
    showAttack(s != -1 && fAttackEnabled->GetValue() != 0);
    showRelease(s != -1 && fReleaseEnabled->GetValue() != 0);
  } else if (fAttackEnabled->IsParameter(p)) {
    showAttack(s != -1 && fAttackEnabled->GetValue() != 0);
  } else if (fReleaseEnabled->IsParameter(p)) {
    showRelease(s != -1 && fReleaseEnabled->GetValue() != 0);
  }

  const bool all = p == nullptr;
  if (all || fAttack->IsParameter(p)) {
    fShape.X()[0] = -TimePos(fAttack->GetValue());
    shapeDirty = true;
  }
  if (all || fAttack->IsParameter(p) || fAttackValue->IsParameter(p)) {
    fModAttack.X()[0] =
        -TimePos(static_cast<double>(fAttack->GetValue()) + fAttackValue->GetValue());
    fGraph->InvalidateData(&fModAttack);
    fModAttackController->UpdateFromParameter();
  }
  if (all || fDecay->IsParameter(p)) {
    fShape.X()[2] = kPeak + TimePos(fDecay->GetValue());
    fMarker.X()[0] = fMarker.X()[1] = fShape.X()[2] + 1.0f;
    holdDirty = true;
    shapeDirty = true;
  }
  if (all || fSustain->IsParameter(p)) {
    fShape.Y()[2] = fShape.Y()[3] = LevelPos(fSustain->GetValue());
    releaseDirty = modReleaseDirty = shapeDirty = true;
  }
  if (all || fHold->IsParameter(p)) holdDirty = true;
  if (!all && fReleaseTime->IsParameter(p)) releaseDirty = true;
  if (!all && (fReleaseTime->IsParameter(p) || fReleaseValue->IsParameter(p)))
    modReleaseDirty = true;
  if (all) releaseDirty = modReleaseDirty = true;

  if (holdDirty) {
    const float dx = fShape.X()[2];
    fHoldShift->SetOffset(dx + 1.0f);
    fPoints[kHoldPoint]->SetLimits(dx, dx + 2.0f, 0.0f, 1.0f);
    fShape.X()[3] = dx + 2.0f * HoldPos(fHold->GetValue());
    fHoldController->UpdateFromParameter();
    shapeDirty = releaseDirty = modReleaseDirty = true;
  }
  if (releaseDirty)
    UpdateRelease(fRelease, fReleaseFunc, fReleaseShift, *fPoints[kReleasePoint],
                  fReleaseController, TimePos(fReleaseTime->GetValue()));
  if (modReleaseDirty)
    UpdateRelease(
        fModRelease, fModReleaseFunc, fModReleaseShift, *fPoints[kModReleasePoint],
        fModReleaseController,
        TimePos(static_cast<double>(fReleaseTime->GetValue()) + fReleaseValue->GetValue()));
  if (shapeDirty) {
    fGraph->InvalidateData(&fShape);
    fGraph->RedrawIfVisible();
  }
}

// The curve starts one pixel left of the hold point, at the sustain level.
void EnvelopeGraph::UpdateRelease(GraphData& curve, ReleaseGraphDataFunc& f,
                                  ShiftParameterTranslator<float>* shift, GraphControlPoint& point,
                                  ControllerBase* controller, float time) {
  const float x0 = fShape.X()[3] - fUnitsPerPixel;
  shift->SetOffset(x0);
  point.SetLimits(x0, x0 + 1.0f, 0.0f, 0.0f);
  f.start = x0;
  f.level = fShape.Y()[3];
  f.base = ReleaseBase(time);
  curve.Compute(x0, kRightEnd, kReleasePoints, f);
  fGraph->InvalidateData(&curve);
  controller->UpdateFromParameter();
}

ScalarParameter* EnvelopeGraph::BaseOf(GraphControlPoint* point) const {
  const int32_t base = EnvelopeParamIDBase(fEnvelope);
  if (point == fPoints[kAttackPoint] || point == fPoints[kModAttackPoint])
    return FindParameter(fParameters, base + kAttack);
  if (point == fPoints[kDecayPoint]) return FindParameter(fParameters, base + kDecay);
  if (point == fPoints[kHoldPoint]) return FindParameter(fParameters, base + kHold);
  if (point == fPoints[kReleasePoint] || point == fPoints[kModReleasePoint])
    return FindParameter(fParameters, base + kRelease);
  return nullptr;
}

void EnvelopeGraph::DragBegan(GraphControlPoint* point) {
  ScalarParameter* base = BaseOf(point);
  if (base == nullptr || fSettings == nullptr) return;
  const int32_t s = Selection();
  const bool attack = point == fPoints[kAttackPoint] || point == fPoints[kModAttackPoint];
  const bool release = point == fPoints[kReleasePoint] || point == fPoints[kModReleasePoint];
  ScalarParameter* amount = nullptr;
  if (s != -1 && attack && fAttackEnabled->GetValue() != 0)
    amount = FindParameter(fParameters, EnvelopeSubIDBase2(fEnvelope) + kAttackSlots + s);
  else if (s != -1 && release && fReleaseEnabled->GetValue() != 0)
    amount = FindParameter(fParameters, EnvelopeSubIDBase2(fEnvelope) + kReleaseSlots + s);
  if (amount != nullptr)
    fSettings->BindReadout(base, amount, fSettings->IsModulatorBipolar(s));
  else
    fSettings->BindReadout(base, nullptr, false);
}

void EnvelopeGraph::DragEnded(GraphControlPoint* point) {
  ScalarParameter* base = BaseOf(point);
  if (base != nullptr && fSettings != nullptr) fSettings->UnbindReadout(base);
}

void EnvelopeGraph::FrameChanged(const QD::Rect& before) {
  PluginCompoundPane::FrameChanged(before);
  const QD::Rect& f = GetFrame();
  fGraph->SetFrame(QD::Rect(0, 0, f.Height(), f.Width()));
}

}  // namespace qz7
