#include "Validation/ZunVST3ValidationDlg.h"

#include <thread>

#include "cache/ClassInfo.h"
#include "cache/InfoCache.h"
#include "host/IZunHostClient.h"
#include "host/VexaAudioSystem.h"
#include "shell/BundleResources.h"
#include "shell/HostReports.h"
#include "shell/VexaStream.h"

namespace {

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

// The summaries' texts in each language of the dialogs: 114's three, then 115's five.
struct SummaryTexts {
  const char* allExamined;
  const char* noProblems;
  const char* allLoaded;
  const char* examined;
  const char* loaded;
  const char* problems;
  const char* skipped;
  const char* seeMore;
};

constexpr SummaryTexts kEnglishTexts{
    "VST3 plug-ins examined.",
    "No problems were found.",
    "All plug-ins will be loaded.",
    "VST3 plug-ins examined.",
    "had no problems and will be loaded.",
    "had serious problems and will not be loaded.",
    "were skipped.",
    "See the description area in Audio Plug-in Preferences for more information."};
constexpr SummaryTexts kGermanTexts{
    "VST3 Plug-Ins \u00FCberpr\u00FCft. ",
    "Keine Probleme gefunden.",
    "Alle Plug-Ins werden geladen.",
    "VST3 Plug-Ins \u00FCberpr\u00FCft",
    "hatten keine Probleme und werden geladen.",
    "hatten ernsthafte Probleme und werden nicht geladen.",
    "wurden \u00FCbersprungen.",
    "Siehe den Beschreibungs-Bereich in den Audio Plug-In-Voreinstellungen f\u00FCr weitere "
    "Informationen."};
constexpr SummaryTexts kJapaneseTexts{
    "VST3\u30D7\u30E9\u30B0\u30A4\u30F3\u306E\u691C\u67FB\u5B8C\u4E86\u3002",
    "\u554F\u984C\u306F\u898B\u3064\u304B\u308A\u307E\u305B\u3093\u3067\u3057\u305F\u3002",
    "\u5168\u3066\u306EVST\u30D7\u30E9\u30B0\u30A4\u30F3\u3092\u8AAD\u307F\u8FBC\u307F"
    "\u307E\u3059\u3002",
    "VST3\u30D7\u30E9\u30B0\u30A4\u30F3\u306E\u691C\u67FB\u5B8C\u4E86\u3002",
    "\uFF1A\u554F\u984C\u306F\u898B\u3064\u304B\u308A\u307E\u305B\u3093\u3067\u3057\u305F"
    "\u3002\u30D7\u30E9\u30B0\u30A4\u30F3\u3092\u8AAD\u307F\u8FBC\u307F\u307E\u3059\u3002",
    "\uFF1A\u554F\u984C\u304C\u3042\u308A\u307E\u3059\u3002\u30D7\u30E9\u30B0\u30A4\u30F3"
    "\u306F\u8AAD\u307F\u8FBC\u307E\u308C\u307E\u305B\u3093\u3002",
    "\uFF1A\u30B9\u30AD\u30C3\u30D7\u3055\u308C\u307E\u3057\u305F\u3002",
    "\u74B0\u5883\u8A2D\u5B9A\u306E\u30AA\u30FC\u30C7\u30A3\u30AA\u30D7\u30E9\u30B0\u30A4"
    "\u30F3\u30BB\u30AF\u30B7\u30E7\u30F3\u3067\u8A73\u3057\u3044\u60C5\u5831\u3092\u78BA"
    "\u8A8D\u3057\u3066\u304F\u3060\u3055\u3044\u3002"};

const SummaryTexts& TextsForUser() {
  switch (BundleResources::UserInterfaceLanguage() & 0x3FF) {
    case 7: return kGermanTexts;
    case 17: return kJapaneseTexts;
    default: return kEnglishTexts;
  }
}

// A number before a control's text, as the dialogs show their counts.
std::string PrefixNumber(int32_t number, const char* text) {
  return std::to_string(number) + " " + text;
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

ZunVST3ValidationDlg::~ZunVST3ValidationDlg() = default;  // the manager ends every run left

void ZunVST3ValidationDlg::RunModal() {
  fPressed = 0;
  if (!win::TakeDialogScript(101, fScript)) fScript = {};
  while (!fDisplay.ended) {
    PlayScript();
    if (GlobalDriver()) GlobalDriver()(*this);
    OnIdle();
    if (!fDisplay.ended) win::Sleep(kTickMs);
  }
}

bool ZunVST3ValidationDlg::OnIdle() {
  if (!fDone) {
    fManager.Poll();
    if (fManager.TotalCompleted() == static_cast<int32_t>(fManager.ToDo().size())) {
      fDone = true;
      fCloseTime = Ticks() + kSummaryTicks;
      OpenSummary();
    }
  } else if (fCloseTime != 0 && Ticks() > fCloseTime) {
    CloseSummary();
  }
  return !fDone;
}

void ZunVST3ValidationDlg::PlayScript() {
  if (fPressed >= fScript.presses.size()) return;
  const int press = fScript.presses[fPressed++];
  if (fDisplay.summary != 0) {
    if (press == win::IDOK) PressSummaryOK();
  } else if (press == kSkipRemainingButton) {
    SkipRemaining();
  } else if (press == kMarkRemainingInvalidButton) {
    MarkRemainingInvalid();
  }
}

void ZunVST3ValidationDlg::SkipRemaining() {
  if (!fDone) fManager.StopAll(Manager::kSkipped);
}

void ZunVST3ValidationDlg::MarkRemainingInvalid() {
  if (!fDone) fManager.StopAll(Manager::kMarkedInvalid);
}

void ZunVST3ValidationDlg::PressSummaryOK() {
  if (fDisplay.summary != 0) CloseSummary();
}

void ZunVST3ValidationDlg::OpenSummary() {
  const int32_t total = static_cast<int32_t>(fManager.ToDo().size());
  fDisplay.summariesShown++;
  const int dialog = fPassed == total && fProblems == 0 && fSkipped == 0 ? 114 : 115;
  fPressed = 0;
  if (!win::TakeDialogScript(dialog, fScript)) fScript = {};
  const SummaryTexts& texts = TextsForUser();
  fDisplay.summary = dialog;
  if (dialog == 114) {
    fDisplay.summaryLines = {PrefixNumber(total, texts.allExamined), texts.noProblems,
                             texts.allLoaded};
  } else {
    fDisplay.summaryLines = {PrefixNumber(total, texts.examined),
                             PrefixNumber(total - fSkipped - fProblems, texts.loaded),
                             PrefixNumber(fProblems, texts.problems),
                             PrefixNumber(fSkipped, texts.skipped), texts.seeMore};
  }
}

void ZunVST3ValidationDlg::CloseSummary() {
  fDisplay.summary = 0;
  fCloseTime = 0;
  fDisplay.ended = true;  // the examination dialog ends with its summary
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
      file(kPassedMessage, bridge::ClassInfo::kPassed, fPassed,
           stream.GetSize(&error) > 0 ? &stream : nullptr);
      break;
    }
    case P::kClassList: {
      if (ids.size() < 2) bridge::ReportAssert("ids.size() > 1");
      for (const ClassIdAndName& id : ids) {
        const VST_Class_Spec entry(spec.fInfo, id.fClassID, id.fName);
        if (fCache.NeedsExamination(entry)) fManager.ToDo().push_back(entry);
      }
      fDisplay.rangeMax = static_cast<int32_t>(fManager.ToDo().size());
      fDisplay.position = 0;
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
