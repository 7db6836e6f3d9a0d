#include "vst3/HostClasses.h"

#include <algorithm>
#include <cstring>

namespace Steinberg::Vst {

namespace {

template <class T>
tresult Get(const std::map<std::string,
                           std::variant<int64, double, std::u16string, std::vector<uint8>>>& values,
            AttrID id, const T*& out) {
  if (!id) return kInvalidArgument;
  auto it = values.find(id);
  if (it == values.end()) return kResultFalse;
  out = std::get_if<T>(&it->second);
  return out ? kResultOk : kResultFalse;
}

}  // namespace

vst3::IPtr<IAttributeList> HostAttributeList::make() {
  return vst3::IPtr<IAttributeList>::Adopt(new HostAttributeList());
}

tresult HostAttributeList::setInt(AttrID id, int64 value) {
  if (!id) return kInvalidArgument;
  fValues[id] = value;
  return kResultOk;
}

tresult HostAttributeList::getInt(AttrID id, int64& value) {
  const int64* stored = nullptr;
  tresult result = Get(fValues, id, stored);
  if (result == kResultOk) value = *stored;
  return result;
}

tresult HostAttributeList::setFloat(AttrID id, double value) {
  if (!id) return kInvalidArgument;
  fValues[id] = value;
  return kResultOk;
}

tresult HostAttributeList::getFloat(AttrID id, double& value) {
  const double* stored = nullptr;
  tresult result = Get(fValues, id, stored);
  if (result == kResultOk) value = *stored;
  return result;
}

tresult HostAttributeList::setString(AttrID id, const TChar* string) {
  if (!id || !string) return kInvalidArgument;
  fValues[id] = std::u16string(string);
  return kResultOk;
}

tresult HostAttributeList::getString(AttrID id, TChar* string, uint32 sizeInBytes) {
  const std::u16string* stored = nullptr;
  tresult result = Get(fValues, id, stored);
  if (result != kResultOk) return result;
  uint32 capacity = sizeInBytes / sizeof(TChar);
  if (!string || capacity == 0) return kInvalidArgument;
  size_t n = std::min<size_t>(stored->size(), capacity - 1);
  std::copy_n(stored->data(), n, string);
  string[n] = 0;
  return kResultOk;
}

tresult HostAttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes) {
  if (!id || (!data && sizeInBytes > 0)) return kInvalidArgument;
  const auto* bytes = static_cast<const uint8*>(data);
  fValues[id] = std::vector<uint8>(bytes, bytes + sizeInBytes);
  return kResultOk;
}

tresult HostAttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes) {
  const std::vector<uint8>* stored = nullptr;
  tresult result = Get(fValues, id, stored);
  if (result != kResultOk) return result;
  data = stored->data();
  sizeInBytes = static_cast<uint32>(stored->size());
  return kResultOk;
}

vst3::IPtr<IMessage> HostMessage::make() { return vst3::IPtr<IMessage>::Adopt(new HostMessage()); }

FIDString HostMessage::getMessageID() { return fHasId ? fId.c_str() : nullptr; }

void HostMessage::setMessageID(FIDString id) {
  fHasId = id != nullptr;
  fId = id ? id : "";
}

IAttributeList* HostMessage::getAttributes() {
  if (!fAttributes) fAttributes = HostAttributeList::make();
  return fAttributes.get();
}

tresult CreateHostInstance(const TUID cid, const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (IdsEqual(cid, IMessage::iid) && IdsEqual(iid, IMessage::iid)) {
    *obj = HostMessage::make().take();
    return kResultOk;
  }
  if (IdsEqual(cid, IAttributeList::iid) && IdsEqual(iid, IAttributeList::iid)) {
    *obj = HostAttributeList::make().take();
    return kResultOk;
  }
  return kResultFalse;
}

}  // namespace Steinberg::Vst
