#pragma once
// Joins one window to one pane tree: the bridge is the tree's root pane and the owner of the
// window it draws into. It turns window messages into pane calls (pixels to DIPs at its
// edge), carries out what panes ask of the window, paints the whole tree into the window's
// render target, and takes a refresh tick every 33 ms from the process-wide timer.
#include <memory>

#include "gfx/RenderTarget.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/dnd/WinDrop.h"
#include "gui/graphics/ContextWin.h"
#include "gui/layout/LayoutResource.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/util/ImplementsCOM.h"
#include "win/Ole.h"
#include "win/Types.h"

class PopupRunnerWin;

class VPG_HWNDBridge : public VexaPluginFramework::InterfaceFromHostToGUI,
                       public InterfaceForPluginSubpane,
                       public PluginCompoundPane,
                       public WinUtils::ImplementsCOM<win::IDropTarget, win::IID_IDropTarget>,
                       public WinUtils::ImplementsCOM<win::IDropSource, win::IID_IDropSource>,
                       public CG::WinGraphicsClient {
 public:
  // Window longs of the bridge's class: the bridge, then the host.
  static constexpr int kBridgeLong = 0;
  static constexpr int kHostLong = 8;

  VPG_HWNDBridge(win::HWND window, VexaPluginFramework::InterfaceFromGUIToHost* host);
  ~VPG_HWNDBridge() noexcept override;

  // The bridge of a bridge window (null for other windows and during creation).
  static VPG_HWNDBridge* FromWindow(win::HWND window);

  // InterfaceFromHostToGUI. Draw, MouseDown, KeyDown and Wheel also stand for the root
  // pane's operations of the same shape: these versions add the host's part around them.
  QD::Rect GetFrame() override { return PluginSubpane::GetFrame(); }
  void Draw(CG::Context& context, const QD::Rect& area) override;
  void MouseMove(const QD::Point& point) override { TrackMouse(point, false); }
  bool Wheel(const QD::Point& point, int steps, bool vertical, Modifiers modifiers) override;
  bool MouseDown(const QD::Point& point, Modifiers modifiers) override;
  bool KeyDown(KeyEvent& event) override;
  void Activate(bool active) override;
  void Focus(bool gained) override { FocusChanged(gained); }
  void Tick() override { Idle(); }

  // InterfaceForPluginSubpane.
  void RequestFocus(PluginSubpane* pane) override;
  PluginSubpane* AddPaneAtLayoutRect(std::unique_ptr<PluginSubpane> pane, int setId, int index,
                                     PluginCompoundPane* parent) override;
  QD::Rect GetLayoutRect(int setId, int index) override { return fLayout.GetRect(setId, index); }

  // The root of the pane tree.
  void InvalRect(const QD::Rect& r) override;
  void RedrawRect(const QD::Rect& r) override { InvalRect(r); }
  void Poll() override {}
  QD::Point GetGlobalOffset() override;
  CG::Point RootToWindowScaleFactor() override;
  void PassUpConst(PaneOperation& op) override { op.Execute(*this); }
  void PassUp(PaneOperation& op) override { op.Execute(*this); }
  void SetFocusedChild(PluginSubpane* pane) override;
  void MouseMove(const QD::Point& point, bool buttonDown) override {
    TrackMouse(point, buttonDown);
  }
  void FrameChanged(const QD::Rect& oldFrame) override;
  void ChildFrameChanged(PluginSubpane* child) override { SetFrame(child->GetFrame()); }
  void ChildAdded(Children::iterator child) override {
    fHostBackground = (*child)->GetHostBackground();
  }
  // Native popup menus, popup pane windows, file dialogs and drags.
  std::vector<int> PopupMenu(Menu& menu, const QD::Point& point,
                             const std::vector<int>& checkedPath) override;
  void PopupCustomMenu(std::unique_ptr<PluginSubpane>& pane, const QD::Point& point,
                       const CG::Point& offset) override;
  NavServices::GetFileReply GetFiles(const NavServices::DialogOptions& options,
                                     std::shared_ptr<NavServices::FileFilter> filter) override;
  NavServices::PutFileReply PutFile(const NavServices::DialogOptions& options) override;
  bool InitiateDrag(DnD::Drag& drag) override;

  // IDropTarget: drags from the system reach the pane tree (points in screen pixels).
  win::HRESULT DragEnter(win::IDataObject* data, win::DWORD keyState, win::POINTL point,
                         win::DWORD* effect) override;
  win::HRESULT DragOver(win::DWORD keyState, win::POINTL point, win::DWORD* effect) override;
  win::HRESULT DragLeave() override;
  win::HRESULT Drop(win::IDataObject* data, win::DWORD keyState, win::POINTL point,
                    win::DWORD* effect) override;
  // IDropSource: only the left button holds a drag; Escape cancels it.
  win::HRESULT QueryContinueDrag(win::BOOL escapePressed, win::DWORD keyState) override;
  win::HRESULT GiveFeedback(win::DWORD effect) override;
  using PluginCompoundPane::DragEnter;
  using PluginCompoundPane::DragLeave;
  using PluginCompoundPane::Drop;

  // The window's message handling.
  win::LRESULT HandleMessage(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  // Paints the whole tree into the render target (made on first use and after device loss).
  win::HRESULT OnPaint();
  void OnSize(int width, int height, bool minimized);

  float Dpi() const;
  CG::Point PixelsToDips(const CG::Point& p) const;
  CG::Point DipsToPixels(const CG::Point& p) const;

  // The window is gone, and with it the host view that made it: the host hears nothing more,
  // and the handle, which the system may give to a new window, is let go of at once.
  void WindowDestroyed();

  win::HWND GetWindow() const { return fWindow; }
  VexaPluginFramework::InterfaceFromGUIToHost* GetHost() const { return fHost; }
  bool HasRenderTarget() const { return fRenderTarget != nullptr; }
  gfx::RenderTarget* GetRenderTarget() const { return fRenderTarget.get(); }
  CG::ContextWin* GetDrawingContext() const { return fContext.get(); }
  bool UsesHostBackground() const { return fHostBackground; }
  LayoutResource& GetLayout() { return fLayout; }

 private:
  void TrackMouse(const QD::Point& point, bool buttonDown);
  bool EnsureRenderTarget(win::HRESULT& failure);
  void ClearBackground();
  void NoteActivity();
  QD::Point MessagePoint(win::LPARAM lParam) const;
  win::LRESULT OnButton(win::UINT message, win::WPARAM wParam, win::LPARAM lParam, bool down);
  win::LRESULT OnWheel(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT OnKey(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

  // A drag point in screen pixels, in the root pane's DIPs.
  QD::Point ScreenToDips(win::POINTL point);

  win::HWND fWindow;
  VexaPluginFramework::InterfaceFromGUIToHost* fHost;
  PopupRunnerWin* fActivePopupRunner = nullptr;  // only while a native menu is tracked
  std::unique_ptr<DnD::WinDrop> fCurrentDrop;    // from a drag's enter to its drop or leave
  std::shared_ptr<gfx::RenderTarget> fRenderTarget;
  std::unique_ptr<CG::ContextWin> fContext;
  LayoutResource fLayout;
  QD::Point fLastMousePoint{0x7fff, 0x7fff};
  bool fMouseOverRoot = false;
  bool fMinimized = false;
  bool fHostBackground = false;
  bool fWindowGone = false;
};

namespace VexaPluginFramework {
// Makes a bridge window of this plug-in file's class: a child of `parent`, or a hidden popup
// without one. Null when the window cannot be made.
win::HWND CreateBridgeWindow(win::HWND parent, InterfaceFromGUIToHost* host);
win::LRESULT BridgeWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                              win::LPARAM lParam);
}  // namespace VexaPluginFramework
