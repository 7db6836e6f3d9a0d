#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestModules.h"
#include "TestSupport.h"

namespace vst3test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = 0;
  bool hungAlive = false;  // seen hanging and still running before it was killed
  std::string out;
  std::string err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the module in a process of its own; a module that says it hangs is checked to be
// still running and then killed.
Outcome RunModule(const std::string& bundle, bool expectHang) {
  const char* runner = std::getenv("VEXA_VST3_RUN_MODULE");
  EXPECT_NE(nullptr, runner);
  fs::path dir = fs::temp_directory_path() / ("vexa_vst3_run_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path outPath = dir / (bundle + ".out"), errPath = dir / (bundle + ".err");
  std::string path = BundlePath(bundle);
  pid_t child = fork();
  if (child == 0) {
    FILE* out = std::freopen(outPath.c_str(), "w", stdout);
    FILE* err = std::freopen(errPath.c_str(), "w", stderr);
    if (!out || !err) _exit(120);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // an exiting module leaves its objects
    execl(runner, runner, path.c_str(), static_cast<char*>(nullptr));
    _exit(121);
  }
  Outcome run;
  if (expectHang) {
    // The module announces that it hangs; it must then still be running.
    for (int i = 0; i < 3000 && ReadFile(outPath).find("hanging") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    run.hungAlive = ReadFile(outPath).find("hanging") != std::string::npos &&
                    waitpid(child, &run.status, WNOHANG) == 0;
    kill(child, SIGKILL);
  }
  waitpid(child, &run.status, 0);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  fs::remove_all(dir);
  return run;
}

TEST(Vst3FaultyModules, EachMisbehavesAsBuilt) {
  Outcome good = RunModule(kEffectBundle, false);
  ASSERT_TRUE(WIFEXITED(good.status));
  EXPECT_EQ(0, WEXITSTATUS(good.status)) << good.out << good.err;
  EXPECT_NE(std::string::npos, good.out.find("process 0"));

  Outcome crash = RunModule(kCrashBundle, false);
  ASSERT_TRUE(WIFSIGNALED(crash.status)) << crash.out << crash.err;
  EXPECT_EQ(SIGILL, WTERMSIG(crash.status));

  Outcome exiting = RunModule(kExitBundle, false);
  ASSERT_TRUE(WIFEXITED(exiting.status)) << exiting.out << exiting.err;
  EXPECT_EQ(kExitBundleCode, WEXITSTATUS(exiting.status));
  EXPECT_EQ(std::string::npos, exiting.out.find("set up"));

  Outcome flood = RunModule(kFloodBundle, false);
  ASSERT_TRUE(WIFEXITED(flood.status));
  EXPECT_EQ(0, WEXITSTATUS(flood.status));
  EXPECT_GE(flood.out.size(), static_cast<size_t>(kFloodStdoutBytes));
  EXPECT_GE(flood.err.size(), static_cast<size_t>(kFloodStderrBytes));

  Outcome failing = RunModule(kFailBundle, false);
  ASSERT_TRUE(WIFEXITED(failing.status));
  EXPECT_EQ(3, WEXITSTATUS(failing.status));
  EXPECT_NE(std::string::npos, failing.out.find("process 4"));

  Outcome hang = RunModule(kHangBundle, true);
  EXPECT_TRUE(hang.hungAlive) << hang.out << hang.err;
}

}  // namespace
}  // namespace vst3test
