#pragma once
// A product editor's artwork: the PNG images of the plug-in bundle's "Images" folder, each
// registered under an id as one picture or as a grid of frames.
#include <cstddef>

#include "gui/graphics/CGIconSet.h"

struct BundleImage {
  int id;
  const char* name;  // without the extension
  int columns;       // 0: one picture; else a grid of `frames` frames, `columns` a row
  int frames;
};

// An image the bundle lacks, or one that cannot be decoded, is left out: its id answers an
// empty set.
CGIconSetMap LoadBundleIconSets(const BundleImage* images, size_t count);
