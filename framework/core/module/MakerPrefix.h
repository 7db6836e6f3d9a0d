#pragma once
// The maker's reverse-domain prefix (15 characters): it names the window class, the
// pasteboard types and the signature of native preset files.
namespace VexaPluginFramework {

inline constexpr char kMakerDomainPrefix[] = "com.vexasystems";
static_assert(sizeof(kMakerDomainPrefix) == 16);

}  // namespace VexaPluginFramework
