#pragma once
// A plug-in's state stream over one of the host's streams. Positions are the host stream's
// own. A stream made for reading sees a window of the host stream: from where the host
// stream stood to that plus a given size (or the host stream's end, when that comes
// first); positions never go below the window's start. Writing is not limited.
//
// The host stream is opened in the mode needed (reading 1, writing 3) when its mode is
// lower; a stream this adapter opened is closed again when the adapter goes. Host-stream
// failures raise their error record in the constructors and in ReadWindow; in read, write
// and seek they become kResultFalse.
#include <cstdlib>
#include <memory>

#include "host/IVexaStream.h"
#include "vst3/Interfaces.h"
#include "vst3/Object.h"

namespace Steinberg::Vst {

class VST3Stream final : public vst3::Object<IBStream> {
 public:
  // Reading: the window of `size` bytes from the host stream's position.
  VST3Stream(IVexaStream* host, int64 size);
  // Writing, starting with `length` bytes written at position 0.
  VST3Stream(IVexaStream* host, const void* bytes, int32 length);
  // Writing at the host stream's position.
  explicit VST3Stream(IVexaStream* host);

  tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
  tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
  tresult seek(int64 pos, int32 mode, int64* result) override;
  tresult tell(int64* pos) override;

  struct FreeBytes {
    void operator()(uint8* p) const { std::free(p); }
  };
  struct Bytes {
    std::unique_ptr<uint8, FreeBytes> data;
    int32 size = 0;
  };
  // The window's bytes (from the C heap; -108 raised when they cannot be had).
  Bytes ReadWindow();

  int64 WindowStart() const { return fWindowStart; }
  int64 End();  // the readable end; raises when the host cannot give its size

 private:
  ~VST3Stream() override;
  template <class Work>
  void Construct(Work&& work);
  void Dispose();
  int32 ReadStartPosition();
  void EnsureMode(int32 mode);
  void HostSetPosition(int64 position);

  IVexaStream* fHost;
  int32 fPosition = 0;
  int64 fWindowStart = 0;
  int64 fWindowEnd = 0;
  bool fOpenedHere = false;
};

}  // namespace Steinberg::Vst
