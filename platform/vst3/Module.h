#pragma once
// Hosting a VST 3 module: the loaded module, its factory and the descriptions of its classes.
//
// A module is a bundle folder `Name.vst3` holding `Contents/<machine>-linux/Name.so`, or a
// shared object given directly. Loading opens it local to itself, calls its ModuleEntry
// with the library handle, and asks GetPluginFactory for the factory; ModuleExit runs
// before the library closes. One library handle is entered once however many Module
// references exist for it, and its factory is asked for once then: every `create` gives an
// independent reference, and the last reference to go (with every factory copy made from it)
// releases the factory, exits and closes the library.
#include <memory>
#include <string>
#include <vector>

#include "vst3/IPtr.h"
#include "vst3/Interfaces.h"
#include "vst3/Uid.h"

namespace VST3::Hosting {

struct FactoryInfo {
  std::string vendor;
  std::string url;
  std::string email;
  Steinberg::int32 flags = 0;
};

// One class as the factory describes it, in whichever form the factory offers (UTF-16
// texts arrive as UTF-8). A class that names no vendor of its own takes the factory's.
class ClassInfo {
 public:
  struct Data {
    UID classID;
    Steinberg::int32 cardinality = 0;
    std::string category;
    std::string name;
    std::string vendor;
    std::string version;
    std::string sdkVersion;
    std::vector<std::string> subCategories;
    Steinberg::uint32 classFlags = 0;
  };

  ClassInfo() = default;
  explicit ClassInfo(const Steinberg::PClassInfo& info);
  explicit ClassInfo(const Steinberg::PClassInfo2& info);
  explicit ClassInfo(const Steinberg::PClassInfoW& info);

  const UID& ID() const { return fData.classID; }
  Steinberg::int32 cardinality() const { return fData.cardinality; }
  const std::string& category() const { return fData.category; }
  const std::string& name() const { return fData.name; }
  const std::string& vendor() const { return fData.vendor; }
  const std::string& version() const { return fData.version; }
  const std::string& sdkVersion() const { return fData.sdkVersion; }
  const std::vector<std::string>& subCategories() const { return fData.subCategories; }
  std::string subCategoriesString() const;  // joined with '|'
  Steinberg::uint32 classFlags() const { return fData.classFlags; }
  Data& get() { return fData; }
  const Data& get() const { return fData; }

 private:
  Data fData;
};

class PluginFactory {
 public:
  // `keepAlive` holds whatever the factory's code lives in for as long as this copy lives.
  explicit PluginFactory(vst3::IPtr<Steinberg::IPluginFactory> factory,
                         std::shared_ptr<const void> keepAlive = {});
  PluginFactory(const PluginFactory&) = default;
  PluginFactory(PluginFactory&&) = default;
  // The old factory goes before what keeps its code loaded (member-wise assignment would
  // unload the code first).
  PluginFactory& operator=(PluginFactory other) noexcept {
    std::swap(fKeepAlive, other.fKeepAlive);
    std::swap(fFactory, other.fFactory);
    return *this;
  }

  FactoryInfo info() const;
  Steinberg::uint32 classCount() const;
  std::vector<ClassInfo> classInfos() const;
  // Only a factory of the third form takes a host context; false for the others.
  bool setHostContext(Steinberg::FUnknown* context) const;
  Steinberg::IPluginFactory* get() const { return fFactory.get(); }

  template <class T>
  vst3::IPtr<T> createInstance(const UID& classID) const {
    void* object = nullptr;
    if (!fFactory ||
        fFactory->createInstance(classID.data(), T::iid, &object) != Steinberg::kResultOk ||
        !object)
      return {};
    return vst3::IPtr<T>::Adopt(static_cast<T*>(object));
  }

 private:
  std::shared_ptr<const void> fKeepAlive;  // released after the factory
  vst3::IPtr<Steinberg::IPluginFactory> fFactory;
};

class Module {
 public:
  using Ptr = std::shared_ptr<Module>;

  // Empty with the reason in `errorDescription` when `path` is no loadable module.
  static Ptr create(const std::string& path, std::string& errorDescription);

  const std::string& getName() const { return fName; }  // the file name without extension
  const std::string& getPath() const { return fPath; }
  const PluginFactory& getFactory() const { return fFactory; }

  Module(std::string path, std::string name, PluginFactory factory);

 private:
  std::string fPath;
  std::string fName;
  PluginFactory fFactory;
};

}  // namespace VST3::Hosting
