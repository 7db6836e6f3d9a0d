#pragma once
// Draws a dialog of the headless window layer as the system would: caption bar, face,
// static texts (wrapped unless they ask not to), push buttons and progress bars.
#include <string>
#include <vector>

#include "win/Types.h"

namespace gfx {

// Writes the dialog's picture to a PNG file; false when the dialog is unknown or the file
// cannot be written.
bool WriteDialogPng(win::HWND dialog, const std::string& path);
// The controls whose text does not fit their rectangle as drawn (ids in template order).
std::vector<int> ClippedControls(win::HWND dialog);

}  // namespace gfx
