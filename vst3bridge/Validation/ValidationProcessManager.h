#pragma once
// Runs the examinations of a to-do list: at most `maxRuns` at once, each ended when its run says
// it is done or when it has run longer than the time-out, and calls back into its host (the
// validation dialog) to make runs, file verdicts and show progress. The list may grow while it
// runs (a module's class list adds its classes). Time comes from the process clock, which tests
// drive.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/HostReports.h"
#include "win/Clock.h"

template <class Run, class Spec>
class ValidationProcessManager {
 public:
  // Why an entry ended without a verdict of its run.
  enum Reason : int32_t { kNoRun = 0, kSkipped = 1, kMarkedInvalid = 2, kTimedOut = 3 };
  static constexpr double kTimeoutSeconds = 180.0;

  class DialogHost {
   public:
    virtual bool IsRunDone(Run& run) = 0;
    virtual int32_t OnRunDone(Run& run, const Spec& spec) = 0;
    virtual void RecordResult(const Spec& spec, int32_t reason) = 0;
    virtual std::unique_ptr<Run> CreateRun(const Spec& spec) = 0;  // none when none can be made
    virtual std::string GetRunName(Run& run, const Spec& spec) = 0;
    virtual void ShowProgress(const std::vector<std::string>& names, int32_t completed) = 0;
    virtual void PollOutput(Run& run) = 0;

   protected:
    ~DialogHost() = default;
  };

  ValidationProcessManager(DialogHost& host, std::vector<Spec> toDo, int32_t maxRuns)
      : fHost(host), fMaxRuns(maxRuns < 1 ? 1 : maxRuns), fToDo(std::move(toDo)) {}

  // One step: look at every run, start what may start, show progress when anything changed.
  void Poll() {
    bool changed = false;
    for (size_t i = fWorking.size(); i-- > 0;) {
      Working& work = fWorking[i];
      fHost.PollOutput(*work.run);
      if (fHost.IsRunDone(*work.run)) {
        const Spec spec = fToDo[static_cast<size_t>(work.index)];  // the list may grow here
        fHost.OnRunDone(*work.run, spec);
        fWorking.erase(fWorking.begin() + static_cast<std::ptrdiff_t>(i));
        ++fTotalCompleted;
        changed = true;
      } else if (static_cast<double>(NowNs() - work.start) / 1e9 > kTimeoutSeconds) {
        Finish(i, kTimedOut);
        changed = true;
      }
    }
    while (fNext < static_cast<int32_t>(fToDo.size()) &&
           static_cast<int32_t>(fWorking.size()) < fMaxRuns) {
      const int32_t index = fNext++;
      const int64_t start = NowNs();
      std::unique_ptr<Run> run = fHost.CreateRun(fToDo[static_cast<size_t>(index)]);
      if (run) {
        fWorking.push_back({std::move(run), index, start});
      } else {
        fHost.RecordResult(fToDo[static_cast<size_t>(index)], kNoRun);
        ++fTotalCompleted;
      }
      changed = true;
    }
    if (fTotalCompleted >= static_cast<int32_t>(fToDo.size()) && !fWorking.empty())
      bridge::ReportAssert("fTotalCompleted < fToDo.size() or fWorking.empty()");
    if (changed) ShowProgress();
  }

  // Ends every running and waiting entry with `reason`.
  void StopAll(int32_t reason) {
    for (Working& work : fWorking) {
      fHost.RecordResult(fToDo[static_cast<size_t>(work.index)], reason);
      ++fTotalCompleted;
    }
    fWorking.clear();  // ends the examiners
    for (; fNext < static_cast<int32_t>(fToDo.size()); ++fNext) {
      fHost.RecordResult(fToDo[static_cast<size_t>(fNext)], reason);
      ++fTotalCompleted;
    }
    if (fTotalCompleted != static_cast<int32_t>(fToDo.size()))
      bridge::ReportAssert("fTotalCompleted == fToDo.size()");
    fTotalCompleted = static_cast<int32_t>(fToDo.size());
    fHost.ShowProgress({}, fTotalCompleted);
  }

  std::vector<Spec>& ToDo() { return fToDo; }
  int32_t TotalCompleted() const { return fTotalCompleted; }
  size_t WorkingCount() const { return fWorking.size(); }
  int32_t MaxRuns() const { return fMaxRuns; }

 private:
  struct Working {
    std::unique_ptr<Run> run;
    int32_t index;
    int64_t start;  // nanoseconds of the steady process clock
  };

  static int64_t NowNs() {
    int64_t count = 0, frequency = 1;
    win::QueryPerformanceCounter(&count);
    win::QueryPerformanceFrequency(&frequency);
    return static_cast<int64_t>(static_cast<double>(count) * 1e9 / static_cast<double>(frequency));
  }

  void Finish(size_t workingIndex, int32_t reason) {
    Working work = std::move(fWorking[workingIndex]);
    fWorking.erase(fWorking.begin() + static_cast<std::ptrdiff_t>(workingIndex));
    work.run.reset();  // ends the examiner
    fHost.RecordResult(fToDo[static_cast<size_t>(work.index)], reason);
    ++fTotalCompleted;
  }

  void ShowProgress() {
    std::vector<std::string> names;
    for (Working& work : fWorking)
      names.push_back(fHost.GetRunName(*work.run, fToDo[static_cast<size_t>(work.index)]));
    fHost.ShowProgress(names, fTotalCompleted);
  }

  DialogHost& fHost;
  int32_t fMaxRuns;
  std::vector<Spec> fToDo;
  int32_t fNext = 0;
  std::vector<Working> fWorking;
  int32_t fTotalCompleted = 0;
};
