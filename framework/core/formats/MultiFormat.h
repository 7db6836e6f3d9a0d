#pragma once
// Multichannel formats by code (0 mono ... 7 10.2): how many channels, where each speaker
// stands, which are LFE, their localized names and abbreviations, and two listing orders.
#include <cstdint>
#include <vector>

#include "win/WideString.h"

namespace MultiFormat {

// Canonical channels, the speaker a channel stands for whatever its format.
enum CanonicalChannel : int32_t {
  kLeft = 0,
  kRight,
  kCenter,
  kLeftSurround,
  kRightSurround,
  kCenterSurround,
  kLeftCenter,
  kRightCenter,
  kLeftWide,
  kRightWide,
  kLeftHigh,
  kRightHigh,
  kLFE,
  kLeftLFE,
  kRightLFE,
  kCanonicalCount
};

enum FormatCode : int32_t {
  kMono = 0,
  kStereo = 1,
  kQuad = 2,
  kLCRS = 3,
  kFiveDotOne = 4,
  kSixDotOne = 5,
  kSevenDotOne = 6,
  kTenDotTwo = 7,
  kFormatCount = 8
};

struct ChannelInfo {
  float azimuth;    // degrees; 0 front center, negative left, 180 rear center
  float elevation;  // degrees above the listener's plane
  float fullRange;  // 1 for full-range channels, 0 for LFE
  int32_t canonical;
  uint8_t nameIndex;  // into the format's own name and abbreviation tables
  uint8_t lfe;
  int32_t surround;  // 1 for the rear channels
};

class FormatBase {
 public:
  virtual ~FormatBase() = default;

  virtual int32_t GetChannelCount() const = 0;
  virtual int32_t GetMainChannelCount() const = 0;
  virtual int32_t GetLFEChannelCount() const = 0;
  // A fourth fixed count per format (1 2 4 2 6 6 8 12 for codes 0 to 7).
  virtual int32_t GetGroupedChannelCount() const = 0;
  virtual void GetName(WideString& out) const = 0;
  virtual void GetChannelName(WideString& out, int32_t channel) const = 0;
  virtual void GetCanonicalChannelName(WideString& out, int32_t channel) const = 0;
  virtual void GetChannelAbbrev(WideString& out, int32_t channel) const = 0;
  virtual void GetCanonicalChannelAbbrev(WideString& out, int32_t channel) const = 0;
  virtual const ChannelInfo& GetChannelInfo(int32_t channel) const = 0;
  virtual bool HasCanonicalChannel(int32_t canonical) const = 0;
  virtual int32_t FindCanonicalChannel(int32_t canonical) const = 0;
  // LFE first; front channels left to right, then rear channels left to right.
  virtual int32_t GetFrontToBackChannel(int32_t k) const = 0;
  // Full-range channels clockwise from front center, then LFE channels.
  virtual int32_t GetClockwiseChannel(int32_t k) const = 0;

  int32_t GetCode() const { return code_; }

 protected:
  FormatBase(int32_t code, const ChannelInfo* channels, int32_t count);

  int32_t code_;
  std::vector<int32_t> frontToBack_;
  std::vector<int32_t> clockwise_;
};

template <int32_t Code>
class Format;

// The format of a code 0 to 7; any other code throws std::out_of_range.
const FormatBase& GetFormat(int32_t code);

// Sum of the channel counts of the codes; -1 (no format) counts as zero channels.
int32_t CountChannels(const int32_t* codes, int32_t count);
// The host's label of a channel: the bus name, a space and the channel's abbreviation, or
// the bus name alone for mono.
WideString MakeChannelLabel(const WideString& busName, int32_t code, int32_t channel);

}  // namespace MultiFormat
