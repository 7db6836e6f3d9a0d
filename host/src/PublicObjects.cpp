// The exported public-objects functions, over the host model.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <optional>
#include <vector>

#include "PresetFileReader.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "host/IVexaStream.h"
#include "host/VexaPublicObjects.h"
#include "win/CodePage.h"

using vexahost::HostModel;

// Blocks come from the process's own global operators: a plug-in that allocates through this
// service from its allocation operators shares blocks with the standard library (made there,
// released by code inlined in the plug-in, or the other way round), and every such block must
// go back to the allocator that made it, whichever allocator the process runs with.
void* VPOAllocate(uint64_t size) {
  void* p = ::operator new(size ? static_cast<size_t>(size) : 1, std::nothrow);
  if (p) HostModel::Get().NoteAllocation(1);
  return p;
}

void VPODeallocate(void* block) {
  if (!block) return;
  HostModel::Get().NoteAllocation(-1);
  ::operator delete(block);
}

void VPOCopyCString2VexaString(VexaString* target, const char* text, int32_t flag) {
  if (!target || !target->buffer || target->capacity < 1) return;
  WideString w;
  if (text) win::NarrowToWide(text, -1, w, flag == 1 ? win::CP_UTF8 : win::CP_MACROMAN);
  size_t n = std::min(w.size(), static_cast<size_t>(target->capacity - 1));
  std::memcpy(target->buffer, w.data(), n * sizeof(char16_t));
  target->buffer[n] = 0;
}

void VPOCopyVexaString2CString(const VexaString* source, char* buffer, int32_t capacity) {
  if (!buffer || capacity < 1) return;
  buffer[0] = '\0';
  if (!source || !source->buffer) return;
  size_t n = 0;
  while (n < static_cast<size_t>(source->capacity) && source->buffer[n]) ++n;
  std::string utf8;
  win::WideToNarrow(source->buffer, static_cast<int>(n), utf8, win::CP_UTF8);
  // Cut on a character boundary.
  size_t len = std::min(utf8.size(), static_cast<size_t>(capacity - 1));
  while (len > 0 && len < utf8.size() && (static_cast<unsigned char>(utf8[len]) & 0xC0) == 0x80)
    --len;
  std::memcpy(buffer, utf8.data(), len);
  buffer[len] = '\0';
}

namespace {

void SetHostError(VexaErrorInfo* error, int32_t code, const std::string& what) {
  if (!error) return;
  std::memset(error, 0, sizeof *error);
  std::strncpy(error->text1, "VexaPublicObjects", sizeof error->text1 - 1);
  std::strncpy(error->text2, "VPOReadPresetFromFile", sizeof error->text2 - 1);
  // The message starts with what is wrong; a long one is cut at the field's end.
  const std::string tail = what.substr(0, sizeof error->text3 - 1);
  std::strncpy(error->text3, tail.c_str(), sizeof error->text3 - 1);
  error->code = code;
}

uint64_t BigEndian(const std::vector<uint8_t>& v, size_t n) {
  uint64_t x = 0;
  for (size_t i = 0; i < n; ++i) x = (x << 8) | v[i];
  return x;
}

// Writes one setting's value in the host form of its parameter; false when the stream failed.
bool WriteValue(IVexaStream* s, VexaErrorInfo* e, const vexahost::HostSetting& setting,
                const vexahost::HostModel::ParamHostType* kind) {
  const std::vector<uint8_t>& v = setting.value;
  const int32_t type = kind && setting.flag == 0 ? kind->type : -1;
  if (kind && !kind->scalar && type != -1) {
    std::string text(v.begin(), std::find(v.begin(), v.end(), uint8_t(0)));
    s->WriteCString(e, text.c_str());
    return e->code == 0;
  }
  switch (type) {
    case 0:
      if (v.size() < 4) break;
      s->WriteInt32(e, static_cast<int32_t>(BigEndian(v, 4)));
      return e->code == 0;
    case 1:
      if (v.size() < 2) break;
      s->WriteInt16(e, static_cast<int16_t>(BigEndian(v, 2)));
      return e->code == 0;
    case 2:
    case 3:
      if (v.empty()) break;
      s->WriteInt8(e, static_cast<int8_t>(v[0]));
      return e->code == 0;
    case 4:
      if (v.empty()) break;
      s->WriteUInt8(e, v[0]);
      return e->code == 0;
    case 11: {
      std::string text(v.begin(), std::find(v.begin(), v.end(), uint8_t(0)));
      static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
      s->WriteDoubleText(e, strtod_l(text.c_str(), nullptr, c));
      return e->code == 0;
    }
    case 12: {
      // The file's double is big-endian. A class reports its own 8-byte doubles as type 12
      // too: the bytes go as they stand only when they make sense that way and not big-endian.
      if (v.size() != 8) break;
      const uint64_t bits = BigEndian(v, 8);
      double big, little;
      std::memcpy(&big, &bits, sizeof big);
      std::memcpy(&little, v.data(), sizeof little);
      // Byte-swapped doubles mostly come out as tiny subnormals: those never count.
      auto inRange = [&](double d) {
        return (d == 0.0 || std::isnormal(d)) && d >= kind->minimum && d <= kind->maximum;
      };
      if (!inRange(big) && inRange(little)) break;
      s->WriteDouble(e, big);
      return e->code == 0;
    }
    default: break;
  }
  if (!v.empty()) s->WriteBytes(e, v.data(), static_cast<int32_t>(v.size()));
  return e->code == 0;
}

}  // namespace

void VPOReadPresetFromFile(const VPOTextView*, const VPOPathView* path, VexaErrorInfo* error,
                           IVexaStream* settings, int32_t* out) {
  try {
    if (out) *out = 0;
    if (!path || !path->text || path->length < 0 || !settings) {
      SetHostError(error, vexahost::kPresetParamError, "no file or no settings stream");
      return;
    }
    const std::string file(path->text, strnlen(path->text, static_cast<size_t>(path->length)));
    std::optional<vexahost::EffectCodes> codes;
    if (auto tag = HostModel::Get().SettingsStreamTag(settings))
      codes = vexahost::EffectCodes{tag->first, tag->second};
    const std::vector<vexahost::HostSetting> list = vexahost::ReadPresetFileSettings(file, codes);
    std::map<int32_t, HostModel::ParamHostType> kinds;
    if (codes) kinds = HostModel::Get().GetParamHostTypes(codes->maker, codes->product);

    VexaErrorInfo e{};
    auto fail = [&] {
      if (error) *error = e;
    };
    settings->WriteInt16(&e, static_cast<int16_t>(list.size()));
    if (e.code) return fail();
    for (const vexahost::HostSetting& s : list) {
      settings->WriteInt8(&e, static_cast<int8_t>(s.flag));
      if (!e.code) settings->WriteInt32(&e, static_cast<int32_t>(s.id));
      const int32_t lengthAt = settings->GetPosition(&e);
      if (!e.code) settings->WriteInt32(&e, 0);
      if (e.code) return fail();
      auto kind = kinds.find(static_cast<int32_t>(s.id));
      if (!WriteValue(settings, &e, s, kind == kinds.end() ? nullptr : &kind->second))
        return fail();
      const int32_t end = settings->GetPosition(&e);
      settings->SetPosition(&e, lengthAt);
      if (!e.code) settings->WriteInt32(&e, end - lengthAt - 4);
      if (!e.code) settings->SetPosition(&e, end);
      if (e.code) return fail();
    }
  } catch (const vexahost::PresetFileError& ex) {
    SetHostError(error, ex.Code(), ex.what());
  } catch (const std::exception& ex) {
    SetHostError(error, vexahost::kPresetParamError, ex.what());
  } catch (...) {
    SetHostError(error, vexahost::kPresetParamError, "unknown failure");
  }
}

// Plug-ins report from any thread, the audio thread too: nothing here allocates or locks.
void x_Vexa_AssertStr(const char* expression, const char* file, int32_t line) {
  const std::string_view what = expression ? expression : "";
  if (!file) {
    vexahost::HostServices::Get().NoteReportParts({"assert ", what});
    return;
  }
  char number[16];
  const auto written = std::to_chars(number, number + sizeof number, line);
  vexahost::HostServices::Get().NoteReportParts(
      {"assert ", what, " (", file, ":", std::string_view(number, written.ptr - number), ")"});
}

void x_Vexa_DebugMessage(const char* source, const char* message) {
  vexahost::HostServices::Get().NoteReportParts(
      {"debug ", source ? source : "", ": ", message ? message : ""});
}

void VPO_RegisterIdleChore(IVexaIdleChore* chore) {
  vexahost::HostServices::Get().RegisterIdleChore(chore);
}

void VPO_CancelIdleChore(IVexaIdleChore* chore) {
  vexahost::HostServices::Get().CancelIdleChore(chore);
}
