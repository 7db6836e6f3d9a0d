#pragma once
// What the plug-in shell, the engine and the editor see of a sound definition: its properties,
// bank and program navigation and editing, and the title pages of stored programs. Queries of
// banks and programs answer false, an empty text or 0 when they fail; navigation and edits let
// the patch manager's exceptions through.
#include <cstdint>
#include <string>

#include "core/com/VexaCOM.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class SoundDef;
class Sound;
struct PatchTitlePage;

// An engine object that knows the sound whose values a text describes.
class SoundContextSource {
 public:
  virtual Sound* GetContextSound() const = 0;

 protected:
  ~SoundContextSource() = default;
};

// One scalar property, reference counted; it must not outlive its definition.
class IParameter : public VexaCOM::IVexaUnknown {
 public:
  virtual int32_t GetID() = 0;
  virtual void GetName(WideString& name) = 0;
  virtual void GetValueTextFor(float value, const SoundContextSource* source, WideString& text,
                               WideString& unit) = 0;
  virtual void GetValueText(float value, WideString& text, WideString& unit) = 0;
  virtual void GetNumericTextFor(float value, const SoundContextSource* source, WideString& text,
                                 WideString& unit) = 0;
  virtual void GetNumericText(float value, WideString& text, WideString& unit) = 0;
  // 0 and 1 as declared, 2 for every other (continuous) kind.
  virtual int32_t GetValueKind() = 0;
  virtual float GetMax() = 0;
  virtual float GetMin() = 0;
  virtual float GetDefault() = 0;

 protected:
  ~IParameter() = default;
};

class SoundDefInterface {
 public:
  virtual ~SoundDefInterface() = default;
  virtual bool SupportsChannelCount(int32_t count) = 0;
  virtual int32_t GetTypeCode() = 0;
  // One reference for the caller; unknown ids throw std::out_of_range.
  virtual IParameter* GetParameter(int32_t id) = 0;
  virtual int32_t GetNumScalarProperties() = 0;
  virtual int32_t GetScalarPropertyID(int32_t index) = 0;
  virtual void Reserved() {}
  virtual int32_t GetNumStringProperties() = 0;
  virtual int32_t GetStringPropertyID(int32_t index) = 0;
  virtual void GetStringPropertyInfo(int32_t id, WideString& name, WideString& dflt) = 0;
  virtual void NextProgram(int32_t& bank, int32_t& program) = 0;
  virtual void PreviousProgram(int32_t& bank, int32_t& program) = 0;
  virtual void NextProgramInBank(int32_t& bank, int32_t& program) = 0;
  virtual void PreviousProgramInBank(int32_t& bank, int32_t& program) = 0;
  virtual void NextBank(int32_t& bank, int32_t& program) = 0;
  virtual void PreviousBank(int32_t& bank, int32_t& program) = 0;
  virtual void FindFreeProgramSlot(int32_t& bank, int32_t& program) = 0;
  virtual void NextFreeProgramInBank(int32_t bank, int32_t& program) = 0;
  virtual void DeleteProgram(int32_t bank, int32_t program) = 0;
  virtual void DeleteBank(int32_t bank) = 0;
  virtual int32_t AddBank(const WideString& name) = 0;
  virtual void CreateBank(int32_t bank, const WideString& name) = 0;
  virtual void RenameBank(int32_t bank, const WideString& name) = 0;
  virtual void ImportBanks(const std::string& folder) = 0;
  virtual std::string ExportBank(int32_t bank, const std::string& destination) = 0;
  virtual bool GetBankName(int32_t bank, WideString& name) = 0;
  virtual bool GetProgramName(int32_t bank, int32_t program, WideString& name) = 0;
  virtual bool GetNthBank(int32_t index, int32_t& bank, WideString& name) = 0;
  virtual bool GetNthProgram(int32_t bank, int32_t index, int32_t& program, WideString& name) = 0;
  virtual int32_t GetNumPrograms(int32_t bank) = 0;
  // The title page of a stored program, read from its document on first use; setters change
  // the copy in memory only (not the document, nor the name in the bank's list).
  virtual void GetProgramAuthor(int32_t bank, int32_t program, WideString& text) = 0;
  virtual void GetProgramCopyright(int32_t bank, int32_t program, WideString& text) = 0;
  virtual void GetProgramComment(int32_t bank, int32_t program, WideString& text) = 0;
  virtual void GetProgramKeywords(int32_t bank, int32_t program, WideString& text) = 0;
  virtual void SetProgramName(int32_t bank, int32_t program, const WideString& text) = 0;
  virtual void SetProgramAuthor(int32_t bank, int32_t program, const WideString& text) = 0;
  virtual void SetProgramCopyright(int32_t bank, int32_t program, const WideString& text) = 0;
  virtual void SetProgramComment(int32_t bank, int32_t program, const WideString& text) = 0;
  virtual void SetProgramKeywords(int32_t bank, int32_t program, const WideString& text) = 0;
};

// The interface object a definition owns; every operation goes to the definition.
class SoundDefGlue : public SoundDefInterface {
 public:
  explicit SoundDefGlue(SoundDef& definition) : fDefinition(definition) {}
  SoundDefGlue(const SoundDefGlue&) = delete;
  SoundDefGlue& operator=(const SoundDefGlue&) = delete;

  SoundDef& GetDefinition() const { return fDefinition; }

  bool SupportsChannelCount(int32_t count) override;
  int32_t GetTypeCode() override;
  IParameter* GetParameter(int32_t id) override;
  int32_t GetNumScalarProperties() override;
  int32_t GetScalarPropertyID(int32_t index) override;
  int32_t GetNumStringProperties() override;
  int32_t GetStringPropertyID(int32_t index) override;
  void GetStringPropertyInfo(int32_t id, WideString& name, WideString& dflt) override;
  void NextProgram(int32_t& bank, int32_t& program) override;
  void PreviousProgram(int32_t& bank, int32_t& program) override;
  void NextProgramInBank(int32_t& bank, int32_t& program) override;
  void PreviousProgramInBank(int32_t& bank, int32_t& program) override;
  void NextBank(int32_t& bank, int32_t& program) override;
  void PreviousBank(int32_t& bank, int32_t& program) override;
  void FindFreeProgramSlot(int32_t& bank, int32_t& program) override;
  void NextFreeProgramInBank(int32_t bank, int32_t& program) override;
  void DeleteProgram(int32_t bank, int32_t program) override;
  void DeleteBank(int32_t bank) override;
  int32_t AddBank(const WideString& name) override;
  void CreateBank(int32_t bank, const WideString& name) override;
  void RenameBank(int32_t bank, const WideString& name) override;
  void ImportBanks(const std::string& folder) override;
  std::string ExportBank(int32_t bank, const std::string& destination) override;
  bool GetBankName(int32_t bank, WideString& name) override;
  bool GetProgramName(int32_t bank, int32_t program, WideString& name) override;
  bool GetNthBank(int32_t index, int32_t& bank, WideString& name) override;
  bool GetNthProgram(int32_t bank, int32_t index, int32_t& program, WideString& name) override;
  int32_t GetNumPrograms(int32_t bank) override;
  void GetProgramAuthor(int32_t bank, int32_t program, WideString& text) override;
  void GetProgramCopyright(int32_t bank, int32_t program, WideString& text) override;
  void GetProgramComment(int32_t bank, int32_t program, WideString& text) override;
  void GetProgramKeywords(int32_t bank, int32_t program, WideString& text) override;
  void SetProgramName(int32_t bank, int32_t program, const WideString& text) override;
  void SetProgramAuthor(int32_t bank, int32_t program, const WideString& text) override;
  void SetProgramCopyright(int32_t bank, int32_t program, const WideString& text) override;
  void SetProgramComment(int32_t bank, int32_t program, const WideString& text) override;
  void SetProgramKeywords(int32_t bank, int32_t program, const WideString& text) override;

 private:
  using TitleField = WideString PatchTitlePage::*;
  void GetTitleField(int32_t bank, int32_t program, TitleField field, WideString& text);
  void SetTitleField(int32_t bank, int32_t program, TitleField field, const WideString& text);

  SoundDef& fDefinition;
};

}  // namespace VEXA_QXR_Lumora
