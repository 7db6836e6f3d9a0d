#include "core/formats/MultiFormat.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "core/strings/ChannelNames.h"

namespace MultiFormat {
namespace {

namespace LS = LocalizedStrings;
using TableText = WideString (*)(int32_t);

constexpr ChannelInfo Ch(float azimuth, int32_t canonical, uint8_t name, bool surround = false) {
  return ChannelInfo{azimuth, 0.0f, 1.0f, canonical, name, 0, surround ? 1 : 0};
}
constexpr ChannelInfo Lfe(float azimuth, int32_t canonical, uint8_t name) {
  return ChannelInfo{azimuth, 0.0f, 0.0f, canonical, name, 1, 0};
}
constexpr ChannelInfo High(float azimuth, float elevation, int32_t canonical, uint8_t name) {
  return ChannelInfo{azimuth, elevation, 1.0f, canonical, name, 0, 0};
}

// The constant description of one format: its channels in buffer order, the position of
// each canonical channel (-1 when absent), its counts and its texts.
struct FormatTable {
  const ChannelInfo* channels;
  int32_t count;
  int32_t lfeCount;
  int32_t groupedCount;
  int32_t canonicalMap[kCanonicalCount];
  TableText names;
  TableText abbrevs;
};

constexpr ChannelInfo kMonoChannels[] = {Ch(0, kCenter, 0)};
constexpr ChannelInfo kStereoChannels[] = {Ch(-45, kLeft, 0), Ch(45, kRight, 1)};
constexpr ChannelInfo kQuadChannels[] = {Ch(-45, kLeft, 0), Ch(45, kRight, 1),
                                         Ch(-135, kLeftSurround, 2, true),
                                         Ch(135, kRightSurround, 3, true)};
constexpr ChannelInfo kLCRSChannels[] = {Ch(-45, kLeft, 0), Ch(45, kRight, 1), Ch(0, kCenter, 2),
                                         Ch(180, kCenterSurround, 3, true)};
constexpr ChannelInfo kFiveDotOneChannels[] = {Ch(-30, kLeft, 0),
                                               Ch(30, kRight, 1),
                                               Ch(0, kCenter, 2),
                                               Lfe(0, kLFE, 5),
                                               Ch(-120, kLeftSurround, 3, true),
                                               Ch(120, kRightSurround, 4, true)};
constexpr ChannelInfo kSixDotOneChannels[] = {Ch(-30, kLeft, 0),
                                              Ch(30, kRight, 1),
                                              Ch(0, kCenter, 2),
                                              Lfe(0, kLFE, 6),
                                              Ch(-120, kLeftSurround, 3, true),
                                              Ch(120, kRightSurround, 4, true),
                                              Ch(180, kCenterSurround, 5, true)};
constexpr ChannelInfo kSevenDotOneChannels[] = {Ch(-30, kLeft, 0),
                                                Ch(30, kRight, 1),
                                                Ch(0, kCenter, 2),
                                                Lfe(0, kLFE, 7),
                                                Ch(-120, kLeftSurround, 3, true),
                                                Ch(120, kRightSurround, 4, true),
                                                Ch(-15, kLeftCenter, 5),
                                                Ch(15, kRightCenter, 6)};
constexpr ChannelInfo kTenDotTwoChannels[] = {Ch(-30, kLeft, 0),
                                              Ch(30, kRight, 1),
                                              Ch(0, kCenter, 2),
                                              Lfe(-90, kLeftLFE, 10),
                                              Lfe(90, kRightLFE, 11),
                                              Ch(-120, kLeftSurround, 3, true),
                                              Ch(120, kRightSurround, 4, true),
                                              Ch(180, kCenterSurround, 9, true),
                                              Ch(-60, kLeftWide, 7),
                                              Ch(60, kRightWide, 8),
                                              High(-45, 45, kLeftHigh, 5),
                                              High(45, 45, kRightHigh, 6)};

//                                 L   R   C  Ls  Rs  Cs  Lc  Rc  Lw  Rw  Lh  Rh LFE LFEl LFEr
constexpr FormatTable kTables[kFormatCount] = {
    {kMonoChannels,
     1,
     0,
     1,
     {-1, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
     LS::kMonoChannelNames::GetTableText,
     LS::kMonoChannelAbbrevs::GetTableText},
    {kStereoChannels,
     2,
     0,
     2,
     {0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
     LS::kStereoChannelNames::GetTableText,
     LS::kStereoChannelAbbrevs::GetTableText},
    {kQuadChannels,
     4,
     0,
     4,
     {0, 1, -1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
     LS::kQuadChannelNames::GetTableText,
     LS::kQuadChannelAbbrevs::GetTableText},
    {kLCRSChannels,
     4,
     0,
     2,
     {0, 1, 2, -1, -1, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1},
     LS::kLCRSChannelNames::GetTableText,
     LS::kLCRSChannelAbbrevs::GetTableText},
    {kFiveDotOneChannels,
     6,
     1,
     6,
     {0, 1, 2, 4, 5, -1, -1, -1, -1, -1, -1, -1, 3, -1, -1},
     LS::kFiveDotOneChannelNames::GetTableText,
     LS::kFiveDotOneChannelAbbrevs::GetTableText},
    {kSixDotOneChannels,
     7,
     1,
     6,
     {0, 1, 2, 4, 5, 6, -1, -1, -1, -1, -1, -1, 3, -1, -1},
     LS::kSixDotOneChannelNames::GetTableText,
     LS::kSixDotOneChannelAbbrevs::GetTableText},
    {kSevenDotOneChannels,
     8,
     1,
     8,
     {0, 1, 2, 4, 5, -1, 6, 7, -1, -1, -1, -1, 3, -1, -1},
     LS::kSevenDotOneChannelNames::GetTableText,
     LS::kSevenDotOneChannelAbbrevs::GetTableText},
    {kTenDotTwoChannels,
     12,
     2,
     12,
     {0, 1, 2, 5, 6, 7, -1, -1, 8, 9, 10, 11, -1, 3, 4},
     LS::kTenDotTwoChannelNames::GetTableText,
     LS::kTenDotTwoChannelAbbrevs::GetTableText},
};

float Clockwise(float azimuth) { return azimuth < 0 ? azimuth + 360.0f : azimuth; }
bool IsFront(float azimuth) { return azimuth >= -90.0f && azimuth <= 90.0f; }

void CheckChannel(int32_t channel, int32_t count) {
  if (channel < 0 || channel >= count)
    throw std::out_of_range("MultiFormat::FormatBase: channel index");
}
void CheckCanonical(int32_t canonical) {
  if (canonical < 0 || canonical >= kCanonicalCount)
    throw std::out_of_range("MultiFormat::FormatBase: canonical channel index");
}

}  // namespace

FormatBase::FormatBase(int32_t code, const ChannelInfo* channels, int32_t count) : code_(code) {
  for (int32_t i = 0; i < count; ++i) {
    frontToBack_.push_back(i);
    clockwise_.push_back(i);
  }
  std::sort(frontToBack_.begin(), frontToBack_.end(), [&](int32_t a, int32_t b) {
    const ChannelInfo& x = channels[a];
    const ChannelInfo& y = channels[b];
    if (x.lfe != y.lfe) return x.lfe > y.lfe;
    const bool fx = IsFront(x.azimuth), fy = IsFront(y.azimuth);
    if (fx != fy) return fx;
    if (fx) return x.azimuth < y.azimuth;
    return Clockwise(x.azimuth) > Clockwise(y.azimuth);
  });
  std::sort(clockwise_.begin(), clockwise_.end(), [&](int32_t a, int32_t b) {
    const ChannelInfo& x = channels[a];
    const ChannelInfo& y = channels[b];
    if (x.lfe != y.lfe) return x.lfe < y.lfe;
    return Clockwise(x.azimuth) < Clockwise(y.azimuth);
  });
}

template <int32_t Code>
class Format final : public FormatBase {
  static constexpr const FormatTable& T = kTables[Code];

 public:
  Format() : FormatBase(Code, T.channels, T.count) {}

  int32_t GetChannelCount() const override { return T.count; }
  int32_t GetMainChannelCount() const override { return T.count - T.lfeCount; }
  int32_t GetLFEChannelCount() const override { return T.lfeCount; }
  int32_t GetGroupedChannelCount() const override { return T.groupedCount; }
  void GetName(WideString& out) const override { out = LS::kFormatNames::GetTableText(Code); }
  void GetChannelName(WideString& out, int32_t channel) const override {
    out = T.names(GetChannelInfo(channel).nameIndex);
  }
  void GetCanonicalChannelName(WideString& out, int32_t channel) const override {
    out = LS::kCanonicalChannelNames::GetTableText(GetChannelInfo(channel).canonical);
  }
  void GetChannelAbbrev(WideString& out, int32_t channel) const override {
    out = T.abbrevs(GetChannelInfo(channel).nameIndex);
  }
  void GetCanonicalChannelAbbrev(WideString& out, int32_t channel) const override {
    out = LS::kCanonicalChannelAbbrevs::GetTableText(GetChannelInfo(channel).canonical);
  }
  const ChannelInfo& GetChannelInfo(int32_t channel) const override {
    CheckChannel(channel, T.count);
    return T.channels[channel];
  }
  bool HasCanonicalChannel(int32_t canonical) const override {
    return FindCanonicalChannel(canonical) >= 0;
  }
  int32_t FindCanonicalChannel(int32_t canonical) const override {
    CheckCanonical(canonical);
    return T.canonicalMap[canonical];
  }
  int32_t GetFrontToBackChannel(int32_t k) const override {
    CheckChannel(k, T.count);
    return frontToBack_[k];
  }
  int32_t GetClockwiseChannel(int32_t k) const override {
    CheckChannel(k, T.count);
    return clockwise_[k];
  }
};

namespace {

std::map<int32_t, std::unique_ptr<FormatBase>> BuildFormatTable() {
  std::map<int32_t, std::unique_ptr<FormatBase>> map;
  map[0] = std::make_unique<Format<0>>();
  map[1] = std::make_unique<Format<1>>();
  map[2] = std::make_unique<Format<2>>();
  map[3] = std::make_unique<Format<3>>();
  map[4] = std::make_unique<Format<4>>();
  map[5] = std::make_unique<Format<5>>();
  map[6] = std::make_unique<Format<6>>();
  map[7] = std::make_unique<Format<7>>();
  return map;
}

}  // namespace

const FormatBase& GetFormat(int32_t code) {
  static const std::map<int32_t, std::unique_ptr<FormatBase>> formats = BuildFormatTable();
  auto it = formats.find(code);
  if (it == formats.end()) throw std::out_of_range("MultiFormat::GetFormat: format code");
  return *it->second;
}

int32_t CountChannels(const int32_t* codes, int32_t count) {
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i)
    if (codes[i] != -1) total += GetFormat(codes[i]).GetChannelCount();
  return total;
}

WideString MakeChannelLabel(const WideString& busName, int32_t code, int32_t channel) {
  if (code == kMono) return busName;
  WideString abbrev;
  GetFormat(code).GetChannelAbbrev(abbrev, channel);
  return busName + u" " + abbrev;
}

}  // namespace MultiFormat
