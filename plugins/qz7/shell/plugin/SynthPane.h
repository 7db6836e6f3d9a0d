#pragma once
// The editor object the host asks an instance for. The host opens it; it makes an editor window
// through the framework's window bridge, builds the synthesizer's main pane into it, sizes the
// window to the pane and hands window and size to the host. An idle timer runs while the pane
// lives; the host's bus changes make the editor's bus menus show the new buses.
#include <cstdint>
#include <memory>

#include "core/effect/EffectEditor.h"
#include "gui/event/EventTimer.h"
#include "gui/views/ZunEffectPane.h"
#include "win/Types.h"

class InterfaceForPluginSubpane;
class PluginSubpane;

namespace qz7 {

class EffectVariantInfo;
class HandyZunEffect;
class MainPane;

// The pane of the older framework generation: its effect, the effect's variant and an idle
// timer (1/30 s until a subclass sets another interval).
class HandyZunEffectPane : public VexaPluginFramework::ZunEffectPane,
                           public VexaPluginFramework::EffectView {
 public:
  explicit HandyZunEffectPane(HandyZunEffect& effect);
  ~HandyZunEffectPane() noexcept override;

  IZunEffect* GetEffect() override;
  HandyZunEffect& GetHandyEffect() const { return fEffect; }
  const EffectVariantInfo& GetVariantInfo() const { return fVariant; }

  // A new interval stops the timer and, when finite, starts it again with it.
  void SetIdleInterval(double seconds);
  double GetIdleInterval() const { return fInterval; }
  // Null while stopped; another object after each restart.
  const EventTimer::Timer* GetIdleTimer() const { return fTimer.get(); }
  // The timer's tick.
  virtual void Idle() {}

  // EffectView: the class's events reach the pane.
  IZunEffectPane* GetPaneInterface() override { return this; }
  void HandleEvent(int32_t event, intptr_t, intptr_t) override { PaneEvent(event); }
  virtual void PaneEvent(int32_t) {}

 private:
  HandyZunEffect& fEffect;
  const EffectVariantInfo& fVariant;
  std::unique_ptr<EventTimer::Timer> fTimer;
  double fInterval = 0.0;
};

class VPGEffectPane;

// The platform's side of a pane: the editor window and its tree.
class VPGEffectPaneImpl {
 public:
  virtual ~VPGEffectPaneImpl() = default;
  virtual win::HWND GetWindow() const = 0;
  // Whether the pane has a window of its own.
  virtual bool HasOwnWindow() const = 0;
  // Input, idle and update events that the window does not take itself.
  virtual void PaneEvent(int32_t) {}
};

// The editor window made by the window bridge: it holds the pane tree and takes input and
// refresh ticks itself, so the pane's own events need nothing of it.
class WinImpl final : public VPGEffectPaneImpl {
 public:
  explicit WinImpl(VPGEffectPane& pane);
  ~WinImpl() override;  // destroys the window
  WinImpl(const WinImpl&) = delete;
  WinImpl& operator=(const WinImpl&) = delete;

  win::HWND GetWindow() const override { return fWindow; }
  bool HasOwnWindow() const override { return true; }

 private:
  win::HWND fWindow = nullptr;
};

class VPGEffectPane : public HandyZunEffectPane {
 public:
  explicit VPGEffectPane(HandyZunEffect& effect) : HandyZunEffectPane(effect) {}
  ~VPGEffectPane() noexcept override;

  // IVexaHostedPane: the host's open.
  void CreateView() override { OpenWindow(); }
  // Opening again replaces the window.
  void OpenWindow();
  // The pane tree's root, built with the window's subpane interface.
  virtual std::unique_ptr<PluginSubpane> CreateRootPane(InterfaceForPluginSubpane* subpanes) = 0;

  bool HasOwnWindow() override { return true; }
  void PaneEvent(int32_t event) override {
    if (fImpl) fImpl->PaneEvent(event);
  }
  win::HWND GetWindow() const { return fImpl ? fImpl->GetWindow() : nullptr; }

 private:
  std::unique_ptr<VPGEffectPaneImpl> fImpl;
};

class SynthPane final : public VPGEffectPane {
 public:
  static constexpr double kIdleInterval = 1.0 / 60.0;

  explicit SynthPane(HandyZunEffect& effect);
  ~SynthPane() noexcept override = default;

  std::unique_ptr<PluginSubpane> CreateRootPane(InterfaceForPluginSubpane* subpanes) override;
  // The class's bus events (8, 9) make the editor's bus menus show the host's buses again;
  // before the window is open there is nothing to refresh.
  void PaneEvent(int32_t event) override;

  // Null until the window is open; owned by the window's tree.
  MainPane* GetRootPane() const { return fRoot; }

 private:
  MainPane* fRoot = nullptr;
};

}  // namespace qz7
