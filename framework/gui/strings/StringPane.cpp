#include "gui/strings/StringPane.h"

StringPane::StringPane(std::unique_ptr<StringDrawer> drawer) : fDrawer(std::move(drawer)) {}

void StringPane::Draw(CG::Context& context, const QD::Rect&) {
  if (fDrawer) fDrawer->Draw(context, IsEnabledAndUsable());
}

void StringPane::FrameWillChange(const QD::Rect& newFrame) {
  if (!fDrawer) return;
  fDrawer->SetBounds(newFrame);
  if (fDrawer->GetBounds() != newFrame) SetFrame(fDrawer->GetBounds());
}

void StringPane::SetText(const WideString& text) {
  if (!fDrawer || text == fDrawer->GetText()) return;
  const bool visible = IsVisible();
  if (visible) Invalidate();
  QD::Rect frame = GetFrame();
  fDrawer->SetText(text, frame);
  if (frame != GetFrame()) SetFrame(frame);
  if (visible) Invalidate();
}

void StringPane::SetTextAndRedraw(const WideString& text) {
  if (!fDrawer || text == fDrawer->GetText()) return;
  QD::Rect frame = GetFrame();
  fDrawer->SetText(text, frame);
  if (frame != GetFrame()) SetFrame(frame);
  if (IsVisible()) Redraw();
}

void StringPane::SizeToText(const WideString& text) {
  if (!fDrawer) return;
  QD::Rect frame = GetFrame();
  fDrawer->SetText(text, frame);
  if (frame != GetFrame()) SetFrame(frame);
}

void StringPane::SetDrawer(std::unique_ptr<StringDrawer> drawer) {
  WideString text;
  QD::Rect bounds;
  if (fDrawer) {
    text = fDrawer->GetText();
    bounds = fDrawer->GetBounds();
  }
  if (drawer.get() != fDrawer.get()) fDrawer = std::move(drawer);
  if (!fDrawer) return;
  fDrawer->SetBounds(bounds);
  fDrawer->SetText(text, bounds);
  SetFrame(bounds);
  Invalidate();
}
