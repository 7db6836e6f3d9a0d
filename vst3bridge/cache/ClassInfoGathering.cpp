#include "cache/ClassInfoGathering.h"

#include <algorithm>
#include <limits>

#include "cache/ChannelFormats.h"
#include "shell/VSTWrapper.h"

using Steinberg::Vst::ParameterInfo;

namespace bridge {

void FillClassInfo(ClassInfo& info, VSTWrapper& wrapper) {
  info.fName = wrapper.GetClassName();
  info.fVendor = wrapper.GetVendor();
  info.fSDKVersion = wrapper.GetSdkVersion();
  info.fVersion = wrapper.ClassSpec().fInfo.getVersion();
  info.SetClassID(wrapper.ClassSpec().fClassID);
  info.fIsInstrument = wrapper.IsInstrument();
  info.fHasEditor = static_cast<bool>(wrapper.CreateEditorView());  // released at once
  info.fHasEventInput = wrapper.EventInputBus() >= 0;
  info.fHasEventOutput = wrapper.EventOutputBus() >= 0;

  info.fHasBypass = false;
  info.fParams.clear();
  info.fParamsOutOfRange.clear();
  Steinberg::Vst::IEditController* controller = wrapper.Controller();
  const int32_t count = controller->getParameterCount();
  for (int32_t i = 0; i < count; ++i) {
    ParameterInfo param{};
    if (controller->getParameterInfo(i, param) != Steinberg::kResultOk) continue;
    if (param.flags & ParameterInfo::kIsReadOnly) continue;
    info.AddParam(BuildParamRecord(wrapper, param));
  }
}

ParamRecord BuildParamRecord(VSTWrapper& wrapper, const ParameterInfo& param) {
  ParamRecord record;
  record.fID = static_cast<int32_t>(param.id);
  record.fParamInfo = param;
  record.fValue = param.defaultNormalizedValue;
  record.fCanAutomate = (param.flags & ParameterInfo::kCanAutomate) != 0;
  record.fTitle.fText = String128ToUtf8(param.title);
  record.fTitle.fFlag = 1;
  record.fUnits.fText = String128ToUtf8(param.units);
  record.fUnits.fFlag = 1;
  const int32_t steps = param.stepCount;
  if ((param.flags & ParameterInfo::kIsList) && steps > 1) {
    // Values 0 to S, each with its text; a stream holds at most 32767 of them.
    const int64_t values =
        std::min<int64_t>(int64_t{steps} + 1, std::numeric_limits<int16_t>::max());
    for (int64_t i = 0; i < values; ++i) {
      auto [text, ok] = wrapper.GetParamValueString(
          param.id, static_cast<double>(i) / static_cast<double>(steps));
      record.fValueStrings.push_back(ok ? text : "***");
    }
  }
  return record;
}

std::vector<ChannelFormat> ProbeChannelFormats(VSTWrapper& wrapper, bool instrument) {
  const std::vector<ChannelFormat>& table = GetChannelFormatTable();
  const auto first = table.begin() + (instrument ? kFirstInstrumentFormat : 0);
  const auto last = instrument ? table.end() : table.begin() + kFirstInstrumentFormat;
  constexpr int64_t kMono = static_cast<int64_t>(Steinberg::Vst::SpeakerArr::kMono);
  constexpr int64_t kStereo = static_cast<int64_t>(Steinberg::Vst::SpeakerArr::kStereo);
  std::vector<ChannelFormat> accepted;
  for (auto entry = first; entry != last; ++entry) {
    const bool monoToStereo =
        entry->inSpeakerArrangement == kMono && entry->outSpeakerArrangement == kStereo;
    if (entry->inSpeakerArrangement != entry->outSpeakerArrangement &&
        entry->inSpeakerArrangement != 0 && !monoToStereo)
      continue;
    int32_t answer = wrapper.SetBusArrangement(*entry, false);
    if (answer == 2) answer = wrapper.SetBusArrangement(*entry, true);
    if (answer == 0) accepted.push_back(*entry);
  }
  return accepted;
}

}  // namespace bridge
