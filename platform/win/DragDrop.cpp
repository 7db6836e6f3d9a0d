#include "win/DragDrop.h"

#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "win/Window.h"
#include "win/detail/System.h"

namespace win {
namespace {

using Lock = std::unique_lock<std::mutex>;

struct Registration {
  uint64_t serial;  // a handle can come back for a later window
  IDropTarget* target;
};

struct DragState {
  std::mutex mutex;
  std::map<HWND, Registration> targets;
  std::deque<DragScript> scripts;
  std::vector<DragTrace> traces;
};

DragState& State() {
  static DragState* state = new DragState;
  return *state;
}

uint64_t SerialOf(HWND w) {
  detail::Lock lock(detail::Sys().mutex);
  return detail::IsLiveLocked(w) ? w->serial : 0;
}

// The registered target of `w` or its nearest ancestor, referenced for the caller.
IDropTarget* TargetOf(HWND w) {
  for (; w; w = GetParent(w)) {
    uint64_t serial = SerialOf(w);
    Lock lock(State().mutex);
    auto it = State().targets.find(w);
    if (it != State().targets.end() && it->second.serial == serial) {
      it->second.target->AddRef();
      return it->second.target;
    }
  }
  return nullptr;
}

POINTL ToPointL(POINT p) { return POINTL{p.x, p.y}; }

}  // namespace

HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
  if (!target) return E_INVALIDARG;
  uint64_t serial = SerialOf(window);
  if (!serial) return DRAGDROP_E_INVALIDHWND;
  IDropTarget* stale = nullptr;
  {
    Lock lock(State().mutex);
    auto it = State().targets.find(window);
    if (it != State().targets.end()) {
      if (it->second.serial == serial) return DRAGDROP_E_ALREADYREGISTERED;
      stale = it->second.target;  // left by a window that was destroyed unrevoked
      State().targets.erase(it);
    }
    target->AddRef();
    State().targets[window] = {serial, target};
  }
  if (stale) stale->Release();
  return S_OK;
}

HRESULT RevokeDragDrop(HWND window) {
  IDropTarget* target = nullptr;
  {
    Lock lock(State().mutex);
    auto it = State().targets.find(window);
    if (it == State().targets.end() || it->second.serial != SerialOf(window))
      return DRAGDROP_E_NOTREGISTERED;
    target = it->second.target;
    State().targets.erase(it);
  }
  target->Release();
  return S_OK;
}

IDropTarget* GetRegisteredDropTarget(HWND window) {
  uint64_t serial = SerialOf(window);
  Lock lock(State().mutex);
  auto it = State().targets.find(window);
  return it != State().targets.end() && it->second.serial == serial ? it->second.target : nullptr;
}

DragSession::DragSession(IDataObject* data, DWORD allowed) : fData(data), fAllowed(allowed) {
  if (fData) fData->AddRef();
}

DragSession::~DragSession() {
  if (fTarget) Leave();
  if (fData) fData->Release();
}

IDropTarget* DragSession::TargetAt(POINT screen) { return TargetOf(WindowFromPoint(screen)); }

DragSession::Answer DragSession::Enter(POINT screen, DWORD keyState) {
  return Over(screen, keyState);
}

DragSession::Answer DragSession::Over(POINT screen, DWORD keyState) {
  Answer answer;
  IDropTarget* target = TargetAt(screen);
  if (target != fTarget) {
    if (fTarget) Leave();
    fTarget = target;
    if (!fTarget) return answer;
    DWORD effect = fAllowed;
    answer.result = fTarget->DragEnter(fData, keyState, ToPointL(screen), &effect);
    answer.effect = effect;
    return answer;
  }
  if (target) target->Release();  // TargetAt's reference; fTarget keeps its own
  if (!fTarget) return answer;
  DWORD effect = fAllowed;
  answer.result = fTarget->DragOver(keyState, ToPointL(screen), &effect);
  answer.effect = effect;
  return answer;
}

DragSession::Answer DragSession::Leave() {
  Answer answer;
  if (!fTarget) return answer;
  IDropTarget* target = std::exchange(fTarget, nullptr);
  answer.result = target->DragLeave();
  target->Release();
  return answer;
}

DragSession::Answer DragSession::Drop(POINT screen, DWORD keyState) {
  Answer answer;
  IDropTarget* target = TargetAt(screen);
  if (target != fTarget) {
    if (target) target->Release();
    Answer entered = Over(screen, keyState | 0x0001);
    if (!fTarget) return answer;
    if (FAILED(entered.result)) {
      Leave();
      answer.result = entered.result;
      return answer;
    }
  } else if (target) {
    target->Release();
  }
  if (!fTarget) return answer;
  IDropTarget* t = std::exchange(fTarget, nullptr);
  DWORD effect = fAllowed;
  answer.result = t->Drop(fData, keyState, ToPointL(screen), &effect);
  answer.effect = effect;
  t->Release();
  return answer;
}

void QueueDragScript(const DragScript& script) {
  Lock lock(State().mutex);
  State().scripts.push_back(script);
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  DragScript script;
  {
    Lock lock(State().mutex);
    if (!State().scripts.empty()) {
      script = State().scripts.front();
      State().scripts.pop_front();
    }
  }
  DragTrace trace;
  data->AddRef();
  trace.data = data;
  trace.okEffects = okEffects;

  DragSession session(data, okEffects);
  DWORD current = DROPEFFECT_NONE;
  auto hover = [&](DWORD keys) {
    if (script.hasDropPoint)
      current = session.Over(script.dropPoint, keys).effect & okEffects;
    else
      current = script.outsideEffect & okEffects;
  };

  std::vector<DragScript::Step> steps = script.steps;
  steps.push_back(DragScript::Step{false, 0});  // the button comes up
  HRESULT result = DRAGDROP_S_CANCEL;
  DWORD outcome = DROPEFFECT_NONE;
  for (const auto& step : steps) {
    HRESULT q = source->QueryContinueDrag(step.escape ? 1 : 0, step.keyState);
    trace.queries.push_back(q);
    if (q == S_OK) {
      hover(step.keyState);
      trace.feedback.push_back(source->GiveFeedback(current));
      continue;
    }
    if (q == DRAGDROP_S_DROP) {
      result = DRAGDROP_S_DROP;
      if (script.hasDropPoint) {
        auto answer = session.Drop(script.dropPoint, step.keyState);
        outcome = SUCCEEDED(answer.result) ? (answer.effect & okEffects) : DROPEFFECT_NONE;
      } else {
        outcome = script.outsideEffect & okEffects;
      }
    } else {
      result = q == DRAGDROP_S_CANCEL ? DRAGDROP_S_CANCEL : q;
      session.Leave();
    }
    break;
  }
  // A source that never ends the drag: the release went unanswered; treat it as cancelled.
  *effect = result == DRAGDROP_S_DROP ? outcome : DROPEFFECT_NONE;
  trace.result = result;
  trace.effect = *effect;
  {
    Lock lock(State().mutex);
    State().traces.push_back(trace);
  }
  return result;
}

std::vector<DragTrace> TakeDragTraces() {
  Lock lock(State().mutex);
  return std::exchange(State().traces, {});
}

void ResetDragDrop() {
  std::map<HWND, Registration> targets;
  std::vector<DragTrace> traces;
  {
    Lock lock(State().mutex);
    targets.swap(State().targets);
    traces.swap(State().traces);
    State().scripts.clear();
  }
  for (auto& [w, r] : targets) r.target->Release();
  for (auto& t : traces)
    if (t.data) t.data->Release();
}

}  // namespace win
