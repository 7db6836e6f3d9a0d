#pragma once
// The framework's own small self-test facility: named suites owning tests, a process-wide
// root suite "UnitTests", failure exceptions that say how bad a problem is, and a text
// report written to standard output when a root run fails. Nothing registers tests or
// starts a run unless a build chooses to.
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/Noncopyable.h"

namespace UnitTest {

std::string FormatFailureText(const std::string& message, const std::string& file, int line);

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& text) : std::runtime_error(text) {}
};
class Failure : public Exception {
 public:
  explicit Failure(const std::string& text) : Exception(text) {}
};
class FailureWarn : public Failure {
 public:
  using Failure::Failure;
};
class FailureContinue : public Failure {
 public:
  using Failure::Failure;
};
class FailureBreak : public Failure {
 public:
  using Failure::Failure;
};
class FailureExitModule : public Failure {
 public:
  using Failure::Failure;
};
class FailureAbort : public Failure {
 public:
  using Failure::Failure;
};

class TestBase {
 public:
  explicit TestBase(std::string name) : fName(std::move(name)) {}
  virtual ~TestBase() = default;
  virtual void Run() = 0;
  const std::string& GetName() const { return fName; }

 private:
  std::string fName;
};

class Test : public TestBase {
 public:
  using TestBase::TestBase;
};

// Runs its tests in a random order, counts outcomes and reports them; a suite with a failed
// test throws FailureContinue so its parent counts it as one failure.
class TestSuite : public Test {
 public:
  using Test::Test;
  ~TestSuite() override;
  void Run() override;
  virtual void Idle() {}
  virtual void Add(Test* test);  // takes ownership

  size_t Count() const { return fTests.size(); }

 private:
  double fStartTime = 0;
  std::vector<Test*> fTests;
};

// Names of running suites and the text collected for the report; suites deeper than
// kMaxDepth write no lines.
class TestReport {
 public:
  static constexpr size_t kMaxDepth = 6;
  TestReport();
  void BeginSuite(const std::string& name);
  void EndSuite(int passed, int failed, int warnings, int skipped, double elapsedNanos);
  void Clear();
  std::string Text() const { return fText.str(); }

 private:
  std::vector<std::string> fNames;
  std::ostringstream fText;
};

class UnitTestMgr : public TestSuite, public Singleton<UnitTestMgr> {
 public:
  // Runs everything, catching every exception; writes the report to standard output when
  // anything failed.
  void Run() override;
  TestReport& Report() { return *fReport; }

 private:
  friend class Singleton<UnitTestMgr>;
  UnitTestMgr();
  std::unique_ptr<TestReport> fReport;
};

// Nanoseconds from the high-resolution counter.
double NowNanoseconds();

}  // namespace UnitTest
