#include "shell/Errors.h"

#include <atomic>
#include <cstring>
#include <string>

namespace {

std::atomic<const std::string*> gPluginName{nullptr};

void CopyField(char (&field)[50], const char* text) {
  std::memset(field, 0, sizeof field);
  if (text) std::strncpy(field, text, sizeof field - 1);
}

}  // namespace

const char* BridgePluginName() {
  const std::string* name = gPluginName.load();
  return name ? name->c_str() : "Unknown Plugin";
}

void SetBridgePluginName(const char* name) {
  // Recorded once per process; the text stays for as long as the library is loaded.
  static const std::string* recorded = nullptr;
  if (recorded || !name) return;
  recorded = new std::string(name);
  gPluginName.store(recorded);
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
