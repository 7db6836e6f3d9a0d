#pragma once
// Replacing a file only by a complete new one: the new content is written under a name of its
// own beside the file and renamed over it, so readers and a failed write never meet half a
// file, and an earlier file survives a failure.
#include <string>

namespace VEXA_QXR_Lumora {

// A name in the file's folder that no other write of this or another process uses; it starts
// with a dot and ends in text, so no folder walk takes it for a bank or a program.
std::string PartialFileName(const std::string& path);
// Renames `partial` over `path`, or removes it when `written` is false or the rename fails.
// True when `path` now holds the new content.
bool ReplaceFile(const std::string& partial, const std::string& path, bool written);

}  // namespace VEXA_QXR_Lumora
