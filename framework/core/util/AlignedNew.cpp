// The framework's allocation operators: every block 16-byte aligned. They stay local to the
// plug-in library (its version script hides them): exported, they would replace allocation
// for the whole host process. Blocks come from posix_memalign and go back through free, so a
// block that crosses the library boundary is still released correctly.
#include <cstdlib>
#include <new>

namespace {

// The framework reports an allocation it cannot meet with this text.
class BadAllocation : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "bad allocation"; }
};

void* AllocateAligned(std::size_t size) {
  if (size == 0) size = 1;
  for (;;) {
    void* p = nullptr;
    if (posix_memalign(&p, 16, size) == 0) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw BadAllocation();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) { return AllocateAligned(size); }
void* operator new[](std::size_t size) { return AllocateAligned(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
