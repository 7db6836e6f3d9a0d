#pragma once
// The definition's banks of stored programs. This build holds no patch store yet: the manager
// has no banks, answers every query as a manager without banks does, and refuses the edits
// that would create banks on disk. The store that fills it replaces SoundPatchMgr.cpp.
#include <cstdint>
#include <string>

#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class SoundDef;
class SoundPatch;
class SoundPatchPrototype;

class SoundPatchMgr {
 public:
  // Loads nothing yet; LoadAll does.
  SoundPatchMgr(SoundDef& definition, std::string rootFolder);
  virtual ~SoundPatchMgr();
  SoundPatchMgr(const SoundPatchMgr&) = delete;
  SoundPatchMgr& operator=(const SoundPatchMgr&) = delete;

  SoundDef& GetDefinition() const { return fDefinition; }
  const std::string& GetRootFolder() const { return fRootFolder; }
  int32_t GetChangeCount() const { return fChangeCount; }
  int32_t GetNumBanks() const;

  // Navigation moves a (bank, program) selection.
  void NextBank(int32_t& bank, int32_t& program) const;
  void PreviousBank(int32_t& bank, int32_t& program, bool lowestProgram) const;
  void NextProgram(int32_t& bank, int32_t& program) const;
  void PreviousProgram(int32_t& bank, int32_t& program) const;
  void NextProgramInBank(int32_t& bank, int32_t& program) const;
  void PreviousProgramInBank(int32_t& bank, int32_t& program) const;
  void FindFreeProgramSlot(int32_t& bank, int32_t& program) const;
  void NextFreeProgramInBank(int32_t bank, int32_t& program) const;

  // Edits go to disk first; those on a bank that does not exist do nothing.
  void CreateBank(int32_t bank, const WideString& name);
  int32_t AddBank(const WideString& name);
  void RenameBank(int32_t bank, const WideString& name);
  void DeleteBank(int32_t bank);
  void DeleteProgram(int32_t bank, int32_t program);
  void ImportBanks(const WideString& folder, const std::string& options);
  void LoadAll();
  // Stores a patch that has no prototype as a new program at its bank and program.
  SoundPatchPrototype* SavePatch(SoundPatch& patch);

 private:
  SoundDef& fDefinition;
  std::string fRootFolder;
  int32_t fChangeCount = 0;
};

}  // namespace VEXA_QXR_Lumora
