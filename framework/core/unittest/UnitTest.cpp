#include "core/unittest/UnitTest.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <locale>

namespace UnitTest {

std::string FormatFailureText(const std::string& message, const std::string& file, int line) {
  return message + " (" + file + ", line " + std::to_string(line) + ")";
}

double NowNanoseconds() {
  using namespace std::chrono;
  return double(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

TestSuite::~TestSuite() {
  for (Test* t : fTests) delete t;
}

void TestSuite::Add(Test* test) {
  std::unique_ptr<Test> owned(test);
  fTests.push_back(test);
  (void)owned.release();  // the suite owns it now
}

void TestSuite::Run() {
  TestReport& report = UnitTestMgr::Instance().Report();
  report.BeginSuite(GetName());
  fStartTime = NowNanoseconds();

  std::vector<Test*> order = fTests;
  for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[size_t(std::rand()) % i]);

  int skipped = int(order.size()), passed = 0, failed = 0, warnings = 0;
  auto end = [&] {
    report.EndSuite(passed, failed, warnings, skipped, NowNanoseconds() - fStartTime);
  };
  try {
    for (Test* test : order) {
      --skipped;
      try {
        test->Run();
        ++passed;
      } catch (const FailureWarn&) {
        ++warnings;
      } catch (const FailureContinue&) {
        ++failed;
      } catch (const FailureBreak&) {
        ++failed;
        break;
      }
    }
  } catch (...) {
    end();
    throw;
  }
  end();
  if (failed != 0) throw FailureContinue(FormatFailureText("subtest(s) failed", "", 0));
}

TestReport::TestReport() { fText.imbue(std::locale::classic()); }

void TestReport::Clear() {
  fNames.clear();
  fText.str("");
  fText.clear();
}

void TestReport::BeginSuite(const std::string& name) {
  size_t depth = fNames.size();
  if (depth <= kMaxDepth) fText << std::string(4 * depth, ' ') << name << '\n';
  fNames.push_back(name);
}

void TestReport::EndSuite(int passed, int failed, int warnings, int skipped, double elapsedNanos) {
  if (!fNames.empty()) fNames.pop_back();
  size_t depth = fNames.size();
  if (depth > kMaxDepth) return;
  fText << std::string(4 * depth, ' ') << (failed != 0 ? "FAILED: " : "PASSED: ") << passed
        << " succeded, " << failed << " failed, " << warnings << " warnings, " << skipped
        << " skipped "
        << "(" << elapsedNanos << " nanosec)\n";
}

UnitTestMgr::UnitTestMgr() : TestSuite("UnitTests"), fReport(std::make_unique<TestReport>()) {
  fReport->Clear();
}

void UnitTestMgr::Run() {
  fReport->Clear();
  bool failed = false;
  try {
    TestSuite::Run();
  } catch (...) {
    failed = true;
  }
  if (failed) {
    std::string text = fReport->Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace UnitTest
