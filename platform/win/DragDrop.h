#pragma once
// Drag and drop, headless. Windows register drop targets; tests and the host tool play
// incoming drags from other programs through drag sessions (enter, over, leave, drop at
// screen points), and outgoing drags (DoDragDrop) follow a script of key states and where
// the drop lands: on a registered target of this process, or on an outside program that
// answers a given effect.
#include <vector>

#include "win/Ole.h"

namespace win {

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;

constexpr HRESULT DRAGDROP_S_DROP = static_cast<HRESULT>(0x00040100u);
constexpr HRESULT DRAGDROP_S_CANCEL = static_cast<HRESULT>(0x00040101u);
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = static_cast<HRESULT>(0x00040102u);
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100u);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101u);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102u);

struct POINTL {
  LONG x = 0;
  LONG y = 0;
};

// {00000122-0000-0000-C000-000000000046}
inline constexpr IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
struct IDropTarget : IUnknown {
  virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;

 protected:
  ~IDropTarget() = default;
};

// {00000121-0000-0000-C000-000000000046}
inline constexpr IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
struct IDropSource : IUnknown {
  virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
  virtual HRESULT GiveFeedback(DWORD effect) = 0;

 protected:
  ~IDropSource() = default;
};

// The target keeps a reference until it is revoked or the window system is reset.
HRESULT RegisterDragDrop(HWND window, IDropTarget* target);
HRESULT RevokeDragDrop(HWND window);
// The target registered for the window (no reference added), or null.
IDropTarget* GetRegisteredDropTarget(HWND window);

// An incoming drag from another program. Points are in screen pixels; the target is the
// registered one of the window under the point or its nearest ancestor. Moving onto
// another target leaves the old one and enters the new. Each call answers the target's
// HRESULT (S_OK when no target is there) and the effect it chose (NONE without a target).
class DragSession {
 public:
  struct Answer {
    HRESULT result = S_OK;
    DWORD effect = DROPEFFECT_NONE;
  };
  // `allowed`: the effects the source offers (given to the target in *effect).
  DragSession(IDataObject* data,
              DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
  ~DragSession();  // leaves a target still entered
  DragSession(const DragSession&) = delete;
  DragSession& operator=(const DragSession&) = delete;

  Answer Enter(POINT screen, DWORD keyState = 0x0001);
  Answer Over(POINT screen, DWORD keyState = 0x0001);
  Answer Leave();
  Answer Drop(POINT screen, DWORD keyState = 0);

 private:
  IDropTarget* TargetAt(POINT screen);
  IDataObject* fData;
  DWORD fAllowed;
  IDropTarget* fTarget = nullptr;  // the entered one, referenced
};

// The user's part in the next DoDragDrop: each step is one query of the source
// (QueryContinueDrag with the escape flag and the key state, then GiveFeedback while the
// drag goes on); after the last step the button is released (key state 0). With
// `dropPoint` set the drop lands on this process's registered target there (entered at the
// first step, moved over at each, dropped or left at the end); otherwise on an outside
// program that answers `outsideEffect` (limited to the allowed effects).
struct DragScript {
  struct Step {
    bool escape = false;
    DWORD keyState = 0x0001;  // MK_LBUTTON
  };
  std::vector<Step> steps;
  bool hasDropPoint = false;
  POINT dropPoint;
  DWORD outsideEffect = DROPEFFECT_COPY;
};
void QueueDragScript(const DragScript& script);

// Runs the drag: answers DRAGDROP_S_DROP or DRAGDROP_S_CANCEL (or the source's error) and
// the effect the target chose (NONE when cancelled). Without a script the drag ends at
// once with a release over no target.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);

// A record of each DoDragDrop: the data object (referenced until taken and released),
// the allowed effects, the answers of the source, and the outcome.
struct DragTrace {
  IDataObject* data = nullptr;
  DWORD okEffects = 0;
  std::vector<HRESULT> queries;
  std::vector<HRESULT> feedback;
  HRESULT result = S_OK;
  DWORD effect = DROPEFFECT_NONE;
};
std::vector<DragTrace> TakeDragTraces();  // the caller releases each trace's data

// Tests: revokes every target, forgets scripts and traces.
void ResetDragDrop();

}  // namespace win
