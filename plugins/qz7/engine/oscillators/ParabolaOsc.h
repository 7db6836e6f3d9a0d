#pragma once
// A parabolic wave on the triangle core: V = T·(2 - |T|) of the triangle value T, close to a
// sine at shape 0.5 and skewed like the triangle at other shapes.
#include <cmath>

#include "lumora/Generator.h"

namespace VEXA_QXR_Lumora {

class ParabolaOsc : public TriangleOscImp {
 public:
  ParabolaOsc() = default;
  VEXA_LUMORA_RENDERS

  static float Shape(float t) { return t * (2.0f - std::fabs(t)); }
  // Frame by frame (FM roads, Tick) a phase on a break belongs to the piece below it.
  float Wave(float phase) const { return Shape(Core(phase)); }
  // The piece road gives a phase on a break to the piece above it; the two differ only where
  // the shape is degenerate (0 at phase 0, 1 at phase 0.5).
  WavePiece PieceAt(float phase) const;
};

}  // namespace VEXA_QXR_Lumora
