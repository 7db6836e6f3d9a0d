#pragma once
// Exception-raising checks, the UTF-8-safe bounded copy for host text records, and the
// meter formulas of the kernel's time record.
#include <cstdint>

#include "core/util/BadAllocation.h"
#include "win/WideString.h"

namespace LocalizedStrings {
class HelpTag;
}

void ThrowIfNull(const void* pointer);          // "NULL error"
void ThrowIfNullResource(const void* pointer);  // "NULL resource error"
void ThrowIfOSError(int32_t flag);              // "OS error"

// Copies as much of `source` as fits in `capacity` bytes with its NUL, never ending inside a
// multi-byte character.
void CopyUtf8Bounded(char* destination, const char* source, int32_t capacity);
// The largest cut position not above `position` that does not split a UTF-8 sequence.
int32_t Utf8CutPosition(const char* bytes, int32_t length, int32_t position);
int32_t CountLeadingZeros32(uint32_t value);

// The host's meter record: numerator, denominator, beat-unit code (0..4 = 1/16 .. 1 whole
// note), dotted flag.
struct MeterRecord {
  uint8_t numerator;
  uint8_t denominator;
  uint8_t beatUnit;
  uint8_t dotted;
};
static_assert(sizeof(MeterRecord) == 4);

double BeatsPerBar(const MeterRecord& meter);
double QuarterNotesPerBeat(const MeterRecord& meter);

// A pane's help text: the expanded text when asked for and not empty, else the short text.
// Answers whether the text is not empty; a null tag answers false. `out` may be null.
bool GetPaneHelpText(WideString* out, const LocalizedStrings::HelpTag* tag, bool expanded);
