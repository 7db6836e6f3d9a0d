#pragma once
// A plug-in library whose classes are not fixed when it is built (the VST 3 bridge) hands the
// host a sub-plug-in manager; the host fills its plug-in list from the manager's effect
// information list and asks it to examine classes.
#include <cstdint>

#include "core/com/VexaCOM.h"

namespace vexauuidtext {
constexpr const char* kZunEffectSubPluginMgr = "{3D7C251F-9876-11DC-B996-0017F2012904}";
}

// One entry of an effect information list: four texts with their encoding flags (1 UTF-8, 0
// Mac Roman) and a status. The texts belong to the list that filled the record.
#pragma pack(push, 1)
struct ZunEffectInfoRecord {
  const char* text0;  // the format, "VST3"
  int32_t flag0;
  const char* text1;  // the class key
  int32_t flag1;
  const char* text2;  // the display name
  int32_t flag2;
  const char* text3;
  int32_t flag3;
  uint16_t status;  // 0 not examined, 1 passed, 2 failed, 3 and 4 unfinished, 5 incompatible
                    // version, 6 use the host-format version
};
#pragma pack(pop)
static_assert(sizeof(ZunEffectInfoRecord) == 50);

// A text buffer of the host's and its encoding flag.
struct ZunHostStringRecord {
  char* buffer;
  int32_t flag;
};

class IZunEffectInfoList : public VexaCOM::IVexaUnknown {
 public:
  virtual int32_t Count() = 0;
  virtual void GetAt(int32_t index, ZunEffectInfoRecord* record) = 0;
  virtual void Add(const ZunEffectInfoRecord* record) = 0;
  virtual void Clear() = 0;

 protected:
  virtual ~IZunEffectInfoList() = default;
};

class IZunEffectSubPluginMgr : public VexaCOM::IVexaUnknown {
 public:
  virtual int32_t GetFormatInfo(ZunHostStringRecord* format) = 0;
  virtual IZunEffectInfoList* GetEffectInfoList() = 0;  // one reference for the caller
  virtual void ValidatePlugins(IZunEffectInfoList* classes) = 0;
  virtual bool InvalidatePlugins(int32_t mode, void* unused, IZunEffectInfoList* classes) = 0;

 protected:
  virtual ~IZunEffectSubPluginMgr() = default;
};

using ZunPluginManagerFunction = IZunEffectSubPluginMgr* (*)();
