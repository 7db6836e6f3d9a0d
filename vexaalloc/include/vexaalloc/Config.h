#pragma once
// Shared switches of the allocator library.
#include <cstdint>

// The library is built with hidden visibility; what outside programs link against is marked, and
// its version script (VexaAlloc.map) lets out nothing else. Members of an exported class that
// serve only the library itself (and its tests, which link the internals statically) are
// marked hidden.
#define VEXA_ALLOC_API __attribute__((visibility("default")))
#define VEXA_ALLOC_HIDDEN __attribute__((visibility("hidden")))

// Reads of the bytes in front of a pointer that may belong to another allocator (the tag check)
// are not instrumented: under the sanitizers those bytes are another allocator's red zone.
#define VEXA_ALLOC_NO_SANITIZE __attribute__((no_sanitize("address", "thread", "undefined")))
