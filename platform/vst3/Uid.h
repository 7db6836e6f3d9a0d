#pragma once
// A class identifier as hosting code keeps it: the 16 bytes in the order the module stores
// them, comparable and printable. The text form is the 32 hexadecimal digits of the bytes
// in that order (as preset files write it).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "vst3/Interfaces.h"

namespace VST3 {

class UID {
 public:
  using Bytes = std::array<char, 16>;

  constexpr UID() : fBytes{} {}
  explicit UID(const char* tuid);  // 16 bytes
  static UID FromWords(Steinberg::uint32 a, Steinberg::uint32 b, Steinberg::uint32 c,
                       Steinberg::uint32 d);
  // Exactly 32 hexadecimal digits, either case; nothing otherwise.
  static std::optional<UID> FromString(std::string_view text);

  std::string toString() const;  // upper-case digits
  const char* data() const { return fBytes.data(); }
  const Bytes& bytes() const { return fBytes; }
  bool isZero() const;
  void copyTo(Steinberg::TUID out) const;

  friend bool operator==(const UID&, const UID&) = default;
  friend auto operator<=>(const UID&, const UID&) = default;

 private:
  Bytes fBytes;
};

}  // namespace VST3
