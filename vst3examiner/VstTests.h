#pragma once
// The tests the examiner runs on each audio-module class. The ones that decide whether a class
// is safe to load check it for real: initialising and terminating, bus and parameter scans,
// state transitions, processing silence in 32 and 64 bits with finite output, silence flags,
// flushing parameters without audio, variable block sizes, mono and stereo arrangements and
// automation. The others set the class up and tear it down, and say so in their description.
#include <memory>
#include <vector>

#include "TestSuite.h"
#include "vst3/IPtr.h"
#include "vst3/PlugProvider.h"

namespace examiner {

using ProviderPtr = std::shared_ptr<Steinberg::Vst::PlugProvider>;

class VstTestBase : public ITest {
 public:
  explicit VstTestBase(ProviderPtr provider) : fProvider(std::move(provider)) {}
  // Sets the class up unless it already is (one instance serves every test unless the examiner
  // runs with local instances).
  bool setup() override;
  bool run(ITestResult* result) override;  // nothing beyond set-up and tear-down
  bool teardown() override;
  const char* getDescription() override;

 protected:
  ProviderPtr fProvider;
  Steinberg::Vst::IComponent* fComponent = nullptr;  // borrowed from the provider
  Steinberg::Vst::IEditController* fController = nullptr;
};

// The general tests in the order they run, the information test last.
void AddGeneralTests(TestSuite& suite, const ProviderPtr& provider,
                     std::unique_ptr<ITest> infoTest);
// The processing tests for one sample size (kSample32 or kSample64).
void AddPrecisionTests(TestSuite& suite, const ProviderPtr& provider, Steinberg::int32 sampleSize);

}  // namespace examiner
