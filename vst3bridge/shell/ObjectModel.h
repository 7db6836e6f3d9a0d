#pragma once
// The bridge's host-facing objects: 16-byte identifiers held by counted pointers, the query
// pattern (root identifier first, then the object's own), plain reference counts, and the
// identifiers the bridge answers or compares.
#include <cstdint>

#include "core/com/VexaCOM.h"

namespace bridge {

using Bytes16 = uint8_t[16];

// Identifiers in stored order.
inline constexpr Bytes16 kRootIID = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
inline constexpr Bytes16 kFactoryTypeIID = {0x50, 0x15, 0x00, 0xB2, 0x5C, 0x09, 0x11, 0xD7,
                                            0x80, 0x34, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
inline constexpr Bytes16 kZunEffectClassIID = {0x50, 0x15, 0xD5, 0xA9, 0x5C, 0x09, 0x11, 0xD7,
                                               0x80, 0x34, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
inline constexpr Bytes16 kZunEffectSubPluginMgrIID = {
    0x3D, 0x7C, 0x25, 0x1F, 0x98, 0x76, 0x11, 0xDC, 0xB9, 0x96, 0x00, 0x17, 0xF2, 0x01, 0x29, 0x04};
inline constexpr Bytes16 kVexaIdleChoreIID = {0xA9, 0x4F, 0xDC, 0x15, 0x2B, 0x55, 0x11, 0xD8,
                                              0x82, 0x63, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
inline constexpr Bytes16 kZunClientIOCallbackIID = {0x98, 0x83, 0x4B, 0x50, 0x90, 0xD9, 0x11, 0xE1,
                                                    0xA3, 0xF1, 0x00, 0x17, 0xF2, 0x01, 0x29, 0x04};
inline constexpr Bytes16 kZunEffectSettingsIID = {0xCF, 0x88, 0x21, 0xA0, 0xE1, 0x43, 0x11, 0xD6,
                                                  0x98, 0x2D, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
inline constexpr Bytes16 kZunEffectIID = {0xCF, 0x86, 0x51, 0x33, 0xE1, 0x43, 0x11, 0xD6,
                                          0x98, 0x2D, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
inline constexpr Bytes16 kZunEffectProcIID = {0xCF, 0x87, 0x6E, 0x63, 0xE1, 0x43, 0x11, 0xD6,
                                              0x98, 0x2D, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
inline constexpr Bytes16 kZunEffectAutomationMgrIID = {
    0x58, 0xC3, 0x69, 0xAE, 0xB3, 0xD4, 0x11, 0xD7, 0x9C, 0xFC, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
inline constexpr Bytes16 kZunEffectPaneIID = {0xE5, 0xE3, 0x90, 0x1C, 0xE1, 0x55, 0x11, 0xD6,
                                              0x98, 0x2D, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
inline constexpr Bytes16 kZunEffectUserPresetMgrIID = {
    0x88, 0x31, 0x1B, 0x72, 0x5D, 0xDD, 0x11, 0xD9, 0x86, 0xFB, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
inline constexpr Bytes16 kVexaStreamIID = {0xD2, 0xD2, 0x4A, 0xC0, 0xE1, 0x4B, 0x11, 0xD6,
                                           0x98, 0x2D, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};

// A counted identifier block made from 16 bytes given in stored order (count 1).
VexaCOM::UUIDPtr NewRefCountedUUIDBytes(const Bytes16& bytes);

// When `requested` is `iid`: adds a reference to `object`, stores it and answers true.
// Reports "d_ptr != nullptr" when either identifier is missing.
bool QueryIfIIDMatches(void** out, VexaCOM::IVexaUnknown* object, const void* requested,
                       const VexaCOM::UUIDPtr& iid);

inline int32_t NonAtomicAddRef(int32_t& count) { return ++count; }

// The common body of a host-facing object with one interface: plain count from 1; the query
// answers the root identifier, then `kIID`; anything else stores null and answers
// E_NOINTERFACE. The last Release deletes the object.
template <class IFace, const Bytes16& kIID>
class HostObject : public IFace {
 public:
  int32_t QueryInterface(const void* iid, void** out) override {
    if (!out) return VexaCOM::kE_NOINTERFACE;
    static const VexaCOM::UUIDPtr root = NewRefCountedUUIDBytes(kRootIID);
    static const VexaCOM::UUIDPtr own = NewRefCountedUUIDBytes(kIID);
    if (QueryIfIIDMatches(out, this, iid, root) || QueryIfIIDMatches(out, this, iid, own))
      return VexaCOM::kS_OK;
    *out = nullptr;
    return VexaCOM::kE_NOINTERFACE;
  }
  int32_t AddRef() override { return NonAtomicAddRef(fRefCount); }
  int32_t Release() override {
    int32_t count = --fRefCount;
    if (count == 0) delete this;
    return count;
  }

 protected:
  HostObject() = default;
  virtual ~HostObject() = default;

 private:
  int32_t fRefCount = 1;
};

}  // namespace bridge
