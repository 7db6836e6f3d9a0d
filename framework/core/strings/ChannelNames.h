#pragma once
// The localized texts of the channel formats: nineteen tables of format names, channel
// names and channel abbreviations. Each table's GetTableText (index) answers the index-th
// string, translated; an index outside the table throws std::out_of_range.
#include <cstdint>

#include "core/strings/LocalStr.h"

namespace LocalizedStrings {

#define VEXA_CANONICAL_CHANNEL_NAMES(S)         \
  S(kLeft, "Left")                              \
  S(kRight, "Right")                            \
  S(kCenter, "Center")                          \
  S(kLeftSurround, "Left Surround")             \
  S(kRightSurround, "Right Surround")           \
  S(kCenterSurround, "Center Surround")         \
  S(kLeftCenter, "Left Center")                 \
  S(kRightCenter, "Right Center")               \
  S(kLeftWide, "Left Wide")                     \
  S(kRightWide, "Right Wide")                   \
  S(kLeftHigh, "Left High")                     \
  S(kRightHigh, "Right High")                   \
  S(kLFE, "Low Frequency Enhancement")          \
  S(kLeftLFE, "Left Low Frequency Enhancement") \
  S(kRightLFE, "Right Low Frequency Enhancement")
VEXA_LOCAL_INDEXED_TABLE(kCanonicalChannelNames, "Canonical Channel Names",
                         VEXA_CANONICAL_CHANNEL_NAMES)

#define VEXA_CANONICAL_CHANNEL_ABBREVS(S) \
  S(kLeft, "L")                           \
  S(kRight, "R")                          \
  S(kCenter, "C")                         \
  S(kLeftSurround, "Ls")                  \
  S(kRightSurround, "Rs")                 \
  S(kCenterSurround, "Cs")                \
  S(kLeftCenter, "Lc")                    \
  S(kRightCenter, "Rc")                   \
  S(kLeftWide, "Lw")                      \
  S(kRightWide, "Rw")                     \
  S(kLeftHigh, "Lh")                      \
  S(kRightHigh, "Rh")                     \
  S(kLFE, "LFE")                          \
  S(kLeftLFE, "LFEl")                     \
  S(kRightLFE, "LFEr")
VEXA_LOCAL_INDEXED_TABLE(kCanonicalChannelAbbrevs, "Canonical Channel Abbreviations",
                         VEXA_CANONICAL_CHANNEL_ABBREVS)

#define VEXA_MONO_CHANNEL_NAMES(S) S(kCenter, "Center")
VEXA_LOCAL_INDEXED_TABLE(kMonoChannelNames, "Mono Channel Names", VEXA_MONO_CHANNEL_NAMES)

#define VEXA_MONO_CHANNEL_ABBREVS(S) S(kCenter, "C")
VEXA_LOCAL_INDEXED_TABLE(kMonoChannelAbbrevs, "Mono Channel Abbreviations",
                         VEXA_MONO_CHANNEL_ABBREVS)

#define VEXA_STEREO_CHANNEL_NAMES(S) \
  S(kLeft, "Left")                   \
  S(kRight, "Right")
VEXA_LOCAL_INDEXED_TABLE(kStereoChannelNames, "Stereo Channel Names", VEXA_STEREO_CHANNEL_NAMES)

#define VEXA_STEREO_CHANNEL_ABBREVS(S) \
  S(kLeft, "L")                        \
  S(kRight, "R")
VEXA_LOCAL_INDEXED_TABLE(kStereoChannelAbbrevs, "Stereo Channel Abbreviations",
                         VEXA_STEREO_CHANNEL_ABBREVS)

#define VEXA_QUAD_CHANNEL_NAMES(S) \
  S(kLeft, "Left")                 \
  S(kRight, "Right")               \
  S(kLeftRear, "Left Rear")        \
  S(kRightRear, "Right Rear")
VEXA_LOCAL_INDEXED_TABLE(kQuadChannelNames, "Quad Channel Names", VEXA_QUAD_CHANNEL_NAMES)

#define VEXA_QUAD_CHANNEL_ABBREVS(S) \
  S(kLeft, "L")                      \
  S(kRight, "R")                     \
  S(kLeftRear, "Ls")                 \
  S(kRightRear, "Rs")
VEXA_LOCAL_INDEXED_TABLE(kQuadChannelAbbrevs, "Quad Channel Abbreviations",
                         VEXA_QUAD_CHANNEL_ABBREVS)

#define VEXA_LCRS_CHANNEL_NAMES(S) \
  S(kLeft, "Left")                 \
  S(kRight, "Right")               \
  S(kCenter, "Center")             \
  S(kSurround, "Surround")
VEXA_LOCAL_INDEXED_TABLE(kLCRSChannelNames, "LCRS Channel Names", VEXA_LCRS_CHANNEL_NAMES)

#define VEXA_LCRS_CHANNEL_ABBREVS(S) \
  S(kLeft, "L")                      \
  S(kRight, "R")                     \
  S(kCenter, "C")                    \
  S(kSurround, "S")
VEXA_LOCAL_INDEXED_TABLE(kLCRSChannelAbbrevs, "LCRS Channel Abbreviations",
                         VEXA_LCRS_CHANNEL_ABBREVS)

#define VEXA_FIVE_DOT_ONE_CHANNEL_NAMES(S) \
  S(kLeft, "Left")                         \
  S(kRight, "Right")                       \
  S(kCenter, "Center")                     \
  S(kLeftSurround, "Left Surround")        \
  S(kRightSurround, "Right Surround")      \
  S(kLFE, "Low Frequency Enhancement")
VEXA_LOCAL_INDEXED_TABLE(kFiveDotOneChannelNames, "5.1 Channel Names",
                         VEXA_FIVE_DOT_ONE_CHANNEL_NAMES)

#define VEXA_FIVE_DOT_ONE_CHANNEL_ABBREVS(S) \
  S(kLeft, "L")                              \
  S(kRight, "R")                             \
  S(kCenter, "C")                            \
  S(kLeftSurround, "Ls")                     \
  S(kRightSurround, "Rs")                    \
  S(kLFE, "LFE")
VEXA_LOCAL_INDEXED_TABLE(kFiveDotOneChannelAbbrevs, "5.1 Channel Abbreviations",
                         VEXA_FIVE_DOT_ONE_CHANNEL_ABBREVS)

#define VEXA_SIX_DOT_ONE_CHANNEL_NAMES(S) \
  S(kLeft, "Left")                        \
  S(kRight, "Right")                      \
  S(kCenter, "Center")                    \
  S(kLeftSurround, "Left Surround")       \
  S(kRightSurround, "Right Surround")     \
  S(kCenterSurround, "Center Surround")   \
  S(kLFE, "Low Frequency Enhancement")
VEXA_LOCAL_INDEXED_TABLE(kSixDotOneChannelNames, "6.1 Channel Names",
                         VEXA_SIX_DOT_ONE_CHANNEL_NAMES)

#define VEXA_SIX_DOT_ONE_CHANNEL_ABBREVS(S) \
  S(kLeft, "L")                             \
  S(kRight, "R")                            \
  S(kCenter, "C")                           \
  S(kLeftSurround, "Ls")                    \
  S(kRightSurround, "Rs")                   \
  S(kCenterSurround, "Cs")                  \
  S(kLFE, "LFE")
VEXA_LOCAL_INDEXED_TABLE(kSixDotOneChannelAbbrevs, "6.1 Channel Abbreviations",
                         VEXA_SIX_DOT_ONE_CHANNEL_ABBREVS)

#define VEXA_SEVEN_DOT_ONE_CHANNEL_NAMES(S) \
  S(kLeft, "Left")                          \
  S(kRight, "Right")                        \
  S(kCenter, "Center")                      \
  S(kLeftSurround, "Left Surround")         \
  S(kRightSurround, "Right Surround")       \
  S(kLeftCenter, "Left Center")             \
  S(kRightCenter, "Right Center")           \
  S(kLFE, "Low Frequency Enhancement")
VEXA_LOCAL_INDEXED_TABLE(kSevenDotOneChannelNames, "7.1 Channel Names",
                         VEXA_SEVEN_DOT_ONE_CHANNEL_NAMES)

#define VEXA_SEVEN_DOT_ONE_CHANNEL_ABBREVS(S) \
  S(kLeft, "L")                               \
  S(kRight, "R")                              \
  S(kCenter, "C")                             \
  S(kLeftSurround, "Ls")                      \
  S(kRightSurround, "Rs")                     \
  S(kLeftCenter, "Lc")                        \
  S(kRightCenter, "Rc")                       \
  S(kLFE, "LFE")
VEXA_LOCAL_INDEXED_TABLE(kSevenDotOneChannelAbbrevs, "7.1 Channel Abbreviations",
                         VEXA_SEVEN_DOT_ONE_CHANNEL_ABBREVS)

#define VEXA_TEN_DOT_TWO_CHANNEL_NAMES(S)       \
  S(kLeft, "Left")                              \
  S(kRight, "Right")                            \
  S(kCenter, "Center")                          \
  S(kLeftSurround, "Left Surround")             \
  S(kRightSurround, "Right Surround")           \
  S(kLeftHigh, "Left High")                     \
  S(kRightHigh, "Right High")                   \
  S(kLeftWide, "Left Wide")                     \
  S(kRightWide, "Right Wide")                   \
  S(kCenterSurround, "Center Surround")         \
  S(kLeftLFE, "Left Low Frequency Enhancement") \
  S(kRightLFE, "Right Low Frequency Enhancement")
VEXA_LOCAL_INDEXED_TABLE(kTenDotTwoChannelNames, "10.2 Channel Names",
                         VEXA_TEN_DOT_TWO_CHANNEL_NAMES)

#define VEXA_TEN_DOT_TWO_CHANNEL_ABBREVS(S) \
  S(kLeft, "L")                             \
  S(kRight, "R")                            \
  S(kCenter, "C")                           \
  S(kLeftSurround, "Ls")                    \
  S(kRightSurround, "Rs")                   \
  S(kLeftHigh, "Lh")                        \
  S(kRightHigh, "Rh")                       \
  S(kLeftWide, "Lw")                        \
  S(kRightWide, "Rw")                       \
  S(kCenterSurround, "Cs")                  \
  S(kLeftLFE, "LFEl")                       \
  S(kRightLFE, "LFEr")
VEXA_LOCAL_INDEXED_TABLE(kTenDotTwoChannelAbbrevs, "10.2 Channel Abbreviations",
                         VEXA_TEN_DOT_TWO_CHANNEL_ABBREVS)

#define VEXA_FORMAT_NAMES(S) \
  S(kMono, "Mono")           \
  S(kStereo, "Stereo")       \
  S(kQuad, "Quad")           \
  S(kLCRS, "LRCS")           \
  S(kFiveDotOne, "5.1")      \
  S(kSixDotOne, "6.1")       \
  S(kSevenDotOne, "7.1")     \
  S(kTenDotTwo, "10.2")
VEXA_LOCAL_INDEXED_TABLE(kFormatNames, "Format Names", VEXA_FORMAT_NAMES)

}  // namespace LocalizedStrings
