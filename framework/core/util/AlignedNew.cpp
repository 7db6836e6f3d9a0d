// The framework's allocation operators. They stay local to the plug-in library (its version
// script hides them): exported, they would replace allocation for the whole host process.
//
// Blocks come from the process's own global operators, looked up at run time, so that a block
// crossing the library boundary (allocated inside libstdc++, released by code inlined here, or
// the other way round) always returns to the allocator that made it, whichever allocator the
// host process runs with. On x86-64 those operators answer 16-byte aligned blocks. Where the
// lookup finds nothing but these very functions (a program linking this file directly), blocks
// come from posix_memalign and go back through free.
#include <dlfcn.h>

#include <cstdlib>
#include <new>

#include "BadAllocation.h"

namespace {

using NewFn = void* (*)(std::size_t, const std::nothrow_t&) noexcept;
using DeleteFn = void (*)(void*) noexcept;

void* FallbackNew(std::size_t size, const std::nothrow_t&) noexcept {
  void* p = nullptr;
  return posix_memalign(&p, 16, size) == 0 ? p : nullptr;
}
void FallbackDelete(void* p) noexcept { std::free(p); }

struct ProcessOperators {
  NewFn newScalar, newArray;
  DeleteFn deleteScalar, deleteArray;
};

template <class Fn>
Fn Lookup(const char* name, Fn own, Fn fallback) {
  auto* found = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
  return (found && found != own) ? found : fallback;
}

const ProcessOperators& Process() {
  // dlsym allocates with malloc only, so this cannot come back here.
  static const ProcessOperators ops = [] {
    ProcessOperators o;
    o.newScalar = Lookup<NewFn>("_ZnwmRKSt9nothrow_t", &operator new, &FallbackNew);
    o.newArray = Lookup<NewFn>("_ZnamRKSt9nothrow_t", &operator new[], &FallbackNew);
    o.deleteScalar = Lookup<DeleteFn>("_ZdlPv", &operator delete, &FallbackDelete);
    o.deleteArray = Lookup<DeleteFn>("_ZdaPv", &operator delete[], &FallbackDelete);
    // Both halves of a pair must come from one allocator.
    if (o.newScalar == &FallbackNew || o.deleteScalar == &FallbackDelete) {
      o.newScalar = &FallbackNew;
      o.deleteScalar = &FallbackDelete;
    }
    if (o.newArray == &FallbackNew || o.deleteArray == &FallbackDelete) {
      o.newArray = &FallbackNew;
      o.deleteArray = &FallbackDelete;
    }
    return o;
  }();
  return ops;
}

void* AllocateWith(NewFn fn, std::size_t size) {
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = fn(size, std::nothrow)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw BadAllocation();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) { return AllocateWith(Process().newScalar, size); }
void* operator new[](std::size_t size) { return AllocateWith(Process().newArray, size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return AllocateWith(Process().newScalar, size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return AllocateWith(Process().newArray, size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  if (p) Process().deleteScalar(p);
}
void operator delete[](void* p) noexcept {
  if (p) Process().deleteArray(p);
}
void operator delete(void* p, std::size_t) noexcept {
  if (p) Process().deleteScalar(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  if (p) Process().deleteArray(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  if (p) Process().deleteScalar(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  if (p) Process().deleteArray(p);
}
