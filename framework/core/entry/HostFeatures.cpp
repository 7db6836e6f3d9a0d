#include "core/entry/HostFeatures.h"

#include <string>

#include "core/com/HostText.h"
#include "core/text/UtfConvert.h"
#include "host/VexaAudioSystem.h"

namespace VexaPluginFramework {
namespace {

std::unique_ptr<HostFeatures>& Slot() {
  // Deleted at process exit with whatever object it then holds.
  static std::unique_ptr<HostFeatures> slot = std::make_unique<NullHostFeatures>();
  return slot;
}

}  // namespace

HostFeatures& GetHostFeatures() { return *Slot(); }

void SetHostFeatures(std::unique_ptr<HostFeatures> features) {
  auto& slot = Slot();
  if (features.get() == slot.get()) {
    (void)features.release();  // the slot owns it already
    return;
  }
  slot = std::move(features);
}

void ZunHostFeatures::GetHostText(WideString& out) {
  char buffer[1024] = {};
  HostTextRecord rec{buffer, 1, 1023};
  if (ZunEffectHelper_Hook(0, kZunHookHostText, nullptr, &rec))
    out = ReadHostText(rec);
  else
    out.clear();
}

bool ZunHostFeatures::SendTextToHost(const WideString& text) {
  std::string utf8 = ToUtf8(text);
  HostTextRecord rec{utf8.data(), 1, static_cast<int32_t>(utf8.size() + 1)};
  return ZunEffectHelper_Hook(0, kZunHookTextToHost, &rec, nullptr);
}

}  // namespace VexaPluginFramework
