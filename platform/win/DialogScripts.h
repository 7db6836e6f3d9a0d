#pragma once
// Modal dialogs, headless: what the user does in a dialog is played by a script queued
// beforehand for the next run of that dialog resource. A script is the controls pressed, one
// per pass of the dialog's loop; a dialog with no script waits for whatever else ends it.
// Process-wide, like the window system: a plug-in's dialogs read what the host queued.
#include <vector>

namespace win {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

struct DialogScript {
  std::vector<int> presses;  // control ids, in order
};

void QueueDialogScript(int dialogId, DialogScript script);
// The oldest script queued for the dialog; false when there is none.
bool TakeDialogScript(int dialogId, DialogScript& out);
void ResetDialogScripts();

}  // namespace win
