#include "win/Ole.h"

#include <map>
#include <mutex>

#include "win/Window.h"

namespace win {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<HWND, IDropTarget*> targets;
};

Registry& Targets() {
  static Registry* registry = new Registry;  // asked during other libraries' teardown too
  return *registry;
}

}  // namespace

HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
  if (!target) return E_INVALIDARG;
  if (!IsWindow(window)) return DRAGDROP_E_INVALIDHWND;
  {
    std::lock_guard lock(Targets().mutex);
    if (!Targets().targets.emplace(window, target).second) return DRAGDROP_E_ALREADYREGISTERED;
  }
  target->AddRef();
  return S_OK;
}

HRESULT RevokeDragDrop(HWND window) {
  IDropTarget* target = nullptr;
  {
    std::lock_guard lock(Targets().mutex);
    auto it = Targets().targets.find(window);
    if (it == Targets().targets.end()) return DRAGDROP_E_NOTREGISTERED;
    target = it->second;
    Targets().targets.erase(it);
  }
  target->Release();  // may delete the target: done unlocked
  return S_OK;
}

IDropTarget* GetRegisteredDropTarget(HWND window) {
  std::lock_guard lock(Targets().mutex);
  auto it = Targets().targets.find(window);
  return it == Targets().targets.end() ? nullptr : it->second;
}

}  // namespace win
