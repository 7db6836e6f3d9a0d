#include "core/strings/ChannelNames.h"

#include <stdexcept>

namespace LocalizedStrings {
namespace {

WideString TextAt(const LocalStr* const* entries, int32_t count, int32_t index) {
  if (index < 0 || index >= count) throw std::out_of_range("LocalizedStrings::GetTableText");
  return entries[index]->GetText();
}

}  // namespace

WideString kCanonicalChannelNames::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),          &kRight::Get(),          &kCenter::Get(),     &kLeftSurround::Get(),
      &kRightSurround::Get(), &kCenterSurround::Get(), &kLeftCenter::Get(), &kRightCenter::Get(),
      &kLeftWide::Get(),      &kRightWide::Get(),      &kLeftHigh::Get(),   &kRightHigh::Get(),
      &kLFE::Get(),           &kLeftLFE::Get(),        &kRightLFE::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kCanonicalChannelAbbrevs::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),          &kRight::Get(),          &kCenter::Get(),     &kLeftSurround::Get(),
      &kRightSurround::Get(), &kCenterSurround::Get(), &kLeftCenter::Get(), &kRightCenter::Get(),
      &kLeftWide::Get(),      &kRightWide::Get(),      &kLeftHigh::Get(),   &kRightHigh::Get(),
      &kLFE::Get(),           &kLeftLFE::Get(),        &kRightLFE::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kMonoChannelNames::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kCenter::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kMonoChannelAbbrevs::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kCenter::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kStereoChannelNames::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),
      &kRight::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kStereoChannelAbbrevs::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),
      &kRight::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kQuadChannelNames::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),
      &kRight::Get(),
      &kLeftRear::Get(),
      &kRightRear::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kQuadChannelAbbrevs::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),
      &kRight::Get(),
      &kLeftRear::Get(),
      &kRightRear::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kLCRSChannelNames::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),
      &kRight::Get(),
      &kCenter::Get(),
      &kSurround::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kLCRSChannelAbbrevs::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),
      &kRight::Get(),
      &kCenter::Get(),
      &kSurround::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kFiveDotOneChannelNames::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),         &kRight::Get(),         &kCenter::Get(),
      &kLeftSurround::Get(), &kRightSurround::Get(), &kLFE::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kFiveDotOneChannelAbbrevs::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),         &kRight::Get(),         &kCenter::Get(),
      &kLeftSurround::Get(), &kRightSurround::Get(), &kLFE::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kSixDotOneChannelNames::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),          &kRight::Get(),          &kCenter::Get(), &kLeftSurround::Get(),
      &kRightSurround::Get(), &kCenterSurround::Get(), &kLFE::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kSixDotOneChannelAbbrevs::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),          &kRight::Get(),          &kCenter::Get(), &kLeftSurround::Get(),
      &kRightSurround::Get(), &kCenterSurround::Get(), &kLFE::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kSevenDotOneChannelNames::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),          &kRight::Get(),      &kCenter::Get(),      &kLeftSurround::Get(),
      &kRightSurround::Get(), &kLeftCenter::Get(), &kRightCenter::Get(), &kLFE::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kSevenDotOneChannelAbbrevs::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),          &kRight::Get(),      &kCenter::Get(),      &kLeftSurround::Get(),
      &kRightSurround::Get(), &kLeftCenter::Get(), &kRightCenter::Get(), &kLFE::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kTenDotTwoChannelNames::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),          &kRight::Get(),          &kCenter::Get(),    &kLeftSurround::Get(),
      &kRightSurround::Get(), &kLeftHigh::Get(),       &kRightHigh::Get(), &kLeftWide::Get(),
      &kRightWide::Get(),     &kCenterSurround::Get(), &kLeftLFE::Get(),   &kRightLFE::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kTenDotTwoChannelAbbrevs::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kLeft::Get(),          &kRight::Get(),          &kCenter::Get(),    &kLeftSurround::Get(),
      &kRightSurround::Get(), &kLeftHigh::Get(),       &kRightHigh::Get(), &kLeftWide::Get(),
      &kRightWide::Get(),     &kCenterSurround::Get(), &kLeftLFE::Get(),   &kRightLFE::Get(),
  };
  return TextAt(entries, kCount, index);
}

WideString kFormatNames::GetTableText(int32_t index) {
  static const LocalStr* const entries[] = {
      &kMono::Get(),       &kStereo::Get(),    &kQuad::Get(),        &kLCRS::Get(),
      &kFiveDotOne::Get(), &kSixDotOne::Get(), &kSevenDotOne::Get(), &kTenDotTwo::Get(),
  };
  return TextAt(entries, kCount, index);
}

}  // namespace LocalizedStrings
