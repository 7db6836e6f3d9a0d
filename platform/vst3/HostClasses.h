#pragma once
// The message and attribute-list objects a host hands to plug-ins that ask its host
// application for them, so that a component and its controller can talk.
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "vst3/IPtr.h"
#include "vst3/Object.h"

namespace Steinberg::Vst {

// Named values of four kinds. A get of a missing name, or of a name that holds another kind,
// answers kResultFalse.
class HostAttributeList : public vst3::Object<IAttributeList> {
 public:
  static vst3::IPtr<IAttributeList> make();

  tresult setInt(AttrID id, int64 value) override;
  tresult getInt(AttrID id, int64& value) override;
  tresult setFloat(AttrID id, double value) override;
  tresult getFloat(AttrID id, double& value) override;
  tresult setString(AttrID id, const TChar* string) override;
  // Copies at most sizeInBytes / 2 - 1 units and a terminating zero.
  tresult getString(AttrID id, TChar* string, uint32 sizeInBytes) override;
  tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) override;
  // The data stays valid until the name is set again or the list goes.
  tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) override;

 private:
  using Value = std::variant<int64, double, std::u16string, std::vector<uint8>>;
  std::map<std::string, Value> fValues;
};

class HostMessage : public vst3::Object<IMessage> {
 public:
  static vst3::IPtr<IMessage> make();

  FIDString getMessageID() override;  // null until set
  void setMessageID(FIDString id) override;
  IAttributeList* getAttributes() override;  // made on first use, owned by the message

 private:
  std::string fId;
  bool fHasId = false;
  vst3::IPtr<IAttributeList> fAttributes;
};

// What a host application's createInstance gives: a message when both identifiers are the
// message interface's, an attribute list when both are the attribute list's, else nothing
// (kResultFalse, null stored).
tresult CreateHostInstance(const TUID cid, const TUID iid, void** obj);

}  // namespace Steinberg::Vst
