// The three entry points of a module and its factory, built into every good test module
// from the module's Describe().
#include <cstring>

#include "kit/Kit.h"

namespace vst3kit {
namespace {

class Factory;
Factory* gFactory = nullptr;

void CopyText(char* out, size_t size, const char* text) {
  std::memset(out, 0, size);
  if (text) std::strncpy(out, text, size - 1);
}

void CopyText(char16_t* out, size_t size, const char16_t* text) {
  std::memset(out, 0, size * sizeof(char16_t));
  for (size_t i = 0; text && text[i] && i + 1 < size; ++i) out[i] = text[i];
}

// Answers the factory interfaces up to the module's form.
class Factory final : public vst3::Object<IPluginFactory3> {
 public:
  ~Factory() override { gFactory = nullptr; }

  tresult queryInterface(const TUID iid, void** obj) override {
    int form = Describe().form;
    if ((form < 3 && IdsEqual(iid, IPluginFactory3::iid)) ||
        (form < 2 && IdsEqual(iid, IPluginFactory2::iid))) {
      *obj = nullptr;
      return kNoInterface;
    }
    return Object::queryInterface(iid, obj);
  }

  tresult getFactoryInfo(PFactoryInfo* info) override {
    if (!info) return kInvalidArgument;
    const ModuleDescription& d = Describe();
    CopyText(info->vendor, sizeof info->vendor, d.vendor);
    CopyText(info->url, sizeof info->url, d.url);
    CopyText(info->email, sizeof info->email, d.email);
    info->flags = d.flags;
    return kResultOk;
  }

  int32 countClasses() override { return static_cast<int32>(Describe().classes.size()); }

  tresult getClassInfo(int32 index, PClassInfo* info) override {
    const ClassEntry* e = entry(index);
    if (!e || !info) return kInvalidArgument;
    std::memcpy(info->cid, e->cid.bytes, 16);
    info->cardinality = e->cardinality;
    CopyText(info->category, sizeof info->category, e->category);
    CopyText(info->name, sizeof info->name, Narrow(e->name).c_str());
    return kResultOk;
  }

  tresult getClassInfo2(int32 index, PClassInfo2* info) override {
    const ClassEntry* e = entry(index);
    if (!e || !info) return kInvalidArgument;
    std::memcpy(info->cid, e->cid.bytes, 16);
    info->cardinality = e->cardinality;
    CopyText(info->category, sizeof info->category, e->category);
    CopyText(info->name, sizeof info->name, Narrow(e->name).c_str());
    info->classFlags = e->classFlags;
    CopyText(info->subCategories, sizeof info->subCategories, e->subCategories);
    CopyText(info->vendor, sizeof info->vendor, Narrow(e->vendor).c_str());
    CopyText(info->version, sizeof info->version, Narrow(e->version).c_str());
    CopyText(info->sdkVersion, sizeof info->sdkVersion, Narrow(e->sdkVersion).c_str());
    return kResultOk;
  }

  tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override {
    const ClassEntry* e = entry(index);
    if (!e || !info) return kInvalidArgument;
    std::memcpy(info->cid, e->cid.bytes, 16);
    info->cardinality = e->cardinality;
    CopyText(info->category, sizeof info->category, e->category);
    CopyText(info->name, 64, e->name);
    info->classFlags = e->classFlags;
    CopyText(info->subCategories, sizeof info->subCategories, e->subCategories);
    CopyText(info->vendor, 64, e->vendor);
    CopyText(info->version, 64, e->version);
    CopyText(info->sdkVersion, 64, e->sdkVersion);
    return kResultOk;
  }

  tresult createInstance(FIDString cid, FIDString iid, void** obj) override {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    for (const ClassEntry& e : Describe().classes) {
      if (!IdsEqual(cid, e.cid)) continue;
      FUnknown* object = e.create();
      if (!object) return kOutOfMemory;
      tresult result = object->queryInterface(iid, obj);
      object->release();
      return result;
    }
    return kInvalidArgument;
  }

  tresult setHostContext(FUnknown* context) override {
    Log("factory.setHostContext");
    if (vst3::QueryInterface<Linux::IRunLoop>(context)) Log("factory.setHostContext runLoop");
    return kResultOk;
  }

 private:
  const ClassEntry* entry(int32 index) const {
    const auto& classes = Describe().classes;
    return index >= 0 && index < static_cast<int32>(classes.size())
               ? &classes[static_cast<size_t>(index)]
               : nullptr;
  }
};

}  // namespace
}  // namespace vst3kit

extern "C" {

__attribute__((visibility("default"))) bool ModuleEntry(void* handle) {
  vst3kit::Log("ModuleEntry %s", handle ? "handle" : "null");
  return handle != nullptr;
}

__attribute__((visibility("default"))) bool ModuleExit() {
  vst3kit::Log("ModuleExit");
  return true;
}

__attribute__((visibility("default"))) Steinberg::IPluginFactory* GetPluginFactory() {
  vst3kit::Log("GetPluginFactory");
  if (vst3kit::gFactory)
    vst3kit::gFactory->addRef();
  else
    vst3kit::gFactory = new vst3kit::Factory();
  return vst3kit::gFactory;
}

}  // extern "C"
