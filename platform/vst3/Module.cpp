#include "vst3/Module.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace VST3::Hosting {

using namespace Steinberg;
namespace fs = std::filesystem;

namespace {

// One opened library. The table below makes sure a library handle is entered once while
// any holder lives, even when two paths lead to one file or a holder is being dropped on
// another thread while a new one is made.
//
// The library keeps the factory it asked for once, when it was entered: modules commonly keep
// their factory in a plain global that GetPluginFactory reads and the factory's destructor
// clears, so the host asks for it and lets go of its last reference only under the table's
// lock (every copy handed out keeps the library, and with it this reference, alive).
class Library {
 public:
  Library(void* handle, ModuleExitFunc exit) : fHandle(handle), fExit(exit) {}
  ~Library();
  const vst3::IPtr<IPluginFactory>& factory() const { return fFactory; }
  // Asks the module for its factory; called under the table's lock.
  void askForFactory(GetFactoryProc getFactory) {
    fFactory = vst3::IPtr<IPluginFactory>::Adopt(getFactory());
  }

 private:
  void* fHandle;
  ModuleExitFunc fExit;
  vst3::IPtr<IPluginFactory> fFactory;
};

struct TableEntry {
  std::weak_ptr<Library> holder;
  const Library* current;  // the record that owes the ModuleExit
};

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<void*, TableEntry>& Table() {
  static std::map<void*, TableEntry> table;
  return table;
}

Library::~Library() {
  std::lock_guard<std::mutex> lock(TableMutex());
  fFactory.reset();  // before ModuleExit
  auto it = Table().find(fHandle);
  // A record made while this one was on its way out has taken over the entered state.
  if (it != Table().end() && it->second.current == this) {
    Table().erase(it);
    fExit();
  }
  dlclose(fHandle);
}

std::string MachineName() {
  utsname names{};
  if (uname(&names) == 0 && names.machine[0]) return names.machine;
  return "x86_64";
}

// The shared object to open for `path`, or the reason there is none.
bool ResolveBinary(const std::string& path, std::string& binary, std::string& name,
                   std::string& error) {
  std::error_code ec;
  fs::path p(path);
  fs::file_status status = fs::status(p, ec);
  if (ec || !fs::exists(status)) {
    error = path + ": no such file or folder";
    return false;
  }
  if (fs::is_directory(status)) {
    fs::path folder = p.filename().empty() ? p.parent_path() : p;
    if (folder.extension() != ".vst3") {
      error = path + ": not a VST 3 bundle (the folder name does not end in .vst3)";
      return false;
    }
    name = folder.stem().string();
    fs::path inside =
        fs::path("Contents") / (MachineName() + "-linux") / (folder.stem().string() + ".so");
    fs::path candidate = folder / inside;
    if (!fs::is_regular_file(candidate, ec)) {
      error = path + ": the bundle holds no " + inside.string();
      return false;
    }
    binary = candidate.string();
    return true;
  }
  if (!fs::is_regular_file(status)) {
    error = path + ": neither a bundle folder nor a file";
    return false;
  }
  name = p.stem().string();
  // Without a slash the loader would search its library folders for the name instead.
  binary = p.has_parent_path() ? p.string() : "./" + p.string();
  return true;
}

std::shared_ptr<Library> OpenLibrary(const std::string& path, const std::string& binary,
                                     std::string& error) {
  std::lock_guard<std::mutex> lock(TableMutex());
  void* handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error = path + ": cannot be loaded: " + (reason ? reason : "unknown reason");
    return nullptr;
  }
  auto entryFn = reinterpret_cast<ModuleEntryFunc>(dlsym(handle, "ModuleEntry"));
  auto exitFn = reinterpret_cast<ModuleExitFunc>(dlsym(handle, "ModuleExit"));
  auto factoryFn = reinterpret_cast<GetFactoryProc>(dlsym(handle, "GetPluginFactory"));

  auto it = Table().find(handle);
  if (it != Table().end()) {
    if (auto live = it->second.holder.lock()) {
      dlclose(handle);  // the live record keeps its own reference
      return live;
    }
    // The last holder is being dropped on another thread and waits for this lock: take over
    // its entered state instead of entering the library a second time.
    auto adopted = std::make_shared<Library>(handle, exitFn);
    adopted->askForFactory(factoryFn);
    it->second = TableEntry{adopted, adopted.get()};
    return adopted;
  }

  const char* missing = !entryFn     ? "ModuleEntry"
                        : !exitFn    ? "ModuleExit"
                        : !factoryFn ? "GetPluginFactory"
                                     : nullptr;
  if (missing) {
    error = path + ": exports no " + missing;
    dlclose(handle);
    return nullptr;
  }
  if (!entryFn(handle)) {
    error = path + ": ModuleEntry failed";
    dlclose(handle);
    return nullptr;
  }
  auto library = std::make_shared<Library>(handle, exitFn);
  library->askForFactory(factoryFn);
  Table().emplace(handle, TableEntry{library, library.get()});
  return library;
}

}  // namespace

Module::Module(std::string path, std::string name, PluginFactory factory)
    : fPath(std::move(path)), fName(std::move(name)), fFactory(std::move(factory)) {}

Module::Ptr Module::create(const std::string& path, std::string& errorDescription) {
  errorDescription.clear();
  std::string binary, name;
  if (!ResolveBinary(path, binary, name, errorDescription)) return nullptr;
  std::shared_ptr<Library> library = OpenLibrary(path, binary, errorDescription);
  if (!library) return nullptr;
  // Dropping `library` on failure exits and closes what was entered for this call.
  if (!library->factory()) {
    errorDescription = path + ": GetPluginFactory gave no factory";
    return nullptr;
  }
  PluginFactory factory(library->factory(), library);
  return std::make_shared<Module>(path, std::move(name), std::move(factory));
}

}  // namespace VST3::Hosting
