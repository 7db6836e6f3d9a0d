#pragma once
// What vexahost does with a plug-in's class objects and effects, as the host does it: the
// class prepared with its host handle, effects made from it, settings lists written and
// applied, parameters set and read through the public settings interface.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandSupport.h"
#include "PluginLibrary.h"
#include "core/settings/IZunEffectSettings.h"
#include "host/HostRender.h"
#include "host/IVexaStream.h"
#include "host/MemoryVexaStream.h"
#include "host/ZunEffectInterfaces.h"

class IZunEffectAutomationMgr;

namespace vexahost {

// One reference to a host-side interface.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* adopted) : fPtr(adopted) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& o) noexcept : fPtr(o.fPtr) { o.fPtr = nullptr; }
  Ref& operator=(Ref&& o) noexcept {
    std::swap(fPtr, o.fPtr);
    return *this;
  }
  ~Ref() {
    if (fPtr) fPtr->Release();
  }
  T* get() const { return fPtr; }
  T* operator->() const { return fPtr; }
  explicit operator bool() const { return fPtr != nullptr; }

 private:
  T* fPtr = nullptr;
};

// Asks `object` for the interface with the identifier's text form; null when it has none.
template <class T>
Ref<T> Query(VexaCOM::IVexaUnknown* object, const char* uuidText) {
  uint8_t iid[16];
  VexaCOM::ParseUUIDText(uuidText, iid);
  void* out = nullptr;
  if (!object || object->QueryInterface(iid, &out) != 0) return Ref<T>();
  return Ref<T>(static_cast<T*>(out));
}

struct ParamInfo {
  int32_t id;
  std::string name;
  uint16_t type, flags;
  double minimum, maximum, mid, def;

  bool IsNumber() const { return flags != 4; }
  // Steps, or an integer in the host's form: only whole values are ones it can hold.
  bool TakesWholeNumbers() const { return (flags & 1) != 0 || type <= 4; }
  // "1 (Gain)"
  std::string Label() const;
};

class ClassSession {
 public:
  // Class `index` of the library, given a host handle; the host also learns the host form
  // of each parameter for reading its own preset files.
  ClassSession(PluginLibrary& library, int32_t index);

  IZunEffectClass* Class() const { return fClass.get(); }
  std::string Name() const;
  std::vector<int32_t> VariantIds() const;
  // The parameters the class lists, in its order.
  const std::vector<ParamInfo>& Params() const { return fParams; }
  const ParamInfo* FindParam(int32_t id) const;
  // The parameter that switches the effect's bypass, when the class declares one.
  std::optional<int32_t> BypassParam() const;
  std::string ValueText(int32_t id, double value) const;
  int32_t DefaultVariant() const;
  // The variant asked for, else the first; throws UsageError for one the class lacks.
  int32_t ChooseVariant(std::optional<int32_t> asked) const;
  uint32_t Maker() const { return fMaker; }
  uint32_t Product() const { return fProduct; }

 private:
  Ref<IZunEffectClass> fClass;
  uint32_t fMaker = 0, fProduct = 0;
  std::vector<ParamInfo> fParams;
};

class EffectSession {
 public:
  EffectSession(ClassSession& owner, int32_t variantId);
  ~EffectSession();

  IZunEffect* Effect() const { return fEffect; }
  IZunEffectSettings* Settings() const { return fSettings; }
  int32_t Variant() const { return fVariant; }
  // The parameter a value is for, once checked as a host checks what it sends: the class
  // lists the parameter, this effect's variant has it, it is a number, and the value lies in
  // its range (a whole number where the parameter steps). Throws UsageError saying which
  // parameter, its range and the value.
  const ParamInfo& CheckValue(int32_t id, double value) const;
  // Throws CommandError when the effect refuses the value.
  void SetValue(int32_t id, double value);
  double GetValue(int32_t id) const;

  // An effect that holds its plug-in's state only while it processes (one without the public
  // settings interface: a bridged plug-in) gets a processor of this session's own, as an effect
  // inserted in a track has, so that values set before and after reach its plug-in, and
  // settings lists are written from and applied to the plug-in itself. Nothing for other
  // effects. Not for a session whose caller makes a processor of its own.
  void Engage();
  // True for an effect whose plug-in hears values set through the host only as it processes
  // (its processor in the next block, its controller in the idle work after it).
  bool HearsValuesOnlyWhileProcessing() const { return !fPublic; }

  // The effect's state as the host keeps it: every setting in one settings list.
  Ref<MemoryVexaStream> WriteSettingsList() const;
  // A settings list from a preset: each setting goes to the effect (the bypass to its
  // bypass switch). Throws CommandError when the list or a setting is bad.
  void ApplySettingsList(IVexaStream* list);

 private:
  // Silent blocks through the session's processor, then the idle work, so that values set
  // since the last time reach the plug-in's processor and its controller.
  void Settle() const;

  ClassSession& fOwner;
  int32_t fVariant;
  IZunEffect* fEffect = nullptr;  // one reference
  IZunEffectSettings* fSettings = nullptr;
  Ref<IZunEffectPublicSettingsAPI> fPublic;
  IZunEffectAutomationMgr* fAutomation = nullptr;  // the ramp set's
  // The engaged effect's processor and the timeline it plays on.
  std::unique_ptr<HostProcessingContext> fContext;
  mutable HostTimeline fTimeline;
  Ref<IZunEffectProc> fProc;
  mutable bool fUnsettled = false;
};

// What a command that makes an effect is told about it: the class, the variant, and values to
// set (finite numbers here; EffectSession::CheckValue checks them against the parameter).
struct EffectChoice {
  int32_t classIndex = 0;
  std::optional<int32_t> variant;
  std::vector<std::pair<int32_t, double>> values;
};
// Declares --class and --variant (`variantDefault`: what an absent one means) and, with a
// `setHelp`, the repeatable --set ID=VALUE.
void AddEffectOptions(CommandLine& line, EffectChoice& choice, const std::string& variantDefault,
                      const std::string& setHelp = "");

// The class's user preset manager (one reference); throws CommandError when it has none.
Ref<IZunEffectUserPresetMgr> UserPresets(ClassSession& session);
// A preset file of any kind loaded into the effect: the host's own ".preset" files through
// the host library, everything else through the class's user preset manager. Throws
// CommandError naming the file and saying what is wrong with it in words.
void LoadPresetFile(ClassSession& session, EffectSession& effect, const std::string& path);

// Reads a whole file (at most `limit` bytes); throws CommandError.
std::vector<uint8_t> ReadFileBytes(const std::string& path, size_t limit);
std::string ErrorText(const VexaErrorInfo& error);

}  // namespace vexahost
