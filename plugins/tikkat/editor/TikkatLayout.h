#pragma once
// What every pane of the timecode editor draws from: the seven bundle images, the layout
// rectangles (all in rectangle set 1000), the palette, the text styles and the label texts.
#include <cstdint>
#include <memory>

#include "core/strings/LocalStr.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/Color.h"
#include "gui/text/TextDrawer.h"

namespace LocalizedStrings {

VEXA_LOCAL_TABLE(kLabels, "Labels")
namespace kLabels {
VEXA_LOCAL_STRING(kUseHostOffset, "Use host offset")
VEXA_LOCAL_STRING(kSync, "Use host frame rate")
VEXA_LOCAL_STRING(kModeSynchronize, "Synchronize")
VEXA_LOCAL_STRING(kModeStillframe, "Stillframe")
VEXA_LOCAL_STRING(kModeFreewheel, "Freewheel")
VEXA_LOCAL_STRING(kLevel, "Level")
}  // namespace kLabels

// The names of the timecode formats, by format index.
#define VEXA_TIKKAT_FORMAT_NAMES(S) \
  S(kUnknown, "not set")            \
  S(k23976, "23.976 fps")           \
  S(k24, "24 fps")                  \
  S(k25, "25 fps")                  \
  S(k2997, "29.97 fps")             \
  S(k2997Drop, "29.97 fps Drop")    \
  S(k30, "30 fps")                  \
  S(k30Drop, "30 fps Drop")         \
  S(kLegacy2997, "Legacy 29.97")    \
  S(kLegacy2997Drop, "Legacy 29.97 Drop")
VEXA_LOCAL_INDEXED_TABLE(kFormats, "Timecode formats", VEXA_TIKKAT_FORMAT_NAMES)
#undef VEXA_TIKKAT_FORMAT_NAMES
namespace kFormats {
VEXA_LOCAL_STRING(kNonstandard, "Non-standard")
}  // namespace kFormats

}  // namespace LocalizedStrings

namespace TikkatLayout {

// Images by id, as GetIconSet takes them.
enum Image : int {
  kPanelImage = 0,           // the whole editor's background
  kKnobImage = 1,            // output level knob, 64 frames, 8 a row
  kCheckboxImage = 2,        // frame 0 host (value 0), frame 1 custom
  kMenuBackgroundImage = 3,  // frame-rate menu and offset fields
  kKnobReadoutImage = 4,     // behind the level value
  kTabButtonImage = 5,       // mode buttons: frame 0 up, 1 down
  kTachLightImage = 6,       // activity light: frame 0 dark, 1 lit
};
inline constexpr int kImageCount = 7;
inline constexpr int kKnobFrames = 64;

// The set of the editor's rectangles in the layout file, and their ids.
inline constexpr int kRectSet = 1000;
enum Rect : int {
  kMainRect = 0,
  kLevelPaneRect = 10,
  kLevelKnobRect = 11,
  kLevelValueRect = 12,
  kLevelValueBackgroundRect = 13,
  kLevelLabelRect = 14,
  kSyncPaneRect = 20,
  kFrameRatePaneRect = 30,
  kMenuRect = 31,
  kMenuTextRect = 32,
  kModePaneRect = 50,
  kSynchronizeButtonRect = 52,
  kStillframeButtonRect = 53,
  kFreewheelButtonRect = 54,
  kReadoutPaneRect = 60,
  kFirstCharacterRect = 61,
  kActivityLightRect = 69,
  kOffsetFieldRect = 70,
  kOffsetTextRect = 71,
  kUseHostOffsetRect = 72,
};

// The palette: components n / 256.
inline constexpr CG::Color kTikkatGrey{0.7421875f, 0.7421875f, 0.7421875f, 1.0f};
inline constexpr CG::Color kTikkatAmber{0.99609375f, 0.7578125f, 0.265625f, 1.0f};
inline constexpr CG::Color kTikkatDarkAmber{0.71875f, 0.50390625f, 0.06640625f, 1.0f};
inline constexpr CG::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

inline constexpr double kTextSize = 14.0;
inline constexpr double kReadoutTextSize = 58.0;

// The eleven characters of the readout, hours tens to frames units. Kinds: 0 a units digit,
// 1 a two-bit tens digit (hours, frames), 2 a three-bit tens digit (minutes, seconds), 3 a
// fixed separator, 4 the frames separator (":" or ";" by the drop-frame flag). Byte: which
// byte of the LTC frame the character reads, -1 for none. Advance: pixels from the previous
// character's rectangle to this one's (the first entry is unused).
inline constexpr int kReadoutChars = 11;
inline constexpr int32_t kReadoutCharKinds[kReadoutChars] = {1, 0, 3, 2, 0, 3, 2, 0, 4, 1, 0};
inline constexpr int32_t kReadoutByteIndex[kReadoutChars] = {7, 6, -1, 5, 4, -1, 3, 2, 1, 1, 0};
inline constexpr int32_t kReadoutAdvance[kReadoutChars] = {-1, 34, 27, 27, 34, 27,
                                                           27, 34, 27, 27, 34};

// The shared icon set of an image id; empty for an id outside the table or an image the
// bundle lacks (or cannot decode). The first call loads all seven, once for the process.
std::shared_ptr<CGIconSet> GetIconSet(int id);

// A style in the editor's face with no weight, stretch or slant of its own.
std::shared_ptr<Text::Style> MakeTikkatTextStyle(double size, const CG::Color& colour);
// Label settings on that style: `justification` 0 left, 1 right, 2 centre; centred vertically.
Text::TextDrawer::Settings MakeTikkatLabelStyle(double size, const CG::Color& colour,
                                                int justification);

// The name of a format index; index 5's for any number outside 0 to 9.
const LocalizedStrings::LocalStr& TikkatFormatName(int32_t formatIndex);

}  // namespace TikkatLayout
