// vexahost list: each class of a plug-in, its variants, every parameter and the presets.
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "EffectSession.h"
#include "core/com/InterfaceIDs.h"
#include "host/HostModel.h"

namespace vexahost {
namespace {

std::string FourCC(int32_t code) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((static_cast<uint32_t>(code) >> shift) & 0xFF);
    s += (c >= 32 && c < 127) ? c : '?';
  }
  return s;
}

std::string FlagsText(uint16_t type, uint16_t flags) {
  std::string s;
  if (flags == 4) return "not a number";
  s += (flags & 0x8000) ? "automated" : "fixed";
  if ((flags & 5) == 5)
    s += ", enumerated";
  else if (flags & 1)
    s += ", stepped";
  s += ", host type " + std::to_string(type);
  return s;
}

struct Text {
  char buffer[512] = {};
  HostTextRecord record{buffer, 1, sizeof buffer};
  Text() = default;
  Text(const Text&) : Text() {}
  Text& operator=(const Text&) { return *this; }
};

// The categories answered for a preset into 50 records.
std::string Categories(HostTextRecordList& list, std::vector<Text>& texts) {
  std::string s;
  for (int32_t i = 0; i < list.count && i < HostTextRecordList::kCapacity; ++i)
    s += std::string(texts[i].buffer) + "/";
  return s;
}

void PrepareList(HostTextRecordList& list, std::vector<Text>& texts) {
  texts.assign(HostTextRecordList::kCapacity, Text());
  for (int32_t i = 0; i < HostTextRecordList::kCapacity; ++i)
    list.records[i] = HostTextRecord{texts[i].buffer, 1, sizeof texts[i].buffer};
  list.count = 0;
}

void ListClass(ClassSession& session, int32_t index) {
  IZunEffectClass* cls = session.Class();
  int32_t maker = 0, product = 0;
  cls->GetCodes(&maker, &product);
  Text category;
  cls->GetCategory(&category.record);
  std::printf("class %d: %s\n", index, session.Name().c_str());
  std::printf("  codes: maker '%s', product '%s'; category: %s\n", FourCC(maker).c_str(),
              FourCC(product).c_str(), category.buffer[0] ? category.buffer : "(none)");

  std::printf("  variants:");
  for (int32_t id : session.VariantIds()) {
    int32_t in = 0, out = 0;
    cls->GetVariantChannels(id, &in, &out);
    std::printf(" %d (%d in, %d out)", id, in, out);
  }
  std::printf("\n");
  int32_t bypass = 0;
  if (cls->GetBypassParameter(&bypass)) std::printf("  bypass parameter: %d\n", bypass);

  const std::vector<ParamInfo>& params = session.Params();
  std::printf("  parameters (%zu):\n", params.size());
  for (const ParamInfo& p : params) {
    std::printf("    %6d  %-12s range %s .. %s, default %s, %s, at default \"%s\"\n", p.id,
                p.name.c_str(), FormatExact(p.minimum).c_str(), FormatExact(p.maximum).c_str(),
                FormatExact(p.def).c_str(), FlagsText(p.type, p.flags).c_str(),
                session.ValueText(p.id, p.def).c_str());
  }

  const int32_t factory = cls->GetPresetCount();
  std::printf("  factory presets (%d):\n", factory);
  for (int32_t i = 0; i < factory; ++i) {
    Text name;
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    cls->GetPresetName(&error, i, &name.record);
    HostTextRecordList list{};
    std::vector<Text> texts;
    PrepareList(list, texts);
    cls->TypedQuery(ZunClassQuery::kPresetFolders, &i, &list);
    std::printf("    %s%s\n", Categories(list, texts).c_str(), name.buffer);
  }

  IZunEffectUserPresetMgr* users = nullptr;
  if (cls->TypedQuery(ZunClassQuery::kUserPresetMgr, nullptr, &users) && users) {
    Ref<IZunEffectUserPresetMgr> presets(users);
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    Text folder;
    presets->GetUserPresetFolder(&error, &folder.record, false);
    error = VexaCOM::FreshErrorInfo();
    const int32_t count = presets->GetUserPresetCount(&error, 0, 0);
    std::printf("  user presets (%d) in %s:\n", count, folder.buffer);
    for (int32_t i = 0; i < count; ++i) {
      Text name;
      HostTextRecordList list{};
      std::vector<Text> texts;
      PrepareList(list, texts);
      presets->GetUserPresetInfo(&error, i, &name.record, &list);
      std::printf("    %s%s\n", Categories(list, texts).c_str(), name.buffer);
    }
  }
}

const char* StatusText(uint16_t status) {
  switch (status) {
    case 0: return "not examined";
    case 1: return "passed";
    case 2: return "failed";
    case 3:
    case 4: return "examination not finished";
    case 5: return "incompatible version";
    case 6: return "use the host-format version";
    default: return "unknown";
  }
}

// A library that offers classes it finds elsewhere (the VST 3 bridge): its effect information
// list, one line a class. Answers whether the library has such a list.
bool ListSubPlugins(PluginLibrary& library) {
  Ref<IZunEffectSubPluginMgr> manager(library.GetPluginManager());
  if (!manager) return false;
  char format[64] = {};
  ZunHostStringRecord formatRecord{format, 0};
  manager->GetFormatInfo(&formatRecord);
  Ref<IZunEffectInfoList> list(manager->GetEffectInfoList());
  const int32_t count = list ? list->Count() : 0;
  std::printf("sub-plug-ins (format %s): %d\n", format, count);
  for (int32_t i = 0; i < count; ++i) {
    ZunEffectInfoRecord record{};
    list->GetAt(i, &record);
    const char* key = record.text1;
    const char* name = record.text2;
    const uint16_t status = record.status;
    std::printf("  %s  \"%s\"  status %u (%s)\n", key ? key : "", name ? name : "", status,
                StatusText(status));
  }
  return true;
}

}  // namespace

int RunList(const Args& args) {
  std::string path;
  CommandLine line(
      "list",
      "Prints each class of a plug-in library: its name, codes and category; its "
      "variants with their input and output channels; the bypass parameter; every "
      "parameter the class lists (id, name, range, default, whether the host can "
      "automate it, and the text of its default value); its factory and user presets.");
  line.Positional("PLUGIN.so", "the plug-in library", path)
      .Notes(
          "The ids printed here are what --variant, --set ID=VALUE and --automate take in the "
          "other commands. User presets are looked up under $VEXA_DOCUMENTS (default "
          "~/Documents). A library that wraps plug-ins of another format (the VST 3 bridge) "
          "first lists the classes it knows: key, name and examination status; the host finds "
          "VST 3 bundles in the folders of $VST3_PATH (colon-separated), then ~/.vst3, "
          "/usr/local/lib/vst3 and /usr/lib/vst3.")
      .Example("vexahost list build/release/lib/VexaTestProduct.so");
  return RunCommand("list", [&] {
    if (!line.Parse(args)) return kExitDone;
    PluginLibrary library(path);
    const bool subPlugins = ListSubPlugins(library);
    int32_t index = 0;
    for (;; ++index) {
      Ref<VexaCOM::IVexaUnknown> probe(library.GetClass(index));
      if (!probe) break;
      ClassSession session(library, index);
      ListClass(session, index);
    }
    library.Unload();
    if (index == 0 && !subPlugins) throw CommandError(path + " offers no class");
    return kExitDone;
  });
}

}  // namespace vexahost
