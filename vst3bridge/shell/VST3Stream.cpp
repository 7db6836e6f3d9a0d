#include "shell/VST3Stream.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "shell/Errors.h"

namespace Steinberg::Vst {

namespace {

// Host stream operations take an error record; a filled one is raised.
template <class Fn>
void Checked(Fn&& fn) {
  VexaErrorInfo record{};
  fn(&record);
  ThrowIfErrorRecord(record);
}

int32 Wrap32(int64 value) { return static_cast<int32>(static_cast<uint32>(value)); }

}  // namespace

VST3Stream::VST3Stream(IVexaStream* host, int64 size) : fHost(host) {
  Construct([&] {
    fPosition = ReadStartPosition();
    EnsureMode(1);
    fWindowStart = fPosition;
    fWindowEnd = fPosition + std::max<int64>(size, 0);
  });
}

VST3Stream::VST3Stream(IVexaStream* host, const void* bytes, int32 length) : fHost(host) {
  Construct([&] {
    fPosition = 0;
    EnsureMode(3);
    HostSetPosition(0);
    Checked([&](VexaErrorInfo* e) { fHost->WriteBytes(e, bytes, length); });
  });
}

VST3Stream::VST3Stream(IVexaStream* host) : fHost(host) {
  Construct([&] {
    fPosition = ReadStartPosition();
    EnsureMode(3);
    fWindowStart = fWindowEnd = fPosition;
  });
}

// A constructor that raises leaves the host stream as it found it: closed again when it was
// opened here, and without the reference taken.
template <class Work>
void VST3Stream::Construct(Work&& work) {
  fHost->AddRef();
  try {
    work();
  } catch (...) {
    Dispose();
    throw;
  }
}

void VST3Stream::Dispose() {
  VexaErrorInfo ignored{};
  if (fOpenedHere) fHost->Close(&ignored);
  fHost->Release();
}

VST3Stream::~VST3Stream() { Dispose(); }

int32 VST3Stream::ReadStartPosition() {
  if (fHost->GetMode() <= 0) return 0;
  int32 position = 0;
  Checked([&](VexaErrorInfo* e) { position = fHost->GetPosition(e); });
  return position;
}

void VST3Stream::EnsureMode(int32 mode) {
  if (fHost->GetMode() >= mode) return;
  if (fHost->GetMode() <= 0)
    fOpenedHere = true;
  else
    Checked([&](VexaErrorInfo* e) { fHost->Close(e); });
  Checked([&](VexaErrorInfo* e) { fHost->Open(e, mode); });
  HostSetPosition(fPosition);
}

void VST3Stream::HostSetPosition(int64 position) {
  Checked([&](VexaErrorInfo* e) { fHost->SetPosition(e, static_cast<int32>(position)); });
}

int64 VST3Stream::End() {
  int64 size = 0;
  Checked([&](VexaErrorInfo* e) { size = fHost->GetSize(e); });
  return fWindowEnd > fWindowStart ? std::min(fWindowEnd, size) : size;
}

tresult VST3Stream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  int32 n = 0;
  try {
    n = static_cast<int32>(std::clamp<int64>(End() - fPosition, 0, std::max(numBytes, 0)));
    if (n > 0) {
      if (!buffer) throw std::invalid_argument("no buffer");
      HostSetPosition(fPosition);
      Checked([&](VexaErrorInfo* e) { fHost->ReadBytes(e, buffer, n); });
      fPosition += n;
    }
  } catch (...) {
    n = 0;
  }
  if (numBytesRead) *numBytesRead = n;
  return n > 0 ? kResultOk : kResultFalse;
}

tresult VST3Stream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  try {
    if (numBytes < 0 || (numBytes > 0 && !buffer) ||
        fPosition > std::numeric_limits<int32>::max() - numBytes)
      throw std::invalid_argument("bad write");
    HostSetPosition(fPosition);
    Checked([&](VexaErrorInfo* e) { fHost->WriteBytes(e, buffer, numBytes); });
    fPosition += numBytes;
  } catch (...) {
    if (numBytesWritten) *numBytesWritten = 0;
    return kResultFalse;
  }
  if (numBytesWritten) *numBytesWritten = numBytes;
  return kResultOk;
}

tresult VST3Stream::seek(int64 pos, int32 mode, int64* result) {
  try {
    int64 end = End();
    // Computed in 32 bits, as positions are.
    int32 target = 0;
    switch (mode) {
      case kIBSeekSet: target = Wrap32(pos); break;
      case kIBSeekCur: target = Wrap32(static_cast<int64>(fPosition) + pos); break;
      case kIBSeekEnd: target = Wrap32(end + pos); break;
      default: target = 0; break;
    }
    fPosition =
        static_cast<int32>(std::clamp<int64>(target, fWindowStart, std::max(end, fWindowStart)));
  } catch (...) {
    if (result) *result = fPosition;
    return kResultFalse;
  }
  if (result) *result = fPosition;
  return kResultOk;
}

tresult VST3Stream::tell(int64* pos) {
  if (pos) *pos = fPosition;
  return kResultOk;
}

VST3Stream::Bytes VST3Stream::ReadWindow() {
  Bytes bytes;
  int64 size = std::max<int64>(0, End() - fWindowStart);
  bytes.data.reset(static_cast<uint8*>(std::malloc(static_cast<size_t>(size) + 1)));
  if (!bytes.data) ThrowPluginError(kBridgeOutOfMemory, 1, "");
  bytes.size = static_cast<int32>(size);
  if (size > 0) {
    HostSetPosition(fWindowStart);
    Checked([&](VexaErrorInfo* e) { fHost->ReadBytes(e, bytes.data.get(), bytes.size); });
  }
  return bytes;
}

}  // namespace Steinberg::Vst
