#pragma once
// Panes that only show something: one frame of an image strip, or a block of colour.
#include <memory>

#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/Color.h"
#include "gui/pane/PluginSubpane.h"

class IconPane : public PluginSubpane {
 public:
  IconPane(std::shared_ptr<CGIconSet> icons, int frameIndex);

  // Takes the mouse only for its mouse actions, so a plain picture never hides what lies
  // beneath it.
  bool AcceptsMouse(bool buttonDown) override;
  void Draw(CG::Context& context, const QD::Rect& area) override;

  // The index is kept within the set's frames (0 .. count - 1).
  void SetIconSet(std::shared_ptr<CGIconSet> icons, int frameIndex);
  void SetFrameIndex(int frameIndex);
  int GetFrameIndex() const { return fFrameIndex; }
  const std::shared_ptr<CGIconSet>& GetIconSet() const { return fIcons; }

 private:
  int ClampIndex(int index) const;

  std::shared_ptr<CGIconSet> fIcons;
  int fFrameIndex = 0;
  float fAlpha = 1.0f;
};

class BlockPane : public PluginSubpane {
 public:
  explicit BlockPane(const CG::Color& color) : fColor(color) {}
  void Draw(CG::Context& context, const QD::Rect& area) override;
  void SetColor(const CG::Color& color);
  const CG::Color& GetColor() const { return fColor; }

 private:
  CG::Color fColor;
};
