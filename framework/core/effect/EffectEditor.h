#pragma once
// What an effect needs of its editor side. The GUI toolkit's editor object implements it and
// installs its maker; a plug-in built without the toolkit has no editor, and asking for a
// view then fails cleanly.
#include <cstdint>
#include <memory>

class IZunEffectPane;
class IZunMiniDisplay;

namespace VexaPluginFramework {

class ZunRenderer;

class HostToEditorInterface {
 public:
  virtual void ParamValueChanged(int32_t id, double value) = 0;
  // The renderer's three words as it got them; the first is the parameter id.
  virtual void ParamChanged(int32_t id, int32_t b, int32_t c) = 0;
  virtual ~HostToEditorInterface() = default;
};

// The view the effect hands the host: it hears the class's events (its main slot 2).
class EffectView {
 public:
  virtual ~EffectView() = default;
  virtual IZunEffectPane* GetPaneInterface() = 0;
  virtual void HandleEvent(int32_t event, intptr_t a, intptr_t b) = 0;
};

class EffectEditor : public HostToEditorInterface {
 public:
  // The main view, made on first request (null when it cannot be made).
  virtual EffectView* GetView() = 0;
  virtual IZunMiniDisplay* CreateMiniView(double width, double height) = 0;
  virtual void MiniViewClosed(IZunMiniDisplay* display, intptr_t a, intptr_t b) = 0;
};

using EffectEditorMaker = std::unique_ptr<EffectEditor> (*)(ZunRenderer& effect);
// Installed once by the editor layer, before the first effect exists.
void SetEffectEditorMaker(EffectEditorMaker maker);
EffectEditorMaker GetEffectEditorMaker();

}  // namespace VexaPluginFramework
