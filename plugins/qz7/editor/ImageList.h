#pragma once
// The editor's image list: the bundle's "Images" folder loaded by name in a fixed order, image
// n becoming icon set n of GetIconSets().
#include <cstdint>
#include <span>

#include "qz7/editor/ImageMgr.h"
#include "win/WideString.h"

namespace qz7 {

struct ImageListEntry {
  int32_t number;    // the icon set it becomes
  const char* name;  // the file, without ".png", in the "Images" folder
  int32_t frames;    // stacked in one column, top to bottom
};

// Every image in its order, numbers rising; numbers no pane draws are left out.
std::span<const ImageListEntry> GetImageList();

// The process-wide table the loaded images are kept in.
ImageMgr& GetImageMgr();

// Loads every image of the list from `folder` into GetImageMgr() and GetIconSets(). A file
// that is missing, is no image or does not divide into its frames throws std::runtime_error
// naming it, and leaves both tables as they were.
void LoadImages(const WideString& folder);

// LoadImages on the "Images" folder of the module's bundle, once per process (a load that
// threw is tried again on the next call). False when the module has no bundle.
bool LoadBundleImagesIfAny();
// The same, throwing std::runtime_error when the module has no bundle.
void LoadBundleImages();

}  // namespace qz7
