#include "Validator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "ExaminerResults.h"
#include "ExaminerState.h"
#include "SuppliedTests.h"
#include "VstTests.h"
#include "vst3/HostClasses.h"
#include "vst3/PlugProvider.h"
#include "vst3/Text.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace examiner {

namespace {

constexpr const char* kTitle = "VST 3.6.9 Plug-in Validator";
const std::string kSeparator = std::string(61, '-') + "\n";

struct Option {
  const char* name;
  bool isString;
  const char* help;
};

// In declaration order, which is also the order of the help listing.
constexpr Option kOptions[] = {
    {"help", false, "Print help"},
    {"version", false, "Print version"},
    {"l", false, "Use local instance per test"},
    {"suite", true, "[name] Only run a special test suite"},
    {"v", false, "Print extended information"},
    {"test-component", true, "[path] Path to an additional component which includes custom tests"},
    {"list", false, "Show all installed Plug-Ins"},
    {"info", false, "usage -info vst3module Prints info on specified module"},
    {"ipcinfo", false, "usage -ipcinfo vst3module [optional id] for use running under ZUN wrapper"},
};

const Option* FindOption(const std::string& name) {
  for (const Option& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

ClassID ToClassID(const VST3::UID& uid) {
  ClassID id{};
  std::copy_n(reinterpret_cast<const uint8_t*>(uid.data()), 16, id.begin());
  return id;
}

bool IsZero(const ClassID& id) {
  return std::all_of(id.begin(), id.end(), [](uint8_t b) { return b == 0; });
}

std::ostream* Info() { return State().infoStream; }
std::ostream& Error() { return *State().errorStream; }

}  // namespace

int ExitCodeOf(int runResult) {
  switch (runResult) {
    case kRunPassed: return 1;
    case kRunClassList: return 0;
    case kRunNotFound: return 2;
    default: return 3;
  }
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool modulePathSeen = false;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!argument.empty() && argument[0] == '-') {
      const std::string name = argument.substr(argument.size() > 1 && argument[1] == '-' ? 2 : 1);
      const Option* option = FindOption(name);
      if (!option) {
        line.error = true;
        return line;
      }
      if (!option->isString) {
        line.options[name] = "true";
        continue;
      }
      if (i + 1 >= arguments.size() || (!arguments[i + 1].empty() && arguments[i + 1][0] == '-')) {
        line.options[name] = "error!";
        line.error = true;
        return line;
      }
      line.options[name] = arguments[++i];
      continue;
    }
    if (!modulePathSeen) {
      line.modulePath = argument;
      modulePathSeen = true;
      continue;
    }
    ClassID id{};
    if (TextToClassID(argument, id)) line.classID = id;
  }
  return line;
}

std::vector<std::string> FindInstalledModules() {
  namespace fs = std::filesystem;
  std::vector<std::string> folders;
  if (const char* home = std::getenv("HOME"); home && *home)
    folders.push_back(std::string(home) + "/.vst3");
  folders.push_back("/usr/lib/vst3");
  folders.push_back("/usr/local/lib/vst3");
  std::vector<std::string> modules;
  for (const std::string& folder : folders) {
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (it->path().extension() != ".vst3") continue;
      modules.push_back(it->path().string());
      it.disable_recursion_pending();  // a bundle's insides are not further modules
    }
  }
  return modules;
}

Validator::Validator(std::vector<std::string> arguments) : fArguments(std::move(arguments)) {}

Validator::~Validator() {
  fRoot = TestSuite("Tests");  // the classes and tests go before their modules
  fTestFactories.clear();
  fProviders.clear();
  fTestModule.reset();
  fModule.reset();
}

tresult ValidatorHost::getName(String128 name) {
  const std::u16string text = u"vstvalidator";
  std::copy(text.begin(), text.end(), name);
  name[text.size()] = 0;
  return kResultOk;
}

tresult ValidatorHost::createInstance(TUID cid, TUID iid, void** obj) {
  return CreateHostInstance(cid, iid, obj);
}

void Validator::addErrorMessage(const std::string& message) { Error() << "!" << message << "\n"; }

void Validator::addMessage(const std::string& message) {
  if (Info()) *Info() << "Info:  " << message << "\n";
}

void Validator::printHelp() {
  std::cout << "\n" << kTitle << ":\n";
  for (const Option& option : kOptions)
    std::cout << "-" << option.name << ":\t" << option.help << "\n";
  std::cout << "\n"
            << "Usage: vstvalidator [options] vst3module [optional UID]\n\n";
}

bool Validator::loadModule(const std::string& path,
                           std::shared_ptr<VST3::Hosting::Module>& module) {
  std::string error;
  module = VST3::Hosting::Module::create(path, error);
  if (module) return true;
  Error() << "Invalid Module!\n";
  if (!error.empty()) Error() << error << "\n";
  return false;
}

void Validator::printClasses(const VST3::Hosting::Module& module) {
  std::ostream* info = Info();
  if (!info) return;
  const VST3::Hosting::FactoryInfo factory = module.getFactory().info();
  *info << "* Scanning classes...\n\n"
        << "  Factory Info:\n\tvendor = " << factory.vendor << "\n\turl = " << factory.url
        << "\n\temail = " << factory.email << "\n\n";
  int index = 0;
  for (const VST3::Hosting::ClassInfo& c : module.getFactory().classInfos())
    *info << "  Class Info " << index++ << ":\n\tname = " << c.name()
          << "\n\tcategory = " << c.category() << "\n\tcid = " << ClassIDToText(ToClassID(c.ID()))
          << "\n\n";
}

void Validator::printModuleInfo(const std::string& path) {
  std::shared_ptr<VST3::Hosting::Module> module;
  if (loadModule(path, module)) printClasses(*module);
}

void Validator::createClassTestSuites(const VST3::Hosting::ClassInfo& info) {
  auto provider = std::make_shared<PlugProvider>(fModule->getFactory(), info);
  auto suite = std::make_unique<TestSuite>(info.name());
  auto general = std::make_unique<TestSuite>("General Tests");
  AddGeneralTests(*general, provider, std::make_unique<ZUNGetInfoTest>(provider, fModule, info));
  suite->addTestSuite(std::move(general));
  auto single = std::make_unique<TestSuite>("Single Precision (32 bit) Tests");
  AddPrecisionTests(*single, provider, kSample32);
  suite->addTestSuite(std::move(single));
  auto twice = std::make_unique<TestSuite>("Double Precision (64 bit) Tests");
  AddPrecisionTests(*twice, provider, kSample64);
  suite->addTestSuite(std::move(twice));
  fRoot.addTestSuite(std::move(suite));
  fProviders.push_back(std::move(provider));
}

void Validator::keepTestFactory(const VST3::Hosting::PluginFactory& factory,
                                const VST3::Hosting::ClassInfo& info) {
  if (auto testFactory = factory.createInstance<ITestFactory>(info.ID()))
    fTestFactories.emplace_back(info.name(), std::move(testFactory));
}

void Validator::createSuppliedTests() {
  if (Info()) *Info() << "* Creating Plug-in supplied tests...\n\n";
  for (const auto& [name, factory] : fTestFactories) {
    for (size_t i = 0; i < fProviders.size(); ++i) {
      auto suite = std::make_unique<TestSuite>(name);
      auto host = vst3::IPtr<SuppliedSuite>::Adopt(new SuppliedSuite(*suite));
      if (factory->createTests(fHost.get(), host.get()) == kResultOk)
        fRoot.addTestSuite(std::move(suite));
    }
  }
}

void Validator::runTestSuite(TestSuite& suite, int& counter, std::string filter) {
  if (!filter.empty() && filter == suite.name()) filter.clear();
  if (filter.empty()) {
    for (const auto& [name, test] : suite.tests()) {
      Error() << ++counter << ", " << name << "\n";
      if (test->setup()) {
        if (test->run(this)) {
          if (Info()) *Info() << "[Succeeded]\n";
          ++fPassed;
        } else {
          (Info() ? *Info() : Error()) << "!Test [" << name << "] "
                                       << "Failed\n";
          ++fFailed;
        }
        if (!test->teardown())
          (Info() ? *Info() : Error()) << "![" << name << "] "
                                       << "Failed to teardown test!\n";
      } else {
        test->teardown();
        (Info() ? *Info() : Error()) << "![" << name << "] "
                                     << "Failed to setup test!\n";
      }
      if (Info()) *Info() << "\n";
    }
  }
  for (const auto& nested : suite.suites()) {
    if (Info())
      *Info() << kSeparator << "TestSuite : " << nested->name() << "\n" << kSeparator << "\n";
    runTestSuite(*nested, counter, filter);
  }
}

int Validator::run() {
  const CommandLine line = ParseCommandLine(fArguments);
  auto given = [&](const char* name) { return line.options.count(name) != 0; };
  ExaminerState& state = State();

  if (given("version")) {
    std::cout << kSeparator << kTitle << "\n"
              << "Program by Steinberg (Built on " << __DATE__ << ")\n"
              << kSeparator << "\n";
    return kRunPassed;
  }
  if (given("list")) {
    state.infoStream = &std::cout;
    std::cout << "Searching installed plug-ins...\n" << std::flush;
    const std::vector<std::string> modules = FindInstalledModules();
    for (const std::string& path : modules) std::cout << path << "\n";
    if (modules.empty()) std::cout << "No plug-ins found.\n";
    return kRunPassed;
  }
  if (given("info")) {
    state.infoStream = &std::cout;
    printModuleInfo(line.modulePath);
    return kRunPassed;
  }
  if (line.error || given("help") || line.modulePath.empty()) {
    printHelp();
    return kRunPassed;
  }

  state.ipcMode = given("ipcinfo");
  state.useGlobalInstance = !given("l");
  if (given("v")) state.infoStream = &std::cout;
  const std::string filter = given("suite") ? line.options.at("suite") : std::string();

  if (Info()) *Info() << "* Loading module...\n\n\t" << line.modulePath << "\n\n";
  if (!loadModule(line.modulePath, fModule)) return kRunFailed;
  printClasses(*fModule);

  if (state.ipcMode) {
    state.requestedClassID = line.classID;
    const int32_t count = WriteClassIdList(fModule->getPath(), fModule->getFactory());
    if (count > 1 && IsZero(line.classID)) return kRunClassList;
  }

  if (Info()) *Info() << "* Creating tests...\n\n";
  int classSuites = 0;
  for (const VST3::Hosting::ClassInfo& info : fModule->getFactory().classInfos()) {
    if (!IsZero(line.classID) && ToClassID(info.ID()) != line.classID) continue;
    if (info.category() == kVstAudioEffectClass) {
      createClassTestSuites(info);
      ++classSuites;
    } else if (info.category() == kTestClass) {
      keepTestFactory(fModule->getFactory(), info);
    }
  }
  if (given("test-component") && loadModule(line.options.at("test-component"), fTestModule)) {
    for (const VST3::Hosting::ClassInfo& info : fTestModule->getFactory().classInfos())
      if (info.category() == kTestClass) keepTestFactory(fTestModule->getFactory(), info);
  }
  if (!fTestFactories.empty()) createSuppliedTests();

  if (Info()) *Info() << "* Running tests...\n\n";
  (Info() ? *Info() : Error()) << "total, " << fRoot.countTests() << "\n";
  int counter = 0;
  runTestSuite(fRoot, counter, filter);
  if (Info())
    *Info() << kSeparator << "Result: " << fPassed << " tests passed, " << fFailed
            << " tests failed\n"
            << kSeparator;
  // For the bridge, a class it asked for that is not there is not a class that passed.
  if (state.ipcMode && classSuites == 0) return kRunNotFound;
  return fFailed != 0 ? kRunFailed : kRunPassed;
}

}  // namespace examiner
