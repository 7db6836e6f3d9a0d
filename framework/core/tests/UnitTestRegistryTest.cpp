#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>

#include "core/unittest/UnitTest.h"

using namespace UnitTest;

namespace {

class Fn : public Test {
 public:
  Fn(std::string name, std::function<void()> body)
      : Test(std::move(name)), fBody(std::move(body)) {}
  void Run() override { fBody(); }

 private:
  std::function<void()> fBody;
};

// Replaces the elapsed time so report lines compare exactly.
std::string Scrub(const std::string& text) {
  return std::regex_replace(text, std::regex("\\([^()]* nanosec\\)"), "(T nanosec)");
}

std::string RunSuite(TestSuite& suite, std::string* thrown = nullptr) {
  TestReport& report = UnitTestMgr::Instance().Report();
  report.Clear();
  try {
    suite.Run();
  } catch (const FailureContinue& e) {
    if (thrown) *thrown = e.what();
  }
  return Scrub(report.Text());
}

}  // namespace

TEST(UnitTestRegistry, PassingSuiteReportsAllSucceeded) {
  TestSuite suite("Suite");
  int runs = 0;
  for (int i = 0; i < 3; ++i) suite.Add(new Fn("t", [&] { ++runs; }));
  std::string thrown;
  EXPECT_EQ("Suite\nPASSED: 3 succeded, 0 failed, 0 warnings, 0 skipped (T nanosec)\n",
            RunSuite(suite, &thrown));
  EXPECT_EQ("", thrown);
  EXPECT_EQ(3, runs);
}

TEST(UnitTestRegistry, BreakStopsTheSuiteAndCountsTheRestSkipped) {
  for (unsigned seed : {1u, 7u, 42u}) {
    std::srand(seed);
    TestSuite suite("Suite");
    int ran = 0;
    suite.Add(new Fn("break", [&] {
      ++ran;
      throw FailureBreak("bad");
    }));
    for (int i = 0; i < 4; ++i) suite.Add(new Fn("ok", [&] { ++ran; }));
    std::string thrown;
    std::string text = RunSuite(suite, &thrown);
    int passed = ran - 1;
    EXPECT_EQ("Suite\nFAILED: " + std::to_string(passed) + " succeded, 1 failed, 0 warnings, " +
                  std::to_string(5 - ran) + " skipped (T nanosec)\n",
              text);
    EXPECT_EQ("subtest(s) failed (, line 0)", thrown);
  }
}

TEST(UnitTestRegistry, OutcomesByFailureKind) {
  TestSuite suite("Kinds");
  suite.Add(new Fn("warn", [] { throw FailureWarn("w"); }));
  suite.Add(new Fn("cont", [] { throw FailureContinue("c"); }));
  suite.Add(new Fn("pass", [] {}));
  std::string thrown;
  EXPECT_EQ("Kinds\nFAILED: 1 succeded, 1 failed, 1 warnings, 0 skipped (T nanosec)\n",
            RunSuite(suite, &thrown));

  TestSuite exiting("Exit");
  exiting.Add(new Fn("exit", [] { throw FailureExitModule("x"); }));
  UnitTestMgr::Instance().Report().Clear();
  EXPECT_THROW(exiting.Run(), FailureExitModule);
  // The suite still closed its report line.
  EXPECT_EQ("Exit\nPASSED: 0 succeded, 0 failed, 0 warnings, 0 skipped (T nanosec)\n",
            Scrub(UnitTestMgr::Instance().Report().Text()));
  EXPECT_EQ("m (f.cpp, line 12)", FormatFailureText("m", "f.cpp", 12));
}

TEST(UnitTestRegistry, NestingIndentsCountsAndStopsReportingBelowSixLevels) {
  // Eight nested suites, a failure at the bottom.
  auto* outer = new TestSuite("L1");
  TestSuite* inner = outer;
  for (int level = 2; level <= 8; ++level) {
    auto* next = new TestSuite("L" + std::to_string(level));
    inner->Add(next);
    inner = next;
  }
  inner->Add(new Fn("fail", [] { throw FailureContinue("f"); }));
  TestSuite root("Root");
  root.Add(outer);
  std::string text = RunSuite(root);
  std::string expected = "Root\n";
  for (int level = 1; level <= 6; ++level)
    expected += std::string(4 * level, ' ') + "L" + std::to_string(level) + "\n";
  for (int level = 6; level >= 1; --level)
    expected += std::string(4 * level, ' ') +
                "FAILED: 0 succeded, 1 failed, 0 warnings, 0 skipped (T nanosec)\n";
  expected += "FAILED: 0 succeded, 1 failed, 0 warnings, 0 skipped (T nanosec)\n";
  EXPECT_EQ(expected, text);
}

TEST(UnitTestRegistry, RootPrintsOnlyWhenSomethingFailed) {
  UnitTestMgr& mgr = UnitTestMgr::Instance();
  EXPECT_EQ("UnitTests", mgr.GetName());
  auto* ok = new TestSuite("Quiet");
  ok->Add(new Fn("ok", [] {}));
  mgr.Add(ok);
  ::testing::internal::CaptureStdout();
  mgr.Run();
  EXPECT_EQ("", ::testing::internal::GetCapturedStdout());

  mgr.Add(new Fn("abort", [] { throw FailureAbort("a"); }));
  ::testing::internal::CaptureStdout();
  mgr.Run();  // never throws
  std::string out = Scrub(::testing::internal::GetCapturedStdout());
  EXPECT_NE(std::string::npos, out.find("UnitTests\n"));
  // The abort leaves the root early: nothing counts as failed, and whatever did not run yet
  // counts as skipped.
  EXPECT_TRUE(
      std::regex_search(out, std::regex("\n(PASSED: 1 succeded, 0 failed, 0 warnings, 0 skipped|"
                                        "PASSED: 0 succeded, 0 failed, 0 warnings, 1 skipped)")))
      << out;
}
