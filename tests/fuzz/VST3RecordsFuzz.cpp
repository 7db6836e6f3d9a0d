// The bridge's records as they come back from outside: a run of class records, the saved
// information cache the host keeps for the bridge (a header, a count and keyed records), a
// journal item of each kind (read back from the host's files) and the class list an examiner
// leaves in shared memory. Each reader must refuse what it cannot read whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cache/ClassInfo.h"
#include "cache/InfoCache.h"
#include "cache/VST3Records.h"
#include "cache/ValidationTempFileMgr.h"
#include "host/HostServices.h"
#include "shell/VexaStream.h"

namespace {

VexaStream* StreamOf(const uint8_t* data, size_t size) {
  VexaStream* stream = VexaStream::CreateInMemory();
  VexaErrorInfo error{};
  if (size > 0) stream->WriteBytes(&error, data, static_cast<int32_t>(size));
  stream->SetPosition(&error, 0);
  return stream;
}

void Rewind(VexaStream& stream) {
  VexaErrorInfo error{};
  stream.SetPosition(&error, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  VexaStream* stream = StreamOf(data, size);

  // Records one after the other until one is refused.
  std::vector<bridge::ClassInfo> records;
  try {
    for (;;) {
      bridge::ClassInfo info;
      info.Read(*stream);
      records.push_back(std::move(info));
    }
  } catch (...) {
  }

  // The saved cache, as a new process loads it.
  vexahost::HostServices::Get().StoreCache(std::vector<uint8_t>(data, data + size));
  vexahost::HostServices::Get().ClearReports();
  ZunVST3InfoCache::DestroyInstance();
  try {
    ZunVST3InfoCache::Instance().Load();
  } catch (...) {
  }

  Rewind(*stream);
  auto* items = new bridge::ValidationTempFileMgr<bridge::ClassItem>(nullptr, "fuzz items");
  items->ReadItem(stream);
  items->Release();
  Rewind(*stream);
  auto* specs = new bridge::ValidationTempFileMgr<VST_Class_Spec>(nullptr, "fuzz specs");
  specs->ReadItem(stream);
  specs->Release();

  // The examiner's list: a count, then entries until the count or the bytes run out.
  Rewind(*stream);
  VexaErrorInfo error{};
  const int32_t count = stream->ReadInt32(&error);
  std::vector<ClassIdAndName> ids;
  for (int32_t i = 0; i < count && error.code == 0; ++i) {
    ClassIdAndName entry;
    try {
      entry.Read(*stream);
    } catch (...) {
      break;
    }
    ids.push_back(std::move(entry));
  }
  stream->Release();
  return 0;
}
