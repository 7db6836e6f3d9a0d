#pragma once
// Assertions and debug messages go to the host, and the bridge carries on after them.
#include "host/VexaPublicObjects.h"

namespace bridge {

inline void ReportAssert(const char* expression) { x_Vexa_AssertStr(expression, nullptr, 0); }
inline void ReportDebug(const char* source, const char* message) {
  x_Vexa_DebugMessage(source, message);
}

}  // namespace bridge
