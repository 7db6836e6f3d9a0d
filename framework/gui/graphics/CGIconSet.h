#pragma once
// Artwork cut into a grid of equal frames: one frame for a picture, many for a knob or
// button strip (frame n shows state n, row 0 at the top of the image).
#include <memory>
#include <vector>

#include "gui/graphics/Context.h"
#include "gui/graphics/Image.h"

class CGIconSet {
 public:
  explicit CGIconSet(std::shared_ptr<CG::Image> image);
  // rows = (count + columns - 1) / columns; the last row may be short.
  CGIconSet(std::shared_ptr<CG::Image> image, int columns, int count);

  void Draw(CG::Context& context, int n) const;
  void DrawAt(CG::Context& context, int n, const CG::Point& p) const;
  // Frame n scaled to fill r exactly. A frame number outside the set draws the nearest
  // frame (0 or count - 1).
  void DrawFrame(CG::Context& context, int n, const CG::Rect& r) const;
  // The same into (origin.x, origin.y, size.x, size.y).
  void DrawFrame(CG::Context& context, int n, const CG::Point& origin,
                 const CG::Point& size) const {
    DrawFrame(context, n, CG::Rect(origin.x, origin.y, size.x, size.y));
  }

  float CellWidth() const { return fCellWidth; }
  float CellHeight() const { return fCellHeight; }
  int Columns() const { return fColumns; }
  int Rows() const { return fRows; }
  int Count() const { return fCount; }
  const std::shared_ptr<CG::Image>& GetImage() const { return fImage; }

 private:
  std::shared_ptr<CG::Image> fImage;
  float fImageWidth = 0, fImageHeight = 0;
  float fCellWidth = 0, fCellHeight = 0;
  int fColumns = 1, fRows = 1, fCount = 1;
};

// Icon sets by small integer id, sorted; the first set registered under an id stays.
class CGIconSetMap {
 public:
  void Add(int id, std::shared_ptr<CG::Image> image);
  void AddGrid(int id, std::shared_ptr<CG::Image> image, int columns, int count);
  // Empty for an id never registered.
  std::shared_ptr<CGIconSet> Get(int id) const;

 private:
  void Insert(int id, std::shared_ptr<CGIconSet> set);
  std::vector<std::pair<int, std::shared_ptr<CGIconSet>>> fEntries;
};
