#include "core/settings/ZunByteStream.h"

#include "core/util/ErrorHelpers.h"
#include "host/IVexaStream.h"

namespace VexaPluginFramework {

ZunByteStream::ZunByteStream(IVexaStream* stream) : fStream(stream) {
  ThrowIfNull(stream);
  fStream->AddRef();
}

ZunByteStream::~ZunByteStream() { fStream->Release(); }

// The host's error blocks are not examined here: a failed move leaves the position the
// host reports.
int64_t ZunByteStream::Seek(int64_t offset, int32_t origin) {
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  int64_t size = fStream->GetSize(&error);
  int64_t position = origin == 0   ? offset
                     : origin == 1 ? fStream->GetPosition(&error) + offset
                     : origin == 2 ? size - offset
                                   : size;
  if (position >= 0 && position <= INT32_MAX) fStream->SetPosition(&error, int32_t(position));
  return Tell();
}

int64_t ZunByteStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  fStream->ReadBytes(&error, buffer, count);
  return error.code == 0 ? count : 0;
}

int64_t ZunByteStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  fStream->WriteBytes(&error, buffer, count);
  return error.code == 0 ? count : 0;
}

int64_t ZunByteStream::Tell() {
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  return fStream->GetPosition(&error);
}

}  // namespace VexaPluginFramework
