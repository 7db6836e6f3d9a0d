#pragma once
// The kernel's state as the editor sees it: whether timecode is being generated, the formats
// in effect and reported by the host, the offset the host's timecode implies and the label of
// the frame being sent. It reaches the editor as the record-valued parameter kGUIDataId.
#include <cstdint>

#include "core/bytes/BytesMarshaller.h"
#include "dsp/Smpte.h"

namespace TikkatParams::Settings {

// Its byte form: 37 bytes, in member order (the label as four int32 and the value).
inline constexpr int32_t kGUIDataBytes = 37;

struct GUIData {
  bool fRunning = false;
  int32_t fFormatIndex = 0;
  int32_t fHostFormatIndex = 0;
  int32_t fHostOffset = -1;  // -1: the host gives no timecode
  Smpte::Time fTime;
};

// Counts, writes or reads a GUIData; a label read back is clamped as Smpte::Time clamps.
void MarshalGUIData(ByteMarshal::BytesMarshaller& m, GUIData& data);
inline void MarshalRecord(ByteMarshal::BytesMarshaller& m, GUIData& data) {
  MarshalGUIData(m, data);
}

}  // namespace TikkatParams::Settings
