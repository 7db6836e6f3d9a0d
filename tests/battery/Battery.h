#pragma once
// The battery every plug-in library of the family passes: what it knows of one library and
// the rows it runs on each class and variant.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BatteryHost.h"
#include "Isolation.h"

namespace battery {

// What a product states beside itself (battery.conf in its folder): one setting a line,
// '#' starts a comment.
//   blocking TOLERANCE [VARIANT]   largest difference allowed between renders that differ
//                                  only in their blocking or in where a state was restored
//                                  (default 0: the same samples)
//   automation TOLERANCE|any [VARIANT]
//                                  the same for renders whose parameters move (the automation
//                                  row; default: the blocking tolerance); `any` where the
//                                  product works out its controls per slice, so that moving
//                                  parameters sound different in another blocking: then each
//                                  blocking's level is compared, not its samples
//   tail SECONDS                   longest tail after the input falls silent (default 2)
//   unsaved-history                the sound keeps history that a saved state does not hold
//                                  (oscillator phases, envelope levels, filter memory): a
//                                  state restored mid-render is compared with a fresh
//                                  instance given the same values, not with the instance
//                                  it was saved from
//   generator                      the product sends a signal of its own whatever its input
//                                  (a signal generator): the silence row checks that it keeps
//                                  sounding, unflagged, after the input falls silent, instead
//                                  of that it falls silent
//   any-host                       the library is of the older framework generation, which
//                                  serves every host from 0.0 up: a host at 0.0 is offered
//                                  its classes
//   notes-move-controls            the test notes move controls that the product works out
//                                  per slice (a glide from one note to the next):
//                                  renders in other blockings match the blocking tolerance up
//                                  to the second test note, and after it only in level
//   programs-in-real-time          program changes load the product's stored programs on the
//                                  audio thread without allocating, waiting or touching
//                                  files: the midi-storm row watches them with the rest
struct ProductConfig {
  std::map<int32_t, double> blocking;    // by variant; -1 for every variant
  std::map<int32_t, double> automation;  // the same; infinite for `any`
  double tailSeconds = 2.0;
  bool unsavedHistory = false;
  bool generator = false;
  bool anyHost = false;
  // A block-size change restarts the engine and drops its notes: a render whose blocking
  // changes matches the reference only up to the first change.
  bool restartsOnBlockSize = false;
  bool notesMoveControls = false;
  bool programsInRealTime = false;

  double BlockingTolerance(int32_t variant) const;
  double AutomationTolerance(int32_t variant) const;
  // Throws std::runtime_error naming the line of a setting it does not know.
  static ProductConfig Read(const std::string& path);
};

struct Options {
  std::string plugin, product, config, vexahost, work, bundles;
  bool extended = false;  // the long sweep
};

struct Target {
  const Options* options = nullptr;
  const ProductConfig* config = nullptr;
  vexahost::ClassSession* cls = nullptr;
  int32_t classIndex = 0;
  std::string className;
  VariantInfo variant;
  std::vector<vexahost::ParamInfo> params;  // of this variant, settable as numbers
  int32_t bypassId = -1;

  // "PRODUCT class C "NAME", variant V (I in, O out), row ROW"
  std::string Where(const std::string& row) const;
};

// Each row runs in a child process and reports through `r`.
// What the rows share: the rate and block size they render at, a number as messages give it,
// a seed of the class, variant and a row's salt, whether a render is clean (empty when every
// sample is finite and none subnormal), the level from a frame on, and seeded values for every
// parameter but the bypass (whole numbers where the host keeps them so).
inline constexpr double kRate = 48000.0;
inline constexpr int32_t kBlock = 512;
std::string Number(double v);
uint32_t Seed(const Target& t, uint32_t salt);
std::string Dirt(const Rendered& out);
double Rms(const Rendered& out, int64_t from = 0);
std::vector<std::pair<int32_t, double>> RandomValues(const Target& t, uint32_t salt);

void RowParameters(const Target& t, Report& r);
void RowBadValues(const Target& t, Report& r);
void RowLoudInput(const Target& t, Report& r);
void RowBlockSizes(const Target& t, Report& r);
void RowSampleRates(const Target& t, Report& r);
void CheckRateChanges(const Target& t, Report& r);  // RowSampleRates' rate changes
void RowSilence(const Target& t, Report& r);
void RowPresets(const Target& t, Report& r);
void RowMidRenderState(const Target& t, Report& r);
void RowAutomation(const Target& t, Report& r);
void RowRealTime(const Target& t, Report& r);
void RowPresetMutations(const Target& t, Report& r);
void RowPresetRoads(const Target& t, Report& r);
void RowValueTexts(const Target& t, Report& r);
void RowMidiStorm(const Target& t, Report& r);
void RowTransport(const Target& t, Report& r);
void RowInstances(const Target& t, Report& r);
void RowBypass(const Target& t, Report& r);
// Runs vexahost: in the parent process (it starts threads of its own).
void RowEditor(const Target& t, Report& r);

}  // namespace battery
