#pragma once
// Note values of the rhythmic properties: their localized names in order of increasing
// duration (a long list of 34 and a short list of 24), the fixed identifiers that patch
// documents use for the short list, and the captions of three editor panes.
#include <array>
#include <cstdint>
#include <string>

#include "core/strings/LocalStr.h"

namespace LocalizedStrings {

#define QZ7_NoteValues(S)                               \
  S(k64th, "64th Note")                                 \
  S(k32ndTriplet, "32nd Triplet")                       \
  S(kDotted64th, "Dotted 64th Note")                    \
  S(kDoubleDotted64th, "Double Dotted 64th Note")       \
  S(k32nd, "32nd Note")                                 \
  S(k16thTriplet, "16th Triplet")                       \
  S(kDotted32nd, "Dotted 32nd Note")                    \
  S(kDoubleDotted32nd, "Double Dotted 32nd Note")       \
  S(k16th, "16th Note")                                 \
  S(k8thTriplet, "8th Triplet")                         \
  S(kDotted16th, "Dotted 16th Note")                    \
  S(kDoubleDotted16th, "Double Dotted 16th Note")       \
  S(k8th, "8th Note")                                   \
  S(kQuarterTriplet, "Quarter Triplet")                 \
  S(kDotted8th, "Dotted 8th Note")                      \
  S(kDoubleDotted8th, "Double Dotted 8th Note")         \
  S(kQuarter, "Quarter Note")                           \
  S(kHalfTriplet, "Half Triplet")                       \
  S(kDottedQuarter, "Dotted Quarter Note")              \
  S(kDoubleDottedQuarter, "Double Dotted Quarter Note") \
  S(kHalf, "Half Note")                                 \
  S(kWholeTriplet, "Whole Triplet")                     \
  S(kDottedHalf, "Dotted Half Note")                    \
  S(kDoubleDottedHalf, "Double Dotted Half Note")       \
  S(kWhole, "Whole Note")                               \
  S(kDoubleWholeTriplet, "Double Whole Triplet")        \
  S(kDottedWhole, "Dotted Whole Note")                  \
  S(kDoubleDottedWhole, "Double Dotted Whole Note")     \
  S(kDoubleWhole, "Double Whole Note")                  \
  S(kOneBar, "1 Bar")                                   \
  S(kTwoBars, "2 Bars")                                 \
  S(kFourBars, "4 Bars")                                \
  S(kEightBars, "8 Bars")                               \
  S(kSixteenBars, "16 Bars")
VEXA_LOCAL_INDEXED_TABLE(kNoteValues, "Note Values", QZ7_NoteValues)

#define QZ7_ModulatorLabels(S) S(kSource, "SOURCE") S(kShaper, "SHAPER")
VEXA_LOCAL_INDEXED_TABLE(kModulatorLabels, "Modulator Labels", QZ7_ModulatorLabels)

#define QZ7_PatchLabels(S) S(kBank, "Bank") S(kProgram, "Patch")
VEXA_LOCAL_INDEXED_TABLE(kPatchLabels, "Patch Labels", QZ7_PatchLabels)

#define QZ7_SaveLabels(S)        \
  S(kName, "Name")               \
  S(kAuthor, "Author")           \
  S(kCopyright, "Copyright")     \
  S(kComment, "Comment")         \
  S(kKeywords, "Keywords")       \
  S(kSource, "Source")           \
  S(kBank, "Bank")               \
  S(kProgram, "Program number")  \
  S(kDestination, "Destination") \
  S(kBankManagement, "Bank Management")
VEXA_LOCAL_INDEXED_TABLE(kSaveLabels, "Save button labels", QZ7_SaveLabels)

}  // namespace LocalizedStrings

namespace VEXA_QXR_Lumora {

// Positions in the long list, shortest first.
#define QZ7_NOTE_VALUE_KEY(key, text) key,
enum NoteValue : int32_t { QZ7_NoteValues(QZ7_NOTE_VALUE_KEY) };
#undef QZ7_NOTE_VALUE_KEY

inline constexpr int32_t kLongNoteValueCount = 34;
inline constexpr int32_t kShortNoteValueCount = 24;

// The shared entry of one note value, made on first use.
template <NoteValue Key>
const LocalizedStrings::LocalStr& GetNoteValueStr() {
  static_assert(Key >= 0 && Key < kLongNoteValueCount);
  return LocalizedStrings::kNoteValues::kEntries[Key]();
}

// The note values of the short list: no double dots, nothing longer than 4 bars.
const std::array<NoteValue, kShortNoteValueCount>& GetShortNoteValues();
const std::array<const LocalizedStrings::LocalStr*, kLongNoteValueCount>& GetLongNoteValueList();
const std::array<const LocalizedStrings::LocalStr*, kShortNoteValueCount>& GetShortNoteValueList();
// Never translated: the tokens of the short list in patch documents.
const std::array<std::string, kShortNoteValueCount>& GetNoteValueIdentifiers();

// A caption of an editor pane at an item of its layout; `flag` goes to its text pane.
struct CaptionSpec {
  int32_t item;
  const LocalizedStrings::LocalStr* caption;
  int32_t flag;
};
const std::array<CaptionSpec, 2>& GetModulationPaneCaptions();
const std::array<CaptionSpec, 2>& GetPatchPaneCaptions();
const std::array<CaptionSpec, 12>& GetSavePaneCaptions();  // in the order the pane makes them

}  // namespace VEXA_QXR_Lumora
