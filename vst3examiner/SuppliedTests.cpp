#include "SuppliedTests.h"

#include <memory>
#include <string>

using namespace Steinberg;

namespace examiner {

namespace {

// Hands the test's messages on to the examiner's result.
class ResultToModule final : public vst3::Object<Steinberg::ITestResult> {
 public:
  explicit ResultToModule(examiner::ITestResult* result) : fResult(result) {}
  void addErrorMessage(const char8* message) override {
    if (fResult) fResult->addErrorMessage(message ? message : "");
  }
  void addMessage(const char8* message) override {
    if (fResult) fResult->addMessage(message ? message : "");
  }

 private:
  examiner::ITestResult* fResult;
};

class ModuleTest final : public examiner::ITest {
 public:
  explicit ModuleTest(Steinberg::ITest* test) : fTest(vst3::IPtr<Steinberg::ITest>::Share(test)) {}
  bool setup() override { return fTest->setup(); }
  bool run(examiner::ITestResult* result) override {
    auto toModule = vst3::IPtr<ResultToModule>::Adopt(new ResultToModule(result));
    return fTest->run(toModule.get());
  }
  bool teardown() override { return fTest->teardown(); }
  const char* getDescription() override {
    const char* description = fTest->getDescription();
    return description ? description : "";
  }

 private:
  vst3::IPtr<Steinberg::ITest> fTest;
};

}  // namespace

tresult SuppliedSuite::addTest(FIDString name, Steinberg::ITest* test) {
  if (!name || !test) return kInvalidArgument;
  fSuite.addTest(name, std::make_unique<ModuleTest>(test));
  return kResultOk;
}

tresult SuppliedSuite::addTestSuite(FIDString, Steinberg::ITestSuite*) { return kNotImplemented; }

tresult SuppliedSuite::setEnvironment(Steinberg::ITest*) { return kNotImplemented; }

}  // namespace examiner
