#include "qz7/editor/FilterGraph.h"

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "qz7/editor/ControlTables.h"
#include "qz7/model/PropertyID.h"
#include "qz7/shell/kernel/KernelSettings.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

namespace {

constexpr CG::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr int32_t kMode = 0, kOrder = 1, kFrequency = 3, kResonance = 4;
constexpr int32_t kFrequencySlots = 16, kResonanceSlots = 32;
constexpr int kMaxSections = 8;
constexpr double kPi = std::numbers::pi;

float Radians(double v) {
  const auto exponent = static_cast<float>((v - 13200.0) * (1.0 / 1200.0));
  return static_cast<float>(kPi * std::exp2(static_cast<double>(exponent)));
}

// The cutoff's range as the graph shows it: from -6000 up to the Nyquist frequency.
struct CutoffRange {
  static float Min() { return static_cast<float>(kPi * std::exp2(-16.0)); }
  static float Max() { return static_cast<float>(kPi); }
  static float Default() { return static_cast<float>(kPi * std::exp2(-11.0)); }
};

class FilterCutoffToRadiansTranslator final : public TypedParameterTranslator<float, float> {
 public:
  using TypedParameterTranslator::TypedParameterTranslator;
  float GetMinValue() override { return CutoffRange::Min(); }
  float GetMaxValue() override { return CutoffRange::Max(); }
  float GetDefaultValue() override { return CutoffRange::Default(); }

 protected:
  float FromInner(float v) const override { return Radians(v); }
  float ToInner(float w) const override { return FilterRadiansToCutoff(w); }
};

// The amount of a modulation slot shown where base + amount lies.
class FilterCutoffToRadiansDeltaTranslator final : public TypedParameterTranslator<float, float> {
 public:
  FilterCutoffToRadiansDeltaTranslator(TypedParameterInterface<float>* amount,
                                       TypedParameterInterface<float>* base)
      : TypedParameterTranslator(amount), fBase(base) {}
  float GetMinValue() override { return CutoffRange::Min(); }
  float GetMaxValue() override { return CutoffRange::Max(); }
  float GetDefaultValue() override { return CutoffRange::Default(); }

 protected:
  float FromInner(float amount) const override {
    return Radians(static_cast<double>(fBase->GetValue()) + amount);
  }
  float ToInner(float w) const override { return FilterRadiansToCutoff(w) - fBase->GetValue(); }

 private:
  Wrapped<float> fBase;
};

// Resonance min..max as 0..20, the graph's decibels above 0.
float ResonanceInner(float x, float lo, float hi) {
  const float r = lo + (hi - lo) * x / 20.0f;
  if (!(r > 0.0f)) return 0.0f;
  if (!(r < 1.0f)) return 1.0f;
  return r;
}

class ResonanceTranslator final : public TypedParameterTranslator<float, float> {
 public:
  using TypedParameterTranslator::TypedParameterTranslator;
  float GetMinValue() override { return 0.0f; }
  float GetMaxValue() override { return 20.0f; }
  float GetDefaultValue() override { return FromInner(GetInner().GetDefaultValue()); }

 protected:
  float FromInner(float r) const override {
    const float lo = GetInner().GetMinValue(), hi = GetInner().GetMaxValue();
    return (r - lo) * 20.0f / (hi - lo);
  }
  float ToInner(float x) const override {
    return ResonanceInner(x, GetInner().GetMinValue(), GetInner().GetMaxValue());
  }
};

class ResonanceDeltaTranslator final : public TypedParameterTranslator<float, float> {
 public:
  ResonanceDeltaTranslator(TypedParameterInterface<float>* amount,
                           TypedParameterInterface<float>* base)
      : TypedParameterTranslator(amount), fBase(base) {}
  float GetMinValue() override { return 0.0f; }
  float GetMaxValue() override { return 20.0f; }
  float GetDefaultValue() override { return 0.0f; }

 protected:
  float FromInner(float amount) const override {
    const float lo = fBase->GetMinValue(), hi = fBase->GetMaxValue();
    return (fBase->GetValue() + amount - lo) * 20.0f / (hi - lo);
  }
  float ToInner(float x) const override {
    return ResonanceInner(x, fBase->GetMinValue(), fBase->GetMaxValue()) - fBase->GetValue();
  }

 private:
  Wrapped<float> fBase;
};

}  // namespace

float FilterCutoffToRadians(float v) { return Radians(v); }

float FilterRadiansToCutoff(float w) {
  const float v = log2f(static_cast<float>(w * (1.0 / kPi))) * 1200.0f + 13200.0f;
  if (!(v > -6000.0f)) return -6000.0f;
  return v >= 12000.0f ? 12000.0f : v;
}

FilterGraph::FilterGraph(int32_t n, ReadoutBinder* settings, const ParameterTable& parameters,
                         SynthKernel* kernel)
    : fCutoff(&parameters.GetTypedById<float>(FilterParamIDBase(n) + kFrequency)),
      fResonance(&parameters.GetTypedById<float>(FilterParamIDBase(n) + kResonance)),
      fMode(&parameters.GetById(FilterParamIDBase(n) + kMode)),
      fOrder(&parameters.GetById(FilterParamIDBase(n) + kOrder)),
      fSelection(&parameters.GetTypedById<int32_t>(kModulatorSelection)),
      fSettings(settings),
      fParameters(parameters),
      fKernel(kernel),
      fFilter(n) {
  std::unique_ptr<PluginSubpane> graph = std::make_unique<GraphPane>();
  fGraph = static_cast<GraphPane*>(AddChild(graph));
  fGraph->SetBackground(
      std::make_unique<IconGraphBkgd>(GetIconSets().Find(kFilterGraphBackground)));
  fGraph->SetXMin(kMinRadians);
  fGraph->SetXMax(kMaxRadians);
  fGraph->SetXLogarithmic(true);
  fGraph->SetYMin(kMinDB);
  fGraph->SetYMax(kMaxDB);

  fCutoff->AddListener(this);
  fCutoffValue =
      MakeSlotMultiplexer<float>(parameters, FilterSubIDBase2(n) + kFrequencySlots, this);
  fCutoffEnabled =
      MakeSlotMultiplexer<int32_t>(parameters, FilterSubIDBase1(n) + kFrequencySlots, this);
  fResonance->AddListener(this);
  fResonanceValue =
      MakeSlotMultiplexer<float>(parameters, FilterSubIDBase2(n) + kResonanceSlots, this);
  fResonanceEnabled =
      MakeSlotMultiplexer<int32_t>(parameters, FilterSubIDBase1(n) + kResonanceSlots, this);
  Listen(fMode);
  Listen(fOrder);

  const IdentityGraphDataFunc identity;
  fResponse.ComputeLogSpaced(kMinRadians, kMaxRadians, kPoints, identity);
  fModResponse.ComputeLogSpaced(kMinRadians, kMaxRadians, kPoints, identity);
  fGraph->AddData(&fResponse, std::make_unique<StrokedIconFilledPlotStyle>(
                                  GetIconSets().Find(kFilterGraphFill), kGreen, 2.0f));
  fGraph->AddData(&fModResponse, std::make_unique<LinePlotStyle>(
                                     kGreen, 2.0f, std::vector<float>{3.0f, 3.0f}, false));

  const auto& tag = LocalizedStrings::kHelpTags::kFilterFreq::Get();
  auto addPoint = [&] {
    auto point = std::make_unique<SquareGraphControlPoint>(false, 0, true);
    point->SetHelpTag(&tag);
    point->SetLimits(kMinRadians, kMaxRadians, 0.0f, 20.0f);
    GraphControlPoint* raw = fGraph->AddControlPoint(std::move(point));
    Listen(raw);
    return raw;
  };
  fBasePoint = addPoint();
  Adopt(std::make_unique<GraphControlPointController>(
      new PairSplitterTranslator(new FilterCutoffToRadiansTranslator(fCutoff),
                                 new ResonanceTranslator(fResonance)),
      fBasePoint));
  fModPoint = addPoint();
  fModController = Adopt(std::make_unique<GraphControlPointController>(
      new PairSplitterTranslator(new FilterCutoffToRadiansDeltaTranslator(fCutoffValue, fCutoff),
                                 new ResonanceDeltaTranslator(fResonanceValue, fResonance)),
      fModPoint));

  fSelection->AddListener(this);
  SelectSlot({fCutoffValue, fCutoffEnabled, fResonanceValue, fResonanceEnabled},
             fSelection->GetValue());
  Update();
}

FilterGraph::~FilterGraph() {
  for (auto* m : {fCutoffValue, fResonanceValue}) m->Release();
  for (auto* m : {fCutoffEnabled, fResonanceEnabled}) m->Release();
}

void FilterGraph::ComputeResponse(int32_t mode, int32_t order, float cutoff, float resonance,
                                  GraphData& data) const {
  double b0[kMaxSections], b1[kMaxSections], b2[kMaxSections], a1[kMaxSections], a2[kMaxSections];
  const int32_t sections = fKernel != nullptr
                               ? fKernel->GetFilterResponse(mode, order, cutoff, resonance,
                                                            kMaxSections, b0, b1, b2, a1, a2)
                               : 0;
  for (int j = 0; j < data.Count(); ++j) {
    const double w = data.X()[j];
    const std::complex<double> z(std::cos(-w), std::sin(-w));
    double num = 1.0, den = 1.0;
    for (int32_t i = 0; i < sections; ++i) {
      num *= std::norm(b0[i] + b1[i] * z + b2[i] * z * z);
      den *= std::norm(1.0 + a1[i] * z + a2[i] * z * z);
    }
    data.Y()[j] = static_cast<float>(10.0 * std::log10(num / den));
  }
}

void FilterGraph::Update() {
  const auto mode = static_cast<int32_t>(fMode->GetValueAsDouble());
  const auto order = static_cast<int32_t>(fOrder->GetValueAsDouble());
  const float cutoff = fCutoff->GetValue();
  const float resonance = fResonance->GetValue();
  ComputeResponse(mode, order, cutoff, resonance, fResponse);
  fGraph->InvalidateData(&fResponse);

  const int32_t s = fSelection->GetValue();
  const bool e = fCutoffEnabled->GetValue() != 0;
  const bool f = fResonanceEnabled->GetValue() != 0;
  fModPoint->SetVisible(s != -1 && e);
  fModController->UpdateFromParameter();
  const bool modulated = s != -1 && (e || f);
  fGraph->SetDataVisible(&fModResponse, modulated);
  if (modulated) {
    ComputeResponse(mode, order, cutoff + (e ? fCutoffValue->GetValue() : 0.0f),
                    resonance + (f ? fResonanceValue->GetValue() : 0.0f), fModResponse);
    fGraph->InvalidateData(&fModResponse);
  }
  fGraph->RedrawIfVisible();
}

void FilterGraph::ParameterChanged(ParameterBase* p, int32_t) {
  if (p != nullptr && fSelection->IsParameter(p))
    SelectSlot({fCutoffValue, fCutoffEnabled, fResonanceValue, fResonanceEnabled},
               fSelection->GetValue());
  Update();
}

void FilterGraph::DragBegan(GraphControlPoint*) {
  if (fSettings == nullptr) return;
  ScalarParameter* base = FindParameter(fParameters, FilterParamIDBase(fFilter) + kFrequency);
  const int32_t s = fSelection->GetValue();
  ScalarParameter* amount =
      s != -1 && fCutoffEnabled->GetValue() != 0
          ? FindParameter(fParameters, FilterSubIDBase2(fFilter) + kFrequencySlots + s)
          : nullptr;
  if (amount != nullptr)
    fSettings->BindReadout(base, amount, fSettings->IsModulatorBipolar(s));
  else
    fSettings->BindReadout(base, nullptr, false);
}

void FilterGraph::DragEnded(GraphControlPoint*) {
  if (fSettings != nullptr)
    fSettings->UnbindReadout(FindParameter(fParameters, FilterParamIDBase(fFilter) + kFrequency));
}

void FilterGraph::FrameChanged(const QD::Rect& before) {
  PluginCompoundPane::FrameChanged(before);
  const QD::Rect& f = GetFrame();
  fGraph->SetFrame(QD::Rect(0, 0, f.Height(), f.Width()));
}

void FilterGraph::EnabledChanged() {
  PluginCompoundPane::EnabledChanged();
  fGraph->SetEnabled(IsEnabled());
}

}  // namespace qz7
