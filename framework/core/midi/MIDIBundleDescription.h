#pragma once
// A MIDI bundle of a plug-in variant: a MIDI input with a name and up to 16 channels (more
// may be declared; the host connection keeps 16).
#include <cstdint>
#include <memory>
#include <vector>

#include "win/WideString.h"

namespace VexaPluginFramework {

class MIDIBundleDescription {
 public:
  struct MIDIBundleDesc {
    WideString name;
    std::vector<WideString> channelNames;
    int32_t channelCount = 0;
  };

  MIDIBundleDescription() : desc_(std::make_shared<MIDIBundleDesc>()) {}
  MIDIBundleDescription(WideString name, int32_t channelCount,
                        std::vector<WideString> channelNames = {})
      : desc_(std::make_shared<MIDIBundleDesc>(
            MIDIBundleDesc{std::move(name), std::move(channelNames), channelCount})) {}

  const WideString& GetName() const { return desc_->name; }
  int32_t GetChannelCount() const { return desc_->channelCount; }
  // The listed name of channel i; otherwise the bundle name, followed, when the bundle has
  // more than one channel or no name, by a space (only after a name) and the number i.
  WideString GetChannelName(int32_t i) const;
  // The channels the host connection keeps: min(count, 16), and their mask.
  int32_t GetConnectedChannelCount() const;
  uint16_t GetChannelMask() const;

  const std::shared_ptr<MIDIBundleDesc>& GetDesc() const { return desc_; }

 private:
  std::shared_ptr<MIDIBundleDesc> desc_;
};

}  // namespace VexaPluginFramework
