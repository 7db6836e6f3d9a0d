#include "EffectSession.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "PresetFileReader.h"
#include "core/com/InterfaceIDs.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "host/IZunEffectAutomationMgr.h"
#include "host/VexaAudioSystem.h"
#include "host/VexaPublicObjects.h"

namespace vexahost {

namespace {

constexpr size_t kMaxPresetFile = 64u << 20;

struct TextBuffer {
  char buffer[1024] = {};
  HostTextRecord record{buffer, 1, sizeof buffer};
};

void Check(const VexaErrorInfo& error, const std::string& what) {
  if (error.code != 0) throw CommandError(what + ": " + ErrorText(error));
}

// A setting the effect refused while a settings list was applied.
class SettingRefused : public CommandError {
 public:
  SettingRefused(int32_t id, const std::string& what) : CommandError(what), fId(id) {}
  int32_t Id() const { return fId; }

 private:
  int32_t fId;
};

// The setting that carries a whole native preset.
constexpr int32_t kWholeStateSetting = static_cast<int32_t>(kWholeStateSettingId);

}  // namespace

std::string ErrorText(const VexaErrorInfo& error) {
  std::string text(error.text3, strnlen(error.text3, sizeof error.text3));
  if (text.empty()) text = std::string(error.text2, strnlen(error.text2, sizeof error.text2));
  if (text.empty() || text == "???") return "error " + std::to_string(error.code);
  return text + " (error " + std::to_string(error.code) + ")";
}

std::vector<uint8_t> ReadFileBytes(const std::string& path, size_t limit) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw CommandError(path + ": " +
                       (std::filesystem::is_directory(path, ec) ? "a folder, not a file"
                        : std::filesystem::exists(path, ec)     ? "not a regular file"
                                                                : "no such file"));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw CommandError(path + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (bytes.size() + n > limit) {
      std::fclose(f);
      throw CommandError(path + ": too large (more than " + std::to_string(limit) + " bytes)");
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) throw CommandError(path + ": read error");
  return bytes;
}

void AddEffectOptions(CommandLine& line, EffectChoice& choice, const std::string& variantDefault,
                      const std::string& setHelp) {
  line.Option("--class", "N", "the class of the library, counted from 0; default 0",
              [&choice](const std::string& v) {
                if (!ParseInt(v, 0, 1000, choice.classIndex))
                  throw UsageError("bad class index '" + v + "' (0 to 1000)");
              })
      .Option("--variant", "ID", "the variant's id (see vexahost list); default: " + variantDefault,
              [&choice](const std::string& v) {
                int32_t id = 0;
                if (!ParseInt(v, INT32_MIN, INT32_MAX, id))
                  throw UsageError("bad variant '" + v + "'");
                choice.variant = id;
              });
  if (setHelp.empty()) return;
  line.Option("--set", "ID=VALUE", setHelp, [&choice](const std::string& v) {
    int32_t id = 0;
    double value = 0;
    if (!ParseIdValue(v, id, value))
      throw UsageError("bad --set '" + v + "' (expected ID=VALUE, VALUE a finite number)");
    choice.values.emplace_back(id, value);
  });
}

std::string ParamInfo::Label() const {
  return name.empty() ? std::to_string(id) : std::to_string(id) + " (" + name + ")";
}

// ---- ClassSession ----

ClassSession::ClassSession(PluginLibrary& library, int32_t index) {
  Ref<VexaCOM::IVexaUnknown> root(library.GetClass(index));
  if (!root) throw CommandError(library.Path() + ": no class " + std::to_string(index));
  fClass = Query<IZunEffectClass>(root.get(), VexaCOM::uuidtext::kZunEffectClass);
  if (!fClass)
    throw CommandError(library.Path() + ": class " + std::to_string(index) +
                       " is not an effect class");
  fClass->SetHostHandle(static_cast<uint64_t>(index) + 1);

  int32_t maker = 0, product = 0;
  fClass->GetCodes(&maker, &product);
  fMaker = static_cast<uint32_t>(maker);
  fProduct = static_cast<uint32_t>(product);
  const int32_t count = fClass->GetParameterCount();
  for (int32_t i = 0; i < count && i < 65536; ++i) {
    ParamInfo p{};
    p.id = fClass->GetParameterID(i);
    TextBuffer name;
    fClass->GetParameterInfo(p.id, &name.record, &p.type, &p.flags);
    p.name = name.buffer;
    fClass->GetParameterRange(p.id, &p.minimum, &p.maximum, &p.mid, &p.def);
    fParams.push_back(p);
  }
  std::map<int32_t, HostModel::ParamHostType> types;
  for (const ParamInfo& p : fParams)
    types[p.id] = {p.type == 10 ? -1 : p.type, p.flags != 4, p.minimum, p.maximum};
  HostModel::Get().SetParamHostTypes(static_cast<uint32_t>(maker), static_cast<uint32_t>(product),
                                     types);
}

std::string ClassSession::Name() const {
  TextBuffer name;
  fClass->GetName(&name.record);
  return name.buffer;
}

std::vector<int32_t> ClassSession::VariantIds() const {
  std::vector<int32_t> ids;
  const int32_t n = fClass->GetVariantCount();
  for (int32_t i = 0; i < n && i < 1024; ++i) ids.push_back(fClass->GetVariantIDAt(i));
  return ids;
}

int32_t ClassSession::DefaultVariant() const {
  if (fClass->GetVariantCount() < 1) throw CommandError("the class has no variant");
  return fClass->GetVariantIDAt(0);
}

int32_t ClassSession::ChooseVariant(std::optional<int32_t> asked) const {
  if (!asked) return DefaultVariant();
  const std::vector<int32_t> ids = VariantIds();
  if (std::find(ids.begin(), ids.end(), *asked) != ids.end()) return *asked;
  std::string list;
  for (int32_t id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
  throw UsageError("the plug-in has no variant " + std::to_string(*asked) + " (it has " + list +
                   ")");
}

const ParamInfo* ClassSession::FindParam(int32_t id) const {
  for (const ParamInfo& p : fParams)
    if (p.id == id) return &p;
  return nullptr;
}

std::optional<int32_t> ClassSession::BypassParam() const {
  int32_t id = 0;
  if (!fClass->GetBypassParameter(&id)) return std::nullopt;
  return id;
}

std::string ClassSession::ValueText(int32_t id, double value) const {
  TextBuffer text;
  fClass->GetValueText(id, value, &text.record);
  return text.buffer;
}

// ---- EffectSession ----

EffectSession::EffectSession(ClassSession& owner, int32_t variantId)
    : fOwner(owner), fVariant(variantId) {
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  fEffect = owner.Class()->CreateEffect(&error, variantId, 0);
  if (!fEffect) {
    std::string why = error.code ? ErrorText(error) : "no effect";
    throw CommandError("cannot create an effect of variant " + std::to_string(variantId) + ": " +
                       why);
  }
  fSettings = fEffect->GetSettings();
  fPublic =
      Query<IZunEffectPublicSettingsAPI>(fEffect, VexaCOM::uuidtext::kZunEffectPublicSettingsAPI);
  // An effect without the public settings interface takes values as the host's automation
  // gives them: through the automation manager its ramp set registered.
  if (fSettings && !fPublic)
    fAutomation = HostModel::Get().AutomationMgrOf(fSettings->GetRampSet());
  if (!fSettings || (!fPublic && !fAutomation)) throw CommandError("the effect has no settings");
}

EffectSession::~EffectSession() {
  fProc = Ref<IZunEffectProc>();
  fPublic = Ref<IZunEffectPublicSettingsAPI>();
  if (fEffect) fEffect->Release();
}

void EffectSession::Engage() {
  if (fPublic || fProc) return;
  fContext = std::make_unique<HostProcessingContext>();
  fContext->blockSize = HostModel::Get().BlockSize();
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  fProc = Ref<IZunEffectProc>(fEffect->CreateProc(&error, fContext.get(), 0));
  if (!fProc) throw CommandError("cannot make the processor: " + ErrorText(error));
  fUnsettled = true;
  Settle();
}

void EffectSession::Settle() const {
  if (!fProc || !fUnsettled) return;
  fUnsettled = false;
  int32_t ins = 0, outs = 0;
  fOwner.Class()->GetVariantChannels(fVariant, &ins, &outs);
  const size_t slots = static_cast<size_t>(std::max({ins, outs, 1}));
  // Two blocks: the first plays the values, the second makes what the plug-in answered in the
  // first due for its controller.
  for (int block = 0; block < 2; ++block) {
    std::vector<float*> buffers(slots, nullptr);  // no input: the processor lends silence
    std::vector<uint64_t> status(slots, 1);
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    fProc->Render(&error, buffers.data(), status.data(), &fTimeline);
    for (int32_t c = 0; c < outs; ++c)
      ZunEffectHelper_FreeBuffer(nullptr, buffers[static_cast<size_t>(c)]);
    Check(error, "a silent block");
    fTimeline.Advance(HostModel::Get().BlockSize());
  }
  HostServices::Get().RunIdleChores(true);
}

const ParamInfo& EffectSession::CheckValue(int32_t id, double value) const {
  const ParamInfo* p = fOwner.FindParam(id);
  if (!p)
    throw UsageError("the plug-in has no parameter " + std::to_string(id) + " (see vexahost list)");
  if (!fOwner.Class()->QueryVariantParameter(fVariant, id))
    throw UsageError("variant " + std::to_string(fVariant) + " has no parameter " + p->Label());
  if (!p->IsNumber()) throw UsageError("parameter " + p->Label() + " is not a number");
  const bool whole = p->TakesWholeNumbers();
  // An automated parameter holds its value in single precision, so the value it prints for an
  // end of its range may lie just outside the range as declared; it is taken as that end.
  const bool single = (p->flags & 0x8000) != 0;
  const double v = single ? static_cast<float>(value) : value;
  const double lowest = single ? static_cast<float>(p->minimum) : p->minimum;
  const double highest = single ? static_cast<float>(p->maximum) : p->maximum;
  if (!(v >= lowest && v <= highest) || (whole && value != std::floor(value)))
    throw UsageError("parameter " + p->Label() + " takes " + (whole ? "whole numbers" : "values") +
                     " from " + FormatExact(p->minimum) + " to " + FormatExact(p->maximum) + "; " +
                     FormatNumber(value) + " is not one");
  return *p;
}

void EffectSession::SetValue(int32_t id, double value) {
  if (!fPublic) {
    if (!fOwner.FindParam(id))
      throw CommandError("parameter " + std::to_string(id) + ": no such parameter");
    HostModel::Get().SetRampValue(fSettings->GetRampSet(), id, static_cast<float>(value));
    fAutomation->SetValue(id, static_cast<float>(value));
    fUnsettled = true;
    return;
  }
  // An automated parameter lives in the host's ramps, in single precision: the host sends the
  // value it holds there, so an editor showing it reads back what was sent, not a change.
  const ParamInfo* p = fOwner.FindParam(id);
  if (p && (p->flags & 0x8000)) value = static_cast<float>(value);
  const int32_t result = fPublic->SetParameterValue(id, value);
  if (result == 1) throw CommandError("parameter " + std::to_string(id) + ": no such parameter");
  if (result != 0) throw CommandError("parameter " + std::to_string(id) + ": cannot be set");
}

double EffectSession::GetValue(int32_t id) const {
  double value = 0.0;
  Settle();
  if (!fPublic) return fOwner.FindParam(id) ? fAutomation->GetValue(id) : std::nan("");
  if (fPublic->GetParameterValue(id, &value) != 0) return std::nan("");
  return value;
}

Ref<MemoryVexaStream> EffectSession::WriteSettingsList() const {
  Settle();
  Ref<MemoryVexaStream> s(MemoryVexaStream::Create());
  VexaErrorInfo e = VexaCOM::FreshErrorInfo();
  // Open, as a host's settings stream is: a plug-in may take a closed stream to start at 0.
  s->Open(&e, 3);
  const int32_t n = fSettings->GetSettingCount();
  if (n < 0 || n > 0x7FFF)
    throw CommandError("the effect reports " + std::to_string(n) + " settings");
  s->WriteInt16(&e, static_cast<int16_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const int32_t id = static_cast<int32_t>(fSettings->GetSettingID(i));
    s->WriteInt8(&e, 0);
    s->WriteInt32(&e, id);
    const int32_t at = s->GetPosition();
    s->WriteInt32(&e, 0);
    fSettings->WriteSetting(&e, id, s.get());
    Check(e, "setting " + std::to_string(id));
    const int32_t end = s->GetPosition();
    s->SetPosition(&e, at);
    s->WriteInt32(&e, end - at - 4);
    s->SetPosition(&e, end);
  }
  s->SetPosition(&e, 0);
  Check(e, "settings list");
  return s;
}

void EffectSession::ApplySettingsList(IVexaStream* list) {
  VexaErrorInfo e = VexaCOM::FreshErrorInfo();
  if (list->GetMode() <= 0) list->Open(&e, 1);
  list->SetPosition(&e, 0);
  const int32_t n = static_cast<int16_t>(list->ReadInt16(&e));
  Check(e, "settings list");
  if (n < 0) throw CommandError("settings list: negative count");
  for (int32_t i = 0; i < n; ++i) {
    const int32_t flag = list->ReadInt8(&e);
    const int32_t id = list->ReadInt32(&e);
    const int32_t length = list->ReadInt32(&e);
    Check(e, "settings list");
    if (length < 0 || length > list->GetSize(&e) - list->GetPosition(&e))
      throw CommandError("settings list: setting " + std::to_string(id) + " runs past the end");
    if (flag != 0) {
      if (id == 0 && length >= 1) {
        const int32_t at = list->GetPosition(&e);
        fSettings->SetBypassed(list->ReadInt8(&e) != 0);
        list->SetPosition(&e, at + length);
        Check(e, "settings list");
      } else {
        list->SetPosition(&e, list->GetPosition(&e) + length);
      }
      continue;
    }
    const int32_t at = list->GetPosition(&e);
    fSettings->ReadSetting(&e, length, id, 0, list);
    if (e.code != 0) {
      const ParamInfo* p = fOwner.FindParam(id);
      throw SettingRefused(id, "the plug-in refuses setting " +
                                   (p ? p->Label() : std::to_string(id)) + " (" +
                                   std::to_string(length) + " bytes): " + ErrorText(e));
    }
    // The next setting starts behind this one, however much of it the plug-in read: a bridged
    // plug-in passes over a chunk it does not know without reading it.
    list->SetPosition(&e, at + length);
    Check(e, "settings list");
  }
}

Ref<IZunEffectUserPresetMgr> UserPresets(ClassSession& session) {
  IZunEffectUserPresetMgr* presets = nullptr;
  if (!session.Class()->TypedQuery(ZunClassQuery::kUserPresetMgr, nullptr, &presets) || !presets)
    throw CommandError("the class has no user preset manager");
  return Ref<IZunEffectUserPresetMgr>(presets);
}

void LoadPresetFile(ClassSession& session, EffectSession& effect, const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path, kMaxPresetFile);
  const EffectCodes codes{session.Maker(), session.Product()};
  Ref<MemoryVexaStream> settings(MemoryVexaStream::Create());
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  const bool hostFile = IsHostPresetPath(path);
  if (hostFile) {
    const std::string name = std::filesystem::path(path).filename().string();
    const VPOTextView nameView{name.c_str(), 1};
    const VPOPathView pathView{path.c_str(), 1, static_cast<int32_t>(path.size())};
    int32_t out = 0;
    HostModel::Get().TagSettingsStream(settings.get(), session.Maker(), session.Product());
    VPOReadPresetFromFile(&nameView, &pathView, &error, settings.get(), &out);
    HostModel::Get().UntagSettingsStream(settings.get());
    if (error.code != 0) {
      // The library's error block holds a short text; its reader says it in full.
      std::optional<EffectCodes> mine = codes;
      try {
        ReadHostPresetSettings(path, mine);
      } catch (const PresetFileError& e) {
        throw CommandError(path + ": " + e.what());
      }
      throw CommandError(path + ": the host cannot read it (" + ErrorText(error) + ")");
    }
  } else {
    Ref<MemoryVexaStream> file(
        MemoryVexaStream::Create(bytes.data(), static_cast<int32_t>(bytes.size())));
    ZunPresetTypeRecord type{};
    int32_t out = 0;
    UserPresets(session)->GetPresetFromFile(&error, file.get(), &type, settings.get(), &out);
    // A plug-in may answer a file it cannot read with no settings and no error.
    if (error.code == 0 && settings->Bytes().empty())
      throw CommandError(path + ": the plug-in finds no preset in the file");
  }
  // The plug-in reports only that it failed; the host looks at the native preset itself.
  auto whyNative = [&](const std::string& refusal) {
    const std::string why = DescribeNativePreset(bytes, codes);
    return path + ": " + (why.empty() ? "the plug-in refuses the preset: " + refusal : why);
  };
  if (error.code != 0) throw CommandError(whyNative(ErrorText(error)));
  try {
    effect.ApplySettingsList(settings.get());
  } catch (const SettingRefused& e) {
    if (e.Id() == kWholeStateSetting) throw CommandError(whyNative(e.what()));
    throw CommandError(path + ": " + e.what());
  } catch (const CommandError& e) {
    throw CommandError(path + ": " + e.what());
  }
}

}  // namespace vexahost
