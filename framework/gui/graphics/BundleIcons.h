#pragma once
// An editor's icon sets cut from the images of its bundle's "Images" folder.
#include <cstddef>

#include "gui/graphics/CGIconSet.h"

struct BundleIconSpec {
  int id;
  const char* image;  // the file name without ".png"
  int columns;        // 0: one picture
  int frames;
};

// Registers each image of the list in `map`; a missing or undecodable image leaves its set
// empty (the panes then draw nothing there).
void AddBundleIcons(CGIconSetMap& map, const BundleIconSpec* specs, size_t count);

template <size_t N>
void AddBundleIcons(CGIconSetMap& map, const BundleIconSpec (&specs)[N]) {
  AddBundleIcons(map, specs, N);
}
