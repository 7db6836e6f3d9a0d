#pragma once
// Where the boxes of a lattice of tiles lie against a closed outline filled by the nonzero
// winding rule: wholly outside it, wholly inside it, or across its edge. A box is first grown by
// a margin on every side, so a box that comes within the margin of the edge counts as across.
// Tiles go row by row: StartRow for a row's vertical extent, then Side for each box in it.
#include <utility>
#include <vector>

#include "gui/geometry/CGPoint.h"

namespace qz7 {

class OutlineTiles {
 public:
  enum class Side { kOutside, kInside, kAcross };

  // The outline's corners in order; the last joins the first. The margin is at least 0.
  OutlineTiles(std::vector<CG::Point> outline, double margin);

  void StartRow(double y0, double y1);
  Side BoxSide(double x0, double x1) const;

 private:
  struct Edge {
    double x0, y0, x1, y1;
  };

  std::vector<Edge> fEdges;
  double fMargin;
  double fTop = 0.0, fBottom = 0.0;    // of the current row, grown by the margin
  std::vector<const Edge*> fRowEdges;  // the edges that reach into the row
  // Where the row's middle line crosses the outline, with +1 or -1 for the crossing's
  // direction, sorted by x.
  std::vector<std::pair<double, int>> fCrossings;
};

}  // namespace qz7
