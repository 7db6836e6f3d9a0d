#pragma once
// The 162-byte error block that crosses the host boundary, and the exception that
// carries one inside a plug-in.
#include <cstddef>
#include <cstdint>
#include <exception>

#pragma pack(push, 1)
struct VexaErrorInfo {
  char text1[50];  // plug-in identification
  char text2[50];
  char text3[50];
  int32_t code;  // 0 = no error
  int32_t word154;
  int32_t word158;
};
#pragma pack(pop)
static_assert(sizeof(VexaErrorInfo) == 162);
static_assert(offsetof(VexaErrorInfo, code) == 150);
static_assert(offsetof(VexaErrorInfo, word154) == 154);
static_assert(offsetof(VexaErrorInfo, word158) == 158);

class VexaException : public std::exception {
 public:
  explicit VexaException(const VexaErrorInfo& info) : fInfo(info) {}
  const VexaErrorInfo& Info() const { return fInfo; }
  const char* what() const noexcept override { return fInfo.text3; }

 private:
  VexaErrorInfo fInfo;
};

namespace VexaCOM {

// Three empty texts, code 0, the word at 154 set to 1: what framework code hands a host function.
VexaErrorInfo FreshErrorInfo();
void CopyErrorInfo(VexaErrorInfo* dest, const VexaErrorInfo* src);
void SetUnknownError(VexaErrorInfo* block);
void ThrowIfErrorInfo(const VexaErrorInfo& block);

// The product's identification text ("Name1.0.1 (build date)"); null until the product sets it.
void SetPluginIdentification(const char* text);
const char* GetPluginIdentification();

// Runs `fn` the way every host-facing slot with an error block does: a VexaException is
// copied into the block, anything else fills it with SetUnknownError.
template <class Fn>
void GuardWithErrorInfo(VexaErrorInfo* block, Fn&& fn) noexcept {
  try {
    fn();
  } catch (const VexaException& e) {
    if (block) CopyErrorInfo(block, &e.Info());
  } catch (...) {
    if (block) SetUnknownError(block);
  }
}

// The same for slots without an error block: any exception answers `fallback`.
template <class R, class Fn>
R GuardWithDefault(R fallback, Fn&& fn) noexcept {
  try {
    return fn();
  } catch (...) {
    return fallback;
  }
}

}  // namespace VexaCOM
