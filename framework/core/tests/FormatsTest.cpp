#include <gtest/gtest.h>

#include <map>

#include "core/formats/MultiFormat.h"
#include "core/text/UtfConvert.h"

using namespace MultiFormat;

namespace {

std::string Abbrev(const FormatBase& f, int32_t ch) {
  WideString s;
  f.GetChannelAbbrev(s, ch);
  return ToUtf8(s);
}

std::string Listing(const FormatBase& f, int32_t (FormatBase::*order)(int32_t) const) {
  std::string out;
  for (int32_t k = 0; k < f.GetChannelCount(); ++k) {
    if (k) out += ' ';
    out += Abbrev(f, (f.*order)(k));
  }
  return out;
}

}  // namespace

TEST(MultiFormat, CountsOrdersAndNames) {
  struct Row {
    int32_t count, main, lfe, grouped;
    const char* name;
    const char* channels;
    const char* frontToBack;
    const char* clockwise;
  };
  const Row rows[kFormatCount] = {
      {1, 1, 0, 1, "Mono", "C", "C", "C"},
      {2, 2, 0, 2, "Stereo", "L R", "L R", "R L"},
      {4, 4, 0, 4, "Quad", "L R Ls Rs", "L R Ls Rs", "R Rs Ls L"},
      {4, 4, 0, 2, "LRCS", "L R C S", "L C R S", "C R S L"},
      {6, 5, 1, 6, "5.1", "L R C LFE Ls Rs", "LFE L C R Ls Rs", "C R Rs Ls L LFE"},
      {7, 6, 1, 6, "6.1", "L R C LFE Ls Rs Cs", "LFE L C R Ls Cs Rs", "C R Rs Cs Ls L LFE"},
      {8, 7, 1, 8, "7.1", "L R C LFE Ls Rs Lc Rc", "LFE L Lc C Rc R Ls Rs",
       "C Rc R Rs Ls L Lc LFE"},
      {12, 10, 2, 12, "10.2", "L R C LFEl LFEr Ls Rs Cs Lw Rw Lh Rh",
       "LFEl LFEr Lw Lh L C R Rh Rw Ls Cs Rs", "C R Rh Rw Rs Cs Ls Lw Lh L LFEr LFEl"},
  };
  for (int32_t code = 0; code < kFormatCount; ++code) {
    const Row& r = rows[code];
    const FormatBase& f = GetFormat(code);
    EXPECT_EQ(code, f.GetCode());
    EXPECT_EQ(r.count, f.GetChannelCount()) << code;
    EXPECT_EQ(r.main, f.GetMainChannelCount()) << code;
    EXPECT_EQ(r.lfe, f.GetLFEChannelCount()) << code;
    EXPECT_EQ(r.grouped, f.GetGroupedChannelCount()) << code;
    WideString name;
    f.GetName(name);
    EXPECT_EQ(r.name, ToUtf8(name)) << code;
    std::string channels;
    int32_t lfe = 0;
    for (int32_t ch = 0; ch < f.GetChannelCount(); ++ch) {
      if (ch) channels += ' ';
      channels += Abbrev(f, ch);
      const ChannelInfo& info = f.GetChannelInfo(ch);
      // The canonical map and the channel records agree.
      EXPECT_EQ(ch, f.FindCanonicalChannel(info.canonical)) << code << "/" << ch;
      EXPECT_EQ(info.lfe ? 0.0f : 1.0f, info.fullRange);
      lfe += info.lfe;
    }
    EXPECT_EQ(r.lfe, lfe);
    EXPECT_EQ(r.channels, channels) << code;
    int32_t mapped = 0;
    for (int32_t c = 0; c < kCanonicalCount; ++c) mapped += f.HasCanonicalChannel(c) ? 1 : 0;
    EXPECT_EQ(r.count, mapped) << code;
    EXPECT_EQ(r.frontToBack, Listing(f, &FormatBase::GetFrontToBackChannel)) << code;
    EXPECT_EQ(r.clockwise, Listing(f, &FormatBase::GetClockwiseChannel)) << code;
  }
}

TEST(MultiFormat, CanonicalChannels) {
  EXPECT_EQ(3, GetFormat(kFiveDotOne).FindCanonicalChannel(kLFE));
  EXPECT_EQ(-1, GetFormat(kTenDotTwo).FindCanonicalChannel(kLFE));
  EXPECT_EQ(3, GetFormat(kTenDotTwo).FindCanonicalChannel(kLeftLFE));
  EXPECT_EQ(4, GetFormat(kTenDotTwo).FindCanonicalChannel(kRightLFE));
  for (int32_t code = 0; code < kFormatCount; ++code)
    EXPECT_EQ(code == kTenDotTwo, GetFormat(code).HasCanonicalChannel(kLeftHigh)) << code;

  const FormatBase& lcrs = GetFormat(kLCRS);
  WideString s;
  lcrs.GetChannelName(s, 3);
  EXPECT_EQ(u"Surround", s);
  lcrs.GetChannelAbbrev(s, 3);
  EXPECT_EQ(u"S", s);
  lcrs.GetCanonicalChannelName(s, 3);
  EXPECT_EQ(u"Center Surround", s);
  lcrs.GetCanonicalChannelAbbrev(s, 3);
  EXPECT_EQ(u"Cs", s);
  EXPECT_EQ(1, lcrs.GetChannelInfo(3).surround);
  const ChannelInfo& lh = GetFormat(kTenDotTwo).GetChannelInfo(10);
  EXPECT_EQ(-45.0f, lh.azimuth);
  EXPECT_EQ(45.0f, lh.elevation);
}

TEST(MultiFormat, BadIndexesAndCodesThrow) {
  EXPECT_THROW(GetFormat(8), std::out_of_range);
  EXPECT_THROW(GetFormat(-1), std::out_of_range);
  const FormatBase& stereo = GetFormat(kStereo);
  WideString s;
  EXPECT_THROW(stereo.GetChannelName(s, 2), std::out_of_range);
  EXPECT_THROW(stereo.GetChannelInfo(-1), std::out_of_range);
  EXPECT_THROW(stereo.FindCanonicalChannel(15), std::out_of_range);
  EXPECT_THROW(stereo.GetClockwiseChannel(2), std::out_of_range);
}

TEST(MultiFormat, LabelsAndTotals) {
  EXPECT_EQ(u"Input", MakeChannelLabel(u"Input", kMono, 0));
  EXPECT_EQ(u"Input Ls", MakeChannelLabel(u"Input", kFiveDotOne, 4));
  EXPECT_EQ(u"Main LFEr", MakeChannelLabel(u"Main", kTenDotTwo, 4));
  const int32_t codes[] = {kStereo, -1, kTenDotTwo, kMono};
  EXPECT_EQ(15, CountChannels(codes, 4));
}
