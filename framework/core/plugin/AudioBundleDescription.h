#pragma once
// An audio bundle (bus) of a plug-in variant beside its main input and output: a name and a
// multichannel format code.
#include <cstdint>
#include <memory>
#include <vector>

#include "win/WideString.h"

namespace AudioBundleDescription {

struct AudioBundleDesc {
  WideString name;
  int32_t formatCode = 0;
};

using AudioBundleList = std::vector<std::shared_ptr<const AudioBundleDesc>>;

}  // namespace AudioBundleDescription
