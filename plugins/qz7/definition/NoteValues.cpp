#include "NoteValues.h"

#include "core/util/StringUtils.h"

namespace VEXA_QXR_Lumora {

namespace LS = LocalizedStrings;

const std::array<NoteValue, kShortNoteValueCount>& GetShortNoteValues() {
  static const std::array<NoteValue, kShortNoteValueCount> values = {
      k64th,    k32ndTriplet,        kDotted64th,    k32nd,   k16thTriplet,    kDotted32nd,
      k16th,    k8thTriplet,         kDotted16th,    k8th,    kQuarterTriplet, kDotted8th,
      kQuarter, kHalfTriplet,        kDottedQuarter, kHalf,   kWholeTriplet,   kDottedHalf,
      kWhole,   kDoubleWholeTriplet, kDottedWhole,   kOneBar, kTwoBars,        kFourBars};
  return values;
}

const std::array<const LS::LocalStr*, kLongNoteValueCount>& GetLongNoteValueList() {
  static const auto list = [] {
    std::array<const LS::LocalStr*, kLongNoteValueCount> entries{};
    for (int32_t i = 0; i < kLongNoteValueCount; ++i) entries[i] = &LS::kNoteValues::kEntries[i]();
    return entries;
  }();
  return list;
}

const std::array<const LS::LocalStr*, kShortNoteValueCount>& GetShortNoteValueList() {
  static const auto list = [] {
    std::array<const LS::LocalStr*, kShortNoteValueCount> entries{};
    for (int32_t i = 0; i < kShortNoteValueCount; ++i)
      entries[i] = &LS::kNoteValues::kEntries[GetShortNoteValues()[i]]();
    return entries;
  }();
  return list;
}

const std::array<std::string, kShortNoteValueCount>& GetNoteValueIdentifiers() {
  static const auto identifiers = [] {
    static constexpr const char* kAscii[kShortNoteValueCount] = {"64thNote",
                                                                 "32ndNoteTriplet",
                                                                 "Dotted64thNote",
                                                                 "32ndNote",
                                                                 "16thNoteTriplet",
                                                                 "Dotted32ndNote",
                                                                 "16thNote",
                                                                 "8thNoteTriplet",
                                                                 "Dotted16thNote",
                                                                 "8thNote",
                                                                 "QuarterNoteTriplet",
                                                                 "Dotted8thNote",
                                                                 "QuarterNote",
                                                                 "HalfNoteTriplet",
                                                                 "DottedQuarterNote",
                                                                 "HalfNote",
                                                                 "WholeNoteTriplet",
                                                                 "DottedHalfNote",
                                                                 "WholeNote",
                                                                 "DoubleWholeNoteTriplet",
                                                                 "DottedWholeNote",
                                                                 "OneBar",
                                                                 "TwoBars",
                                                                 "FourBars"};
    std::array<std::string, kShortNoteValueCount> texts;
    for (int32_t i = 0; i < kShortNoteValueCount; ++i)
      texts[i] =
          MakeStringFromWString(MakeWStringFromString(kAscii[i], kEncodingUtf8), kEncodingUtf8);
    return texts;
  }();
  return identifiers;
}

const std::array<CaptionSpec, 2>& GetModulationPaneCaptions() {
  static const std::array<CaptionSpec, 2> captions = {
      {{6002, &LS::kModulatorLabels::kSource::Get(), 0},
       {6003, &LS::kModulatorLabels::kShaper::Get(), 0}}};
  return captions;
}

const std::array<CaptionSpec, 2>& GetPatchPaneCaptions() {
  static const std::array<CaptionSpec, 2> captions = {
      {{3000, &LS::kPatchLabels::kBank::Get(), 0}, {3001, &LS::kPatchLabels::kProgram::Get(), 0}}};
  return captions;
}

const std::array<CaptionSpec, 12>& GetSavePaneCaptions() {
  namespace S = LS::kSaveLabels;
  static const std::array<CaptionSpec, 12> captions = {{
      {2006, &S::kName::Get(), 1},
      {2007, &S::kAuthor::Get(), 1},
      {2008, &S::kCopyright::Get(), 1},
      {2009, &S::kComment::Get(), 1},
      {2010, &S::kKeywords::Get(), 1},
      {2000, &S::kSource::Get(), 0},
      {2001, &S::kBank::Get(), 0},
      {2002, &S::kProgram::Get(), 0},
      {2003, &S::kDestination::Get(), 0},
      {2011, &S::kBankManagement::Get(), 0},
      {2004, &S::kBank::Get(), 0},
      {2005, &S::kProgram::Get(), 0},
  }};
  return captions;
}

}  // namespace VEXA_QXR_Lumora
