#pragma once
// Draws a dialog of the headless window layer as the system would: caption bar, face,
// static texts (wrapped unless they ask not to), push buttons and progress bars.
#include <string>

#include "win/Types.h"

namespace gfx {

// Writes the dialog's picture to a PNG file; false when the dialog is unknown or the file
// cannot be written.
bool WriteDialogPng(win::HWND dialog, const std::string& path);

}  // namespace gfx
