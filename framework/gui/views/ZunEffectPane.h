#pragma once
// What the host talks to when it shows an effect's editor: the effect pane (IZunEffectPane),
// which reports its window and size to the host's site, and the framework's concrete pane,
// ZunView, whose platform view owns the editor window made by the window bridge.
#include <cstdint>
#include <memory>

#include "core/com/ErrorInfo.h"
#include "core/com/ImplementsCOM.h"
#include "core/com/InterfaceIDs.h"
#include "core/effect/EffectEditor.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "host/ZunPaneInterfaces.h"
#include "win/Types.h"

namespace VexaPluginFramework {

class ZunRenderer;
class ZunEditor;

class ZunEffectPane : public VexaCOM::ImplementsCOM<IZunEffectPane, kZunEffectPaneUUID>,
                      public InterfaceFromGUIToHost {
 public:
  explicit ZunEffectPane(ZunRenderer* renderer);
  // The window-side bases destroy without throwing, and so do the views.
  ~ZunEffectPane() noexcept override;

  // IZunEffectPane, each slot guarded: no exception reaches the host.
  void SetHostSite(IZunPaneSite* site) override { fSite = site; }
  void ForwardRequest() override;
  bool QueryFeature(int32_t kind, intptr_t ignored, bool* answer) override;
  IZunEffect* GetEffect() override;

  // The pane's own operations: host-value wrappers and the inner operations behind them.
  virtual ZunRenderer* GetRenderer() const { return fRenderer; }
  virtual void OpenView(VexaErrorInfo* error);
  void SetBounds(int16_t top, int16_t left, int16_t bottom, int16_t right);
  virtual void InnerSetBounds(const QD::Rect&) {}
  void PointRequest(int16_t v, int16_t h, int32_t value);
  virtual void InnerPointRequest(const QD::Point&, int32_t) {}
  int32_t Query();
  virtual bool InnerQuery() { return false; }
  void FlagRequest(bool flag);
  virtual void InnerFlagRequest(bool) {}
  virtual void InnerPlainRequest() {}
  void PointRequest2(int16_t v, int16_t h);
  virtual void InnerPointRequest2(const QD::Point&) {}
  void FlagRequest2(bool flag);
  virtual void InnerFlagRequest2(bool) {}
  virtual void InnerForwardedRequest() {}
  virtual bool HasOwnWindow() { return false; }
  void PlainRequest();

  // InterfaceFromGUIToHost: the window's size goes to the site, height first.
  void SizeChanged(int width, int height) override;

  IZunPaneSite* GetSite() const { return fSite; }

 protected:
  void ForgetRenderer() { fRenderer = nullptr; }

 private:
  ZunRenderer* fRenderer;
  IZunPaneSite* fSite = nullptr;
};

// The platform's view: owns the native window.
class ZunViewImpl {
 public:
  virtual ~ZunViewImpl() = default;
  virtual win::HWND GetWindow() = 0;
  virtual int32_t Query() { return 0; }
  virtual void ViewCreated() {}
  virtual void SetBounds(const QD::Rect&) {}
  virtual void PointRequest(const QD::Point&, int32_t) {}
  virtual bool BoolQuery() { return false; }
  virtual void FlagRequest(bool) {}
  virtual void PlainRequest() {}
  virtual void PointRequest2(const QD::Point&) {}
  virtual void FlagRequest2(bool) {}
  virtual void ForwardedRequest() {}
  virtual bool HasOwnWindow() = 0;
};

class ZunView;

// The editor window made by the window bridge, a hidden popup until the host places it.
class ZunWinView : public ZunViewImpl, public InterfaceFromGUIToHost {
 public:
  explicit ZunWinView(ZunView& view);
  ~ZunWinView() override;  // destroys the window

  win::HWND GetWindow() override { return fWindow; }
  bool HasOwnWindow() override { return true; }
  void SizeChanged(int width, int height) override;

 private:
  ZunView& fView;
  win::HWND fWindow = nullptr;
};

class ZunView : public ZunEffectPane, public EffectView {
 public:
  explicit ZunView(ZunEditor& editor);
  ~ZunView() noexcept override;

  void CreateView() override;

  void InnerSetBounds(const QD::Rect& r) override {
    if (fImpl) fImpl->SetBounds(r);
  }
  void InnerPointRequest(const QD::Point& p, int32_t v) override {
    if (fImpl) fImpl->PointRequest(p, v);
  }
  bool InnerQuery() override { return fImpl && fImpl->BoolQuery(); }
  void InnerFlagRequest(bool f) override {
    if (fImpl) fImpl->FlagRequest(f);
  }
  void InnerPlainRequest() override {
    if (fImpl) fImpl->PlainRequest();
  }
  void InnerPointRequest2(const QD::Point& p) override {
    if (fImpl) fImpl->PointRequest2(p);
  }
  void InnerFlagRequest2(bool f) override {
    if (fImpl) fImpl->FlagRequest2(f);
  }
  void InnerForwardedRequest() override {
    if (fImpl) fImpl->ForwardedRequest();
  }
  bool HasOwnWindow() override { return fImpl && fImpl->HasOwnWindow(); }

  // EffectView.
  IZunEffectPane* GetPaneInterface() override { return this; }
  void HandleEvent(int32_t, intptr_t, intptr_t) override {}

  ZunEditor* GetEditor() const { return fEditor; }
  ZunViewImpl* GetPlatformView() const { return fImpl.get(); }
  win::HWND GetWindow() const { return fImpl ? fImpl->GetWindow() : nullptr; }
  // The editor is going away first: the window goes now, and nothing is told to the editor.
  void EditorGone();

 private:
  ZunEditor* fEditor;
  std::unique_ptr<ZunViewImpl> fImpl;
};

}  // namespace VexaPluginFramework
