#pragma once
// The localized texts of the channel formats: nineteen tables of format names, channel
// names and channel abbreviations. Each table's GetTableText (index) answers the index-th
// string, translated; an index outside the table throws std::out_of_range.
#include <cstdint>

#include "core/strings/LocalStr.h"

namespace LocalizedStrings {

VEXA_LOCAL_TABLE(kCanonicalChannelNames, "Canonical Channel Names")
namespace kCanonicalChannelNames {
VEXA_LOCAL_STRING(kLeft, "Left")
VEXA_LOCAL_STRING(kRight, "Right")
VEXA_LOCAL_STRING(kCenter, "Center")
VEXA_LOCAL_STRING(kLeftSurround, "Left Surround")
VEXA_LOCAL_STRING(kRightSurround, "Right Surround")
VEXA_LOCAL_STRING(kCenterSurround, "Center Surround")
VEXA_LOCAL_STRING(kLeftCenter, "Left Center")
VEXA_LOCAL_STRING(kRightCenter, "Right Center")
VEXA_LOCAL_STRING(kLeftWide, "Left Wide")
VEXA_LOCAL_STRING(kRightWide, "Right Wide")
VEXA_LOCAL_STRING(kLeftHigh, "Left High")
VEXA_LOCAL_STRING(kRightHigh, "Right High")
VEXA_LOCAL_STRING(kLFE, "Low Frequency Enhancement")
VEXA_LOCAL_STRING(kLeftLFE, "Left Low Frequency Enhancement")
VEXA_LOCAL_STRING(kRightLFE, "Right Low Frequency Enhancement")
inline constexpr int32_t kCount = 15;
WideString GetTableText(int32_t index);
}  // namespace kCanonicalChannelNames

VEXA_LOCAL_TABLE(kCanonicalChannelAbbrevs, "Canonical Channel Abbreviations")
namespace kCanonicalChannelAbbrevs {
VEXA_LOCAL_STRING(kLeft, "L")
VEXA_LOCAL_STRING(kRight, "R")
VEXA_LOCAL_STRING(kCenter, "C")
VEXA_LOCAL_STRING(kLeftSurround, "Ls")
VEXA_LOCAL_STRING(kRightSurround, "Rs")
VEXA_LOCAL_STRING(kCenterSurround, "Cs")
VEXA_LOCAL_STRING(kLeftCenter, "Lc")
VEXA_LOCAL_STRING(kRightCenter, "Rc")
VEXA_LOCAL_STRING(kLeftWide, "Lw")
VEXA_LOCAL_STRING(kRightWide, "Rw")
VEXA_LOCAL_STRING(kLeftHigh, "Lh")
VEXA_LOCAL_STRING(kRightHigh, "Rh")
VEXA_LOCAL_STRING(kLFE, "LFE")
VEXA_LOCAL_STRING(kLeftLFE, "LFEl")
VEXA_LOCAL_STRING(kRightLFE, "LFEr")
inline constexpr int32_t kCount = 15;
WideString GetTableText(int32_t index);
}  // namespace kCanonicalChannelAbbrevs

VEXA_LOCAL_TABLE(kMonoChannelNames, "Mono Channel Names")
namespace kMonoChannelNames {
VEXA_LOCAL_STRING(kCenter, "Center")
inline constexpr int32_t kCount = 1;
WideString GetTableText(int32_t index);
}  // namespace kMonoChannelNames

VEXA_LOCAL_TABLE(kMonoChannelAbbrevs, "Mono Channel Abbreviations")
namespace kMonoChannelAbbrevs {
VEXA_LOCAL_STRING(kCenter, "C")
inline constexpr int32_t kCount = 1;
WideString GetTableText(int32_t index);
}  // namespace kMonoChannelAbbrevs

VEXA_LOCAL_TABLE(kStereoChannelNames, "Stereo Channel Names")
namespace kStereoChannelNames {
VEXA_LOCAL_STRING(kLeft, "Left")
VEXA_LOCAL_STRING(kRight, "Right")
inline constexpr int32_t kCount = 2;
WideString GetTableText(int32_t index);
}  // namespace kStereoChannelNames

VEXA_LOCAL_TABLE(kStereoChannelAbbrevs, "Stereo Channel Abbreviations")
namespace kStereoChannelAbbrevs {
VEXA_LOCAL_STRING(kLeft, "L")
VEXA_LOCAL_STRING(kRight, "R")
inline constexpr int32_t kCount = 2;
WideString GetTableText(int32_t index);
}  // namespace kStereoChannelAbbrevs

VEXA_LOCAL_TABLE(kQuadChannelNames, "Quad Channel Names")
namespace kQuadChannelNames {
VEXA_LOCAL_STRING(kLeft, "Left")
VEXA_LOCAL_STRING(kRight, "Right")
VEXA_LOCAL_STRING(kLeftRear, "Left Rear")
VEXA_LOCAL_STRING(kRightRear, "Right Rear")
inline constexpr int32_t kCount = 4;
WideString GetTableText(int32_t index);
}  // namespace kQuadChannelNames

VEXA_LOCAL_TABLE(kQuadChannelAbbrevs, "Quad Channel Abbreviations")
namespace kQuadChannelAbbrevs {
VEXA_LOCAL_STRING(kLeft, "L")
VEXA_LOCAL_STRING(kRight, "R")
VEXA_LOCAL_STRING(kLeftRear, "Ls")
VEXA_LOCAL_STRING(kRightRear, "Rs")
inline constexpr int32_t kCount = 4;
WideString GetTableText(int32_t index);
}  // namespace kQuadChannelAbbrevs

VEXA_LOCAL_TABLE(kLCRSChannelNames, "LCRS Channel Names")
namespace kLCRSChannelNames {
VEXA_LOCAL_STRING(kLeft, "Left")
VEXA_LOCAL_STRING(kRight, "Right")
VEXA_LOCAL_STRING(kCenter, "Center")
VEXA_LOCAL_STRING(kSurround, "Surround")
inline constexpr int32_t kCount = 4;
WideString GetTableText(int32_t index);
}  // namespace kLCRSChannelNames

VEXA_LOCAL_TABLE(kLCRSChannelAbbrevs, "LCRS Channel Abbreviations")
namespace kLCRSChannelAbbrevs {
VEXA_LOCAL_STRING(kLeft, "L")
VEXA_LOCAL_STRING(kRight, "R")
VEXA_LOCAL_STRING(kCenter, "C")
VEXA_LOCAL_STRING(kSurround, "S")
inline constexpr int32_t kCount = 4;
WideString GetTableText(int32_t index);
}  // namespace kLCRSChannelAbbrevs

VEXA_LOCAL_TABLE(kFiveDotOneChannelNames, "5.1 Channel Names")
namespace kFiveDotOneChannelNames {
VEXA_LOCAL_STRING(kLeft, "Left")
VEXA_LOCAL_STRING(kRight, "Right")
VEXA_LOCAL_STRING(kCenter, "Center")
VEXA_LOCAL_STRING(kLeftSurround, "Left Surround")
VEXA_LOCAL_STRING(kRightSurround, "Right Surround")
VEXA_LOCAL_STRING(kLFE, "Low Frequency Enhancement")
inline constexpr int32_t kCount = 6;
WideString GetTableText(int32_t index);
}  // namespace kFiveDotOneChannelNames

VEXA_LOCAL_TABLE(kFiveDotOneChannelAbbrevs, "5.1 Channel Abbreviations")
namespace kFiveDotOneChannelAbbrevs {
VEXA_LOCAL_STRING(kLeft, "L")
VEXA_LOCAL_STRING(kRight, "R")
VEXA_LOCAL_STRING(kCenter, "C")
VEXA_LOCAL_STRING(kLeftSurround, "Ls")
VEXA_LOCAL_STRING(kRightSurround, "Rs")
VEXA_LOCAL_STRING(kLFE, "LFE")
inline constexpr int32_t kCount = 6;
WideString GetTableText(int32_t index);
}  // namespace kFiveDotOneChannelAbbrevs

VEXA_LOCAL_TABLE(kSixDotOneChannelNames, "6.1 Channel Names")
namespace kSixDotOneChannelNames {
VEXA_LOCAL_STRING(kLeft, "Left")
VEXA_LOCAL_STRING(kRight, "Right")
VEXA_LOCAL_STRING(kCenter, "Center")
VEXA_LOCAL_STRING(kLeftSurround, "Left Surround")
VEXA_LOCAL_STRING(kRightSurround, "Right Surround")
VEXA_LOCAL_STRING(kCenterSurround, "Center Surround")
VEXA_LOCAL_STRING(kLFE, "Low Frequency Enhancement")
inline constexpr int32_t kCount = 7;
WideString GetTableText(int32_t index);
}  // namespace kSixDotOneChannelNames

VEXA_LOCAL_TABLE(kSixDotOneChannelAbbrevs, "6.1 Channel Abbreviations")
namespace kSixDotOneChannelAbbrevs {
VEXA_LOCAL_STRING(kLeft, "L")
VEXA_LOCAL_STRING(kRight, "R")
VEXA_LOCAL_STRING(kCenter, "C")
VEXA_LOCAL_STRING(kLeftSurround, "Ls")
VEXA_LOCAL_STRING(kRightSurround, "Rs")
VEXA_LOCAL_STRING(kCenterSurround, "Cs")
VEXA_LOCAL_STRING(kLFE, "LFE")
inline constexpr int32_t kCount = 7;
WideString GetTableText(int32_t index);
}  // namespace kSixDotOneChannelAbbrevs

VEXA_LOCAL_TABLE(kSevenDotOneChannelNames, "7.1 Channel Names")
namespace kSevenDotOneChannelNames {
VEXA_LOCAL_STRING(kLeft, "Left")
VEXA_LOCAL_STRING(kRight, "Right")
VEXA_LOCAL_STRING(kCenter, "Center")
VEXA_LOCAL_STRING(kLeftSurround, "Left Surround")
VEXA_LOCAL_STRING(kRightSurround, "Right Surround")
VEXA_LOCAL_STRING(kLeftCenter, "Left Center")
VEXA_LOCAL_STRING(kRightCenter, "Right Center")
VEXA_LOCAL_STRING(kLFE, "Low Frequency Enhancement")
inline constexpr int32_t kCount = 8;
WideString GetTableText(int32_t index);
}  // namespace kSevenDotOneChannelNames

VEXA_LOCAL_TABLE(kSevenDotOneChannelAbbrevs, "7.1 Channel Abbreviations")
namespace kSevenDotOneChannelAbbrevs {
VEXA_LOCAL_STRING(kLeft, "L")
VEXA_LOCAL_STRING(kRight, "R")
VEXA_LOCAL_STRING(kCenter, "C")
VEXA_LOCAL_STRING(kLeftSurround, "Ls")
VEXA_LOCAL_STRING(kRightSurround, "Rs")
VEXA_LOCAL_STRING(kLeftCenter, "Lc")
VEXA_LOCAL_STRING(kRightCenter, "Rc")
VEXA_LOCAL_STRING(kLFE, "LFE")
inline constexpr int32_t kCount = 8;
WideString GetTableText(int32_t index);
}  // namespace kSevenDotOneChannelAbbrevs

VEXA_LOCAL_TABLE(kTenDotTwoChannelNames, "10.2 Channel Names")
namespace kTenDotTwoChannelNames {
VEXA_LOCAL_STRING(kLeft, "Left")
VEXA_LOCAL_STRING(kRight, "Right")
VEXA_LOCAL_STRING(kCenter, "Center")
VEXA_LOCAL_STRING(kLeftSurround, "Left Surround")
VEXA_LOCAL_STRING(kRightSurround, "Right Surround")
VEXA_LOCAL_STRING(kLeftHigh, "Left High")
VEXA_LOCAL_STRING(kRightHigh, "Right High")
VEXA_LOCAL_STRING(kLeftWide, "Left Wide")
VEXA_LOCAL_STRING(kRightWide, "Right Wide")
VEXA_LOCAL_STRING(kCenterSurround, "Center Surround")
VEXA_LOCAL_STRING(kLeftLFE, "Left Low Frequency Enhancement")
VEXA_LOCAL_STRING(kRightLFE, "Right Low Frequency Enhancement")
inline constexpr int32_t kCount = 12;
WideString GetTableText(int32_t index);
}  // namespace kTenDotTwoChannelNames

VEXA_LOCAL_TABLE(kTenDotTwoChannelAbbrevs, "10.2 Channel Abbreviations")
namespace kTenDotTwoChannelAbbrevs {
VEXA_LOCAL_STRING(kLeft, "L")
VEXA_LOCAL_STRING(kRight, "R")
VEXA_LOCAL_STRING(kCenter, "C")
VEXA_LOCAL_STRING(kLeftSurround, "Ls")
VEXA_LOCAL_STRING(kRightSurround, "Rs")
VEXA_LOCAL_STRING(kLeftHigh, "Lh")
VEXA_LOCAL_STRING(kRightHigh, "Rh")
VEXA_LOCAL_STRING(kLeftWide, "Lw")
VEXA_LOCAL_STRING(kRightWide, "Rw")
VEXA_LOCAL_STRING(kCenterSurround, "Cs")
VEXA_LOCAL_STRING(kLeftLFE, "LFEl")
VEXA_LOCAL_STRING(kRightLFE, "LFEr")
inline constexpr int32_t kCount = 12;
WideString GetTableText(int32_t index);
}  // namespace kTenDotTwoChannelAbbrevs

VEXA_LOCAL_TABLE(kFormatNames, "Format Names")
namespace kFormatNames {
VEXA_LOCAL_STRING(kMono, "Mono")
VEXA_LOCAL_STRING(kStereo, "Stereo")
VEXA_LOCAL_STRING(kQuad, "Quad")
VEXA_LOCAL_STRING(kLCRS, "LRCS")
VEXA_LOCAL_STRING(kFiveDotOne, "5.1")
VEXA_LOCAL_STRING(kSixDotOne, "6.1")
VEXA_LOCAL_STRING(kSevenDotOne, "7.1")
VEXA_LOCAL_STRING(kTenDotTwo, "10.2")
inline constexpr int32_t kCount = 8;
WideString GetTableText(int32_t index);
}  // namespace kFormatNames

}  // namespace LocalizedStrings
