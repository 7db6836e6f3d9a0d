#pragma once
// The patch store on disk: a root folder with one folder per bank (named by its number,
// 0..16383), one patch document per program inside (named by its number), a ".patchcache" per
// bank folder and "banknames.xml" with the banks' display names. Every change goes to disk
// first and into the lists second; the lists are kept sorted by number.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qz7/patches/PatchURI.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class SoundDef;

class PatchBundle {
 public:
  static constexpr int32_t kMaxBank = 0x3FFF;

  struct IDName {
    int32_t number;
    WideString name;
  };

  struct ProgramFile {
    ProgramFile(int32_t n, WideString programName, std::unique_ptr<PatchURI> location)
        : number(n), name(std::move(programName)), uri(std::move(location)) {}
    ProgramFile(const ProgramFile& other)
        : number(other.number), name(other.name), uri(other.uri->Clone()) {}
    ProgramFile(ProgramFile&&) = default;
    ProgramFile& operator=(ProgramFile&&) = default;
    int32_t number;
    WideString name;
    std::unique_ptr<PatchURI> uri;
  };

  struct BankFolder {
    int32_t number;
    WideString path;
    std::vector<ProgramFile> programs;

    const ProgramFile* FindProgram(int32_t program) const;
    // The program's file, created empty when nothing has its name yet; a listed program keeps
    // its name.
    const PatchURI& GetOrCreateProgram(int32_t program, const WideString& name);
    void InsertProgram(ProgramFile file);  // a listed number keeps its entry
    // Skipped when it cannot be written: the cache only saves time.
    bool WritePatchCache(const std::string& path) const;
  };

  explicit PatchBundle(const std::string& root);
  virtual ~PatchBundle();
  PatchBundle(const PatchBundle&) = delete;
  PatchBundle& operator=(const PatchBundle&) = delete;

  void Load(SoundDef& definition);
  const WideString& GetRoot() const { return fRoot; }

  bool GetNthBank(int32_t index, int32_t& number) const;
  bool GetNthProgram(int32_t bank, int32_t index, int32_t& program) const;
  // Without a name entry, the bank number in decimal.
  WideString GetBankName(int32_t bank) const;
  // Both throw the int 1 for a bank or program that is not listed.
  WideString GetProgramName(int32_t bank, int32_t program) const;
  std::unique_ptr<PatchURI> GetProgramURI(int32_t bank, int32_t program) const;

  void CreateBank(int32_t bank, const WideString& name);
  std::unique_ptr<PatchURI> CreateProgram(int32_t bank, int32_t program, const WideString& name);
  void RenameBank(int32_t bank, const WideString& name);
  void DeleteBank(int32_t bank);
  void DeleteProgram(int32_t bank, int32_t program);

  // Copies the bank into a new folder inside `destination`, named for the bank (" 2", " 3",
  // ... when that name is taken), with its own "banknames.xml": nothing already there is
  // touched. The copies are read-only. Answers the folder made, or an empty string when the
  // bank is not listed or nothing could be copied.
  std::string ExportBank(int32_t bank, const std::string& destination);
  // Copies the banks of a folder made by ExportBank (or any store root) in under numbers not in
  // use; answers the new bank numbers. The copies stay writable.
  std::vector<int32_t> ImportBanks(SoundDef& definition, const std::string& source);

  // "banknames.xml" of a folder; what was read before a fault stays.
  static void ReadBankNames(std::vector<IDName>& names, const WideString& folder);
  static bool WriteBankNamesFile(const std::vector<IDName>& names, const WideString& folder);

 private:
  BankFolder* FindBank(int32_t bank);
  const BankFolder* FindBank(int32_t bank) const;
  BankFolder& InsertBank(int32_t bank, const WideString& path);
  void LoadBankFolder(SoundDef& definition, const WideString& path, int32_t bank);
  void WriteBankNames() const;
  void TouchRoot() const;
  void RequireRoot() const;  // std::logic_error without a patch folder

  WideString fRoot;
  std::vector<IDName> fNames;
  std::vector<BankFolder> fBanks;
};

// A file or folder name that is a whole decimal number (leading white space and a sign
// allowed, nothing after the digits) in 0..maximum.
bool ParseEntryNumber(const std::string& name, int32_t maximum, int32_t& number);
// A name that starts with a decimal number (as std::stoi reads it: white space, a sign and
// anything after the digits allowed) in 0..maximum.
bool ParseLeadingNumber(const std::string& name, int32_t maximum, int32_t& number);
// An insertion into a vector sorted by `number` that keeps an entry already there; answers it.
template <typename T>
T& InsertSorted(std::vector<T>& list, T entry) {
  auto at = std::lower_bound(list.begin(), list.end(), entry.number,
                             [](const T& e, int32_t n) { return e.number < n; });
  if (at != list.end() && at->number == entry.number) return *at;
  return *list.insert(at, std::move(entry));
}

}  // namespace VEXA_QXR_Lumora
