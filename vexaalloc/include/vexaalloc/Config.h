#pragma once
// Shared switches of the allocator library.
#include <cstdint>

// The library is built with hidden visibility; what outside programs link against is marked.
#define VEXA_ALLOC_API __attribute__((visibility("default")))

// Reads of the bytes in front of a pointer that may belong to another allocator (the tag check)
// are not instrumented: under the sanitizers those bytes are another allocator's red zone.
#define VEXA_ALLOC_NO_SANITIZE __attribute__((no_sanitize("address", "thread", "undefined")))
