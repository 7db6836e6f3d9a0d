#pragma once
// The object model every host-facing object follows: 16-byte interface identifiers,
// query-interface and plain (non-atomic) reference counts.
#include <cstdint>
#include <cstring>

namespace VexaCOM {

constexpr int32_t kS_OK = 0;
constexpr int32_t kE_NOINTERFACE = static_cast<int32_t>(0x80004002u);

// First four slots of every host interface. Slot 0 is reserved and does nothing.
class IVexaUnknown {
 public:
  virtual void Reserved() {}
  virtual int32_t QueryInterface(const void* iid, void** out) = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  ~IVexaUnknown() = default;
};

// 16 identifier bytes in the order of the identifier's text form, plus a reference count.
struct RefCountedUUIDBytes {
  uint8_t bytes[16];
  int32_t refCount;

  // Copies the bytes out and drops one reference (the block may be gone afterwards).
  void CopyOutAndRelease(uint8_t out[16]);
};
static_assert(sizeof(RefCountedUUIDBytes) == 20);

// Identifiers compare as four 32-bit words.
bool UUIDEquals(const void* a, const void* b);

void AddRefUUID(RefCountedUUIDBytes* p);
void ReleaseUUID(RefCountedUUIDBytes* p);

// Reference-counting holder of a RefCountedUUIDBytes block.
template <class T>
class i_ptr {
 public:
  i_ptr() = default;
  explicit i_ptr(T* adopted) : fPtr(adopted) {}  // takes over one reference
  i_ptr(const i_ptr& o) : fPtr(o.fPtr) {
    if (fPtr) AddRefUUID(fPtr);
  }
  i_ptr(i_ptr&& o) noexcept : fPtr(o.fPtr) { o.fPtr = nullptr; }
  i_ptr& operator=(i_ptr o) noexcept {
    T* t = fPtr;
    fPtr = o.fPtr;
    o.fPtr = t;
    return *this;
  }
  ~i_ptr() {
    if (fPtr) ReleaseUUID(fPtr);
  }
  T* get() const { return fPtr; }
  T* operator->() const { return fPtr; }
  T& operator*() const { return *fPtr; }
  explicit operator bool() const { return fPtr != nullptr; }
  T* release() {
    T* t = fPtr;
    fPtr = nullptr;
    return t;
  }

 private:
  T* fPtr = nullptr;
};

using UUIDPtr = i_ptr<RefCountedUUIDBytes>;

// A new block holding the 16 bytes given first to last, with a count of 1.
UUIDPtr MakeUUID(const uint8_t bytes[16]);
UUIDPtr MakeUUID(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6,
                 uint8_t b7, uint8_t b8, uint8_t b9, uint8_t b10, uint8_t b11, uint8_t b12,
                 uint8_t b13, uint8_t b14, uint8_t b15);
// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional) into text-order bytes.
bool ParseUUIDText(const char* text, uint8_t out[16]);
UUIDPtr MakeUUIDFromText(const char* text);

}  // namespace VexaCOM
