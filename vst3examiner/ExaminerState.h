#pragma once
// What one examination keeps for the whole process: one module per process.
#include <atomic>
#include <ostream>

#include "cache/VST3Records.h"
#include "vst3/Interfaces.h"

namespace examiner {

struct ExaminerState {
  bool ipcMode = false;                // results go to shared memory
  ClassID requestedClassID{};          // all zero: no class asked for
  std::ostream* infoStream = nullptr;  // none: quiet
  std::ostream* errorStream = nullptr;
  bool useGlobalInstance = true;  // one instance of a class serves all its tests
  std::atomic<bool> runFinished{false};
  Steinberg::FUnknown* hostContext = nullptr;  // handed to every class set up
};

ExaminerState& State();

}  // namespace examiner
