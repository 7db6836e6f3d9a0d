#include "gfx/StrokeStyle.h"

#include <cmath>

namespace gfx {

std::shared_ptr<StrokeStyle> StrokeStyle::Create(const StrokeStyleProperties& p,
                                                 const float* dashes, int count) {
  if (!std::isfinite(p.dashOffset)) return nullptr;
  if (p.dashStyle == DashStyle::Custom) {
    if (!dashes || count <= 0) return nullptr;
    for (int i = 0; i < count; ++i)
      if (!(dashes[i] >= 0) || !std::isfinite(dashes[i])) return nullptr;
  } else if (dashes && count > 0) {
    return nullptr;
  }
  auto s = std::make_shared<StrokeStyle>();
  s->fProps = p;
  if (p.dashStyle == DashStyle::Custom) s->fDashes.assign(dashes, dashes + count);
  return s;
}

}  // namespace gfx
