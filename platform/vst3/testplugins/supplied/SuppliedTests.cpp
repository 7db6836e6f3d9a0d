// A mono gain with a test class of its own: the class's factory adds one test that passes when
// the host hands it a host application and one that always fails, each reporting a message.
#include <cstring>

#include "TestModules.h"
#include "kit/Kit.h"
#include "vst3/TestInterfaces.h"

namespace {

using namespace vst3kit;
using namespace vst3test;

class Gain final : public SingleEffect {
 public:
  Gain() : SingleEffect("supplied.gain") {
    fBuses.addAudio(kInput, u"In", SpeakerArr::kMono);
    fBuses.addAudio(kOutput, u"Out", SpeakerArr::kMono);
    fParams.add({1, u"Gain", u"", 0, 0.5, ParameterInfo::kCanAutomate, 0.0, 2.0, "%.2f"});
  }
  static FUnknown* Create() { return static_cast<IComponent*>(new Gain()); }
};

class HostTest final : public vst3::Object<ITest> {
 public:
  explicit HostTest(FUnknown* context) : fContext(vst3::IPtr<FUnknown>::Share(context)) {}
  bool setup() override { return true; }
  bool run(ITestResult* result) override {
    const bool host = static_cast<bool>(vst3::QueryInterface<IHostApplication>(fContext.get()));
    if (result) result->addMessage(host ? kSuppliedPassMessage : "no host application");
    return host;
  }
  bool teardown() override { return true; }
  const char8* getDescription() override { return "The host hands its application over."; }

 private:
  vst3::IPtr<FUnknown> fContext;
};

class FailingTest final : public vst3::Object<ITest> {
 public:
  bool setup() override { return true; }
  bool run(ITestResult* result) override {
    if (result) result->addErrorMessage(kSuppliedFailMessage);
    return false;
  }
  bool teardown() override { return true; }
  const char8* getDescription() override { return "Fails on purpose."; }
};

class Factory final : public vst3::Object<ITestFactory> {
 public:
  static FUnknown* Create() { return static_cast<ITestFactory*>(new Factory()); }
  tresult createTests(FUnknown* context, ITestSuite* suite) override {
    if (!suite) return kInvalidArgument;
    auto host = vst3::IPtr<ITest>::Adopt(new HostTest(context));
    auto failing = vst3::IPtr<ITest>::Adopt(new FailingTest());
    if (suite->addTest(kSuppliedPassName, host.get()) != kResultOk ||
        suite->addTest(kSuppliedFailName, failing.get()) != kResultOk)
      return kResultFalse;
    return kResultOk;
  }
};

}  // namespace

const vst3kit::ModuleDescription& vst3kit::Describe() {
  static const ModuleDescription module{
      kEffectVendor,
      "https://vexa.invalid/test-supplied",
      "modules@vexa.invalid",
      PFactoryInfo::kUnicode,
      2,
      {
          {kSuppliedGainId, PClassInfo::kManyInstances, kVstAudioEffectClass, u"Vexa Supplied Gain",
           kDistributable, "Fx", u"", u"1.0.0", u"VST 3.6.9", &Gain::Create},
          {kSuppliedTestsId, PClassInfo::kManyInstances, kTestClass, u"Vexa Supplied Tests", 0, "",
           u"", u"1.0.0", u"VST 3.6.9", &Factory::Create},
      },
  };
  return module;
}
