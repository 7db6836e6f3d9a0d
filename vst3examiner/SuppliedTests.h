#pragma once
// Tests that modules supply: the host's suite that a module's test factory fills, and the
// module's tests as the examiner's own.
#include "TestSuite.h"
#include "vst3/IPtr.h"
#include "vst3/Object.h"
#include "vst3/TestInterfaces.h"

namespace examiner {

// Takes the tests a module adds into an examiner suite. Nested suites and environments are
// refused: the suites here are made by the examiner, never by a module.
class SuppliedSuite final : public vst3::Object<Steinberg::ITestSuite> {
 public:
  explicit SuppliedSuite(TestSuite& suite) : fSuite(suite) {}
  Steinberg::tresult addTest(Steinberg::FIDString name, Steinberg::ITest* test) override;
  Steinberg::tresult addTestSuite(Steinberg::FIDString name, Steinberg::ITestSuite* suite) override;
  Steinberg::tresult setEnvironment(Steinberg::ITest* environment) override;

 private:
  TestSuite& fSuite;
};

}  // namespace examiner
