#include "qz7/patches/PatchBundle.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "core/bundle/PathText.h"
#include "qz7/engine/patches/BinaryFile.h"
#include "qz7/patches/PatchCache.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/xml/Elements.h"
#include "qz7/patches/xml/XmlWriter.h"
#include "qz7/shell/FileUtilities.h"

namespace fs = std::filesystem;

namespace VEXA_QXR_Lumora {

namespace {

constexpr const char* kBankNamesFile = "banknames.xml";
constexpr const char* kPatchCacheFile = ".patchcache";

WideString Decimal(int64_t n) { return FromUtf8(std::to_string(n)); }

fs::path Path(const WideString& path) { return WideToPath(path); }

// A "Number" as scanf's "%u" reads it into a 32-bit number that starts at -1: white space, a
// sign and text after the digits are allowed, and a text without digits stays -1. Entries of
// any number are kept and written back, so a name survives whatever its number looks like.
int32_t BankNumber(const std::string& text) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  return end == text.c_str() ? -1 : static_cast<int32_t>(static_cast<uint32_t>(value));
}

// A "Bank" element with both "Number" and "Name"; a later one of the same number replaces the
// name.
class BankReader : public libxml::ElementReader {
 public:
  explicit BankReader(std::vector<PatchBundle::IDName>& names)
      : ElementBase("Bank"), fNames(names) {}
  void Read(libxml::Reader& reader) override {
    std::string number, name;
    if (reader.GetAttribute("Number", number) && reader.GetAttribute("Name", name)) {
      PatchBundle::IDName& entry =
          InsertSorted(fNames, PatchBundle::IDName{BankNumber(number), {}});
      entry.name = FromUtf8(name);
    }
    reader.SkipElement();
  }

 private:
  std::vector<PatchBundle::IDName>& fNames;
};

}  // namespace

bool ParseEntryNumber(const std::string& name, int32_t maximum, int32_t& number) {
  const char* text = name.c_str();
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  const char* digits = text + ((*text == '+' || *text == '-') ? 1 : 0);
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (*end != '\0' || errno == ERANGE || value < 0 || value > maximum) return false;
  number = static_cast<int32_t>(value);
  return true;
}

bool ParseLeadingNumber(const std::string& name, int32_t maximum, int32_t& number) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(name.c_str(), &end, 10);
  if (end == name.c_str() || errno == ERANGE || value < 0 || value > maximum) return false;
  number = static_cast<int32_t>(value);
  return true;
}

// ---- bank folders ----

const PatchBundle::ProgramFile* PatchBundle::BankFolder::FindProgram(int32_t program) const {
  auto at = std::lower_bound(programs.begin(), programs.end(), program,
                             [](const ProgramFile& e, int32_t n) { return e.number < n; });
  return at != programs.end() && at->number == program ? &*at : nullptr;
}

void PatchBundle::BankFolder::InsertProgram(ProgramFile file) {
  InsertSorted(programs, std::move(file));
}

const PatchURI& PatchBundle::BankFolder::GetOrCreateProgram(int32_t program,
                                                            const WideString& name) {
  if (const ProgramFile* listed = FindProgram(program)) return *listed->uri;
  fs::create_directories(Path(path));
  const WideString file = PathToWide(Path(path) / std::to_string(program));
  qz7::CreateNewFile(file, S_IRUSR | S_IWUSR);  // an existing file is left as it is
  InsertProgram(ProgramFile(program, name, MakePatchURI(file)));
  return *FindProgram(program)->uri;
}

bool PatchBundle::BankFolder::WritePatchCache(const std::string& cachePath) const {
  std::vector<PatchCacheEntry> entries;
  entries.reserve(programs.size());
  for (const ProgramFile& p : programs)
    entries.push_back({p.number, p.uri->GetModificationStamp(), p.name});
  return VEXA_QXR_Lumora::WritePatchCache(entries, cachePath);
}

// ---- the store ----

PatchBundle::PatchBundle(const std::string& root) : fRoot(FromUtf8(root)) {}

PatchBundle::~PatchBundle() = default;

PatchBundle::BankFolder* PatchBundle::FindBank(int32_t bank) {
  return const_cast<BankFolder*>(std::as_const(*this).FindBank(bank));
}

const PatchBundle::BankFolder* PatchBundle::FindBank(int32_t bank) const {
  auto at = std::lower_bound(fBanks.begin(), fBanks.end(), bank,
                             [](const BankFolder& e, int32_t n) { return e.number < n; });
  return at != fBanks.end() && at->number == bank ? &*at : nullptr;
}

PatchBundle::BankFolder& PatchBundle::InsertBank(int32_t bank, const WideString& path) {
  return InsertSorted(fBanks, BankFolder{bank, path, {}});
}

// Without a patch folder (a definition without a bundle) there is no store: nothing loads and
// nothing may be written relative to the working folder.
void PatchBundle::RequireRoot() const {
  if (fRoot.empty()) throw std::logic_error("PatchBundle: no patch folder");
}

void PatchBundle::Load(SoundDef& definition) {
  if (fRoot.empty()) return;
  ReadBankNames(fNames, fRoot);
  bool namesChanged = false;
  std::error_code ec;
  for (fs::directory_iterator it(Path(fRoot), ec), end; !ec && it != end; it.increment(ec)) {
    int32_t bank = 0;
    if (!it->is_directory(ec) || !ParseEntryNumber(it->path().filename().string(), kMaxBank, bank))
      continue;
    const size_t before = fNames.size();
    InsertSorted(fNames, IDName{bank, Decimal(int64_t{bank} + 1)});
    namesChanged |= fNames.size() != before;
    LoadBankFolder(definition, PathToWide(it->path()), bank);
  }
  if (namesChanged) WriteBankNames();
}

void PatchBundle::LoadBankFolder(SoundDef& definition, const WideString& path, int32_t bank) {
  BankFolder& folder = InsertBank(bank, path);
  const std::string cachePath = (Path(path) / kPatchCacheFile).string();
  std::vector<PatchCacheEntry> cache;
  ReadPatchCache(cache, cachePath);
  bool stale = false;
  std::error_code ec;
  for (fs::directory_iterator it(Path(path), ec), end; !ec && it != end; it.increment(ec)) {
    int32_t program = 0;
    if (!it->is_regular_file(ec) || !ParseEntryNumber(it->path().filename().string(),
                                                      std::numeric_limits<int32_t>::max(), program))
      continue;
    auto uri = MakePatchURI(PathToWide(it->path()));
    auto cached =
        std::lower_bound(cache.begin(), cache.end(), program,
                         [](const PatchCacheEntry& e, int32_t n) { return e.program < n; });
    if (cached != cache.end() && cached->program == program &&
        cached->stamp == uri->GetModificationStamp()) {
      folder.InsertProgram(ProgramFile(program, cached->name, std::move(uri)));
      continue;
    }
    WideString name;
    if (!definition.ReadPatchTitle(name, *uri)) continue;
    folder.InsertProgram(ProgramFile(program, name, std::move(uri)));
    stale = true;
  }
  if (stale) folder.WritePatchCache(cachePath);
}

bool PatchBundle::GetNthBank(int32_t index, int32_t& number) const {
  if (index < 0 || static_cast<size_t>(index) >= fBanks.size()) return false;
  number = fBanks[static_cast<size_t>(index)].number;
  return true;
}

bool PatchBundle::GetNthProgram(int32_t bank, int32_t index, int32_t& program) const {
  const BankFolder* folder = FindBank(bank);
  if (!folder || index < 0 || static_cast<size_t>(index) >= folder->programs.size()) return false;
  program = folder->programs[static_cast<size_t>(index)].number;
  return true;
}

WideString PatchBundle::GetBankName(int32_t bank) const {
  auto at = std::lower_bound(fNames.begin(), fNames.end(), bank,
                             [](const IDName& e, int32_t n) { return e.number < n; });
  return at != fNames.end() && at->number == bank ? at->name : Decimal(bank);
}

WideString PatchBundle::GetProgramName(int32_t bank, int32_t program) const {
  const BankFolder* folder = FindBank(bank);
  const ProgramFile* file = folder ? folder->FindProgram(program) : nullptr;
  if (!file) throw 1;
  return file->name;
}

std::unique_ptr<PatchURI> PatchBundle::GetProgramURI(int32_t bank, int32_t program) const {
  const BankFolder* folder = FindBank(bank);
  const ProgramFile* file = folder ? folder->FindProgram(program) : nullptr;
  if (!file) throw 1;
  return file->uri->Clone();
}

void PatchBundle::CreateBank(int32_t bank, const WideString& name) {
  if (FindBank(bank)) return;
  RequireRoot();
  const fs::path folder = Path(fRoot) / std::to_string(bank);
  fs::create_directories(folder);
  InsertSorted(fNames, IDName{bank, name});
  InsertBank(bank, PathToWide(folder));
  WriteBankNames();
  TouchRoot();
}

std::unique_ptr<PatchURI> PatchBundle::CreateProgram(int32_t bank, int32_t program,
                                                     const WideString& name) {
  RequireRoot();
  if (!FindBank(bank)) CreateBank(bank, Decimal(bank));
  auto uri = FindBank(bank)->GetOrCreateProgram(program, name).Clone();
  TouchRoot();
  return uri;
}

void PatchBundle::RenameBank(int32_t bank, const WideString& name) {
  if (!FindBank(bank)) return;
  InsertSorted(fNames, IDName{bank, {}}).name = name;
  WriteBankNames();
  TouchRoot();
}

void PatchBundle::DeleteBank(int32_t bank) {
  BankFolder* folder = FindBank(bank);
  if (!folder) return;
  std::error_code ec;
  fs::remove_all(Path(folder->path), ec);
  fBanks.erase(fBanks.begin() + (folder - fBanks.data()));
  auto name = std::lower_bound(fNames.begin(), fNames.end(), bank,
                               [](const IDName& e, int32_t n) { return e.number < n; });
  if (name != fNames.end() && name->number == bank) {
    fNames.erase(name);
    WriteBankNames();
  }
  TouchRoot();
}

void PatchBundle::DeleteProgram(int32_t bank, int32_t program) {
  BankFolder* folder = FindBank(bank);
  if (!folder) return;
  if (const ProgramFile* file = folder->FindProgram(program)) {
    std::error_code ec;
    fs::remove(file->uri->GetPath(), ec);
    folder->programs.erase(folder->programs.begin() + (file - folder->programs.data()));
  }
  TouchRoot();
}

// ---- export and import ----

namespace {

// A folder name holds 255 bytes; this leaves room for the " 2", " 3", ... of a taken name.
constexpr size_t kFolderNameBytes = 240;

// A folder name from a bank name: no separators, not "." or "..", not empty, not too long
// (cut before a whole character).
std::string FolderNameFor(const WideString& bankName, int32_t bank) {
  std::string name = ToUtf8(bankName);
  if (name.size() > kFolderNameBytes) {
    size_t cut = kFolderNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  if (name.empty() || name == "." || name == "..") name = "Bank " + std::to_string(bank);
  return name;
}

}  // namespace

std::string PatchBundle::ExportBank(int32_t bank, const std::string& destination) {
  const BankFolder* folder = FindBank(bank);
  if (!folder) return {};
  std::error_code ec;
  fs::create_directories(destination, ec);
  if (ec) return {};
  const std::string base = FolderNameFor(GetBankName(bank), bank);
  fs::path target = fs::path(destination) / base;
  // A new folder of its own: nothing that is already there is replaced, be it a folder or a
  // file of that name.
  for (int n = 2; !fs::create_directory(target, ec); ++n) {
    if (ec && ec != std::errc::file_exists) return {};
    target = fs::path(destination) / (base + " " + std::to_string(n));
  }
  const fs::path bankTarget = target / Path(folder->path).filename();
  bool copied = false;
  try {
    fs::create_directory(bankTarget);
    for (const auto& entry : fs::directory_iterator(Path(folder->path))) {
      const std::string name = entry.path().filename().string();
      int32_t program = 0;
      if (!entry.is_regular_file() ||
          !ParseLeadingNumber(name, std::numeric_limits<int32_t>::max(), program))
        continue;
      try {
        fs::copy_file(entry.path(), bankTarget / name);
        fs::permissions(bankTarget / name,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        copied = true;
      } catch (const fs::filesystem_error&) {
        // The others still go.
      }
    }
  } catch (const fs::filesystem_error&) {
  }
  if (copied && WriteBankNamesFile({IDName{bank, GetBankName(bank)}}, PathToWide(target)))
    return target.string();
  fs::remove_all(target, ec);
  return {};
}

std::vector<int32_t> PatchBundle::ImportBanks(SoundDef& definition, const std::string& source) {
  RequireRoot();
  std::vector<int32_t> added;
  std::vector<IDName> sourceNames;
  ReadBankNames(sourceNames, FromUtf8(source));
  if (sourceNames.empty()) return added;

  // Source numbers that are free keep them; the others, in ascending order, take the lowest
  // free numbers above the one assigned before.
  std::vector<std::pair<int32_t, int32_t>> mapping;
  std::vector<int32_t> taken;
  int32_t next = -1;
  for (const IDName& s : sourceNames)
    if (!FindBank(s.number)) taken.push_back(s.number);
  for (const IDName& s : sourceNames) {
    if (!FindBank(s.number)) {
      mapping.emplace_back(s.number, s.number);
      continue;
    }
    auto used = [&](int32_t n) {
      return FindBank(n) || std::find(taken.begin(), taken.end(), n) != taken.end();
    };
    do ++next;
    while (next <= kMaxBank && used(next));
    if (next > kMaxBank) break;
    taken.push_back(next);
    mapping.emplace_back(s.number, next);
  }

  std::error_code ec;
  for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    int32_t number = 0;
    if (!it->is_directory(ec) ||
        !ParseLeadingNumber(it->path().filename().string(), kMaxBank, number))
      continue;
    auto map = std::find_if(mapping.begin(), mapping.end(),
                            [&](const auto& m) { return m.first == number; });
    auto name = std::find_if(sourceNames.begin(), sourceNames.end(),
                             [&](const IDName& n) { return n.number == number; });
    if (map == mapping.end() || name == sourceNames.end() || FindBank(map->second)) continue;
    const int32_t bank = map->second;
    const fs::path folder = Path(fRoot) / std::to_string(bank);
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) continue;
    BankFolder& record = InsertBank(bank, PathToWide(folder));
    InsertSorted(fNames, IDName{bank, name->name});
    added.push_back(bank);
    std::error_code walk;
    for (fs::directory_iterator f(it->path(), walk), fend; !walk && f != fend; f.increment(walk)) {
      int32_t program = 0;
      if (!f->is_regular_file(walk) ||
          !ParseLeadingNumber(f->path().filename().string(), std::numeric_limits<int32_t>::max(),
                              program))
        continue;
      const fs::path copy = folder / f->path().filename();
      std::error_code copied;
      fs::copy_file(f->path(), copy, copied);
      if (copied) continue;
      // Imported programs are the user's to edit: the copy is made writable.
      fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                      copied);
      auto uri = MakePatchURI(PathToWide(copy));
      WideString title;
      if (definition.ReadPatchTitle(title, *uri))
        record.InsertProgram(ProgramFile(program, title, std::move(uri)));
    }
  }
  WriteBankNames();
  return added;
}

// ---- bank names ----

void PatchBundle::ReadBankNames(std::vector<IDName>& names, const WideString& folder) {
  names.clear();
  try {
    libxml::Reader reader((Path(folder) / kBankNamesFile).string());
    if (!reader.MoveToFirstElement()) return;
    std::vector<std::unique_ptr<libxml::ElementReader>> children;
    children.push_back(std::make_unique<BankReader>(names));
    // The root's own name is not looked at.
    libxml::SimpleElementReader banks("BankNames", std::move(children));
    banks.Read(reader);
  } catch (...) {
    // What was read so far stays.
  }
}

bool PatchBundle::WriteBankNamesFile(const std::vector<IDName>& names, const WideString& folder) {
  try {
    libxml::XmlWriterCursor cursor("BankNames");
    for (const IDName& n : names) {
      cursor.AddChild("Bank");
      cursor.SetAttribute("Number", std::to_string(n.number));
      cursor.SetAttribute("Name", ToUtf8(n.name));
      cursor.MoveToParent();
    }
    libxml::XmlDocument document(cursor.Release());
    return document.Save((Path(folder) / kBankNamesFile).string()) >= 0;
  } catch (...) {
    return false;
  }
}

void PatchBundle::WriteBankNames() const { WriteBankNamesFile(fNames, fRoot); }

void PatchBundle::TouchRoot() const { qz7::TouchFile(fRoot); }

}  // namespace VEXA_QXR_Lumora
