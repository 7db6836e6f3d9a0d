#include "core/util/ErrorHelpers.h"

#include <cstring>
#include <stdexcept>

#include "core/strings/HelpTag.h"

void ThrowIfNull(const void* pointer) {
  if (!pointer) throw std::runtime_error("NULL error");
}

void ThrowIfNullResource(const void* pointer) {
  if (!pointer) throw std::runtime_error("NULL resource error");
}

void ThrowIfOSError(int32_t flag) {
  if (flag != 0) throw std::runtime_error("OS error");
}

int32_t CountLeadingZeros32(uint32_t value) { return value == 0 ? 32 : __builtin_clz(value); }

int32_t Utf8CutPosition(const char* bytes, int32_t length, int32_t position) {
  if (position < 1) return 0;
  if (length < position) return length;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  unsigned b = s[position - 1];
  if (b < 0x80) return position;
  if (b >= 0xC0) return position - 1;
  // A continuation byte: step back to the lead byte, at most three bytes in all, and never
  // before the start of the string.
  int32_t i = position - 2;
  for (int steps = 0; steps < 2 && i > 0 && (s[i] & 0xC0) == 0x80; ++steps) --i;
  if (i < 0) return 0;
  int32_t n = CountLeadingZeros32(~(static_cast<uint32_t>(s[i]) << 24));
  return i + n == position ? position : i;
}

void CopyUtf8Bounded(char* destination, const char* source, int32_t capacity) {
  if (!destination || capacity < 1) return;
  if (!source) source = "";
  int32_t length = static_cast<int32_t>(std::strlen(source));
  if (length >= capacity - 1)
    length = capacity - 1 > 0 ? Utf8CutPosition(source, length, capacity - 1) : 0;
  std::memcpy(destination, source, static_cast<size_t>(length));
  destination[length] = '\0';
}

namespace {
double BeatUnit(uint8_t code) {
  // Codes above 4 do not exist; they count as a whole note.
  static const double kUnits[5] = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0};
  return kUnits[code <= 4 ? code : 4];
}
}  // namespace

double BeatsPerBar(const MeterRecord& meter) {
  double d = meter.dotted ? 1.5 : 1.0;
  return meter.numerator / (meter.denominator * BeatUnit(meter.beatUnit) * d);
}

double QuarterNotesPerBeat(const MeterRecord& meter) {
  double d = meter.dotted ? 1.5 : 1.0;
  return BeatUnit(meter.beatUnit) * 4 * d;
}

bool GetPaneHelpText(WideString* out, const LocalizedStrings::HelpTag* tag, bool expanded) {
  if (!tag) return false;
  WideString scratch;
  WideString& text = out ? *out : scratch;
  if (expanded) {
    tag->GetExpandedText(text);
    if (!text.empty()) return true;
  }
  tag->GetShortText(text);
  return !text.empty();
}
