#pragma once
// The host's client and information object (hook 11) as the VST 3 bridge uses it: a stream
// maker and numbered requests with two arguments that the host answers true or false; and the
// client-IO callback through which the host hands back the items a plug-in stored.
#include <cstdint>

#include "core/com/ErrorInfo.h"
#include "core/com/VexaCOM.h"
#include "host/IVexaStream.h"

namespace vexauuidtext {
constexpr const char* kZunClientIOCallback = "{98834B50-90D9-11E1-A3F1-0017F2012904}";
}

class IZunClientIOCallback : public VexaCOM::IVexaUnknown {
 public:
  // One stored item, the stream at the item's start.
  virtual void ReadItem(IVexaStream* stream) = 0;
  virtual bool Unused() = 0;  // answers false
  virtual int32_t ItemCount() = 0;

 protected:
  ~IZunClientIOCallback() = default;
};

enum ZunClientRequest : int32_t {
  // { const char* class key, int32 0, int32 host state code }; answer { uint8 answered, offer }.
  kZunRequestClassVerdict = 7,
  // first: ZunTextRef of the class key; second: ZunTextRef of a text describing its verdict.
  kZunRequestClassMessage = 18,
  // second: float, the automation resolution in milliseconds; false when the host sets none.
  kZunRequestAutomationResolution = 19,
  // second: int32, non-zero when a bypass change must reach the plug-in's editor at once.
  kZunRequestImmediateBypass = 32,
  // Item journals, each named by its first argument (a C string):
  kZunRequestStoreItem = 33,  // second: ZunStoreItemArgs; the stream's bytes become an item
  kZunRequestReadItems = 34,  // second: IZunClientIOCallback*, called once per item in order
  kZunRequestClearItems = 35,
  kZunRequestDeleteItem = 36,  // first: a file name that request 33 gave; second: none
};

struct ZunStoreItemArgs {
  IVexaStream* stream;
  char* fileName;  // the host writes the stored item's file name here, zero-terminated
  int32_t fileNameSize;
};

struct ZunTextRef {
  const char* text;
  int32_t flag;
};

struct ZunClassVerdictQuery {
  const char* key;
  int32_t zero;
  int32_t stateCode;
};

class IZunHostClient : public VexaCOM::IVexaUnknown {
 public:
  virtual IVexaStream* NewStream(VexaErrorInfo* error) = 0;  // empty, one reference
  virtual bool Request(int32_t number, const void* first, void* second) = 0;

 protected:
  ~IZunHostClient() = default;
};
