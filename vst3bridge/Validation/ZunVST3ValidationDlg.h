#pragma once
// The examination dialog: runs the examinations of a to-do list through the process manager,
// files each verdict in the information cache and hands the host its text, counts the
// outcomes, and ends with a summary that closes itself after 15 seconds.
//
// The dialog and its summaries are windows of the headless window layer, made from templates in
// the user's language; a Display keeps a copy of what they show (progress range and position,
// the names being examined, the open summary and its texts) for callers without a window.
// The user's presses come from the window system's dialog scripts (dialog 101's two buttons,
// the summaries' OK), one per pass of the dialog's loop, and a driver that tests install runs
// on every timer tick.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Validation/ValidationProcessManager.h"
#include "Validation/ZunVST3ValidationProcess.h"
#include "cache/VST3Records.h"
#include "win/DialogScripts.h"
#include "win/Dialogs.h"

class ZunVST3InfoCache;

class ZunVST3ValidationDlg final
    : public ValidationProcessManager<ZunVST3ValidationProcess, VST_Class_Spec>::DialogHost {
 public:
  using Manager = ValidationProcessManager<ZunVST3ValidationProcess, VST_Class_Spec>;
  static constexpr uint32_t kTickMs = 30;
  static constexpr int64_t kSummaryTicks = 900;  // 15 seconds of 1/60 s

  struct Display {
    int32_t rangeMax = 0;
    int32_t position = 0;
    std::string runningText;                // the names being examined, joined with ", "
    int32_t summary = 0;                    // 114 or 115 while a summary is open
    std::vector<std::string> summaryLines;  // its texts with their numbers
    int32_t summariesShown = 0;
    bool ended = false;
  };
  // Called on every tick of the dialog's loop, before the dialog's own step.
  using Driver = std::function<void(ZunVST3ValidationDlg&)>;
  static void SetDriver(Driver driver);  // none: nobody presses anything

  // `bundleModule`: the bridge library, beside which the examiner lies.
  ZunVST3ValidationDlg(ZunVST3InfoCache& cache, std::vector<VST_Class_Spec> toDo,
                       void* bundleModule, int32_t maxRuns = ProcessorCount());
  ~ZunVST3ValidationDlg();

  // Ticks every 30 ms until every entry has a verdict and the summary has closed.
  void RunModal();
  bool OnIdle();  // one tick; false once done
  void SkipRemaining();
  void MarkRemainingInvalid();
  void PressSummaryOK();

  const Display& GetDisplay() const { return fDisplay; }
  win::HWND GetView() const { return fView; }        // the examination dialog while open
  win::HWND GetSummary() const { return fSummary; }  // the summary while open
  int32_t PassedCount() const { return fPassed; }
  int32_t ProblemCount() const { return fProblems; }
  int32_t SkippedCount() const { return fSkipped; }
  Manager& GetManager() { return fManager; }

  static int32_t ProcessorCount();
  // Ticks of 1/60 s from the process clock.
  static int64_t Ticks();

  // The manager's host.
  bool IsRunDone(ZunVST3ValidationProcess& run) override;
  int32_t OnRunDone(ZunVST3ValidationProcess& run, const VST_Class_Spec& spec) override;
  void RecordResult(const VST_Class_Spec& spec, int32_t reason) override;
  std::unique_ptr<ZunVST3ValidationProcess> CreateRun(const VST_Class_Spec& spec) override;
  std::string GetRunName(ZunVST3ValidationProcess& run, const VST_Class_Spec& spec) override;
  void ShowProgress(const std::vector<std::string>& names, int32_t completed) override;
  void PollOutput(ZunVST3ValidationProcess& run) override;

 private:
  void RunSummary();  // modal under the window; ends the examination dialog when it returns
  void CloseSummary();
  void SetRunningText(const std::string& utf8);  // control 1005
  static win::LRESULT ValidationDialogProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                           win::LPARAM lParam);
  static win::LRESULT SummaryDialogProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                        win::LPARAM lParam);
  static void ValidationTimerProc(win::HWND window, win::UINT message, win::UINT_PTR id,
                                  win::DWORD time);

  Manager fManager;
  ZunVST3InfoCache& fCache;
  void* fBundle;
  int32_t fPassed = 0;
  int32_t fProblems = 0;
  int32_t fSkipped = 0;
  int64_t fCloseTime = 0;
  bool fDone = false;
  Display fDisplay;
  win::HWND fView = nullptr;
  win::HWND fSummary = nullptr;
};

// The class entries of a run's class list, in order: a stream error ends the list.
std::vector<ClassIdAndName> ReadIDList(ZunVST3ValidationProcess& run);
// Hands the host the text of `message` (a "STRINGS" number) for the class.
void PostClassMessage(const VST_Class_Spec& spec, int32_t message);
