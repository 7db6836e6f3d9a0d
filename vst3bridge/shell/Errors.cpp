#include "shell/Errors.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/HostReports.h"

namespace {

std::atomic<const char*> gPluginName{nullptr};

void CopyField(char (&field)[50], const char* text) {
  std::memset(field, 0, sizeof field);
  if (text) std::strncpy(field, text, sizeof field - 1);
}

}  // namespace

const char* BridgePluginName() {
  const char* name = gPluginName.load();
  return name ? name : "Unknown Plugin";
}

void SetBridgePluginName(const char* name) {
  // Recorded once per process on the C heap; it stays while the library is loaded.
  if (!name || gPluginName.load()) return;
  const size_t length = std::strlen(name);
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy) return;
  std::memcpy(copy, name, length + 1);
  const char* expected = nullptr;
  if (!gPluginName.compare_exchange_strong(expected, copy)) std::free(copy);
}

VexaErrorInfo MakeErrorRecord(int32_t code, int32_t detail, const char* message) {
  VexaErrorInfo record;
  CopyField(record.text1, BridgePluginName());
  CopyField(record.text2, BridgePluginName());
  CopyField(record.text3, message);
  record.code = code;
  record.word154 = detail;
  record.word158 = 0;
  return record;
}

void ThrowPluginError(int32_t code, int32_t detail, const char* message) {
  throw VexaException(MakeErrorRecord(code, detail, message));
}

void ThrowIfErrorRecord(const VexaErrorInfo& record) {
  if (record.code != 0) throw VexaException(record);
}

void SetUnknownError(VexaErrorInfo* record) {
  bridge::ReportDebug("PluginDevUtils", "Unknown exception");
  if (record) *record = MakeErrorRecord(-1, 0, "???");
}
