#pragma once
// The host interfaces of an effect's editor: the pane the effect hands out (IZunEffectPane
// over IVexaHostedPane), the host's site the pane reports to, and the mini display drawn
// into a device context the host supplies. Slot numbers count the four of IVexaUnknown.
#include <cstdint>

#include "core/com/VexaCOM.h"

class IZunEffect;
class IZunPaneSite;

class IVexaHostedPane : public VexaCOM::IVexaUnknown {
 public:
  virtual void SetHostSite(IZunPaneSite* site) = 0;  // 4
  virtual void ForwardRequest() = 0;                 // 5
  // Kind 0: whether the pane has a window of its own; kind 2: always true. Other kinds
  // answer false and leave `answer` alone.
  virtual bool QueryFeature(int32_t kind, intptr_t ignored, bool* answer) = 0;  // 6
  virtual void CreateView() = 0;                                                // 7

 protected:
  ~IVexaHostedPane() = default;
};

class IZunEffectPane : public IVexaHostedPane {
 public:
  virtual IZunEffect* GetEffect() = 0;  // 8: no reference added

 protected:
  ~IZunEffectPane() = default;
};

// The host's object behind a pane: not reference-counted by the plug-in. The pane calls two
// operations: the size of its window (height first) and the hand-over of its window.
class IZunPaneSite {
 public:
  static constexpr int32_t kWindowCode = 4;  // the window is a native window handle

  virtual void Reserved0() {}
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual void Reserved3() {}
  virtual void Reserved4() {}
  virtual void SizeChanged(int16_t height, int16_t width) = 0;  // 5
  virtual void Reserved6() {}
  virtual void Reserved7() {}
  virtual void AttachWindow(int32_t code, void* window, intptr_t zero) = 0;  // 8

 protected:
  ~IZunPaneSite() = default;
};

class IZunMiniDisplay : public VexaCOM::IVexaUnknown {
 public:
  // Whether the display must be drawn again.
  virtual bool Update(float value1, float value2, double value3) = 0;  // 4
  virtual void Draw(void* deviceContext) = 0;                          // 5

 protected:
  ~IZunMiniDisplay() = default;
};
