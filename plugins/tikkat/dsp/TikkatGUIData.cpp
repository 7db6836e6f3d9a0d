#include "dsp/TikkatGUIData.h"

namespace TikkatParams::Settings {

void MarshalGUIData(ByteMarshal::BytesMarshaller& m, GUIData& data) {
  uint8_t running = data.fRunning ? 1 : 0;
  m.Marshal(running);
  m.Marshal(data.fFormatIndex);
  m.Marshal(data.fHostFormatIndex);
  m.Marshal(data.fHostOffset);
  int32_t fields[4] = {data.fTime.fHMSF.fHours, data.fTime.fHMSF.fMinutes,
                       data.fTime.fHMSF.fSeconds, data.fTime.fHMSF.fFrames};
  m.Marshal(fields, 4);
  double value = data.fTime.fValue;
  m.Marshal(value);
  if (m.IsReader()) {
    data.fRunning = running != 0;
    data.fTime = Smpte::Time(fields[0], fields[1], fields[2], fields[3], value);
  }
}

}  // namespace TikkatParams::Settings
