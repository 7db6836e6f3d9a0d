#pragma once
// The name of the plug-in's bundle folder, compiled into each plug-in (it stands where the
// original kept a named resource). A plug-in declares it once, at namespace scope:
//   VEXA_BUNDLE_NAME("Ovrane");
// Every plug-in carries its own copy of the framework, so the name is per plug-in.
namespace VexaPluginFramework {

// Null until a plug-in declares its name.
const char* GetCompiledBundleName();
void SetCompiledBundleName(const char* name);

struct BundleNameDeclaration {
  explicit BundleNameDeclaration(const char* name) { SetCompiledBundleName(name); }
};

}  // namespace VexaPluginFramework

#define VEXA_BUNDLE_NAME(name) \
  static const ::VexaPluginFramework::BundleNameDeclaration vexaBundleNameDeclaration_ { name }
