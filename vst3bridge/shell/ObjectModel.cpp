#include "shell/ObjectModel.h"

#include "shell/HostReports.h"

namespace bridge {

VexaCOM::UUIDPtr NewRefCountedUUIDBytes(const Bytes16& bytes) { return VexaCOM::MakeUUID(bytes); }

bool QueryIfIIDMatches(void** out, VexaCOM::IVexaUnknown* object, const void* requested,
                       const VexaCOM::UUIDPtr& iid) {
  if (!requested || !iid) {
    ReportAssert("d_ptr != nullptr");
    return false;
  }
  if (!VexaCOM::UUIDEquals(requested, iid->bytes)) return false;
  object->AddRef();
  *out = object;
  return true;
}

}  // namespace bridge
