#pragma once
// The examination dialog (101) and its two summaries (114: everything passed; 115: counts),
// in English, German and Japanese; ids and geometry in dialog units.
#include "win/DialogScripts.h"
#include "win/Dialogs.h"

namespace validation_dialogs {

constexpr int kExamination = 101;
constexpr int kAllPassedSummary = 114;
constexpr int kSummary = 115;

constexpr int kRunningText = 1005;
constexpr int kProgressBar = 1006;
constexpr int kMarkRemainingInvalid = 1009;
constexpr int kSkipRemaining = 1011;
constexpr int kLoadedCount = 1011;  // of 115
constexpr int kProblemCount = 1012;
constexpr int kSkippedCount = 1013;
constexpr int kExaminedCount = 1014;

// `language`: the primary language of the user interface (7 German, 17 Japanese, others
// English). Null for an unknown dialog.
const win::DialogTemplate* Find(int dialog, int language);

}  // namespace validation_dialogs
