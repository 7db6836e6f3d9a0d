#include "core/midi/MIDIBundleDescription.h"

#include <algorithm>
#include <string>

#include "core/text/UtfConvert.h"

namespace VexaPluginFramework {

WideString MIDIBundleDescription::GetChannelName(int32_t i) const {
  if (i >= 0 && static_cast<size_t>(i) < desc_->channelNames.size())
    return desc_->channelNames[static_cast<size_t>(i)];
  WideString name = desc_->name;
  if (desc_->channelCount > 1 || name.empty()) {
    if (!name.empty()) name += u' ';
    name += FromUtf8(std::to_string(i));
  }
  return name;
}

int32_t MIDIBundleDescription::GetConnectedChannelCount() const {
  return std::clamp(desc_->channelCount, 0, 16);
}

uint16_t MIDIBundleDescription::GetChannelMask() const {
  return static_cast<uint16_t>((1u << GetConnectedChannelCount()) - 1);
}

}  // namespace VexaPluginFramework
