#include "gui/graphics/CGIconSet.h"

#include <algorithm>

CGIconSet::CGIconSet(std::shared_ptr<CG::Image> image) : fImage(std::move(image)) {
  if (fImage) {
    CG::ImageSize s = fImage->GetSize();
    fImageWidth = s.width;
    fImageHeight = s.height;
  }
  fCellWidth = fImageWidth;
  fCellHeight = fImageHeight;
}

CGIconSet::CGIconSet(std::shared_ptr<CG::Image> image, int columns, int count)
    : CGIconSet(std::move(image)) {
  // A grid of no columns or no frames cannot be cut; it stays one frame.
  if (columns < 1 || count < 1) return;
  fColumns = columns;
  fCount = count;
  fRows = (count + columns - 1) / columns;
  fCellWidth = fImageWidth / static_cast<float>(fColumns);
  fCellHeight = fImageHeight / static_cast<float>(fRows);
}

void CGIconSet::Draw(CG::Context& context, int n) const {
  DrawFrame(context, n, CG::Rect(0, 0, fCellWidth, fCellHeight));
}

void CGIconSet::DrawAt(CG::Context& context, int n, const CG::Point& p) const {
  DrawFrame(context, n, CG::Rect(p.x, p.y, fCellWidth, fCellHeight));
}

void CGIconSet::DrawFrame(CG::Context& context, int n, const CG::Rect& r) const {
  if (!fImage || fCellWidth <= 0 || fCellHeight <= 0) return;
  n = std::clamp(n, 0, fCount - 1);
  CG::ContextStateSaver saver(context);
  context.ClipToRect(r);
  const float sx = r.width / fCellWidth, sy = r.height / fCellHeight;
  const int column = n % fColumns, row = n / fColumns;
  // y is up, so row 0 (the image's top row) lies highest.
  CG::Rect whole(r.x - static_cast<float>(column) * sx * fCellWidth,
                 r.y - static_cast<float>(fRows - row - 1) * sy * fCellHeight, fImageWidth * sx,
                 fImageHeight * sy);
  context.DrawImage(whole, *fImage, true);
}

void CGIconSetMap::Insert(int id, std::shared_ptr<CGIconSet> set) {
  auto it = std::lower_bound(fEntries.begin(), fEntries.end(), id,
                             [](const auto& e, int key) { return e.first < key; });
  if (it != fEntries.end() && it->first == id) return;
  fEntries.insert(it, {id, std::move(set)});
}

void CGIconSetMap::Add(int id, std::shared_ptr<CG::Image> image) {
  Insert(id, std::make_shared<CGIconSet>(std::move(image)));
}

void CGIconSetMap::AddGrid(int id, std::shared_ptr<CG::Image> image, int columns, int count) {
  Insert(id, std::make_shared<CGIconSet>(std::move(image), columns, count));
}

std::shared_ptr<CGIconSet> CGIconSetMap::Get(int id) const {
  auto it = std::lower_bound(fEntries.begin(), fEntries.end(), id,
                             [](const auto& e, int key) { return e.first < key; });
  if (it == fEntries.end() || it->first != id) return nullptr;
  return it->second;
}
