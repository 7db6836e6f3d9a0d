#pragma once
// The bridge counts delays of its idle work in ticks of 1/60 second.
#include <cstdint>

#include "win/Clock.h"

namespace bridge {

inline int64_t Ticks() { return static_cast<int64_t>((win::GetTickCount64() * 3 + 25) / 50); }

}  // namespace bridge
