#pragma once
// The examiner's run: the command line, loading the module, the class list for the bridge,
// one suite of tests per audio-module class, running them and the run's result.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestSuite.h"
#include "cache/VST3Records.h"
#include "vst3/Module.h"
#include "vst3/Object.h"
#include "vst3/PlugProvider.h"
#include "vst3/TestInterfaces.h"

namespace examiner {

// Run results and the exit codes they give.
enum RunResult { kRunPassed = 0, kRunFailed = 1, kRunClassList = 2, kRunNotFound = 3 };
int ExitCodeOf(int runResult);
// The code an exit that ends the examiner before its run has finished is turned into: outside
// the codes of the run, so that the bridge files it as a crash.
inline constexpr int kUnexpectedExitCode = 70;

struct CommandLine {
  std::map<std::string, std::string> options;
  bool error = false;
  std::string modulePath;
  ClassID classID{};  // all zero: none given
};

// Options from "-name" or "--name"; the first other argument is the module path, a later one
// of exactly 32 hexadecimal digits (the bridge's class id text) the class id.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The folders searched for installed modules: $HOME/.vst3, /usr/lib/vst3, /usr/local/lib/vst3.
std::vector<std::string> FindInstalledModules();

// The host application handed to every class: "vstvalidator", messages and attribute lists.
class ValidatorHost final : public vst3::Object<Steinberg::Vst::IHostApplication> {
 public:
  Steinberg::tresult getName(Steinberg::String128 name) override;
  Steinberg::tresult createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;
};

// Owns the run's module and suites; the classes it sets up hold only its host application, so
// destroying the validator tears them down and lets the module go.
class Validator final : public ITestResult {
 public:
  explicit Validator(std::vector<std::string> arguments);
  ~Validator() override;

  int run();  // the run result
  Steinberg::FUnknown* HostContext() const { return fHost.get(); }

  void addErrorMessage(const std::string& message) override;
  void addMessage(const std::string& message) override;

 private:
  void printHelp();
  void printModuleInfo(const std::string& path);
  bool loadModule(const std::string& path, std::shared_ptr<VST3::Hosting::Module>& module);
  void printClasses(const VST3::Hosting::Module& module);
  void createClassTestSuites(const VST3::Hosting::ClassInfo& info);
  void keepTestFactory(const VST3::Hosting::PluginFactory& factory,
                       const VST3::Hosting::ClassInfo& info);
  void createSuppliedTests();
  void runTestSuite(TestSuite& suite, int& counter, std::string filter);

  std::vector<std::string> fArguments;
  vst3::IPtr<ValidatorHost> fHost = vst3::IPtr<ValidatorHost>::Adopt(new ValidatorHost());
  std::shared_ptr<VST3::Hosting::Module> fModule;
  std::shared_ptr<VST3::Hosting::Module> fTestModule;  // the "test-component" module
  std::vector<std::shared_ptr<Steinberg::Vst::PlugProvider>> fProviders;
  // Test factories of "Test Class" classes, under their class's name.
  std::vector<std::pair<std::string, vst3::IPtr<Steinberg::ITestFactory>>> fTestFactories;
  TestSuite fRoot{"Tests"};
  int fFailed = 0;
  int fPassed = 0;
};

}  // namespace examiner
