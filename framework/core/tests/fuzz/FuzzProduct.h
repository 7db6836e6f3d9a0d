#pragma once
// The test product the preset readers and their fixtures agree on: product 'TstP', maker
// 'Vexa', sub-code 0; settings 1 raw double, 2 int16, 3 double, 4 text number (scalars),
// 5 raw bytes and 6 text (non-scalars), bypass 32766.
#include <memory>
#include <vector>

#include "core/params/Param.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamProxy.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"

namespace fuzzsupport {

// A setting whose value is an opaque byte block.
class BytesParamDef : public VexaPluginFramework::ParamDef {
 public:
  BytesParamDef(int32_t id, int32_t hostType) : ParamDef(id, u"bytes", 0x021, hostType) {}
  std::unique_ptr<VexaPluginFramework::Param> NewParam(
      VexaPluginFramework::KernelToRendererInterface*,
      VexaPluginFramework::Kernel*) const override {
    return nullptr;
  }
  std::unique_ptr<VexaPluginFramework::ParamProxy> NewProxy(
      VexaPluginFramework::EditorToHostInterface*) const override {
    return nullptr;
  }
  int32_t GetValueSize() const override { return 0; }
};

constexpr uint32_t kTestProduct = VexaPluginFramework::MakeFourCC('T', 's', 't', 'P');

inline std::unique_ptr<VexaPluginFramework::PluginVariantMgr> MakeTestPlugin() {
  using namespace VexaPluginFramework;
  auto mgr = std::make_unique<PluginVariantMgr>(kTestProduct, kMakerCode, MakeVersion(1, {0}),
                                                u"Test", nullptr, 0);
  mgr->AddParamDef(
      std::make_unique<ScalarParamDef>(1, u"Raw", 0xB9, nullptr, 0, 1, 0, nullptr, -1));
  mgr->AddParamDef(
      std::make_unique<ScalarParamDef>(2, u"Int16", 0xB9, nullptr, -10, 10, 0, nullptr, 1));
  mgr->AddParamDef(
      std::make_unique<ScalarParamDef>(3, u"Double", 0xB9, nullptr, -10, 10, 0, nullptr, 12));
  mgr->AddParamDef(
      std::make_unique<ScalarParamDef>(4, u"Text", 0xB9, nullptr, 0, 1, 0, nullptr, 11));
  mgr->AddParamDef(std::make_unique<BytesParamDef>(5, -1));
  mgr->AddParamDef(std::make_unique<BytesParamDef>(6, 0));
  mgr->AddParamDef(
      std::make_unique<ScalarParamDef>(32766, u"Bypass", 0x1B9, nullptr, 0, 1, 0, nullptr, -1));
  mgr->SetBypassParam(32766, true);
  return mgr;
}

}  // namespace fuzzsupport
