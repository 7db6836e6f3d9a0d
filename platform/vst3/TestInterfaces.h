#pragma once
// The interfaces through which a module supplies tests of its own to a host that runs tests:
// a class of category "Test Class" answers the test factory, which fills a host's suite with
// tests; each test reports to the host's result. Linux form: texts are 8-bit, so the
// identifiers are those of the 8-bit variant. Written from the public documentation.
#include "vst3/Interfaces.h"

namespace Steinberg {

inline constexpr CString kTestClass = "Test Class";

class ITestResult : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0xCE13B461, 0x5334451D, 0xB3943E99, 0x7446885B};
  virtual void addErrorMessage(const char8* message) = 0;
  virtual void addMessage(const char8* message) = 0;

 protected:
  ~ITestResult() = default;
};

class ITest : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x9E2E608B, 0x64C64CF8, 0x839059BD, 0xA194032D};
  virtual bool setup() = 0;
  virtual bool run(ITestResult* result) = 0;
  virtual bool teardown() = 0;
  virtual const char8* getDescription() = 0;

 protected:
  ~ITest() = default;
};

class ITestSuite : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0x81724C94, 0xE9F64F65, 0xACB104E9, 0xCC702253};
  virtual tresult addTest(FIDString name, ITest* test) = 0;
  virtual tresult addTestSuite(FIDString name, ITestSuite* suite) = 0;
  virtual tresult setEnvironment(ITest* environment) = 0;

 protected:
  ~ITestSuite() = default;
};

class ITestFactory : public FUnknown {
 public:
  using Parent = FUnknown;
  static constexpr InterfaceId iid{0xE77EA913, 0x58AA4838, 0x986A4620, 0x53579080};
  virtual tresult createTests(FUnknown* context, ITestSuite* parentSuite) = 0;

 protected:
  ~ITestFactory() = default;
};

}  // namespace Steinberg
