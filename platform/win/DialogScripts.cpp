#include "win/DialogScripts.h"

#include <deque>
#include <map>
#include <mutex>

namespace win {

namespace {

std::mutex gMutex;
std::map<int, std::deque<DialogScript>>& Scripts() {
  static auto* scripts = new std::map<int, std::deque<DialogScript>>();
  return *scripts;
}

}  // namespace

void QueueDialogScript(int dialogId, DialogScript script) {
  std::lock_guard lock(gMutex);
  Scripts()[dialogId].push_back(std::move(script));
}

bool TakeDialogScript(int dialogId, DialogScript& out) {
  std::lock_guard lock(gMutex);
  auto it = Scripts().find(dialogId);
  if (it == Scripts().end() || it->second.empty()) return false;
  out = std::move(it->second.front());
  it->second.pop_front();
  return true;
}

void ResetDialogScripts() {
  std::lock_guard lock(gMutex);
  Scripts().clear();
}

}  // namespace win
