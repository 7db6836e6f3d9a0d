#pragma once
// One call into a host object with a fresh error block, whose error is then thrown as a
// VexaException.
#include <type_traits>

#include "core/com/ErrorInfo.h"

namespace VexaPluginFramework {

template <typename F>
auto HostCall(F&& f) {
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  if constexpr (std::is_void_v<decltype(f(&error))>) {
    f(&error);
    VexaCOM::ThrowIfErrorInfo(error);
  } else {
    auto result = f(&error);
    VexaCOM::ThrowIfErrorInfo(error);
    return result;
  }
}

}  // namespace VexaPluginFramework
