#pragma once
// The figures the processor derives for the kernel on each render call: the meter in ticks,
// the host inputs the side chains take, and the program value the sound's program change
// sets.
#include <array>
#include <cstdint>

namespace qz7 {

// The host's 4-byte meter record: numerator, denominator, note unit (0 to 4: a sixteenth to a
// whole note) and the dotted flag.
struct MeterRecord {
  uint8_t numerator;
  uint8_t denominator;
  uint8_t unit;
  uint8_t dotted;
};
static_assert(sizeof(MeterRecord) == 4);

struct MeterTicks {
  double beatTicks;  // 480 ticks a quarter note, times the unit and 1.5 when dotted
  double ratio;      // numerator over denominator, both in units
  double tickRate;   // beat ticks times the tempo figure
};
MeterTicks MeterToTicks(const MeterRecord& meter, double tempo);

// The host input (0 to 3) behind each of the kernel's four side-chain inputs, -1 where none,
// and how many are taken: A takes inputs 0 (and 1 when stereo) when its bus is 0 or more,
// B inputs 2 (and 3).
struct SideChainInputs {
  std::array<int32_t, 4> hostInput;
  int32_t count;
};
SideChainInputs RouteSideChains(int32_t busA, bool stereoA, int32_t busB, bool stereoB);

// The program selection's value: bank in bits 8 to 21, program in bits 0 to 6.
int32_t ProgramValue(int32_t bank, int32_t program);

}  // namespace qz7
