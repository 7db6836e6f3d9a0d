#include "KnobRingPane.h"

#include <algorithm>

#include "EditorResources.h"
#include "OvraneParamIds.h"
#include "PaneBuilding.h"

namespace ovrane {

using VexaPluginFramework::ParamProxy;
using VexaPluginFramework::ScalarParamProxy;

namespace {

// Where a segment runs past an end of the travel, just outside it.
constexpr float kLowMarkFrom = 4.407f, kLowMarkTo = 4.102f;
constexpr float kHighMarkFrom = 5.323f, kHighMarkTo = 5.018f;

bool IsModulatorId(int32_t id) {
  return (id >= param::kFirstModulator && id < param::kFirstModAmount) || id == param::kPanMod ||
         id == param::kStereoWidthMod;
}
bool IsMacroId(int32_t id) {
  return (id >= param::kFirstMacro && id < param::kFirstMacroAmount) || id == param::kPanMacro ||
         id == param::kStereoWidthMacro;
}
bool IsModAmountId(int32_t id) {
  return (id >= param::kFirstModAmount && id < param::kFirstMacro) || id == param::kPanModAmount ||
         id == param::kStereoWidthModAmount;
}
bool IsMacroAmountId(int32_t id) {
  return (id >= param::kFirstMacroAmount && id < param::kSubOctaveRout) ||
         id == param::kPanMacroAmount || id == param::kStereoWidthMacroAmount;
}
bool IsMainId(int32_t id) {
  return (id >= param::kSubOctaveGain && id <= param::kAmp) || id == param::kPan ||
         id == param::kStereoWidth;
}

}  // namespace

KnobRingPane::KnobRingPane(InterfaceForPluginSubpane& layout, ScalarParamProxy& value,
                           ScalarParamProxy& modulator, ScalarParamProxy& modAmount,
                           ScalarParamProxy& macro, ScalarParamProxy& macroAmount)
    : fValue(value),
      fModulator(modulator),
      fModAmount(modAmount),
      fMacroSelect(macro),
      fMacroAmount(macroAmount),
      fRings(RequireBundleImage(kKnobRingsImage)) {
  const QD::Rect centre = LayoutRect(layout, 84);
  fCentreX = float(centre.Width()) * 0.5f;
  fCentreY = float(centre.Height()) * 0.5f;
  MakeSlice(fLowMark, Segment{kLowMarkFrom, kLowMarkTo});
  MakeSlice(fHighMark, Segment{kHighMarkFrom, kHighMarkTo});
  UpdateModulatorBase();
  UpdateMacroBase();
  UpdateModulatorRing();
  UpdateMacroRing();
  for (ScalarParamProxy* p : {&fValue, &fModulator, &fModAmount, &fMacroSelect, &fMacroAmount})
    Listen(p);
}

int KnobRingPane::ModulatorRingFrame(int32_t modulator) {
  return modulator >= 1 && modulator <= 6 ? 3 + 3 * modulator : -1;
}

int KnobRingPane::MacroRingFrame(int32_t macro) { return macro == 1 ? 0 : macro == 2 ? 3 : -1; }

void KnobRingPane::ModulationSegments(float angle, double amount, Segment& a, Segment& b) {
  a = b = Segment{};
  const float reach = static_cast<float>(amount * kTravel);
  if (amount > 0) {
    a.from = angle;
    a.to = std::max(kHighAngle, angle - reach);
    a.highClamped = angle - reach < kHighAngle;
    b.from = std::min(kLowAngle, angle + reach);
    b.to = angle;
    b.lowClamped = angle + reach > kLowAngle;
  } else {
    a.from = std::min(kLowAngle, angle - reach);
    a.to = angle;
    a.lowClamped = angle - reach > kLowAngle;
    b.from = angle;
    b.to = std::max(kHighAngle, angle + reach);
    b.highClamped = angle + reach < kHighAngle;
  }
}

KnobRingPane::Segment KnobRingPane::MacroSegment(float angle, double amount) {
  Segment s;
  const float reach = static_cast<float>(amount * kTravel);
  if (amount > 0) {
    s.from = angle;
    s.to = std::max(kHighAngle, angle - reach);
    s.highClamped = angle - reach < kHighAngle;
  } else {
    s.from = std::min(kLowAngle, angle - reach);
    s.to = angle;
    s.lowClamped = angle - reach > kLowAngle;
  }
  return s;
}

float KnobRingPane::KnobAngle() {
  const double lo = fValue.GetMin(), hi = fValue.GetMax();
  const double position = hi > lo ? (fValue.GetValue() - lo) / (hi - lo) : 0.0;
  return static_cast<float>(kLowAngle - position * kTravel);
}

void KnobRingPane::UpdateModulatorBase() {
  fModulatorFrame = ModulatorRingFrame(CodeOf(fModulator));
}

void KnobRingPane::UpdateMacroBase() { fMacroFrame = MacroRingFrame(CodeOf(fMacroSelect)); }

void KnobRingPane::UpdateModulatorRing() {
  ModulationSegments(KnobAngle(), fModAmount.GetValue(), fModA, fModB);
  MakeSlice(fModPathA, fModA);
  MakeSlice(fModPathB, fModB);
}

void KnobRingPane::UpdateMacroRing() {
  fMacro = MacroSegment(KnobAngle(), fMacroAmount.GetValue());
  MakeSlice(fMacroPath, fMacro);
}

void KnobRingPane::MakeSlice(CG::Path& path, const Segment& s) const {
  path.Reset();
  path.MoveToPoint(fCentreX, fCentreY);
  path.AddArc(fCentreX, fCentreY, kRadius, s.from, s.to, 1);
  path.CloseSubpath();
}

void KnobRingPane::ValueChanged(const ParamProxy* proxy) {
  const int32_t id = proxy->GetId();
  if (IsModulatorId(id)) {
    UpdateModulatorBase();
  } else if (IsMacroId(id)) {
    UpdateMacroBase();
  } else if (IsModAmountId(id)) {
    UpdateModulatorRing();
  } else if (IsMacroAmountId(id)) {
    UpdateMacroRing();
  } else if (IsMainId(id)) {
    UpdateModulatorRing();
    UpdateMacroRing();
  } else {
    return;
  }
  Invalidate();
}

void KnobRingPane::DrawClipped(CG::Context& context, const CG::Path& clip, int frame) const {
  CG::ContextStateSaver saver(context);
  context.BeginPath();
  context.AddPath(clip);
  context.ClipToPath();
  fRings->Draw(context, frame);
}

void KnobRingPane::Draw(CG::Context& context, const QD::Rect&) {
  if (const int b = fModulatorFrame; b >= 0) {
    fRings->Draw(context, b + 1);
    if (b == ModulatorRingFrame(4) || b == ModulatorRingFrame(5)) {
      // An LFO swings both ways: the other direction too.
      DrawClipped(context, fModPathB, b + 2);
      if (fModB.lowClamped) DrawClipped(context, fLowMark, kModulatorOverflowFrame);
      if (fModB.highClamped) DrawClipped(context, fHighMark, kModulatorOverflowFrame);
    }
    DrawClipped(context, fModPathA, b);
    if (fModA.lowClamped)
      DrawClipped(context, fLowMark, kModulatorOverflowFrame);
    else if (fModA.highClamped)
      DrawClipped(context, fHighMark, kModulatorOverflowFrame);
  }
  if (const int m = fMacroFrame; m >= 0) {
    fRings->Draw(context, m + 1);
    DrawClipped(context, fMacroPath, m);
    if (fMacro.lowClamped)
      DrawClipped(context, fLowMark, kMacroOverflowFrame);
    else if (fMacro.highClamped)
      DrawClipped(context, fHighMark, kMacroOverflowFrame);
  }
}

}  // namespace ovrane
