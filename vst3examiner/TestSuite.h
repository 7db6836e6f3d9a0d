#pragma once
// The examiner's tests: what a test reports to, the test contract, and named suites of tests
// and nested suites.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace examiner {

class ITestResult {
 public:
  virtual ~ITestResult() = default;
  virtual void addErrorMessage(const std::string& message) = 0;
  virtual void addMessage(const std::string& message) = 0;
};

class ITest {
 public:
  virtual ~ITest() = default;
  virtual bool setup() = 0;
  virtual bool run(ITestResult* result) = 0;
  virtual bool teardown() = 0;
  // What the test checks, in a sentence.
  virtual const char* getDescription() = 0;
};

class TestSuite {
 public:
  explicit TestSuite(std::string name) : fName(std::move(name)) {}

  const std::string& name() const { return fName; }
  void addTest(std::string name, std::unique_ptr<ITest> test) {
    fTests.emplace_back(std::move(name), std::move(test));
  }
  void addTestSuite(std::unique_ptr<TestSuite> suite) { fSuites.push_back(std::move(suite)); }

  const std::vector<std::pair<std::string, std::unique_ptr<ITest>>>& tests() const {
    return fTests;
  }
  const std::vector<std::unique_ptr<TestSuite>>& suites() const { return fSuites; }
  // This suite's tests and those of every suite nested in it.
  int countTests() const {
    int count = static_cast<int>(fTests.size());
    for (const auto& suite : fSuites) count += suite->countTests();
    return count;
  }

 private:
  std::string fName;
  std::vector<std::pair<std::string, std::unique_ptr<ITest>>> fTests;
  std::vector<std::unique_ptr<TestSuite>> fSuites;
};

}  // namespace examiner
