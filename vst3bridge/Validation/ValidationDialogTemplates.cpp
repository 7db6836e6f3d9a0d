#include "Validation/ValidationDialogTemplates.h"

namespace validation_dialogs {
namespace {

using win::DialogControl;
using win::DialogItem;
using win::DialogTemplate;

constexpr win::DWORD kWrap = win::SS_LEFT;
constexpr win::DWORD kNoWrap = win::SS_LEFTNOWORDWRAP;

struct Texts {
  const char* heading;
  const char* paragraphs[3];
  const char* allExamined;  // 114
  const char* noProblems;
  const char* allLoaded;
  const char* examined;  // 115
  const char* loaded;
  const char* problems;
  const char* skipped;
  const char* seeMore;
};

constexpr Texts kEnglish{
    "Examining:",
    {"Your VST3 plug-ins are now being examined. This may take a few minutes depending on the "
     "nature and quality of the VST3s installed in your system.",
     "This process occurs only once for each plug-in, the first time it is loaded. On "
     "subsequent launches, VST3 plug-ins that have already been examined will not need to be "
     "examined again.",
     "If a problem is detected with a particular VST3, it will not be loaded to prevent "
     "crashing and other serious problems."},
    "VST3 plug-ins examined.",
    "No problems were found.",
    "All plug-ins will be loaded.",
    "VST3 plug-ins examined.",
    "had no problems and will be loaded.",
    "had serious problems and will not be loaded.",
    "were skipped.",
    "See the description area in Audio Plug-in Preferences for more information."};

constexpr Texts kGerman{
    "\u00DCberpr\u00FCfe:",
    {"Ihre VST3 Plug-Ins werden nun \u00FCberpr\u00FCft. Dies kann je nach Art und "
     "Qualit\u00E4t der in Ihrem System installierten VST3s einige Minuten dauern.",
     "Dieser Vorgang erfolgt nur einmal f\u00FCr jedes Plug-In, und zwar das erste Mal, wenn "
     "es geladen wird. Bei nachfolgenden Programm-Starts werden bereits gepr\u00FCfte "
     "VST3-Plug-Ins nicht noch einmal \u00FCberpr\u00FCft.",
     "Wenn ein Problem mit einem bestimmten VST3 erkannt wird, wird dieses nicht geladen, um "
     "Programmabst\u00FCrze und andere ernsthafte Probleme zu vermeiden."},
    "VST3 Plug-Ins \u00FCberpr\u00FCft. ",
    "Keine Probleme gefunden.",
    "Alle Plug-Ins werden geladen.",
    "VST3 Plug-Ins \u00FCberpr\u00FCft",
    "hatten keine Probleme und werden geladen.",
    "hatten ernsthafte Probleme und werden nicht geladen.",
    "wurden \u00FCbersprungen.",
    "Siehe den Beschreibungs-Bereich in den Audio Plug-In-Voreinstellungen f\u00FCr weitere "
    "Informationen."};

constexpr Texts kJapanese{
    "\u691C\u67FB\u4E2D\uFF1A",
    {"\u73FE\u5728VST3\u30D7\u30E9\u30B0\u30A4\u30F3\u306E\u691C\u67FB\u3092\u884C\u3063\u3066"
     "\u3044\u307E\u3059\u3002\u30B7\u30B9\u30C6\u30E0\u5185\u306EVST3\u30D7\u30E9\u30B0\u30A4"
     "\u30F3\u306E\u7A2E\u985E\u3001\u53CA\u3073\u54C1\u8CEA\u306B\u3088\u308A\u3001\u3053\u306E"
     "\u4F5C\u696D\u306B\u306F\u6570\u5206\u7A0B\u304B\u304B\u308B\u5834\u5408\u3082\u3042\u308A"
     "\u307E\u3059\u3002 ",
     "\u3053\u306E\u4F5C\u696D\u306F\u3001\u5404\u30D7\u30E9\u30B0\u30A4\u30F3\u6BCE\u306B\u6700"
     "\u521D\u306E\u8AAD\u307F\u8FBC\u307F\u6642\u306B\u3060\u3051\u5B9F\u884C\u3055\u308C\u307E"
     "\u3059\u3002\u691C\u67FB\u3092\u7D42\u4E86\u3057\u305FVST3\u30D7\u30E9\u30B0\u30A4\u30F3"
     "\u3067\u306F\u3001\u8D77\u52D5\u6642\u306B\u518D\u691C\u67FB\u3092\u884C\u3046\u3053\u3068"
     "\u306F\u3042\u308A\u307E\u305B\u3093\u3002",
     "\u691C\u67FB\u6642\u306B\u554F\u984C\u304C\u898B\u3064\u304B\u3063\u305FVST3\u3067\u306F"
     "\u3001\u30AF\u30E9\u30C3\u30B7\u30E5\u7B49\u306E\u6DF1\u523B\u306A\u554F\u984C\u3092\u9632"
     "\u3050\u70BA\u306B\u30B7\u30B9\u30C6\u30E0\u3078\u306E\u8AAD\u307F\u8FBC\u307F\u3092\u884C"
     "\u3044\u307E\u305B\u3093\u3002"},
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

// The examination dialog; `heading` is the heading's width, which the languages fit.
DialogTemplate Examination(const Texts& t, int heading) {
  DialogTemplate d;
  d.resourceId = kExamination;
  d.style = win::DS_MODALFRAME | win::DS_CENTER | win::WS_CAPTION;  // no system menu
  d.caption = "VST3 Examination";
  d.cx = 204;
  d.cy = 217;
  d.items = {
      {DialogControl::Static, -1, kWrap, 7, 7, heading, 10, t.heading},
      {DialogControl::Static, kRunningText, kWrap, 7, 20, 190, 50, ""},
      {DialogControl::Progress, kProgressBar, win::WS_BORDER, 7, 76, 190, 14, ""},
      {DialogControl::Static, -1, kWrap, 7, 95, 190, 29, t.paragraphs[0]},
      {DialogControl::Static, -1, kWrap, 7, 126, 190, 36, t.paragraphs[1]},
      {DialogControl::Static, -1, kWrap, 7, 164, 190, 25, t.paragraphs[2]},
      {DialogControl::Button, kMarkRemainingInvalid, win::BS_PUSHBUTTON, 7, 196, 86, 14,
       "Mark Remaining Invalid"},
      {DialogControl::Button, kSkipRemaining, win::BS_PUSHBUTTON, 127, 196, 70, 14,
       "Skip Remaining"},
  };
  return d;
}

// The summary when everything passed, `width` units wide.
DialogTemplate AllPassed(const Texts& t, int width) {
  DialogTemplate d;
  d.resourceId = kAllPassedSummary;
  d.style = win::DS_MODALFRAME | win::DS_CENTER | win::DS_SYSMODAL | win::DS_SETFOREGROUND;
  d.cx = width;
  d.cy = 106;
  d.items = {
      {DialogControl::Button, win::IDOK, win::BS_DEFPUSHBUTTON, width - 57, 85, 50, 14, "OK"},
      {DialogControl::Static, kExaminedCount, kNoWrap, 9, 15, width - 16, 8, t.allExamined},
      {DialogControl::Static, -1, kNoWrap, 20, 39, width - 27, 11, t.noProblems},
      {DialogControl::Static, -1, kNoWrap, 37, 50, 8, 8, ""},
      {DialogControl::Static, -1, kNoWrap, 20, 55, width - 27, 8, t.allLoaded},
  };
  return d;
}

// The summary with its counts, `width` units wide.
DialogTemplate Counts(const Texts& t, int width) {
  DialogTemplate d;
  d.resourceId = kSummary;
  d.style = win::DS_MODALFRAME | win::DS_CENTER | win::DS_SYSMODAL;
  d.cx = width;
  d.cy = 138;
  d.items = {
      {DialogControl::Button, win::IDOK, win::BS_DEFPUSHBUTTON, width - 57, 116, 50, 14, "OK"},
      {DialogControl::Static, kExaminedCount, kNoWrap, 9, 15, width - 16, 8, t.examined},
      {DialogControl::Static, kLoadedCount, kNoWrap, 20, 39, width - 27, 11, t.loaded},
      {DialogControl::Static, -1, kNoWrap, 37, 50, 8, 8, ""},
      {DialogControl::Static, kProblemCount, kNoWrap, 20, 55, width - 27, 8, t.problems},
      {DialogControl::Static, kSkippedCount, kNoWrap, 20, 71, width - 27, 8, t.skipped},
      {DialogControl::Static, -1, kWrap, 20, 89, width - 27, 25, t.seeMore},
  };
  return d;
}

struct Language {
  DialogTemplate examination, allPassed, counts;
};

const Language& ForLanguage(int language) {
  static const Language english{Examination(kEnglish, 41), AllPassed(kEnglish, 165),
                                Counts(kEnglish, 194)};
  static const Language german{Examination(kGerman, 50), AllPassed(kGerman, 165),
                               Counts(kGerman, 255)};
  static const Language japanese{Examination(kJapanese, 50), AllPassed(kJapanese, 190),
                                 Counts(kJapanese, 243)};
  switch (language) {
    case 7: return german;
    case 17: return japanese;
    default: return english;
  }
}

}  // namespace

const win::DialogTemplate* Find(int dialog, int language) {
  const Language& l = ForLanguage(language);
  switch (dialog) {
    case kExamination: return &l.examination;
    case kAllPassedSummary: return &l.allPassed;
    case kSummary: return &l.counts;
    default: return nullptr;
  }
}

}  // namespace validation_dialogs
