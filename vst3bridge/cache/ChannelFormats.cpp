#include "cache/ChannelFormats.h"

#include <algorithm>
#include <new>

#include "shell/HostReports.h"

namespace bridge {

namespace {

constexpr int64_t kMono = 0x80000, kStereo = 0x3, kQuad = 0x33, kLCRS = 0x107, k51 = 0x3F,
                  k61 = 0x13F, k71 = 0x63F, k102 = 0x6F03F;

std::vector<ChannelFormat> BuildTable() {
  struct Surround {
    int64_t arrangement;
    int32_t hostFormat;
  };
  // The surround outputs in table order: each from mono, from stereo and from itself.
  const Surround surrounds[] = {{kQuad, 2}, {k51, 4}, {kLCRS, 3}, {k61, 5}, {k71, 6}, {k102, 7}};
  std::vector<ChannelFormat> table;
  auto add = [&](int64_t in, int64_t out, int32_t hostFormat) {
    const int32_t index = static_cast<int32_t>(table.size());
    table.push_back({index, Steinberg::Vst::SpeakerArr::getChannelCount(in),
                     Steinberg::Vst::SpeakerArr::getChannelCount(out), in, out, hostFormat});
  };
  add(kMono, kMono, 1);
  add(kMono, kStereo, 1);
  add(kStereo, kStereo, 1);
  for (const Surround& s : surrounds) {
    add(kMono, s.arrangement, s.hostFormat);
    add(kStereo, s.arrangement, s.hostFormat);
    add(s.arrangement, s.arrangement, s.hostFormat);
  }
  add(0, kMono, 1);
  add(0, kStereo, 1);
  for (const Surround& s : surrounds) add(0, s.arrangement, s.hostFormat);
  return table;
}

}  // namespace

const std::vector<ChannelFormat>& GetChannelFormatTable() {
  static const std::vector<ChannelFormat> table = BuildTable();
  return table;
}

void SpeakerArrangementArray::Resize(int32_t count) {
  count = std::max(count, 0);
  std::shared_ptr<int64_t[]> storage(new int64_t[static_cast<size_t>(count)]());
  std::copy_n(fStorage.get(), std::min(count, fNumArragements), storage.get());
  fStorage = std::move(storage);
  fNumArragements = count;
}

int64_t& SpeakerArrangementArray::operator[](int32_t i) {
  if (i < 0 || i >= fNumArragements) {
    ReportAssert("i >= 0 and i < fNumArragements");
    return fSpare;
  }
  return fStorage[static_cast<size_t>(i)];
}

}  // namespace bridge
