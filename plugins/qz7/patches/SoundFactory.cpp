#include "qz7/patches/SoundFactory.h"

#include <mutex>
#include <stdexcept>

#include "core/com/ImplementsCOM.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/SoundPatch.h"
#include "qz7/patches/SoundPatchMgr.h"
#include "qz7/patches/SoundSettings.h"

namespace VEXA_QXR_Lumora {

const VexaCOM::UUIDPtr kISoundFactoryUUID =
    VexaCOM::MakeUUIDFromText("{E965FCA2-1D27-40FB-AE1D-933100C01C6A}");
const VexaCOM::UUIDPtr kIParameterUUID =
    VexaCOM::MakeUUIDFromText("{8EA57577-1A80-4B3B-B965-937EF764F815}");

// ---- the registry ----

SoundFactory& SoundFactory::Get() {
  static SoundFactory instance;
  return instance;
}

SoundFactory::~SoundFactory() = default;

void SoundFactory::Register(std::unique_ptr<SoundDef> definition) {
  if (definition) fDefinitions.push_back(std::move(definition));
}

int32_t SoundFactory::GetTypeCode(int32_t index) const {
  if (index < 0 || index >= GetNumSoundDefs()) {
    throw std::out_of_range("invalid vector<T> subscript");
  }
  return fDefinitions[static_cast<size_t>(index)]->GetTypeCode();
}

SoundDef* SoundFactory::FindSoundDef(int32_t typeCode) const {
  for (const auto& definition : fDefinitions) {
    if (definition->GetTypeCode() == typeCode) return definition.get();
  }
  return nullptr;
}

SoundDefInterface* SoundFactory::FindSoundDefInterface(int32_t typeCode) const {
  const SoundDef* definition = FindSoundDef(typeCode);
  return definition ? definition->GetSoundDefInterface() : nullptr;
}

Sound* SoundFactory::CreateSound(System* system, SoundOwner* owner, int32_t typeCode,
                                 int32_t mode) const {
  SoundDef* definition = FindSoundDef(typeCode);
  if (!definition || !definition->SupportsOutputMode(mode)) return nullptr;
  return definition->CreateSound(system, owner, mode);
}

namespace {

class SoundFactoryGlue final : public VexaCOM::ImplementsCOM<ISoundFactory, kISoundFactoryUUID> {
 public:
  int32_t GetNumSoundDefs() override { return SoundFactory::Get().GetNumSoundDefs(); }
  int32_t GetSoundTypeCode(int32_t index) override {
    return SoundFactory::Get().GetTypeCode(index);
  }
  SoundDefInterface* GetSoundDef(int32_t typeCode) override {
    return SoundFactory::Get().FindSoundDefInterface(typeCode);
  }
};

class ParamInterface final : public VexaCOM::ImplementsCOM<IParameter, kIParameterUUID> {
 public:
  explicit ParamInterface(const ScalarPropertyInfo& info) : fInfo(info) {}

  int32_t GetID() override { return fInfo.GetID(); }
  void GetName(WideString& name) override { fInfo.GetName(name); }
  void GetValueTextFor(float value, const SoundContextSource* source, WideString& text,
                       WideString& unit) override {
    fInfo.GetValueDescriptor()->GetValueTextFor(Context(source), value, text, unit);
  }
  void GetValueText(float value, WideString& text, WideString& unit) override {
    fInfo.GetValueDescriptor()->GetValueText(value, text, unit);
  }
  void GetNumericTextFor(float value, const SoundContextSource* source, WideString& text,
                         WideString& unit) override {
    fInfo.GetValueDescriptor()->GetNumericTextFor(Context(source), value, text, unit);
  }
  void GetNumericText(float value, WideString& text, WideString& unit) override {
    fInfo.GetValueDescriptor()->GetNumericText(value, text, unit);
  }
  int32_t GetValueKind() override {
    const int32_t kind = fInfo.GetValueKind();
    return kind == 0 || kind == 1 ? kind : 2;
  }
  float GetMax() override { return fInfo.GetMax(); }
  float GetMin() override { return fInfo.GetMin(); }
  float GetDefault() override { return fInfo.GetDefault(); }

 private:
  static Sound* Context(const SoundContextSource* source) {
    return source ? source->GetContextSound() : nullptr;
  }

  const ScalarPropertyInfo& fInfo;
};

}  // namespace

ISoundFactory* CreateSoundFactoryGlue() { return new SoundFactoryGlue(); }

// ---- the definition's interface ----

bool SoundDefGlue::SupportsChannelCount(int32_t count) {
  return fDefinition.SupportsChannelCount(count);
}
int32_t SoundDefGlue::GetTypeCode() { return fDefinition.GetTypeCode(); }

IParameter* SoundDefGlue::GetParameter(int32_t id) {
  return new ParamInterface(*fDefinition.GetScalarPropertyInfo(id));
}

int32_t SoundDefGlue::GetNumScalarProperties() { return fDefinition.GetNumScalarProperties(); }
int32_t SoundDefGlue::GetScalarPropertyID(int32_t index) {
  return fDefinition.GetScalarPropertyInfoByIndex(index)->GetID();
}
int32_t SoundDefGlue::GetNumStringProperties() { return fDefinition.GetNumStringProperties(); }
int32_t SoundDefGlue::GetStringPropertyID(int32_t index) {
  return fDefinition.GetStringPropertyInfoByIndex(index)->GetID();
}

void SoundDefGlue::GetStringPropertyInfo(int32_t id, WideString& name, WideString& dflt) {
  const PropertyInfo* info = fDefinition.GetStringPropertyInfo(id);
  info->GetName(name);
  const auto* string = dynamic_cast<const StringPropertyInfo*>(info);
  dflt = string ? string->GetDefault() : WideString();
}

void SoundDefGlue::NextProgram(int32_t& bank, int32_t& program) {
  fDefinition.NextProgram(bank, program);
}
void SoundDefGlue::PreviousProgram(int32_t& bank, int32_t& program) {
  fDefinition.PreviousProgram(bank, program);
}
void SoundDefGlue::NextProgramInBank(int32_t& bank, int32_t& program) {
  fDefinition.NextProgramInBank(bank, program);
}
void SoundDefGlue::PreviousProgramInBank(int32_t& bank, int32_t& program) {
  fDefinition.PreviousProgramInBank(bank, program);
}
void SoundDefGlue::NextBank(int32_t& bank, int32_t& program) {
  fDefinition.NextBank(bank, program);
}
void SoundDefGlue::PreviousBank(int32_t& bank, int32_t& program) {
  fDefinition.PreviousBank(bank, program);
}
void SoundDefGlue::FindFreeProgramSlot(int32_t& bank, int32_t& program) {
  fDefinition.FindFreeProgramSlot(bank, program);
}
void SoundDefGlue::NextFreeProgramInBank(int32_t bank, int32_t& program) {
  fDefinition.NextFreeProgramInBank(bank, program);
}
void SoundDefGlue::DeleteProgram(int32_t bank, int32_t program) {
  fDefinition.DeleteProgram(bank, program);
}
void SoundDefGlue::DeleteBank(int32_t bank) { fDefinition.DeleteBank(bank); }
int32_t SoundDefGlue::AddBank(const WideString& name) { return fDefinition.AddBank(name); }
void SoundDefGlue::CreateBank(int32_t bank, const WideString& name) {
  fDefinition.CreateBank(bank, name);
}
void SoundDefGlue::RenameBank(int32_t bank, const WideString& name) {
  fDefinition.RenameBank(bank, name);
}
void SoundDefGlue::ImportBanks(const std::string& folder) { fDefinition.ImportBanks(folder); }
std::string SoundDefGlue::ExportBank(int32_t bank, const std::string& destination) {
  return fDefinition.ExportBank(bank, destination);
}

namespace {

// The name `query` answers, or an empty name and false when it throws.
template <class Query>
bool NameOrNothing(WideString& name, Query query) {
  try {
    name = query();
    return true;
  } catch (const std::exception&) {
    name.clear();
    return false;
  }
}

}  // namespace

bool SoundDefGlue::GetBankName(int32_t bank, WideString& name) {
  const std::lock_guard lock(fDefinition.StoreLock());
  return NameOrNothing(name, [&] { return fDefinition.GetPatchMgr().GetBankName(bank); });
}

bool SoundDefGlue::GetProgramName(int32_t bank, int32_t program, WideString& name) {
  const std::lock_guard lock(fDefinition.StoreLock());
  return NameOrNothing(name,
                       [&] { return fDefinition.GetPatchMgr().GetProgramName(bank, program); });
}

bool SoundDefGlue::GetNthBank(int32_t index, int32_t& bank, WideString& name) {
  const std::lock_guard lock(fDefinition.StoreLock());
  try {
    const auto& manager = fDefinition.GetPatchMgr();
    const int32_t found = manager.GetNthBank(index);
    name = manager.GetBankName(found);
    bank = found;
    return true;
  } catch (const std::exception&) {
    name.clear();
    bank = 0;
    return false;
  }
}

bool SoundDefGlue::GetNthProgram(int32_t bank, int32_t index, int32_t& program, WideString& name) {
  const std::lock_guard lock(fDefinition.StoreLock());
  try {
    const auto& manager = fDefinition.GetPatchMgr();
    const int32_t found = manager.GetNthProgram(bank, index);
    name = manager.GetProgramName(bank, found);
    program = found;
    return true;
  } catch (const std::exception&) {
    name.clear();
    return false;
  }
}

int32_t SoundDefGlue::GetNumPrograms(int32_t bank) {
  const std::lock_guard lock(fDefinition.StoreLock());
  try {
    return fDefinition.GetPatchMgr().GetNumPrograms(bank);
  } catch (const std::exception&) {
    return 0;
  }
}

void SoundDefGlue::GetTitleField(int32_t bank, int32_t program, TitleField field,
                                 WideString& text) {
  const std::lock_guard lock(fDefinition.StoreLock());
  try {
    SoundPatchPrototype* prototype = fDefinition.GetPatchMgr().FindProgram(bank, program);
    text = prototype ? prototype->GetSettings().GetTitlePage().*field : WideString();
  } catch (const std::exception&) {
    text.clear();
  }
}

void SoundDefGlue::SetTitleField(int32_t bank, int32_t program, TitleField field,
                                 const WideString& text) {
  const std::lock_guard lock(fDefinition.StoreLock());
  try {
    if (SoundPatchPrototype* prototype = fDefinition.GetPatchMgr().FindProgram(bank, program)) {
      prototype->GetSettings().GetTitlePage().*field = text;
    }
  } catch (const std::exception&) {
    // A program whose document cannot be read keeps nothing.
  }
}

void SoundDefGlue::GetProgramAuthor(int32_t bank, int32_t program, WideString& text) {
  GetTitleField(bank, program, &PatchTitlePage::author, text);
}
void SoundDefGlue::GetProgramCopyright(int32_t bank, int32_t program, WideString& text) {
  GetTitleField(bank, program, &PatchTitlePage::copyright, text);
}
void SoundDefGlue::GetProgramComment(int32_t bank, int32_t program, WideString& text) {
  GetTitleField(bank, program, &PatchTitlePage::comment, text);
}
void SoundDefGlue::GetProgramKeywords(int32_t bank, int32_t program, WideString& text) {
  GetTitleField(bank, program, &PatchTitlePage::keywords, text);
}
void SoundDefGlue::SetProgramName(int32_t bank, int32_t program, const WideString& text) {
  SetTitleField(bank, program, &PatchTitlePage::name, text);
}
void SoundDefGlue::SetProgramAuthor(int32_t bank, int32_t program, const WideString& text) {
  SetTitleField(bank, program, &PatchTitlePage::author, text);
}
void SoundDefGlue::SetProgramCopyright(int32_t bank, int32_t program, const WideString& text) {
  SetTitleField(bank, program, &PatchTitlePage::copyright, text);
}
void SoundDefGlue::SetProgramComment(int32_t bank, int32_t program, const WideString& text) {
  SetTitleField(bank, program, &PatchTitlePage::comment, text);
}
void SoundDefGlue::SetProgramKeywords(int32_t bank, int32_t program, const WideString& text) {
  SetTitleField(bank, program, &PatchTitlePage::keywords, text);
}

}  // namespace VEXA_QXR_Lumora
