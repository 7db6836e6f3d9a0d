// Global operator new and delete that count the calls made on threads that asked for counting.
// Link CountingNew.cpp into one test program (never into a library: it replaces the program's
// global operators).
#pragma once

namespace vexatest {

void CountAllocationsOnThisThread(bool on);
long CountedNews();
long CountedDeletes();

}  // namespace vexatest
