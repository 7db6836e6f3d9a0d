#pragma once
// One effect instance, host layer: IZunEffect and IZunEffectPublicSettingsAPI as guarded
// calls of the effect's own operations, and the effect's identity (owning class, variant,
// mode, name, open flag, the processor and view it last handed out). ZunRenderer fills in
// the operations.
#include <cstdint>

#include "core/com/ImplementsCOM.h"
#include "core/com/InterfaceIDs.h"
#include "host/ZunEffectInterfaces.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

class ZunEffectClass;
class ZunPlugin;
class ZunEffectProc;
class EffectView;

class ZunEffect
    : public VexaCOM::ImplementsCOM<IZunEffect, kZunEffectUUID>,
      public VexaCOM::ImplementsCOM<IZunEffectPublicSettingsAPI, kZunEffectPublicSettingsAPIUUID> {
 public:
  ZunEffect(ZunEffectClass& owner, int32_t variantId, int32_t mode);
  ~ZunEffect() override;

  // IZunEffect
  void Open(const HostTextRecord* name) final;
  void Close(intptr_t a, intptr_t b, intptr_t c) final;
  void SetName(const HostTextRecord* name) final;
  IZunEffectClass* GetClass() final;
  IZunEffectSettings* GetSettings() final;
  IZunEffectPane* GetView(VexaErrorInfo* error) final;
  IZunEffectProc* CreateProc(VexaErrorInfo* error, IZunProcessingContext* context,
                             int32_t mode) final;
  int32_t GetMode() final { return fMode; }
  int32_t GetVariantID() final { return fVariantId; }
  int32_t GetExtraOutputCount() final;
  void GetParameterText(int32_t id, double value, HostTextRecord* text) final;
  uint8_t IsOpen() final { return fOpen; }
  void ForwardToKernel(intptr_t a, intptr_t b, intptr_t c) final;
  bool HandleRequest(int32_t type, intptr_t word, void* request) final;

  // IZunEffectPublicSettingsAPI: 0 done, 1 no such parameter, 2 not a scalar (or a failure).
  int32_t GetParameterValue(int32_t id, double* value) final;
  int32_t SetParameterValue(int32_t id, double value) final;
  int32_t GetParameterValueText(int32_t id, double value, char* buffer, int32_t capacity) final;

  ZunEffectClass& GetOwnerClass() { return fOwner; }
  const WideString& GetName() const { return fName; }
  ZunEffectProc* GetProc() const { return fProc; }
  // Whether the host holds a view of this effect (none before it asks, none after it goes).
  bool HasView() const { return fView != nullptr; }

  // A processor or a view being destroyed: the effect forgets it (only when it is the one
  // remembered).
  void ForgetProc(ZunEffectProc* proc);
  void ForgetView(EffectView* view);

  // A class event: the effect's own handling, then its processor's, then its view's.
  void DispatchClassEvent(int32_t event);

  // The effect's own operations.
  virtual void SignalHost() {}
  virtual void HandleEffectEvent(int32_t) {}

 protected:
  virtual void NameChangedHook() {}
  virtual EffectView* MakeView() = 0;
  virtual ZunEffectProc* MakeProc(IZunProcessingContext* context, int32_t mode) = 0;
  virtual int32_t ExtraOutputCount() = 0;
  virtual int32_t ParameterValueText(int32_t id, double value, WideString& text) = 0;
  virtual WideString ParameterText(int32_t id, double value) = 0;
  virtual void KernelEffectCall(intptr_t a, intptr_t b, intptr_t c) = 0;
  virtual IZunEffectSettings* SettingsInterface() = 0;
  virtual void OpenHook() {}
  virtual void CloseHook() {}
  // A list of up to 128 entries for request type 5; the framework's effects have none.
  struct ListEntry {
    WideString text;
    uint8_t flag1;
    uint8_t flag2;
  };
  virtual bool ListHook(ListEntry*, int32_t /*capacity*/, int32_t& /*count*/) { return false; }
  virtual int32_t ParameterValue(int32_t id, double& value) = 0;
  virtual int32_t SetParameter(int32_t id, double value) = 0;
  virtual void AfterProcHook() {}
  virtual void ProcGoneHook() {}
  virtual void FillHook(void* record);

 private:
  ZunEffectClass& fOwner;
  ZunEffectProc* fProc = nullptr;
  EffectView* fView = nullptr;
  WideString fName;
  int32_t fVariantId;
  int32_t fMode;
  uint8_t fOpen = 1;
};

// A new framework effect of the variant (one reference, for the host).
ZunEffect* NewRenderer(ZunPlugin& owner, int32_t variantId, int32_t mode);

}  // namespace VexaPluginFramework
