#include "KnobLooks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "TorvelDescriptors.h"
#include "core/text/UtfConvert.h"

namespace torvel {

namespace {

double RoundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

}  // namespace

void AttackKnobDrawer::Draw(CG::Context& context, const QD::Rect&) {
  if (fIcons) fIcons->Draw(context, fFrame);
}

bool AttackKnobDrawer::SetPosition(double position, bool, bool) {
  const double seventh = static_cast<double>(1.0f / 7.0f);
  const double offLimit = static_cast<double>(0.1f / 7.0f);
  int frame;
  if (!(position >= seventh)) {  // NaN too
    frame = position < offLimit ? kOffFrame : fFirstFrame;
  } else {
    const double steps = RoundHalfAway((kFrameCount - 2) * (position - seventh) / (1.0 - seventh));
    frame = fFirstFrame + static_cast<int>(std::clamp(steps, 0.0, double(kFrameCount - 2)));
  }
  const bool changed = frame != fFrame;
  fFrame = frame;
  return changed;
}

WideString GainKnob1176Formater::Format(double x) const {
  if (!(x >= 1.05)) return WideString(u"-\u221E dB");
  // Saturated at the ends of int, which "%d" prints.
  const double n = std::clamp(-RoundHalfAway(x < 3 ? 72.0 - 12.0 * x : 54.0 - 6.0 * x),
                              double(INT_MIN), double(INT_MAX));
  char text[100];
  std::snprintf(text, sizeof text, "%d dB", static_cast<int>(n) + 0);  // -0 prints as 0
  return WideString(text, text + std::char_traits<char>::length(text));
}

WideString AttackKnob1176Formater::Format(double x) const {
  if (!(x >= 0.1)) return u"Off";
  if (x < 1.0) return u"1.0";
  // As "%.1f" in a 100-byte buffer: at most 99 characters.
  WideString text = OneDecimal(x);
  if (text.size() > 99) text.resize(99);
  return text;
}

}  // namespace torvel
