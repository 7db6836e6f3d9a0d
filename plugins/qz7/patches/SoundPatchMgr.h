#pragma once
// The definition's banks of stored programs as the host and the editor see them: banks sorted
// by number, each with its programs (prototypes whose settings are read when first needed, or
// all at once when an engine starts), over the store on disk, which every edit changes first.
// The change counter grows with every change; sounds compare it to notice new lists.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "win/WideString.h"

namespace libxml {
class XmlWriterCursor;
}

namespace VEXA_QXR_Lumora {

class PatchBundle;
class SoundDef;
class SoundPatch;
class SoundPatchPrototype;

class SoundPatchMgr {
 public:
  class SoundBank {
   public:
    explicit SoundBank(WideString name);
    virtual ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    const WideString& GetName() const { return fName; }
    void SetName(const WideString& name) { fName = name; }
    int32_t GetNumPrograms() const { return static_cast<int32_t>(fPrograms.size()); }
    bool IsFull() const { return fPrograms.size() >= 128; }
    // std::out_of_range "SoundPatchMgr::SoundBank::GetNthProgram" for a bad index.
    int32_t GetNthProgram(int32_t index) const;
    // std::out_of_range "SoundPatchMgr::SoundBank::GetProgramName" for a missing program.
    WideString GetProgramName(int32_t program) const;
    SoundPatchPrototype* FindProgram(int32_t program) const;
    // Replaces a program of that number (destroying its prototype) or inserts it.
    void SetProgram(int32_t program, std::unique_ptr<SoundPatchPrototype> prototype);
    bool RemoveProgram(int32_t program);
    // Steps within the bank; the answer tells whether the step wrapped around.
    bool NextProgramID(int32_t& program) const;
    bool PreviousProgramID(int32_t& program) const;
    void ReadAhead();

   private:
    using Entry = std::pair<int32_t, std::unique_ptr<SoundPatchPrototype>>;
    std::vector<Entry>::const_iterator Find(int32_t program) const;

    WideString fName;
    std::vector<Entry> fPrograms;
  };

  // Loads nothing yet; LoadAll does.
  SoundPatchMgr(SoundDef& definition, std::string rootFolder);
  virtual ~SoundPatchMgr();
  SoundPatchMgr(const SoundPatchMgr&) = delete;
  SoundPatchMgr& operator=(const SoundPatchMgr&) = delete;

  SoundDef& GetDefinition() const { return fDefinition; }
  const std::string& GetRootFolder() const { return fRootFolder; }
  PatchBundle& GetBundle() const { return *fBundle; }
  int32_t GetChangeCount() const { return fChangeCount; }

  // Queries on missing banks or programs throw std::out_of_range named by the method.
  int32_t GetNumBanks() const { return static_cast<int32_t>(fBanks.size()); }
  int32_t GetNthBank(int32_t index) const;
  WideString GetBankName(int32_t bank) const;
  int32_t GetNumPrograms(int32_t bank) const;
  int32_t GetNthProgram(int32_t bank, int32_t index) const;
  WideString GetProgramName(int32_t bank, int32_t program) const;
  SoundPatchPrototype* FindProgram(int32_t bank, int32_t program) const;
  SoundBank* FindBank(int32_t bank) const;  // null when absent
  // The first bank with a program and its lowest program; both 0 when none has one.
  void GetFirstProgram(int32_t& bank, int32_t& program) const;

  // Navigation moves a (bank, program) selection.
  void NextBank(int32_t& bank, int32_t& program) const;
  // The program becomes the bank's lowest with `lowestProgram`, else its highest.
  void PreviousBank(int32_t& bank, int32_t& program, bool lowestProgram) const;
  void NextProgram(int32_t& bank, int32_t& program) const;
  void PreviousProgram(int32_t& bank, int32_t& program) const;
  void NextProgramInBank(int32_t& bank, int32_t& program) const;
  void PreviousProgramInBank(int32_t& bank, int32_t& program) const;
  void FindFreeProgramSlot(int32_t& bank, int32_t& program) const;
  void NextFreeProgramInBank(int32_t bank, int32_t& program) const;

  // Edits go to disk first; those on a bank that does not exist do nothing.
  void CreateBank(int32_t bank, const WideString& name);
  void CreateNumberedBank(int32_t bank);
  int32_t AddBank(const WideString& name);
  void RenameBank(int32_t bank, const WideString& name);
  void DeleteBank(int32_t bank);
  void DeleteProgram(int32_t bank, int32_t program);
  void SetProgram(int32_t bank, int32_t program, std::unique_ptr<SoundPatchPrototype> prototype);
  void ImportBanks(const std::string& folder);
  void LoadAll();
  // Reads every listed program's settings now, and those of banks listed from now on as they
  // are listed: once an engine runs, a program change on its audio thread copies values
  // already read instead of opening and parsing the program's document there. Until then
  // listing stays cheap (a host's scan never pays for reading every program).
  void ReadAheadAll();
  void LoadBank(int32_t bank);
  // Stores a patch: into its own program, or as a new program at its bank and program.
  SoundPatchPrototype* SavePatch(SoundPatch& patch);

  // The device mode and name set of the MIDI Name Document, inside "MasterDeviceNames".
  void WriteDeviceMode(libxml::XmlWriterCursor& cursor) const;

 private:
  using BankEntry = std::pair<int32_t, std::unique_ptr<SoundBank>>;
  // One round over the other banks in `direction` to the next one with a program.
  void StepBank(int32_t& bank, int32_t& program, int direction, bool lowestProgram) const;
  SoundBank& AddBankEntry(int32_t bank, const WideString& name);

  SoundDef& fDefinition;
  std::string fRootFolder;
  std::unique_ptr<PatchBundle> fBundle;
  std::vector<BankEntry> fBanks;
  int32_t fChangeCount = 0;
  bool fReadAhead = false;
};

}  // namespace VEXA_QXR_Lumora
