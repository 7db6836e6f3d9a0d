#include "cache/InfoCache.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "host/VexaAudioSystem.h"
#include "shell/HostReports.h"

namespace {

ZunVST3InfoCache* gInstance = nullptr;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Trim(std::string text) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  return text;
}

}  // namespace

ZunVST3InfoCache& ZunVST3InfoCache::Instance() {
  VexaCOM::IVexaUnknown* client = nullptr;
  if (!ZunEffectHelper_Hook(0, kZunHookClientObject, nullptr, &client) || !client) throw -1;
  if (!gInstance)
    gInstance = new ZunVST3InfoCache(client);
  else
    gInstance->fClient = client;
  return *gInstance;
}

bool ZunVST3InfoCache::Exists() { return gInstance != nullptr; }

void ZunVST3InfoCache::DestroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

void ZunVST3InfoCache::Load() { fLoaded = true; }

void ZunVST3InfoCache::ScheduleSave() { ++fSavesScheduled; }

ZunVST3InfoCache::Entry* ZunVST3InfoCache::Find(const std::string& module, const ClassID& id) {
  auto it = fRecords.find({module, id});
  return it == fRecords.end() ? nullptr : &it->second;
}

void ZunVST3InfoCache::Store(const VST_Class_Spec& spec, ClassInfo info) {
  fRecords[{spec.fInfo.fName, spec.fClassID}] = Entry{std::move(info), 0};
}

void ZunVST3InfoCache::ListClasses(std::vector<VST_Class_Spec>& out,
                                   const std::vector<VST_DLL_Info>& modules, int32_t flags) {
  Busy busy(fBusy);
  for (const VST_DLL_Info& module : modules) {
    bool known = false;
    for (const auto& [key, entry] : fRecords) {
      if (key.first != module.fName) continue;
      known = true;
      // Without flag 4 the host's client may refuse a class; the stand-in has no such client.
      out.push_back(VST_Class_Spec{module, key.second, entry.fInfo.fName});
    }
    if (!known && (flags & 1)) out.push_back(VST_Class_Spec{module, ClassID{}, module.fName});
  }
}

std::vector<VST_Class_Spec>& ZunVST3InfoCache::ValidateClasses(std::vector<VST_Class_Spec>& out) {
  Busy busy(fBusy);
  Load();
  std::vector<VST_Class_Spec> listed;
  ListClasses(listed, GetHostVST3DllList(), 0);
  out.clear();
  for (const VST_Class_Spec& spec : listed) {
    ClassInfo info;
    if (GetCachedInfo(spec, info, true) && info.fIDWord2 != 0 && info.fState >= kPassed)
      out.push_back(spec);
  }
  return out;
}

bool ZunVST3InfoCache::GetCachedInfo(const VST_Class_Spec& spec, ClassInfo& out, bool) {
  Busy busy(fBusy);
  Load();
  Entry* entry = Find(spec.fInfo.fName, spec.fClassID);
  if (!entry) {
    out = ClassInfo();
    return false;
  }
  if (spec.fInfo.getVersion() == 0) bridge::ReportAssert("effect.getVersion() != 0");
  out = entry->fInfo;
  return true;
}

bool ZunVST3InfoCache::GetDisplayName(const VST_Class_Spec& spec, std::string& out) {
  Busy busy(fBusy);
  Entry* entry = Find(spec.fInfo.fName, spec.fClassID);
  if (!entry) return false;
  out = DisplayName(entry->fInfo);
  return true;
}

std::string ZunVST3InfoCache::StripCompanySuffix(const ClassInfo& info) {
  std::string vendor = info.fVendor;
  for (const char* suffix :
       {", Inc.", ", Inc", " Inc.", " Inc", ", GmbH.", ", GmbH", " GmbH.", " GmbH"}) {
    if (EndsWith(vendor, suffix)) {
      vendor.resize(vendor.size() - std::char_traits<char>::length(suffix));
      break;
    }
  }
  return vendor;
}

std::string ZunVST3InfoCache::DisplayName(const ClassInfo& info) {
  std::string name = info.fName;
  const std::string vendor = StripCompanySuffix(info);
  const size_t at = vendor.empty() ? std::string::npos : name.find(vendor);
  if (at != std::string::npos && name.size() > vendor.size() + 3) name.erase(at, vendor.size());
  for (const char* tail : {"stereo", "mono"}) {
    std::string trimmed = Trim(name);
    if (EndsWith(trimmed, tail)) name = trimmed.substr(0, trimmed.size() - std::strlen(tail));
  }
  return Trim(name);
}

std::pair<uint32_t, uint32_t> ZunVST3InfoCache::IdentityPair(const ClassID& id) {
  if (id[0] == 'V' && id[1] == 'S' && (id[2] == 'T' || id[2] == 'E')) {
    const uint32_t word = static_cast<uint32_t>(id[3]) << 24 | id[4] << 16 | id[5] << 8 | id[6];
    return {word, 0x56535433};  // 'VST3'
  }
  auto checksum = [&](size_t from) {
    uint32_t s1 = 0, s2 = 0;
    for (size_t i = 0; i < 4; ++i) {
      s1 += static_cast<uint32_t>(id[from + 2 * i] | id[from + 2 * i + 1] << 8);
      s2 += s1;
    }
    return (s1 % 65535) + (s2 % 65535) * 65536;
  };
  return {checksum(0), checksum(8)};
}

ZunVST3InfoCache::ClassInfo ZunVST3InfoCache::DefaultClassInfo(const VST_Class_Spec& spec) {
  ClassInfo info;
  info.fName = spec.fClassName;
  info.fVendor = "unknown";
  info.fSDKVersion = "VST 3.6.9";
  info.fState = kNotExamined;
  return info;
}
