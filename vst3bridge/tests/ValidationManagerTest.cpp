#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Validation/ValidationProcessManager.h"
#include "win/Clock.h"

namespace {

// A run the test ends by hand.
struct ScriptedRun {
  std::string name;
  bool done = false;
  bool* destroyed = nullptr;
  ~ScriptedRun() {
    if (destroyed) *destroyed = true;
  }
};

using Manager = ValidationProcessManager<ScriptedRun, std::string>;

// Keeps what the manager asks of its host; class entries named "none" get no run.
class Host : public Manager::DialogHost {
 public:
  bool IsRunDone(ScriptedRun& run) override { return run.done; }
  int32_t OnRunDone(ScriptedRun&, const std::string& spec) override {
    log.push_back("done " + spec);
    return 0;
  }
  void RecordResult(const std::string& spec, int32_t reason) override {
    log.push_back("result " + spec + " " + std::to_string(reason));
  }
  std::unique_ptr<ScriptedRun> CreateRun(const std::string& spec) override {
    if (spec == "none") return nullptr;
    auto run = std::make_unique<ScriptedRun>();
    run->name = spec;
    run->destroyed = &destroyed[spec];
    runs[spec] = run.get();
    return run;
  }
  std::string GetRunName(ScriptedRun& run, const std::string&) override { return run.name; }
  void ShowProgress(const std::vector<std::string>& names, int32_t completed) override {
    std::string text;
    for (const auto& n : names) text += n + ",";
    log.push_back("progress " + text + " " + std::to_string(completed));
  }
  void PollOutput(ScriptedRun&) override {}

  std::vector<std::string> log;
  std::map<std::string, ScriptedRun*> runs;
  std::map<std::string, bool> destroyed;
};

class ValidationManager : public ::testing::Test {
 protected:
  void SetUp() override { win::fakeclock::Install(); }
  void TearDown() override { win::fakeclock::Uninstall(); }
};

TEST_F(ValidationManager, RunsAtMostTheMaximumAndStartsTheNextAsOneEnds) {
  Host host;
  Manager manager(host, {"a", "none", "b", "c"}, 2);
  manager.Poll();
  EXPECT_EQ((std::vector<std::string>{"result none 0", "progress a,b, 1"}), host.log);
  host.log.clear();
  manager.Poll();  // nothing changed: no progress shown
  EXPECT_TRUE(host.log.empty());
  host.runs["a"]->done = true;
  manager.Poll();
  EXPECT_EQ((std::vector<std::string>{"done a", "progress b,c, 2"}), host.log);
  EXPECT_TRUE(host.destroyed["a"]);
}

TEST_F(ValidationManager, ARunEndsJustAfterItsTimeOut) {
  Host host;
  Manager manager(host, {"slow"}, 4);
  manager.Poll();
  win::fakeclock::Advance(180000.0);
  manager.Poll();
  EXPECT_FALSE(host.destroyed["slow"]);  // 180 seconds are not over 180
  win::fakeclock::Advance(1.0);
  manager.Poll();
  EXPECT_TRUE(host.destroyed["slow"]);
  EXPECT_EQ("result slow 3", host.log[host.log.size() - 2]);
  EXPECT_EQ(1, manager.TotalCompleted());
}

TEST_F(ValidationManager, StoppingFilesRunningThenWaitingEntriesAndCompletesTheList) {
  Host host;
  Manager manager(host, {"a", "b", "c", "d", "e"}, 2);
  manager.Poll();
  host.log.clear();
  manager.StopAll(Manager::kSkipped);
  EXPECT_EQ((std::vector<std::string>{"result a 1", "result b 1", "result c 1", "result d 1",
                                      "result e 1", "progress  5"}),
            host.log);
  EXPECT_TRUE(host.destroyed["a"] && host.destroyed["b"]);
  EXPECT_EQ(5, manager.TotalCompleted());
}

TEST_F(ValidationManager, EntriesAddedWhileARunEndsAreStartedToo) {
  class Growing : public Host {
   public:
    Manager* manager = nullptr;
    int32_t OnRunDone(ScriptedRun& run, const std::string& spec) override {
      if (spec == "module") manager->ToDo().insert(manager->ToDo().end(), {"x", "y"});
      return Host::OnRunDone(run, spec);
    }
  } host;
  Manager manager(host, {"module"}, 3);
  host.manager = &manager;
  manager.Poll();
  host.runs["module"]->done = true;
  manager.Poll();
  EXPECT_EQ("progress x,y, 1", host.log.back());
}

}  // namespace
