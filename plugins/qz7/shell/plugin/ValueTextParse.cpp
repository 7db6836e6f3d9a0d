#include "qz7/shell/plugin/ValueTextParse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/text/UtfConvert.h"
#include "qz7/parameters/ParameterDef.h"

namespace qz7 {

namespace {

// Integer and bool definitions with at most this many values are searched whole.
constexpr double kLargestList = 4096;
// Float definitions: texts compared on this many points when the display is no number.
constexpr int kGrid = 2000;

std::string Folded(const WideString& text) {
  std::string s = ToUtf8(text);
  const auto first = s.find_first_not_of(" \t");
  const auto last = s.find_last_not_of(" \t");
  s = first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A decimal comma, as typed where the locale writes one, read as the point the displays use
// (they never group thousands): "-6,5 dB" is -6.5 dB, not -6.
std::string WithDecimalPoint(std::string s) {
  if (s.find('.') != std::string::npos) return s;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    const auto digit = [&](size_t at) { return s[at] >= '0' && s[at] <= '9'; };
    if (s[i] == ',' && digit(i - 1) && digit(i + 1)) {
      s[i] = '.';
      break;
    }
  }
  return s;
}

// The first number in the text, read in the C form whatever the locale.
std::optional<double> FirstNumber(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool starts =
        (c >= '0' && c <= '9') || ((c == '-' || c == '+' || c == '.') && i + 1 < s.size() &&
                                   ((s[i + 1] >= '0' && s[i + 1] <= '9') || s[i + 1] == '.'));
    if (!starts) continue;
    size_t at = i + (c == '+' ? 1 : 0);
    double value = 0;
    const auto [end, error] = std::from_chars(s.data() + at, s.data() + s.size(), value);
    if (error == std::errc() && end != s.data() + at && std::isfinite(value)) return value;
  }
  return std::nullopt;
}

struct Display {
  const ParameterDef& definition;
  std::string Text(double value) const {
    return Folded(definition.FormatValueWithUnit(static_cast<float>(value)));
  }
  std::string Bare(double value) const {
    WideString text, unit;
    definition.GetTextAndUnit(static_cast<float>(value), text, unit);
    return Folded(text);
  }
  std::optional<double> Number(double value) const { return FirstNumber(Bare(value)); }
};

bool WholeValues(const ParameterDef& d) {
  return dynamic_cast<const TypedParameterDef<float>*>(&d) == nullptr;
}

std::optional<float> Named(const Display& display, const std::string& wanted, double low,
                           double high, bool whole) {
  const int steps = whole ? static_cast<int>(high - low) : kGrid;
  for (int i = 0; i <= steps; ++i) {
    const double v = whole ? low + i : low + (high - low) * i / steps;
    if (display.Text(v) == wanted || display.Bare(v) == wanted) return static_cast<float>(v);
  }
  return std::nullopt;
}

// The value whose displayed number is `x`, on a display that rises or falls with the value.
std::optional<float> Numbered(const Display& display, double x, double low, double high,
                              bool whole) {
  constexpr int kSamples = 64;
  std::vector<double> seen;
  for (int i = 0; i <= kSamples; ++i) {
    const auto n = display.Number(low + (high - low) * i / kSamples);
    if (!n) return std::nullopt;
    seen.push_back(*n);
  }
  const bool rising = std::is_sorted(seen.begin(), seen.end());
  const bool falling = std::is_sorted(seen.rbegin(), seen.rend());
  if (!rising && !falling) return std::nullopt;
  auto below = [&](double v) {
    const double n = *display.Number(v);
    return rising ? n < x : n > x;
  };
  double lo = low, hi = high;
  if (!below(lo)) return static_cast<float>(lo);
  if (below(hi)) return static_cast<float>(hi);
  for (int i = 0; i < 64 && hi - lo > 0; ++i) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (below(mid) ? lo : hi) = mid;
  }
  // Of the two neighbours, the one whose display is nearer the number.
  double v = std::abs(*display.Number(lo) - x) < std::abs(*display.Number(hi) - x) ? lo : hi;
  if (!whole) {
    // The middle of the values that show the chosen number, not the edge of those that round
    // to it: a typed "12" is 12 itself. A run that reaches an end of the range is that end.
    const double shown = *display.Number(v);
    const auto shows = [&](double u) { return display.Number(u).value_or(NAN) == shown; };
    const auto edge = [&](double out) {
      if (shows(out)) return out;
      double in = v;
      for (int i = 0; i < 64; ++i) {
        const double mid = in + (out - in) / 2;
        if (mid == in || mid == out) break;
        (shows(mid) ? in : out) = mid;
      }
      return in;
    };
    const double first = edge(low), last = edge(high);
    v = first == low ? low : last == high ? high : first + (last - first) / 2;
  } else {
    v = std::round(v);
    // The whole value whose display is nearest.
    const double other = below(v) ? v + 1 : v - 1;
    if (other >= low && other <= high &&
        std::abs(*display.Number(other) - x) < std::abs(*display.Number(v) - x))
      v = other;
  }
  return static_cast<float>(std::clamp(v, low, high));
}

}  // namespace

std::optional<float> ParseValueText(const ParameterDef& definition, const WideString& text) {
  const double low = definition.GetMinimumAsDouble();
  const double high = definition.GetMaximumAsDouble();
  const std::string wanted = WithDecimalPoint(Folded(text));
  if (wanted.empty() || !(low <= high)) return std::nullopt;
  const Display display{definition};
  const bool whole = WholeValues(definition);
  const auto x = FirstNumber(wanted);
  // A display that shows the value itself: the number is the value.
  if (x && *x >= low && *x <= high && (!whole || *x == std::round(*x)) &&
      (display.Text(*x) == wanted || display.Bare(*x) == wanted))
    return static_cast<float>(*x);
  if (!whole || high - low <= kLargestList) {
    if (auto v = Named(display, wanted, low, high, whole)) return v;
  }
  if (!x) return std::nullopt;
  return Numbered(display, *x, low, high, whole);
}

}  // namespace qz7
