#include "core/settings/ZunByteStream.h"

#include "core/util/ErrorHelpers.h"
#include "host/IVexaStream.h"

namespace VexaPluginFramework {

ZunByteStream::ZunByteStream(IVexaStream* stream) : fStream(stream) {
  ThrowIfNull(stream);
  fStream->AddRef();
}

ZunByteStream::~ZunByteStream() { fStream->Release(); }

int64_t ZunByteStream::Seek(int64_t offset, int32_t origin) {
  int64_t size = fStream->GetSize();
  int64_t position = origin == 0   ? offset
                     : origin == 1 ? fStream->GetPosition() + offset
                     : origin == 2 ? size + offset
                                   : size;
  if (position >= 0 && position <= INT32_MAX) {
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    fStream->SetPosition(&error, int32_t(position));
  }
  return fStream->GetPosition();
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

int64_t ZunByteStream::Tell() { return fStream->GetPosition(); }

}  // namespace VexaPluginFramework
