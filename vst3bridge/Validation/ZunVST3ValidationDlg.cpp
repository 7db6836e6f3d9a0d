#include "Validation/ZunVST3ValidationDlg.h"

#include <thread>

#include "Validation/ValidationDialogTemplates.h"
#include "cache/ClassInfo.h"
#include "cache/InfoCache.h"
#include "host/IZunHostClient.h"
#include "host/VexaAudioSystem.h"
#include "shell/BundleResources.h"
#include "shell/HostReports.h"
#include "shell/VexaStream.h"
#include "win/Clock.h"
#include "win/Menus.h"
#include "win/Timers.h"
#include "win/Window.h"

namespace {

using win::DWORD;
using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::UINT_PTR;
using win::WPARAM;

ZunVST3ValidationDlg::Driver& GlobalDriver() {
  static ZunVST3ValidationDlg::Driver driver;
  return driver;
}

// Messages of the "STRINGS" resource.
enum Message : int32_t {
  kCouldNotRun = 6,
  kCrashed = 8,
  kNotFound = 9,
  kUseHostFormat = 10,
  kIncompatible = 11,
  kFailed = 12,
  kPassedMessage = 14,
};

int UserLanguage() { return BundleResources::UserInterfaceLanguage() & 0x3FF; }

constexpr UINT_PTR kTimerId = 3821;

// A number before a control's text, as the summaries show their counts.
void PrefixNumber(HWND window, int control, int32_t number) {
  const std::string old = win::GetDlgItemTextUtf8(window, control);
  win::SetDlgItemTextUtf8(window, control, std::to_string(number) + " " + old);
}

bool IsZero(const ClassID& id) {
  for (uint8_t b : id)
    if (b) return false;
  return true;
}

}  // namespace

void ZunVST3ValidationDlg::SetDriver(Driver driver) { GlobalDriver() = std::move(driver); }

int32_t ZunVST3ValidationDlg::ProcessorCount() {
  const unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : static_cast<int32_t>(count);
}

int64_t ZunVST3ValidationDlg::Ticks() {
  return (static_cast<int64_t>(win::GetTickCount64()) * 3 + 25) / 50;
}

ZunVST3ValidationDlg::ZunVST3ValidationDlg(ZunVST3InfoCache& cache,
                                           std::vector<VST_Class_Spec> toDo, void* bundleModule,
                                           int32_t maxRuns)
    : fManager(*this, std::move(toDo), maxRuns), fCache(cache), fBundle(bundleModule) {
  fDisplay.rangeMax = static_cast<int32_t>(fManager.ToDo().size());
}

ZunVST3ValidationDlg::~ZunVST3ValidationDlg() {  // the manager ends every run left
  if (fSummary != nullptr) win::DestroyWindow(fSummary);
  if (fView != nullptr) win::DestroyWindow(fView);
}

void ZunVST3ValidationDlg::RunModal() {
  const win::DialogTemplate* tmpl =
      validation_dialogs::Find(validation_dialogs::kExamination, UserLanguage());
  win::DialogBoxIndirectParamW(nullptr, *tmpl, nullptr, ValidationDialogProc,
                               reinterpret_cast<LPARAM>(this), kTickMs);
  fDisplay.ended = true;
}

LRESULT ZunVST3ValidationDlg::ValidationDialogProc(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
  auto* self =
      reinterpret_cast<ZunVST3ValidationDlg*>(win::GetWindowLongPtrW(window, win::GWLP_USERDATA));
  switch (message) {
    case win::WM_INITDIALOG:
      self = reinterpret_cast<ZunVST3ValidationDlg*>(lParam);
      self->fView = window;
      win::SetWindowLongPtrW(window, win::GWLP_USERDATA, lParam);
      win::SendDlgItemMessageW(window, validation_dialogs::kProgressBar, win::PBM_SETRANGE32, 0,
                               self->fDisplay.rangeMax);
      win::SendDlgItemMessageW(window, validation_dialogs::kProgressBar, win::PBM_SETPOS,
                               static_cast<WPARAM>(self->fDisplay.position), 0);
      win::SetTimer(window, kTimerId, kTickMs, ValidationTimerProc);
      return 1;
    case win::WM_COMMAND:
      if (self == nullptr) return 0;
      if (win::LOWORD(wParam) == validation_dialogs::kMarkRemainingInvalid) {
        self->MarkRemainingInvalid();
        return 1;
      }
      if (win::LOWORD(wParam) == validation_dialogs::kSkipRemaining) {
        self->SkipRemaining();
        return 1;
      }
      return 0;
    case win::WM_DESTROY:
      win::KillTimer(window, kTimerId);
      if (self != nullptr) self->fView = nullptr;
      return 1;
    default: return 0;
  }
}

void ZunVST3ValidationDlg::ValidationTimerProc(HWND window, UINT, UINT_PTR, DWORD) {
  auto* self =
      reinterpret_cast<ZunVST3ValidationDlg*>(win::GetWindowLongPtrW(window, win::GWLP_USERDATA));
  if (self == nullptr) return;
  if (GlobalDriver()) GlobalDriver()(*self);
  self->OnIdle();
}

LRESULT ZunVST3ValidationDlg::SummaryDialogProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  using namespace validation_dialogs;
  switch (message) {
    case win::WM_INITDIALOG: {
      if (win::GetWindowLongPtrW(window, win::GWLP_USERDATA) != 0) return 1;  // once
      win::SetWindowLongPtrW(window, win::GWLP_USERDATA, lParam);
      auto* self = reinterpret_cast<ZunVST3ValidationDlg*>(lParam);
      self->fSummary = window;
      const int32_t total = static_cast<int32_t>(self->fManager.ToDo().size());
      PrefixNumber(window, kExaminedCount, total);
      std::vector<int> shown{kExaminedCount};
      if (self->fDisplay.summary == kSummary) {
        PrefixNumber(window, kLoadedCount, total - self->fSkipped - self->fProblems);
        PrefixNumber(window, kProblemCount, self->fProblems);
        PrefixNumber(window, kSkippedCount, self->fSkipped);
      }
      // What the summary shows, for those who read it without a window.
      win::DialogState state;
      win::GetDialogState(window, state);
      self->fDisplay.summaryLines.clear();
      for (const win::DialogControlState& c : state.controls)
        if (c.kind == win::DialogControl::Static && !c.text.empty())
          self->fDisplay.summaryLines.push_back(c.text);
      return 1;
    }
    case win::WM_COMMAND:
      if (win::LOWORD(wParam) == win::IDOK) {
        auto* self = reinterpret_cast<ZunVST3ValidationDlg*>(
            win::GetWindowLongPtrW(window, win::GWLP_USERDATA));
        if (self != nullptr) self->CloseSummary();
        return 1;
      }
      return 0;
    default: return 0;
  }
}

bool ZunVST3ValidationDlg::OnIdle() {
  if (!fDone) {
    fManager.Poll();
    if (fManager.TotalCompleted() == static_cast<int32_t>(fManager.ToDo().size())) {
      fDone = true;
      fCloseTime = Ticks() + kSummaryTicks;
      RunSummary();
    }
  } else if (fCloseTime != 0 && Ticks() > fCloseTime) {
    CloseSummary();
  }
  return !fDone;
}

void ZunVST3ValidationDlg::SkipRemaining() {
  if (!fDone) fManager.StopAll(Manager::kSkipped);
}

void ZunVST3ValidationDlg::MarkRemainingInvalid() {
  if (!fDone) fManager.StopAll(Manager::kMarkedInvalid);
}

void ZunVST3ValidationDlg::PressSummaryOK() {
  if (fSummary != nullptr) win::PressDialogButton(fSummary, win::IDOK);
}

void ZunVST3ValidationDlg::RunSummary() {
  const int32_t total = static_cast<int32_t>(fManager.ToDo().size());
  fDisplay.summariesShown++;
  const bool allPassed = fPassed == total && fProblems == 0 && fSkipped == 0;
  fDisplay.summary =
      allPassed ? validation_dialogs::kAllPassedSummary : validation_dialogs::kSummary;
  const win::DialogTemplate* tmpl = validation_dialogs::Find(fDisplay.summary, UserLanguage());
  if (fView == nullptr) {
    // Stepped without its window (OnIdle called directly): the summary stays open, modeless,
    // until OK or its 15 seconds, which later steps check.
    fSummary = win::CreateDialogIndirectParamW(nullptr, *tmpl, nullptr, SummaryDialogProc,
                                               reinterpret_cast<LPARAM>(this));
    if (fSummary == nullptr) CloseSummary();
    return;
  }
  win::DialogBoxIndirectParamW(nullptr, *tmpl, fView, SummaryDialogProc,
                               reinterpret_cast<LPARAM>(this), kTickMs);
  fSummary = nullptr;
  fDisplay.summary = 0;
  fCloseTime = 0;
  win::EndDialog(fView, 0);  // the examination dialog ends with its summary
  fDisplay.ended = true;
}

void ZunVST3ValidationDlg::CloseSummary() {
  fCloseTime = 0;
  HWND summary = fSummary;
  fSummary = nullptr;
  if (summary != nullptr && fView != nullptr) {
    win::EndDialog(summary, 0);  // its modal loop returns to RunSummary
    return;
  }
  if (summary != nullptr) win::DestroyWindow(summary);
  fDisplay.summary = 0;
  fDisplay.ended = true;
}

bool ZunVST3ValidationDlg::IsRunDone(ZunVST3ValidationProcess& run) {
  return run.GetState() != ZunVST3ValidationProcess::kRunning;
}

int32_t ZunVST3ValidationDlg::OnRunDone(ZunVST3ValidationProcess& run, const VST_Class_Spec& spec) {
  using P = ZunVST3ValidationProcess;
  const int32_t state = run.GetState();
  const std::vector<ClassIdAndName> ids = ReadIDList(run);
  VST_Class_Spec result = spec;
  if (IsZero(spec.fClassID) && ids.size() == 1) {
    result.fClassID = ids[0].fClassID;
    result.fClassName = ids[0].fName;
  }
  auto file = [&](int32_t message, int32_t cacheState, int32_t& count, IVexaStream* stream) {
    PostClassMessage(result, message);
    fCache.SetState(result, cacheState, stream);
    ++count;
  };
  switch (state) {
    case P::kCrashed: file(kCrashed, bridge::ClassInfo::kFailed, fProblems, nullptr); break;
    case P::kNotFound: file(kNotFound, bridge::ClassInfo::kFailed, fProblems, nullptr); break;
    case P::kFailed: file(kFailed, bridge::ClassInfo::kFailed, fProblems, nullptr); break;
    case P::kIncompatible:
      file(kIncompatible, bridge::ClassInfo::kIncompatibleVersion, fSkipped, nullptr);
      break;
    case P::kHostFormatExists:
      file(kUseHostFormat, bridge::ClassInfo::kUseHostFormatVersion, fSkipped, nullptr);
      break;
    case P::kPassed: {
      VexaErrorInfo error{};
      VexaStream& stream = run.ClassStream();
      IVexaStream* record = stream.GetSize(&error) > 0 ? &stream : nullptr;
      PostClassMessage(result, kPassedMessage);
      try {
        fCache.SetState(result, bridge::ClassInfo::kPassed, record);
      } catch (...) {
        // The record comes from the process that ran the module: one that cannot be read
        // counts as none, and the other runs go on.
        fCache.SetState(result, bridge::ClassInfo::kPassed, nullptr);
      }
      ++fPassed;
      break;
    }
    case P::kClassList: {
      if (ids.size() < 2) bridge::ReportAssert("ids.size() > 1");
      for (const ClassIdAndName& id : ids) {
        // Sixteen zero bytes name the module itself: examining that entry would list the
        // module again, and again, and the examination would never end.
        if (IsZero(id.fClassID)) continue;
        const VST_Class_Spec entry(spec.fInfo, id.fClassID, id.fName);
        if (fCache.NeedsExamination(entry)) fManager.ToDo().push_back(entry);
      }
      fDisplay.rangeMax = static_cast<int32_t>(fManager.ToDo().size());
      fDisplay.position = 0;
      if (fView != nullptr) {
        win::SendDlgItemMessageW(fView, validation_dialogs::kProgressBar, win::PBM_SETRANGE32, 0,
                                 fDisplay.rangeMax);
        win::SendDlgItemMessageW(fView, validation_dialogs::kProgressBar, win::PBM_SETPOS, 0, 0);
      }
      break;
    }
    case P::kNotStarted:
      PostClassMessage(result, kCouldNotRun);
      bridge::ReportDebug("ZunVST3ValidationDlg", "Unexpected state");
      ++fSkipped;
      break;
    default: break;
  }
  return 0;
}

void ZunVST3ValidationDlg::RecordResult(const VST_Class_Spec& spec, int32_t reason) {
  switch (reason) {
    case Manager::kNoRun:
      PostClassMessage(spec, kCouldNotRun);
      bridge::ReportDebug("ZunVST3ValidationDlg", "Unexpected state");
      fCache.SetState(spec, bridge::ClassInfo::kSkipped);
      ++fSkipped;
      break;
    case Manager::kSkipped:
      fCache.SetState(spec, bridge::ClassInfo::kSkipped);
      ++fSkipped;
      break;
    case Manager::kMarkedInvalid:
      fCache.SetState(spec, bridge::ClassInfo::kMarkedInvalid);
      ++fProblems;
      break;
    case Manager::kTimedOut:
      PostClassMessage(spec, kCrashed);
      fCache.SetState(spec, bridge::ClassInfo::kFailed);
      ++fProblems;
      break;
    default: break;
  }
}

std::unique_ptr<ZunVST3ValidationProcess> ZunVST3ValidationDlg::CreateRun(
    const VST_Class_Spec& spec) {
  if (!fBundle) bridge::ReportAssert("fBundle != nullptr");
  return std::make_unique<ZunVST3ValidationProcess>(fBundle, spec);
}

std::string ZunVST3ValidationDlg::GetRunName(ZunVST3ValidationProcess&,
                                             const VST_Class_Spec& spec) {
  return spec.fClassName;
}

void ZunVST3ValidationDlg::ShowProgress(const std::vector<std::string>& names, int32_t completed) {
  fDisplay.position = completed;
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  fDisplay.runningText = text;
  if (fView == nullptr) return;  // the position is applied when the window opens
  win::SendDlgItemMessageW(fView, validation_dialogs::kProgressBar, win::PBM_SETPOS,
                           static_cast<WPARAM>(completed), 0);
  SetRunningText(text);
}

void ZunVST3ValidationDlg::SetRunningText(const std::string& text) {
  if (fView != nullptr) win::SetDlgItemTextUtf8(fView, validation_dialogs::kRunningText, text);
}

void ZunVST3ValidationDlg::PollOutput(ZunVST3ValidationProcess& run) {
  run.TakeOutputLine();
  run.ClearFirstLine();
}

std::vector<ClassIdAndName> ReadIDList(ZunVST3ValidationProcess& run) {
  std::vector<ClassIdAndName> ids;
  VexaStream& stream = run.IDListStream();
  VexaErrorInfo error{};
  if (stream.GetSize(&error) == 0) return ids;
  stream.SetPosition(&error, 0);
  const int32_t count = stream.ReadInt32(&error);
  for (int32_t i = 0; i < count && error.code == 0; ++i) {
    ClassIdAndName entry;
    try {
      entry.Read(stream);
    } catch (...) {
      break;
    }
    ids.push_back(std::move(entry));
  }
  return ids;
}

void PostClassMessage(const VST_Class_Spec& spec, int32_t message) {
  const StringRecord text = BundleResources::GetString(message);
  VexaCOM::IVexaUnknown* client = nullptr;
  if (!ZunEffectHelper_Hook(0, kZunHookClientObject, nullptr, &client) || !client) return;
  StringRecord key;
  if (!spec.CacheKey(key)) return;
  const ZunTextRef keyRef{key.fText.c_str(), 0};
  ZunTextRef textRef{text.fText.c_str(), text.fFlag};
  static_cast<IZunHostClient*>(client)->Request(kZunRequestClassMessage, &keyRef, &textRef);
}
