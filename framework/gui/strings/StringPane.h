#pragma once
// The static-text pane: labels, value read-outs and captions. It owns a drawer that keeps
// and draws the text.
#include <memory>

#include "gui/pane/PluginSubpane.h"
#include "gui/strings/StringDrawer.h"

class StringPane : public PluginSubpane {
 public:
  explicit StringPane(std::unique_ptr<StringDrawer> drawer);

  void Draw(CG::Context& context, const QD::Rect& area) override;
  void FrameWillChange(const QD::Rect& newFrame) override;

  // Equal text costs nothing; otherwise the old and the new frame are invalidated.
  void SetText(const WideString& text);
  // As SetText, but a visible pane is redrawn at once, after the change only (a readout that
  // changes many times a second).
  void SetTextAndRedraw(const WideString& text);
  // Once, right after construction: takes the text and the frame the drawer answers.
  void SizeToText(const WideString& text);
  void SetDrawer(std::unique_ptr<StringDrawer> drawer);

  StringDrawer* GetDrawer() const { return fDrawer.get(); }
  WideString GetText() const { return fDrawer ? fDrawer->GetText() : WideString(); }

 private:
  std::unique_ptr<StringDrawer> fDrawer;
};
