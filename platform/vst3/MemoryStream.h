#pragma once
// A byte stream in memory that grows as it is written. Seeking past the end is allowed; a
// write there fills the gap with zeros and a read there reads nothing.
#include <vector>

#include "vst3/IPtr.h"
#include "vst3/Object.h"

namespace Steinberg::Vst {

class MemoryStream : public vst3::Object<IBStream> {
 public:
  static vst3::IPtr<MemoryStream> make();
  static vst3::IPtr<MemoryStream> make(const void* bytes, size_t size);  // positioned at 0

  tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
  tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
  tresult seek(int64 pos, int32 mode, int64* result) override;
  tresult tell(int64* pos) override;

  const std::vector<uint8>& bytes() const { return fBytes; }
  int64 position() const { return fPosition; }

 private:
  MemoryStream() = default;
  std::vector<uint8> fBytes;
  int64 fPosition = 0;
};

}  // namespace Steinberg::Vst
