#include "qz7/patches/SoundPatchMgr.h"

#include <stdexcept>
#include <utility>

namespace VEXA_QXR_Lumora {

namespace {

[[noreturn]] void NoStore(const char* method) {
  throw std::logic_error(std::string(method) + ": no patch store in this build");
}

}  // namespace

SoundPatchMgr::SoundPatchMgr(SoundDef& definition, std::string rootFolder)
    : fDefinition(definition), fRootFolder(std::move(rootFolder)) {}

SoundPatchMgr::~SoundPatchMgr() = default;

int32_t SoundPatchMgr::GetNumBanks() const { return 0; }

// Without banks no selection moves.
void SoundPatchMgr::NextBank(int32_t&, int32_t&) const {}
void SoundPatchMgr::PreviousBank(int32_t&, int32_t&, bool) const {}
void SoundPatchMgr::NextProgram(int32_t&, int32_t&) const {}
void SoundPatchMgr::PreviousProgram(int32_t&, int32_t&) const {}
void SoundPatchMgr::NextProgramInBank(int32_t&, int32_t&) const {}
void SoundPatchMgr::PreviousProgramInBank(int32_t&, int32_t&) const {}
void SoundPatchMgr::FindFreeProgramSlot(int32_t&, int32_t&) const {}
void SoundPatchMgr::NextFreeProgramInBank(int32_t, int32_t&) const {}

void SoundPatchMgr::CreateBank(int32_t, const WideString&) { NoStore("SoundPatchMgr::CreateBank"); }
int32_t SoundPatchMgr::AddBank(const WideString&) { NoStore("SoundPatchMgr::AddBank"); }
void SoundPatchMgr::RenameBank(int32_t, const WideString&) {}
void SoundPatchMgr::DeleteBank(int32_t) {}
void SoundPatchMgr::DeleteProgram(int32_t, int32_t) {}
void SoundPatchMgr::ImportBanks(const WideString&, const std::string&) {
  NoStore("SoundPatchMgr::ImportBanks");
}
void SoundPatchMgr::LoadAll() {}

SoundPatchPrototype* SoundPatchMgr::SavePatch(SoundPatch&) { NoStore("SoundPatchMgr::SavePatch"); }

}  // namespace VEXA_QXR_Lumora
