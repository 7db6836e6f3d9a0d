#include "gui/strings/StringDrawer.h"

#include <cmath>

#include "gui/graphics/Context.h"

namespace {
constexpr float kQuarterTurn = 1.570796326794895f;
}

StandardCGStringDrawer::StandardCGStringDrawer(const Text::TextDrawer::Settings& settings,
                                               bool dimsWhenDisabled, float disabledAlpha)
    : fTextDrawer(Text::TextDrawer::Create(settings)),
      fDimsWhenDisabled(dimsWhenDisabled),
      fDisabledAlpha(disabledAlpha) {}

void StandardCGStringDrawer::ApplySettings(const Text::TextDrawer::Settings& settings,
                                           QD::Rect& frame) {
  fTextDrawer->ApplySettings(settings);
  frame = fLayoutBounds;
}

void StandardCGStringDrawer::Draw(CG::Context& context, bool enabled) {
  if (fTextDrawer->IsEmpty()) return;
  if (fDimsWhenDisabled && !enabled) context.SetAlpha(fDisabledAlpha);
  fTextDrawer->Draw(context);
}

CG::Rect StandardCGStringDrawer::GetRangeBounds(uint32_t start, uint32_t count) {
  return fTextDrawer->GetRangeBounds(start, count);
}
CG::Rect StandardCGStringDrawer::GetRangeBounds2(uint32_t start, uint32_t count) {
  return fTextDrawer->GetRangeBounds2(start, count);
}

void StandardCGStringDrawer::FitFrame(QD::Rect& frame) {
  fTextDrawer->SetText(GetText());
  frame = fLayoutBounds;
}

void StandardCGStringDrawer::BoundsChanged(const QD::Rect& rect) {
  fLayoutBounds = rect;
  fTextDrawer->SetWidth(rect.Width());
  fTextDrawer->SetHeight(rect.Height());
}

VerticalStringDrawer::VerticalStringDrawer(const Text::TextDrawer::Settings& settings,
                                           bool dimsWhenDisabled)
    : fTextDrawer(Text::TextDrawer::CreateWithStyle(
          settings.style.value_or(std::make_shared<Text::Style>()))),
      fDimsWhenDisabled(dimsWhenDisabled) {
  fTextDrawer->Configure(settings);
}

void VerticalStringDrawer::ApplySettings(const Text::TextDrawer::Settings& settings,
                                         QD::Rect& frame) {
  fTextDrawer->ApplySettings(settings);
  frame = fLayoutBounds;
}

void VerticalStringDrawer::FitFrame(QD::Rect& frame) {
  fTextDrawer->SetText(GetText());
  frame = fLayoutBounds;
}

void VerticalStringDrawer::BoundsChanged(const QD::Rect& rect) {
  fLayoutBounds = rect;
  // The text runs along the pane's height.
  fTextDrawer->SetWidth(rect.Height());
  fTextDrawer->SetHeight(rect.Width());
}

void VerticalStringDrawer::Draw(CG::Context& context, bool enabled) {
  if (fTextDrawer->IsEmpty()) return;
  if (fDimsWhenDisabled && !enabled) context.SetAlpha(0.5f);
  const QD::Rect& b = GetBounds();
  if (fCounterClockwise) {
    context.TranslateCTM(b.Width(), 0);
    context.RotateCTM(kQuarterTurn);
  } else {
    context.TranslateCTM(0, b.Height());
    context.RotateCTM(-kQuarterTurn);
  }
  fTextDrawer->Draw(context);
}

CG::Rect VerticalStringDrawer::ToPane(const CG::Rect& r) const {
  const QD::Rect& b = GetBounds();
  if (fCounterClockwise)
    return CG::Rect(float(b.Width()) - r.y - r.height, r.x, std::fabs(r.height),
                    std::fabs(r.width));
  return CG::Rect(r.y, float(b.Height()) - std::fabs(r.width) - r.x, std::fabs(r.height),
                  std::fabs(r.width));
}

CG::Rect VerticalStringDrawer::GetRangeBounds(uint32_t start, uint32_t count) {
  return ToPane(fTextDrawer->GetRangeBounds(start, count));
}
CG::Rect VerticalStringDrawer::GetRangeBounds2(uint32_t start, uint32_t count) {
  return ToPane(fTextDrawer->GetRangeBounds2(start, count));
}
