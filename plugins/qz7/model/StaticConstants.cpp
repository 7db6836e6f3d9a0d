#include "StaticConstants.h"

#include <cmath>

#include "PitchScale.h"
#include "core/module/MakerPrefix.h"
#include "host/IVexaIdleChore.h"
#include "win/Clock.h"

namespace qz7 {

namespace {

float DetuneRatio(float cents) {
  const float perCent = float(1.0 / 1200.0);
  return exp2f(cents * perCent);
}

constexpr float kLFOGraphExtent = 11.0f;
constexpr float kEnvelopeGraphFirst = -1.0f;

int64_t ReadPerformanceCounter() {
  int64_t count = 0;
  win::QueryPerformanceCounter(&count);
  return count;
}

WideString MakeEditorWindowClassName() {
  WideString name;
  for (const char* p = VexaPluginFramework::kMakerDomainPrefix; *p; ++p)
    name.push_back(char16_t(*p));
  return name + u".plugin";
}

}  // namespace

const FrequencyRangeConstants kFrequencyRange = {FrequencyToPitchScale(0.0f),
                                                 FrequencyToPitchScale(22000.0f),
                                                 FrequencyToPitchScale(7000.0f), 22000.0f, 0.0f};

const float kPitchScaleOf10Hz = FrequencyToPitchScale(10.0f);
const float kPitchScaleOf1000Hz = FrequencyToPitchScale(1000.0f);
const float kPitchScaleOf20000Hz = FrequencyToPitchScale(20000.0f);

const float kDetuneDown = DetuneRatio(-25.0f);
const float kDetuneUp = DetuneRatio(25.0f);

const double kSilenceLogLevel = std::log(std::pow(10.0, -9.2));

const float kLFOGraphTop = kLFOGraphExtent + kLFOGraphExtent * 0.3f;
const float kLFOGraphBottom = 0.0f - kLFOGraphExtent * 0.3f;

namespace {
// Each index is derived from the one before it, as the graph lays its segments out.
const float kEnvelope0 = kEnvelopeGraphFirst + 1.0f;
const float kEnvelope1 = kEnvelope0 + 1.0f;
const float kEnvelope2 = kEnvelope1 + 1.0f;
const float kEnvelope3 = kEnvelope1 + kEnvelope2;
const float kEnvelope4 = kEnvelope3 + 1.0f;
}  // namespace

const float kEnvelopeGraphIndices[9] = {kEnvelope0, kEnvelope0, kEnvelope1, kEnvelope2, kEnvelope0,
                                        kEnvelope1, kEnvelope3, kEnvelope4, kEnvelope4};

const int64_t kLoadTimeStamp = ReadPerformanceCounter();

const RGBAColour kModulationColours[3] = {{0.0f, 1.0f, 0.0f, 1.0f},
                                          {0.0f, 0.6f, 0.0f, 1.0f},
                                          {0.15234375f, 0.39453125f, 0.15234375f, 1.0f}};

const VexaCOM::UUIDPtr kVexaIdleChoreUUID = VexaCOM::MakeUUIDFromText(vexauuidtext::kVexaIdleChore);

const WideString kEditorWindowClassName = MakeEditorWindowClassName();

}  // namespace qz7
