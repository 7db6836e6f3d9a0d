#pragma once
// The drawers behind static text: a drawer keeps the text and the rectangle it lays the text
// into (in the owner's frame coordinates) and draws it through a text drawer, horizontally
// or turned by a quarter turn.
#include <memory>

#include "gui/geometry/CGRect.h"
#include "gui/geometry/QDRect.h"
#include "gui/text/TextDrawer.h"
#include "win/WideString.h"

namespace CG {
class Context;
}

class StringDrawer {
 public:
  virtual ~StringDrawer() = default;
  // Applies text settings and answers in `frame` the frame that fits.
  virtual void ApplySettings(const Text::TextDrawer::Settings& settings, QD::Rect& frame) = 0;
  virtual void Draw(CG::Context& context, bool enabled) = 0;
  virtual CG::Rect GetRangeBounds(uint32_t start, uint32_t count) = 0;
  virtual CG::Rect GetRangeBounds2(uint32_t start, uint32_t count) = 0;
  // After the text changed: the frame the owner should take.
  virtual void FitFrame(QD::Rect& frame) { frame = fBounds; }
  virtual void BoundsChanged(const QD::Rect&) {}

  void SetBounds(const QD::Rect& rect) {
    fBounds = rect;
    BoundsChanged(rect);
  }
  void SetText(const WideString& text, QD::Rect& frame) {
    fText = text;
    FitFrame(frame);
  }
  const QD::Rect& GetBounds() const { return fBounds; }
  const WideString& GetText() const { return fText; }

 private:
  WideString fText;
  QD::Rect fBounds;
};

class StandardCGStringDrawer : public StringDrawer {
 public:
  StandardCGStringDrawer(const Text::TextDrawer::Settings& settings, bool dimsWhenDisabled,
                         float disabledAlpha);
  // The layout set up in one step: alignments, truncation, line metrics and vertical offset
  // as the text drawer takes them; empty bounds; dimmed to 0.5 when asked. Built with the
  // edit-value widgets.
  StandardCGStringDrawer(std::shared_ptr<Text::Style> style, int horizontalAlignment,
                         int verticalAlignment, int truncation, int lineMetrics,
                         float verticalOffset, bool dimsWhenDisabled);

  void ApplySettings(const Text::TextDrawer::Settings& settings, QD::Rect& frame) override;
  void Draw(CG::Context& context, bool enabled) override;
  CG::Rect GetRangeBounds(uint32_t start, uint32_t count) override;
  CG::Rect GetRangeBounds2(uint32_t start, uint32_t count) override;
  void FitFrame(QD::Rect& frame) override;
  void BoundsChanged(const QD::Rect& rect) override;

  Text::TextDrawer& GetTextDrawer() { return *fTextDrawer; }

 private:
  std::unique_ptr<Text::TextDrawer> fTextDrawer;
  QD::Rect fLayoutBounds;
  bool fDimsWhenDisabled;
  float fDisabledAlpha;
};

// Text running along the pane's height, turned counter-clockwise.
class VerticalStringDrawer : public StringDrawer {
 public:
  VerticalStringDrawer(const Text::TextDrawer::Settings& settings, bool dimsWhenDisabled);

  void ApplySettings(const Text::TextDrawer::Settings& settings, QD::Rect& frame) override;
  void Draw(CG::Context& context, bool enabled) override;
  CG::Rect GetRangeBounds(uint32_t start, uint32_t count) override;
  CG::Rect GetRangeBounds2(uint32_t start, uint32_t count) override;
  void FitFrame(QD::Rect& frame) override;
  void BoundsChanged(const QD::Rect& rect) override;

  Text::TextDrawer& GetTextDrawer() { return *fTextDrawer; }

 private:
  CG::Rect ToPane(const CG::Rect& r) const;

  std::unique_ptr<Text::TextDrawer> fTextDrawer;
  QD::Rect fLayoutBounds;
  bool fDimsWhenDisabled;
  bool fCounterClockwise = true;
};
