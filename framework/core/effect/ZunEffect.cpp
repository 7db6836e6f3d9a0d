#include "core/effect/ZunEffect.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/effect/EffectEditor.h"
#include "core/effect/ZunEffectClass.h"
#include "core/processor/ZunEffectProc.h"
#include "core/text/UtfConvert.h"
#include "core/util/ErrorHelpers.h"

using VexaCOM::GuardWithDefault;
using VexaCOM::GuardWithErrorInfo;

namespace VexaPluginFramework {

ZunEffect::ZunEffect(ZunEffectClass& owner, int32_t variantId, int32_t mode)
    : fOwner(owner), fVariantId(variantId), fMode(mode) {}

ZunEffect::~ZunEffect() {
  try {
    fOwner.RemoveLiveEffect(this);
  } catch (...) {
  }
}

void ZunEffect::Open(const HostTextRecord* name) {
  try {
    fOpen = 1;
    if (name) fName = ReadHostText(*name);
    OpenHook();
  } catch (...) {
  }
}

void ZunEffect::Close(intptr_t, intptr_t, intptr_t) {
  try {
    fOpen = 0;
    CloseHook();
  } catch (...) {
  }
}

void ZunEffect::SetName(const HostTextRecord* name) {
  try {
    fName = name ? ReadHostText(*name) : WideString();
    NameChangedHook();
  } catch (...) {
  }
}

IZunEffectClass* ZunEffect::GetClass() { return static_cast<IZunEffectClass*>(&fOwner); }

IZunEffectSettings* ZunEffect::GetSettings() {
  return GuardWithDefault<IZunEffectSettings*>(nullptr, [&] { return SettingsInterface(); });
}

IZunEffectPane* ZunEffect::GetView(VexaErrorInfo* error) {
  GuardWithErrorInfo(error, [&] {
    EffectView* view = MakeView();
    ThrowIfNull(view);
    fView = view;
  });
  return fView ? fView->GetPaneInterface() : nullptr;
}

IZunEffectProc* ZunEffect::CreateProc(VexaErrorInfo* error, IZunProcessingContext* context,
                                      int32_t mode) {
  GuardWithErrorInfo(error, [&] {
    ZunEffectProc* proc = MakeProc(context, fOpen && mode == 2 ? 0 : mode);
    fProc = proc;
    AfterProcHook();
  });
  return fProc ? static_cast<IZunEffectProc*>(fProc) : nullptr;
}

int32_t ZunEffect::GetExtraOutputCount() {
  return GuardWithDefault<int32_t>(0, [&] { return ExtraOutputCount(); });
}

void ZunEffect::GetParameterText(int32_t id, double value, HostTextRecord* text) {
  try {
    WideString s = ParameterText(id, value);
    if (text) FillHostText(*text, s);
  } catch (...) {
  }
}

void ZunEffect::ForwardToKernel(intptr_t a, intptr_t b, intptr_t c) {
  try {
    KernelEffectCall(a, b, c);
  } catch (...) {
  }
}

void ZunEffect::FillHook(void* record) {
  if (!record) return;
  const int32_t zero = 0;
  std::memcpy(static_cast<uint8_t*>(record) + 400, &zero, sizeof zero);
  std::memcpy(static_cast<uint8_t*>(record) + 804, &zero, sizeof zero);
}

bool ZunEffect::HandleRequest(int32_t type, intptr_t, void* request) {
  try {
    if (type == ZunEffectRequest::kFillRecord) {
      FillHook(request);
      return true;
    }
    if (type == ZunEffectRequest::kList) {
      constexpr int32_t kCapacity = 128;
      auto entries = std::make_unique<ListEntry[]>(kCapacity);
      int32_t count = 0;
      if (!ListHook(entries.get(), kCapacity, count) || !request) return false;
      auto* target = static_cast<IZunEffectListTarget*>(request);
      for (int32_t i = 0; i < count && i < kCapacity; ++i) {
        target->SetSecondFlag(entries[i].flag2);
        target->SetFirstFlag(entries[i].flag1);
        target->AddText(ToUtf8(entries[i].text).c_str());
      }
      return true;
    }
  } catch (...) {
  }
  return false;
}

int32_t ZunEffect::GetParameterValue(int32_t id, double* value) {
  return GuardWithDefault<int32_t>(2, [&] {
    double v = 0.0;
    const int32_t result = ParameterValue(id, v);
    if (value) *value = v;
    return result;
  });
}

int32_t ZunEffect::SetParameterValue(int32_t id, double value) {
  return GuardWithDefault<int32_t>(2, [&] { return SetParameter(id, value); });
}

int32_t ZunEffect::GetParameterValueText(int32_t id, double value, char* buffer, int32_t capacity) {
  return GuardWithDefault<int32_t>(2, [&] {
    if (!buffer || capacity <= 0) return 0;
    if (capacity == 1) {
      buffer[0] = '\0';
      return 0;
    }
    WideString text;
    const int32_t result = ParameterValueText(id, value, text);
    if (result == 0) CopyUtf8Bounded(buffer, ToUtf8(text).c_str(), capacity);
    return result;
  });
}

void ZunEffect::ForgetProc(ZunEffectProc* proc) {
  if (fProc != proc) return;
  fProc = nullptr;
  ProcGoneHook();
}

void ZunEffect::ForgetView(EffectView* view) {
  if (fView == view) fView = nullptr;
}

void ZunEffect::DispatchClassEvent(int32_t event) {
  HandleEffectEvent(event);
  if (fProc) fProc->HandleEvent(event, 0, 0);
  if (fView) fView->HandleEvent(event, 0, 0);
}

}  // namespace VexaPluginFramework
