#pragma once
// The host's own user-preset manager, which a plug-in of another preset format asks for
// through hook 16: the host keeps the folder of the plug-in's preset files, lists them, and
// hands out one file's bytes; the plug-in only converts between its file format and the
// host's settings. Slot numbers count the four of IVexaUnknown.
#include <cstdint>

#include "core/com/ErrorInfo.h"
#include "core/com/HostText.h"
#include "core/com/VexaCOM.h"

class IVexaStream;
struct HostTextRecordList;

// A text with its encoding flag (1 UTF-8, 0 Mac Roman).
struct ZunHostText {
  const char* text;
  int32_t flag;
};

// What hook 16 is given: the file kinds the manager lists (parallel lists of `count`
// entries) and whose presets they are.
struct ZunHostPresetMgrRequest {
  const char* const* extensions;  // with the dot: ".vstpreset"
  const ZunHostText* typeNames;
  const int32_t* typeCodes;
  int32_t count;
  ZunHostText vendor;
  ZunHostText plugin;
};

class IZunHostPresetMgr : public VexaCOM::IVexaUnknown {
 public:
  virtual int32_t GetPresetCount(VexaErrorInfo* error, intptr_t a, intptr_t b) = 0;  // 4
  virtual void GetPresetInfo(VexaErrorInfo* error, int32_t index, HostTextRecord* name,
                             HostTextRecordList* categories) = 0;  // 5
  // A new stream (one reference, not opened) over the preset file's bytes; null with the
  // error filled when there is none.
  virtual IVexaStream* OpenPreset(VexaErrorInfo* error, int32_t index) = 0;                     // 6
  virtual void MarkPresetsDirty() = 0;                                                          // 7
  virtual bool GetPresetFolder(VexaErrorInfo* error, HostTextRecord* folder, bool create) = 0;  // 8

 protected:
  ~IZunHostPresetMgr() = default;
};
