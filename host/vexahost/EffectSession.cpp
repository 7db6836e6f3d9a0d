#include "EffectSession.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/com/InterfaceIDs.h"
#include "host/HostModel.h"
#include "host/VexaPublicObjects.h"

namespace vexahost {

namespace {

constexpr size_t kMaxPresetFile = 64u << 20;

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

struct TextBuffer {
  char buffer[1024] = {};
  HostTextRecord record{buffer, 1, sizeof buffer};
};

void Check(const VexaErrorInfo& error, const std::string& what) {
  if (error.code != 0) throw CommandError(what + ": " + ErrorText(error));
}

}  // namespace

std::string ErrorText(const VexaErrorInfo& error) {
  std::string text(error.text3, strnlen(error.text3, sizeof error.text3));
  if (text.empty()) text = std::string(error.text2, strnlen(error.text2, sizeof error.text2));
  if (text.empty() || text == "???")
    return "the plug-in reports error " + std::to_string(error.code);
  return text + " (error " + std::to_string(error.code) + ")";
}

std::string FormatNumber(double value) {
  char buffer[64];
  locale_t old = uselocale(CLocale());
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  uselocale(old);
  return buffer;
}

bool ParseIdValue(const std::string& text, int32_t& id, double& value) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 >= text.size()) return false;
  const std::string idText = text.substr(0, eq);
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(idText.c_str(), &end, 10);
  if (errno || *end || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  const std::string valueText = text.substr(eq + 1);
  const double v = strtod_l(valueText.c_str(), &end, CLocale());
  if (*end || end == valueText.c_str()) return false;
  id = static_cast<int32_t>(parsed);
  value = v;
  return true;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path, size_t limit) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw CommandError(path + ": " +
                       (std::filesystem::exists(path, ec) ? "not a regular file" : "no such file"));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw CommandError(path + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (bytes.size() + n > limit) {
      std::fclose(f);
      throw CommandError(path + ": too large");
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) throw CommandError(path + ": read error");
  return bytes;
}

void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path target(path);
  std::string hidden = ".";  // appended piece by piece: GCC 12 misreads operator+ here
  hidden += target.filename().string();
  hidden += ".XXXXXX";
  const std::string temp = (target.parent_path() / hidden).string();
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) throw CommandError(path + ": cannot write: " + std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(name.data());
      throw CommandError(path + ": cannot write: " + std::strerror(err));
    }
    done += static_cast<size_t>(w);
  }
  fchmod(fd, 0644);
  if (::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(name.data(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(name.data());
    throw CommandError(path + ": cannot write: " + std::strerror(err));
  }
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
  std::map<int32_t, HostModel::ParamHostType> types;
  for (const ParamInfo& p : Params())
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

std::vector<ParamInfo> ClassSession::Params() const {
  std::vector<ParamInfo> out;
  const int32_t n = fClass->GetParameterCount();
  for (int32_t i = 0; i < n && i < 65536; ++i) {
    ParamInfo p{};
    p.id = fClass->GetParameterID(i);
    TextBuffer name;
    fClass->GetParameterInfo(p.id, &name.record, &p.type, &p.flags);
    p.name = name.buffer;
    fClass->GetParameterRange(p.id, &p.minimum, &p.maximum, &p.mid, &p.def);
    out.push_back(p);
  }
  return out;
}

std::string ClassSession::ValueText(int32_t id, double value) const {
  TextBuffer text;
  fClass->GetValueText(id, value, &text.record);
  return text.buffer;
}

// ---- EffectSession ----

EffectSession::EffectSession(ClassSession& owner, int32_t variantId) : fOwner(owner) {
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
  if (!fSettings || !fPublic) throw CommandError("the effect has no settings");
}

EffectSession::~EffectSession() {
  fPublic = Ref<IZunEffectPublicSettingsAPI>();
  if (fEffect) fEffect->Release();
}

void EffectSession::SetValue(int32_t id, double value) {
  const int32_t result = fPublic->SetParameterValue(id, value);
  if (result == 1) throw CommandError("parameter " + std::to_string(id) + ": no such parameter");
  if (result != 0) throw CommandError("parameter " + std::to_string(id) + ": cannot be set");
}

double EffectSession::GetValue(int32_t id) const {
  double value = 0.0;
  if (fPublic->GetParameterValue(id, &value) != 0) return std::nan("");
  return value;
}

Ref<MemoryVexaStream> EffectSession::WriteSettingsList() const {
  Ref<MemoryVexaStream> s(MemoryVexaStream::Create());
  VexaErrorInfo e = VexaCOM::FreshErrorInfo();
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
  list->SetPosition(&e, 0);
  const int32_t n = static_cast<int16_t>(list->ReadInt16(&e));
  Check(e, "settings list");
  if (n < 0) throw CommandError("settings list: negative count");
  for (int32_t i = 0; i < n; ++i) {
    const int32_t flag = list->ReadInt8(&e);
    const int32_t id = list->ReadInt32(&e);
    const int32_t length = list->ReadInt32(&e);
    Check(e, "settings list");
    if (length < 0 || length > list->GetSize() - list->GetPosition())
      throw CommandError("settings list: setting " + std::to_string(id) + " runs past the end");
    if (flag != 0) {
      if (id == 0 && length >= 1) {
        const int32_t at = list->GetPosition();
        fSettings->SetBypassed(list->ReadInt8(&e) != 0);
        list->SetPosition(&e, at + length);
        Check(e, "settings list");
      } else {
        list->SetPosition(&e, list->GetPosition() + length);
      }
      continue;
    }
    fSettings->ReadSetting(&e, length, id, 0, list);
    Check(e, "setting " + std::to_string(id));
  }
}

Ref<IZunEffectUserPresetMgr> UserPresets(ClassSession& session) {
  IZunEffectUserPresetMgr* presets = nullptr;
  if (!session.Class()->TypedQuery(9, nullptr, &presets) || !presets)
    throw CommandError("the class has no user preset manager");
  return Ref<IZunEffectUserPresetMgr>(presets);
}

// A preset file of any kind as a settings list: the host's own ".preset" files through the
// host library, everything else through the class's user preset manager.
Ref<MemoryVexaStream> SettingsFromFile(ClassSession& session, const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path, kMaxPresetFile);
  Ref<MemoryVexaStream> settings(MemoryVexaStream::Create());
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  const std::string ext = std::filesystem::path(path).extension().string();
  if (ext.empty() || ext == ".preset") {
    const std::string name = std::filesystem::path(path).filename().string();
    const VPOTextView nameView{name.c_str(), 1};
    const VPOPathView pathView{path.c_str(), 1, static_cast<int32_t>(path.size())};
    int32_t out = 0;
    HostModel::Get().TagSettingsStream(settings.get(), session.Maker(), session.Product());
    VPOReadPresetFromFile(&nameView, &pathView, &error, settings.get(), &out);
    HostModel::Get().UntagSettingsStream(settings.get());
  } else {
    Ref<MemoryVexaStream> file(
        MemoryVexaStream::Create(bytes.data(), static_cast<int32_t>(bytes.size())));
    ZunPresetTypeRecord type{};
    int32_t out = 0;
    UserPresets(session)->GetPresetFromFile(&error, file.get(), &type, settings.get(), &out);
  }
  if (error.code != 0)
    throw CommandError(path + ": not a preset this plug-in reads: " + ErrorText(error));
  return settings;
}

}  // namespace vexahost
