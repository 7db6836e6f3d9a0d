#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Validation/ResultObjects.h"
#include "Validation/ZunVST3ValidationDlg.h"
#include "Validation/ZunVST3ValidationProcess.h"
#include "cache/InfoCache.h"
#include "shell/VexaStream.h"

namespace {

namespace fs = std::filesystem;
using bridge::MakeResultObjectNames;

ClassID Bytes(std::initializer_list<uint8_t> first) {
  ClassID id{};
  std::copy(first.begin(), first.end(), id.begin());
  return id;
}

const std::string kZeros(32, '0');

TEST(ResultObjectNames, FollowTheModuleFileNameTheClassAndTheToken) {
  struct Row {
    std::string path;
    ClassID id;
    std::string token;
    std::string className;
    std::string listName;
  };
  const Row rows[] = {
      {"/home/u/.vst3/My Synth.vst3",
       {},
       "",
       "VST3MySynthvst3" + kZeros,
       "VST3MySynthvst3_id_list"},
      // No folder, other punctuation: the same names.
      {"MySynth.vst3", {}, "", "VST3MySynthvst3" + kZeros, "VST3MySynthvst3_id_list"},
      // Backslashes are no separators here, and bytes of other characters are dropped.
      {"/a\\b/Gr\xC3\xBCn_1.vst3", {}, "", "VST3Grn1vst3" + kZeros, "VST3Grn1vst3_id_list"},
      {"/a/b/", {}, "", "VST3" + kZeros, "VST3_id_list"},
      {"/x/A.vst3", Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), "",
       "VST3Avst3040302010605080709"
       "0A0B0C0D0E0F10",
       "VST3Avst3_id_list"},
      {"/x/A.vst3", {}, "run7f", "VST3Avst3" + kZeros + "_run7f", "VST3Avst3_id_list_run7f"},
      // A token that is no token leaves the names as they are.
      {"/x/A.vst3", {}, "../etc", "VST3Avst3" + kZeros, "VST3Avst3_id_list"},
      {"/x/A.vst3", {}, std::string(33, 'a'), "VST3Avst3" + kZeros, "VST3Avst3_id_list"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path + " " + row.token);
    const auto names = MakeResultObjectNames(row.path, row.id, row.token);
    EXPECT_EQ(row.className, names.fClassMemoryName);
    EXPECT_EQ(row.listName, names.fIDListMemoryName);
  }
}

TEST(ResultObjectNames, StayWithinThePosixLimitForAnyFileName) {
  const std::string token(bridge::kMaxRunTokenBytes, 'z');
  const auto names =
      MakeResultObjectNames("/p/" + std::string(300, 'N') + ".vst3", Bytes({0xFF}), token);
  EXPECT_LE(names.fClassMemoryName.size(), 255u);
  EXPECT_LE(names.fIDListMemoryName.size(), 255u);
  EXPECT_EQ("_" + token, names.fClassMemoryName.substr(names.fClassMemoryName.size() - 33));
  EXPECT_TRUE(bridge::WriteSharedMemoryObject(names.fClassMemoryName, "x", 1));
  EXPECT_EQ(1u, bridge::ReadSharedMemory(names.fClassMemoryName).size());
  bridge::RemoveSharedMemory(names.fClassMemoryName);
  EXPECT_TRUE(bridge::ReadSharedMemory(names.fClassMemoryName).empty());
}

TEST(ResultObjectNames, RunTokensDiffer) {
  const std::string a = bridge::NewRunToken(), b = bridge::NewRunToken();
  EXPECT_NE(a, b);
  EXPECT_TRUE(bridge::IsValidRunToken(a));
}

// ---------------------------------------------------------------------------------------------
// Runs of a stand-in examiner.

std::string FakeExaminer() {
  const char* path = std::getenv("VEXA_FAKE_EXAMINER");
  EXPECT_NE(nullptr, path);
  return path ? path : "";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int32_t WaitForEnd(ZunVST3ValidationProcess& run) {
  for (int i = 0; i < 6000 && run.GetState() == ZunVST3ValidationProcess::kRunning; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (int i = 0; i < 6000 && run.ReaderActive(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return run.GetState();
}

bool ShmExists(const std::string& name) { return fs::exists(fs::path("/dev/shm") / name); }

class FakeRun : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* name : {"FAKE_EXAMINER_REPORT", "FAKE_EXAMINER_OUTPUT", "FAKE_EXAMINER_WRITE",
                             "FAKE_EXAMINER_EXIT", "FAKE_EXAMINER_LIST"})
      unsetenv(name);
  }
  VST_Class_Spec Spec(const std::string& path, const ClassID& id = {}) {
    return VST_Class_Spec(VST_DLL_Info(path, 1, "M.vst3"), id, "M");
  }
};

TEST_F(FakeRun, ExitsBecomeStatesAndResultsAreReadOnceThenRemoved) {
  struct Row {
    const char* exit;
    int32_t state;
    bool classRead;
  };
  const Row rows[] = {
      {"0", 8, false}, {"1", 9, true},  {"2", 4, false},  {"3", 5, false},   {"4", 6, false},
      {"5", 7, false}, {"6", 3, false}, {"70", 3, false}, {"255", 3, false}, {"signal", 3, false},
  };
  setenv("FAKE_EXAMINER_WRITE", "1", 1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.exit);
    setenv("FAKE_EXAMINER_EXIT", row.exit, 1);
    ZunVST3ValidationProcess run(FakeExaminer(), Spec("/m/Fake Module.vst3"));
    EXPECT_EQ(row.state, WaitForEnd(run));
    VexaErrorInfo error{};
    EXPECT_EQ(4, run.IDListStream().GetSize(&error));
    EXPECT_EQ(row.classRead ? 5 : 0, run.ClassStream().GetSize(&error));
    EXPECT_FALSE(ShmExists(run.Names().fClassMemoryName));
    EXPECT_FALSE(ShmExists(run.Names().fIDListMemoryName));
    EXPECT_EQ(row.state, run.GetState());  // the end is read once
  }
}

TEST_F(FakeRun, PassedWithoutResultsLeavesEmptyStreams) {
  setenv("FAKE_EXAMINER_EXIT", "1", 1);
  ZunVST3ValidationProcess run(FakeExaminer(), Spec("/m/A.vst3"));
  EXPECT_EQ(9, WaitForEnd(run));
  VexaErrorInfo error{};
  EXPECT_EQ(0, run.ClassStream().GetSize(&error));
  EXPECT_EQ(0, run.IDListStream().GetSize(&error));
}

TEST_F(FakeRun, GetsAnArgumentVectorThePipeAndNothingElse) {
  const fs::path report = fs::temp_directory_path() / ("vexa_fake_" + std::to_string(getpid()));
  setenv("FAKE_EXAMINER_REPORT", report.c_str(), 1);
  setenv("VEXA_VST3_EXAMINER_RUN", "stale", 1);  // the run's own token replaces it
  const std::string path = "/tmp/it's \"odd\" $(touch pwned) & x.vst3";
  const ClassID id = Bytes({0xAB, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01});
  std::string token;
  {
    ZunVST3ValidationProcess run(FakeExaminer(), Spec(path, id));
    EXPECT_EQ(9, WaitForEnd(run));
    token = run.Names().fIDListMemoryName.substr(run.Names().fIDListMemoryName.rfind('_') + 1);
  }
  unsetenv("VEXA_VST3_EXAMINER_RUN");
  EXPECT_EQ("arg -ipcinfo\narg " + path +
                "\narg 000000AB00000000000000000000"
                "0001\ntoken " +
                token + "\nstdin /dev/null\nfd 0\nfd 1\nfd 2\n",
            ReadText(report));
  EXPECT_FALSE(fs::exists("pwned"));
  fs::remove(report);
}

TEST_F(FakeRun, OutputComesBackLineByLine) {
  setenv("FAKE_EXAMINER_OUTPUT", "Beginning\ncaf\xC3\xA9 1\n\ntail \xE2\x82", 1);
  ZunVST3ValidationProcess run(FakeExaminer(), Spec("/m/A.vst3"));
  WaitForEnd(run);
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) {
    run.TakeOutputLine();
    lines.push_back(run.FirstLine());
    run.ClearFirstLine();
  }
  // The empty line is taken like any other; the unfinished character waits for more.
  EXPECT_EQ((std::vector<std::string>{"Beginning", "caf\xC3\xA9 1", "", "", ""}), lines);
  EXPECT_EQ(7u, run.BufferedOutputSize());
}

TEST_F(FakeRun, AClassListEntryWithTheModulesZeroIdIsNotExaminedAsAClass) {
  // Three entries: one whose id is sixteen zero bytes, which names the module itself and
  // would have the module listed again and again, and two real classes.
  std::string hex = "03000000";
  auto entry = [&](uint8_t first, const char* name) {
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02X", first);
    hex += byte + std::string(30, '0');
    for (const char* c = name; *c; ++c) {
      std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(*c));
      hex += byte;
    }
    hex += "00";
  };
  entry(0, "Ghost");
  entry(1, "One");
  entry(2, "Two");
  setenv("FAKE_EXAMINER_WRITE", "1", 1);
  setenv("FAKE_EXAMINER_LIST", hex.c_str(), 1);
  setenv("FAKE_EXAMINER_EXIT", "0", 1);
  const VST_Class_Spec module = Spec("/m/ListedModule.vst3");
  ZunVST3ValidationProcess run(FakeExaminer(), module);
  ASSERT_EQ(ZunVST3ValidationProcess::kClassList, WaitForEnd(run));
  ASSERT_EQ(3u, ReadIDList(run).size());

  ZunVST3ValidationDlg dlg(ZunVST3InfoCache::Instance(), {module}, nullptr, 1);
  dlg.OnRunDone(run, module);
  std::vector<std::string> toDo;
  for (const VST_Class_Spec& spec : dlg.GetManager().ToDo()) toDo.push_back(spec.fClassName);
  EXPECT_EQ((std::vector<std::string>{"M", "One", "Two"}), toDo);
  ZunVST3InfoCache::DestroyInstance();
}

TEST(ValidationProcess, WithoutAnExaminerTheRunNeverStarts) {
  const VST_Class_Spec spec(VST_DLL_Info("/m/A.vst3", 1, "A.vst3"), {}, "A");
  ZunVST3ValidationProcess none(nullptr, spec);
  EXPECT_EQ(2, none.GetState());
  ZunVST3ValidationProcess missing("/nonexistent/VEXA_VST3_Examiner", spec);
  EXPECT_EQ(2, missing.GetState());
}

}  // namespace
