// VEXA_VST3_Examiner: examines one VST 3 module in a process of its own, so that a crash, a
// hang or an exit inside the module ends only this process. The bridge reads its output, its
// exit code and the results it leaves in shared memory.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "ExaminerState.h"
#include "Validator.h"

namespace {

// A module that ends the process in the middle of the run or while it is released: whatever
// code it chose, the bridge must not read it as a result of the run.
void ExaminerExitHandler() {
  if (examiner::State().runFinished) return;
  std::fputs("unexpected exit", stdout);
  std::fflush(stdout);
  _exit(examiner::kUnexpectedExitCode);
}

}  // namespace

int main(int argc, char** argv) {
  // A crashing module leaves no core file behind.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  // The bridge shows the output line by line as it comes.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  std::printf("Beginning VST testing\n");
  std::atexit(ExaminerExitHandler);

  examiner::ExaminerState& state = examiner::State();
  state.errorStream = &std::cout;
  auto validator =
      std::make_unique<examiner::Validator>(std::vector<std::string>(argv, argv + argc));
  state.hostContext = validator->HostContext();
  const int result = validator->run();
  // Releasing the classes and modules runs their code too: an exit there is as unexpected as
  // one during the run, and its code must not stand for the run's result either.
  validator.reset();
  state.runFinished = true;
  state.hostContext = nullptr;
  std::cout.flush();
  return examiner::ExitCodeOf(result);
}
