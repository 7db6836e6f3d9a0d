#pragma once
// The modifier word every toolkit key and mouse event carries.
#include <cstdint>

namespace ModifierKeys {

constexpr uint32_t kCommand = 0x100;  // the Ctrl key
constexpr uint32_t kShift = 0x200;
constexpr uint32_t kCapsLock = 0x400;  // no source here; only tested
constexpr uint32_t kOption = 0x800;    // the Alt key
constexpr uint32_t kControl =
    0x1000;  // right button, or Ctrl on clicks; exactly this word asks for a context menu

inline bool HasCommand(uint32_t word) { return (word & kCommand) != 0; }

class Modifiers {
 public:
  Modifiers() = default;
  explicit Modifiers(uint32_t word) : fWord(word) {}

  uint32_t Word() const { return fWord; }
  void Clear() { fWord = 0; }
  bool operator==(const Modifiers& o) const { return fWord == o.fWord; }
  bool operator!=(const Modifiers& o) const { return fWord != o.fWord; }

  bool Command() const { return (fWord & kCommand) != 0; }
  bool Shift() const { return (fWord & kShift) != 0; }
  bool CapsLock() const { return (fWord & kCapsLock) != 0; }
  bool Option() const { return (fWord & kOption) != 0; }
  bool Control() const { return (fWord & kControl) != 0; }

  void SetCommand(bool on) { Put(kCommand, on); }
  void SetShift(bool on) { Put(kShift, on); }
  void SetOption(bool on) { Put(kOption, on); }
  void SetControl(bool on) { Put(kControl, on); }

  bool IsNone() const { return fWord == 0; }
  bool IsCommandOnly() const { return fWord == kCommand; }
  bool IsShiftOnly() const { return fWord == kShift; }
  bool IsControlOnly() const { return fWord == kControl; }

 private:
  void Put(uint32_t bit, bool on) { fWord = on ? (fWord | bit) : (fWord & ~bit); }
  uint32_t fWord = 0;
};

}  // namespace ModifierKeys
