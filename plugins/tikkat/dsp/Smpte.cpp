#include "dsp/Smpte.h"

#include <iterator>

#include <fmt/format.h>

namespace Smpte {

Time::Time(HMSF hmsf, double value)
    : Time(hmsf.fHours, hmsf.fMinutes, hmsf.fSeconds, hmsf.fFrames, value) {}

Time::Time(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames, double value)
    : Time(VexaPluginFramework::MakeSmpteTime(value, hours, minutes, seconds, frames)) {}

Time::Time(const VexaPluginFramework::SmpteTime& host)
    : fValue(host.value), fHMSF{host.hours, host.minutes, host.seconds, host.frames} {}

double FrameRateOf(int32_t rateCode) {
  if (rateCode < 0 || rateCode >= kRateCodes) return 0.0;
  return kFrameRates[rateCode];
}

HMSF FramesToHMSF(int32_t frame, Format format) {
  HMSF label;
  if (frame == 0 || format.code == 0 || format.variant >= kCountingBases) return label;
  const int32_t perTen = kFramesPer10Minutes[format.variant];
  const int32_t perSecond = kFramesPerSecond[format.variant];
  const int32_t perMinute = perTen / 10;
  const int32_t perDay = 144 * perTen;
  int32_t n = frame % perDay;
  if (n < 0) n += perDay;

  label.fHours = static_cast<uint8_t>(n / (6 * perTen));
  const int32_t inHour = n % (6 * perTen);
  const int32_t tens = inHour / perTen;
  const int32_t inTen = inHour % perTen;
  // Drop-frame: every minute but the first of a ten-minute block starts at ;02.
  const int32_t skip = (format.variant == kDropFrameCount && inTen >= 2) ? 2 : 0;
  const int32_t units = (inTen - skip) / perMinute;
  const int32_t inMinute = (inTen - skip) % perMinute + skip;
  label.fMinutes = static_cast<uint8_t>(10 * tens + units);
  label.fSeconds = static_cast<uint8_t>(inMinute / perSecond);
  label.fFrames = static_cast<uint8_t>(inMinute % perSecond);
  return label;
}

int32_t HMSFToFrames(HMSF label, Format format) {
  if (format.code == 0 || format.variant >= kCountingBases) return label.fFrames;
  const int32_t perTen = kFramesPer10Minutes[format.variant];
  const int32_t minutes = 60 * label.fHours + label.fMinutes;
  return (minutes / 10) * perTen + (minutes % 10) * (perTen / 10) +
         label.fSeconds * kFramesPerSecond[format.variant] + label.fFrames;
}

std::string FormatHMSF(HMSF label, bool dropFrame) {
  fmt::memory_buffer out;
  fmt::format_to(std::back_inserter(out), "{:02d}:{:02d}:{:02d}{}{:02d}", label.fHours,
                 label.fMinutes, label.fSeconds, dropFrame ? ';' : ':', label.fFrames);
  return fmt::to_string(out);
}

int32_t ParseField(const std::string& text) {
  try {
    return std::stoi(text, nullptr, 10);
  } catch (const std::exception&) {
    return 0;
  }
}

// Matched by hand, in the language of the expression
// ^\s*(\d?\d)(?:[.,:;](\d?\d)(?:[.,:;](\d?\d)(?:[.,:;](\d?\d))?)?)?\s*$ : the standard library's
// regular expressions recurse once per character, and a long pasted text would run the stack out.
boost::optional<HMSF> ParseHMSF(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto isDigit = [&](std::size_t at) { return at < n && text[at] >= '0' && text[at] <= '9'; };
  auto skipBlanks = [&] {
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  };
  skipBlanks();
  uint8_t fields[4] = {0, 0, 0, 0};
  for (int f = 0; f < 4; ++f) {
    if (f > 0) {
      // A separator counts only with a digit after it.
      const bool separator =
          i < n && (text[i] == '.' || text[i] == ',' || text[i] == ':' || text[i] == ';');
      if (!separator || !isDigit(i + 1)) break;
      ++i;
    }
    if (!isDigit(i)) return boost::none;
    const std::size_t start = i++;
    if (isDigit(i)) ++i;
    fields[f] = static_cast<uint8_t>(ParseField(text.substr(start, i - start)));
  }
  skipBlanks();
  if (i != n) return boost::none;
  return HMSF{fields[0], fields[1], fields[2], fields[3]};
}

}  // namespace Smpte
