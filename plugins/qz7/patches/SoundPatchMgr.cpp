#include "qz7/patches/SoundPatchMgr.h"

#include <algorithm>
#include <stdexcept>

#include "core/text/UtfConvert.h"
#include "qz7/patches/PatchBundle.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/SoundPatch.h"
#include "qz7/patches/xml/XmlWriter.h"

namespace VEXA_QXR_Lumora {

// ---- banks ----

SoundPatchMgr::SoundBank::SoundBank(WideString name) : fName(std::move(name)) {}

SoundPatchMgr::SoundBank::~SoundBank() = default;

auto SoundPatchMgr::SoundBank::Find(int32_t program) const -> std::vector<Entry>::const_iterator {
  return std::lower_bound(fPrograms.begin(), fPrograms.end(), program,
                          [](const Entry& e, int32_t n) { return e.first < n; });
}

int32_t SoundPatchMgr::SoundBank::GetNthProgram(int32_t index) const {
  if (index < 0 || index >= GetNumPrograms())
    throw std::out_of_range("SoundPatchMgr::SoundBank::GetNthProgram");
  return fPrograms[static_cast<size_t>(index)].first;
}

WideString SoundPatchMgr::SoundBank::GetProgramName(int32_t program) const {
  const SoundPatchPrototype* prototype = FindProgram(program);
  if (!prototype) throw std::out_of_range("SoundPatchMgr::SoundBank::GetProgramName");
  return prototype->GetName();
}

SoundPatchPrototype* SoundPatchMgr::SoundBank::FindProgram(int32_t program) const {
  auto at = Find(program);
  return at != fPrograms.end() && at->first == program ? at->second.get() : nullptr;
}

void SoundPatchMgr::SoundBank::SetProgram(int32_t program,
                                          std::unique_ptr<SoundPatchPrototype> prototype) {
  auto at = fPrograms.begin() + (Find(program) - fPrograms.cbegin());
  if (at != fPrograms.end() && at->first == program)
    at->second = std::move(prototype);
  else
    fPrograms.emplace(at, program, std::move(prototype));
}

bool SoundPatchMgr::SoundBank::RemoveProgram(int32_t program) {
  auto at = Find(program);
  if (at == fPrograms.end() || at->first != program) return false;
  fPrograms.erase(at);
  return true;
}

bool SoundPatchMgr::SoundBank::NextProgramID(int32_t& program) const {
  if (fPrograms.empty()) return true;
  auto at = Find(program);
  if (at != fPrograms.end() && at->first == program && at + 1 != fPrograms.end()) {
    program = (at + 1)->first;
    return false;
  }
  program = fPrograms.front().first;
  return true;
}

bool SoundPatchMgr::SoundBank::PreviousProgramID(int32_t& program) const {
  if (fPrograms.empty()) return true;
  auto at = Find(program);
  if (at == fPrograms.end() || at->first != program) {
    program = fPrograms.front().first;
    return true;
  }
  if (at == fPrograms.begin()) {
    program = fPrograms.back().first;
    return true;
  }
  program = (at - 1)->first;
  return false;
}

void SoundPatchMgr::SoundBank::ReadAhead() {
  for (Entry& entry : fPrograms) entry.second->ReadAhead();
}

// ---- the manager ----

SoundPatchMgr::SoundPatchMgr(SoundDef& definition, std::string rootFolder)
    : fDefinition(definition),
      fRootFolder(std::move(rootFolder)),
      fBundle(std::make_unique<PatchBundle>(fRootFolder)) {}

SoundPatchMgr::~SoundPatchMgr() {
  fBanks.clear();  // the prototypes go before the store
}

SoundPatchMgr::SoundBank* SoundPatchMgr::FindBank(int32_t bank) const {
  auto at = std::lower_bound(fBanks.begin(), fBanks.end(), bank,
                             [](const BankEntry& e, int32_t n) { return e.first < n; });
  return at != fBanks.end() && at->first == bank ? at->second.get() : nullptr;
}

SoundPatchMgr::SoundBank& SoundPatchMgr::AddBankEntry(int32_t bank, const WideString& name) {
  auto at = std::lower_bound(fBanks.begin(), fBanks.end(), bank,
                             [](const BankEntry& e, int32_t n) { return e.first < n; });
  if (at != fBanks.end() && at->first == bank) return *at->second;
  return *fBanks.emplace(at, bank, std::make_unique<SoundBank>(name))->second;
}

int32_t SoundPatchMgr::GetNthBank(int32_t index) const {
  if (index < 0 || index >= GetNumBanks()) throw std::out_of_range("SoundPatchMgr::GetNthBank");
  return fBanks[static_cast<size_t>(index)].first;
}

WideString SoundPatchMgr::GetBankName(int32_t bank) const {
  const SoundBank* b = FindBank(bank);
  if (!b) throw std::out_of_range("SoundPatchMgr::GetBankName");
  return b->GetName();
}

int32_t SoundPatchMgr::GetNumPrograms(int32_t bank) const {
  const SoundBank* b = FindBank(bank);
  if (!b) throw std::out_of_range("SoundPatchMgr::GetNumPrograms");
  return b->GetNumPrograms();
}

int32_t SoundPatchMgr::GetNthProgram(int32_t bank, int32_t index) const {
  const SoundBank* b = FindBank(bank);
  if (!b) throw std::out_of_range("SoundPatchMgr::GetNthProgram");
  return b->GetNthProgram(index);
}

WideString SoundPatchMgr::GetProgramName(int32_t bank, int32_t program) const {
  const SoundBank* b = FindBank(bank);
  if (!b) throw std::out_of_range("SoundPatchMgr::GetProgramName");
  return b->GetProgramName(program);
}

SoundPatchPrototype* SoundPatchMgr::FindProgram(int32_t bank, int32_t program) const {
  const SoundBank* b = FindBank(bank);
  return b ? b->FindProgram(program) : nullptr;
}

void SoundPatchMgr::GetFirstProgram(int32_t& bank, int32_t& program) const {
  for (const auto& [number, b] : fBanks) {
    if (b->GetNumPrograms() == 0) continue;
    bank = number;
    program = b->GetNthProgram(0);
    return;
  }
  bank = program = 0;
}

// ---- navigation ----

namespace {

// The banks a bank step visits, as indexes: every other bank once in the step's direction from
// the current one (the only bank itself when there is one), or all banks from the first (or
// last) when the current bank is not a bank. One round, so a search among empty banks ends.
std::vector<size_t> StepOrder(size_t count, std::ptrdiff_t current, int direction) {
  std::vector<size_t> order;
  if (count == 0) return order;
  const auto n = static_cast<std::ptrdiff_t>(count);
  if (current < 0) {
    for (std::ptrdiff_t i = 0; i < n; ++i)
      order.push_back(static_cast<size_t>(direction > 0 ? i : n - 1 - i));
  } else if (count == 1) {
    order.push_back(0);
  } else {
    for (std::ptrdiff_t i = 1; i < n; ++i)
      order.push_back(static_cast<size_t>(((current + direction * i) % n + n) % n));
  }
  return order;
}

}  // namespace

void SoundPatchMgr::StepBank(int32_t& bank, int32_t& program, int direction,
                             bool lowestProgram) const {
  std::ptrdiff_t current = -1;
  for (size_t i = 0; i < fBanks.size(); ++i)
    if (fBanks[i].first == bank) current = static_cast<std::ptrdiff_t>(i);
  for (size_t i : StepOrder(fBanks.size(), current, direction)) {
    const SoundBank& b = *fBanks[i].second;
    if (b.GetNumPrograms() == 0) continue;
    bank = fBanks[i].first;
    program = b.GetNthProgram(lowestProgram ? 0 : b.GetNumPrograms() - 1);
    return;
  }
}

void SoundPatchMgr::NextBank(int32_t& bank, int32_t& program) const {
  StepBank(bank, program, +1, true);
}

void SoundPatchMgr::PreviousBank(int32_t& bank, int32_t& program, bool lowestProgram) const {
  StepBank(bank, program, -1, lowestProgram);
}

// A selection outside the banks goes to the first bank's lowest program (which throws
// "SoundPatchMgr::SoundBank::GetNthProgram" when the first bank is empty).
namespace {
template <typename Banks>
void ToFirstBank(const Banks& banks, int32_t& bank, int32_t& program) {
  if (banks.empty()) return;
  bank = banks.front().first;
  program = banks.front().second->GetNthProgram(0);
}
}  // namespace

void SoundPatchMgr::NextProgram(int32_t& bank, int32_t& program) const {
  const SoundBank* b = FindBank(bank);
  if (!b) {
    ToFirstBank(fBanks, bank, program);
    return;
  }
  int32_t next = program;
  if (b->NextProgramID(next))
    NextBank(bank, program);
  else
    program = next;
}

void SoundPatchMgr::PreviousProgram(int32_t& bank, int32_t& program) const {
  const SoundBank* b = FindBank(bank);
  if (!b) {
    ToFirstBank(fBanks, bank, program);
    return;
  }
  int32_t previous = program;
  if (b->PreviousProgramID(previous))
    PreviousBank(bank, program, false);
  else
    program = previous;
}

void SoundPatchMgr::NextProgramInBank(int32_t& bank, int32_t& program) const {
  if (const SoundBank* b = FindBank(bank))
    b->NextProgramID(program);
  else
    ToFirstBank(fBanks, bank, program);
}

void SoundPatchMgr::PreviousProgramInBank(int32_t& bank, int32_t& program) const {
  if (const SoundBank* b = FindBank(bank))
    b->PreviousProgramID(program);
  else
    ToFirstBank(fBanks, bank, program);
}

void SoundPatchMgr::FindFreeProgramSlot(int32_t& bank, int32_t& program) const {
  const int32_t b0 = bank, p0 = program;
  if (FindBank(b0)) {
    for (const auto& [number, b] : fBanks) {
      if (number < b0 || b->IsFull()) continue;
      for (int64_t candidate = number == b0 ? int64_t{p0} + 1 : 0; candidate <= 127; ++candidate) {
        if (candidate < 0 || b->FindProgram(static_cast<int32_t>(candidate))) continue;
        bank = number;
        program = static_cast<int32_t>(candidate);
        return;
      }
    }
  }
  bank = b0;
  program = p0;
  NextProgram(bank, program);
}

void SoundPatchMgr::NextFreeProgramInBank(int32_t bank, int32_t& program) const {
  const SoundBank* b = FindBank(bank);
  if (!b) return;
  auto step = [](int32_t p) { return static_cast<int32_t>((int64_t{p} + 1) % 128); };
  if (b->IsFull()) {
    program = step(program);
    return;
  }
  const int32_t start = program;
  do program = step(program);
  while (b->FindProgram(program) && program != start);
}

// ---- edits ----

void SoundPatchMgr::CreateBank(int32_t bank, const WideString& name) {
  if (FindBank(bank)) return;
  fBundle->CreateBank(bank, name);
  AddBankEntry(bank, name);
  ++fChangeCount;
}

void SoundPatchMgr::CreateNumberedBank(int32_t bank) {
  CreateBank(bank, u"bank " + FromUtf8(std::to_string(bank)));
}

int32_t SoundPatchMgr::AddBank(const WideString& name) {
  const int32_t bank = fBanks.empty() ? 0 : fBanks.back().first + 1;
  if (bank > PatchBundle::kMaxBank) throw std::out_of_range("SoundPatchMgr::AddBank");
  fBundle->CreateBank(bank, name);
  AddBankEntry(bank, name);
  ++fChangeCount;
  return bank;
}

void SoundPatchMgr::RenameBank(int32_t bank, const WideString& name) {
  SoundBank* b = FindBank(bank);
  if (!b) return;
  fBundle->RenameBank(bank, name);
  b->SetName(name);
  ++fChangeCount;
}

void SoundPatchMgr::DeleteBank(int32_t bank) {
  if (!FindBank(bank)) return;
  fBundle->DeleteBank(bank);
  fBanks.erase(std::find_if(fBanks.begin(), fBanks.end(),
                            [&](const BankEntry& e) { return e.first == bank; }));
  ++fChangeCount;
}

void SoundPatchMgr::DeleteProgram(int32_t bank, int32_t program) {
  SoundBank* b = FindBank(bank);
  if (!b) return;
  fBundle->DeleteProgram(bank, program);
  if (b->RemoveProgram(program)) ++fChangeCount;
}

void SoundPatchMgr::SetProgram(int32_t bank, int32_t program,
                               std::unique_ptr<SoundPatchPrototype> prototype) {
  if (!FindBank(bank)) CreateNumberedBank(bank);
  prototype->SetLocation(bank, program);
  FindBank(bank)->SetProgram(program, std::move(prototype));
  ++fChangeCount;
}

void SoundPatchMgr::ImportBanks(const std::string& folder) {
  for (int32_t bank : fBundle->ImportBanks(fDefinition, folder)) LoadBank(bank);
  ++fChangeCount;
}

void SoundPatchMgr::LoadAll() {
  fBundle->Load(fDefinition);
  int32_t bank = 0;
  for (int32_t i = 0; fBundle->GetNthBank(i, bank); ++i) LoadBank(bank);
}

void SoundPatchMgr::ReadAheadAll() {
  if (!fReadAhead)
    for (BankEntry& bank : fBanks) bank.second->ReadAhead();
  fReadAhead = true;
}

void SoundPatchMgr::LoadBank(int32_t bank) {
  AddBankEntry(bank, fBundle->GetBankName(bank));
  int32_t program = 0;
  for (int32_t j = 0; fBundle->GetNthProgram(bank, j, program); ++j) {
    auto prototype = std::make_unique<SoundPatchPrototype>(
        fDefinition, fBundle->GetProgramName(bank, program), fBundle->GetProgramURI(bank, program));
    if (fReadAhead) prototype->ReadAhead();
    SetProgram(bank, program, std::move(prototype));
  }
}

SoundPatchPrototype* SoundPatchMgr::SavePatch(SoundPatch& patch) {
  if (SoundPatchPrototype* own = patch.GetPrototype()) {
    own->SaveFrom(patch);
    ++fChangeCount;
    return own;
  }
  const int32_t bank = patch.GetBank(), program = patch.GetProgram();
  // A file the loader would never list (no number, a bank out of range) is no place to store.
  if (program < 0 || bank < 0 || bank > PatchBundle::kMaxBank)
    throw std::out_of_range("SoundPatchMgr::SavePatch");
  const bool listed = FindProgram(bank, program) != nullptr;
  auto location = fBundle->CreateProgram(bank, program, patch.GetName());
  // The document goes to disk before the program is listed: a failed write lists nothing new
  // and leaves the patch as it was.
  try {
    fDefinition.WriteSettings(patch.GetSettings(), *location);
  } catch (...) {
    if (!listed) fBundle->DeleteProgram(bank, program);
    throw;
  }
  auto prototype = std::make_unique<SoundPatchPrototype>(fDefinition, patch, std::move(location));
  SoundPatchPrototype* stored = prototype.get();
  SetProgram(bank, program, std::move(prototype));
  ++fChangeCount;
  return stored;
}

// ---- the MIDI Name Document's device mode ----

void SoundPatchMgr::WriteDeviceMode(libxml::XmlWriterCursor& cursor) const {
  cursor.AddChild("CustomDeviceMode");
  cursor.SetAttribute("Name", "");
  cursor.AddChild("ChannelNameSetAssignments");
  cursor.AddChild("ChannelNameSetAssign");
  cursor.SetAttribute("Channel", "1");
  cursor.SetAttribute("NameSet", "Voices");
  cursor.MoveToParent();
  cursor.MoveToParent();
  cursor.MoveToParent();

  cursor.AddChild("ChannelNameSet");
  cursor.SetAttribute("Name", "Voices");
  cursor.AddChild("AvailableForChannels");
  cursor.AddChild("AvailableChannel");
  cursor.SetAttribute("Channel", "1");
  cursor.SetAttribute("Available", "true");
  cursor.MoveToParent();
  cursor.MoveToParent();
  for (const auto& [bank, b] : fBanks) {
    cursor.AddChild("PatchBank");
    cursor.SetAttribute("Name", ToUtf8(b->GetName()));
    cursor.SetAttribute("ROM", "false");
    cursor.AddChild("MIDICommands");
    cursor.AddChild("ControlChange");
    cursor.SetAttribute("Control", "0");
    cursor.SetAttribute("Value", std::to_string((bank >> 7) & 127));
    cursor.MoveToParent();
    cursor.AddChild("ControlChange");
    cursor.SetAttribute("Control", "32");
    cursor.SetAttribute("Value", std::to_string(bank & 127));
    cursor.MoveToParent();
    cursor.MoveToParent();
    cursor.AddChild("PatchNameList");
    // A program change carries seven bits: higher programs cannot be selected by the host.
    for (int32_t i = 0; i < b->GetNumPrograms(); ++i) {
      const int32_t program = b->GetNthProgram(i);
      if (program > 127) break;
      cursor.AddChild("Patch");
      cursor.SetAttribute(
          "Number", std::to_string(int64_t{bank} + 1) + "-" + std::to_string(int64_t{program} + 1));
      cursor.SetAttribute("Name", ToUtf8(b->GetProgramName(program)));
      cursor.SetAttribute("ProgramChange", std::to_string(program));
      cursor.MoveToParent();
    }
    cursor.MoveToParent();
    cursor.MoveToParent();
  }
  cursor.MoveToParent();
}

}  // namespace VEXA_QXR_Lumora
