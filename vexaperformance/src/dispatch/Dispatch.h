// Dispatch: every vector operation exists in one instance per processor level, and a small
// entry function per operation jumps through slot [current level] of the operation's table.
//
// Adding a dispatched operation (the pattern every family follows):
//  1. Declare it once in dispatch/Operations.h with VEXA_DISPATCH_DECLARE(ret, Name, (params)).
//     That declares `Name` and its table `NameTable`.
//  2. Define the table and the dispatcher in the family's own file,
//  src/dispatch/<Family>Dispatch.cpp:
//       VEXA_DISPATCH_DEFINE(ret, Name, (params), (args), L0, L1, L2, L3, L4, L5, L6)
//     listing the seven instances for levels 0 to 6 (two slots may name the same instance).
//     Slots 7 and 8 are null. The tables are constant data, complete at load time.
//  3. Put each level's code in files named *_L<n>.cpp (n = 1..6): CMake compiles those with the
//     level's instruction set (L1 -msse3, L2 -mssse3, L3 -mssse3 without MOVBE since slot 2 runs
//     it, L4 -msse4.1, L5 -mavx, L6 -mavx2 -mfma -mbmi -mbmi2). Every other file is baseline
//     x86-64 (SSE2) code.
//     Code shared between levels (templates, helpers) must have internal linkage in each level
//     file (wrap it in an anonymous namespace): an inline function with external linkage compiled
//     for a higher level could be the copy the linker keeps for a baseline caller.
//     Levels 5 and 6 call VEXA_LEAVE_AVX() (dispatch/LevelTarget.h) before returning.
//  4. Tests run the other levels through levels/LevelHook.h (ScopedCpuLevel), skipping levels
//     that ProcessorSupportsLevel() rejects.
//
// The dispatcher checks nothing: neither the level nor the arguments. Argument checks live in
// the instances (the "level entries"), which return the status codes of levels/Status.h.
#pragma once

#include <cstdint>

#include "levels/CpuLevels.h"

namespace vexaperf {

// Slots 0 to 6 hold the instances of levels 0 to 6; slots 7 and 8 are null.
inline constexpr int kDispatchSlots = 9;

}  // namespace vexaperf

#define VEXA_DISPATCH_DECLARE(Ret, Name, Params) \
  Ret Name Params;                               \
  extern Ret(*const Name##Table[::vexaperf::kDispatchSlots]) Params;

#define VEXA_DISPATCH_DEFINE(Ret, Name, Params, Args, L0, L1, L2, L3, L4, L5, L6) \
  Ret(*const Name##Table[::vexaperf::kDispatchSlots])                             \
      Params = {L0, L1, L2, L3, L4, L5, L6, nullptr, nullptr};                    \
  Ret Name Params { return Name##Table[::vexaperf::g_cpuLevel] Args; }
