#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "TestModules.h"
#include "Validation/ResultObjects.h"
#include "Validation/ZunVST3ValidationProcess.h"
#include "Validator.h"
#include "cache/ClassInfo.h"
#include "cache/ClassInfoGathering.h"
#include "shell/ModuleLoading.h"
#include "shell/VSTWrapper.h"
#include "shell/VexaStream.h"

namespace {

namespace fs = std::filesystem;
using namespace vst3test;
using Exam = ZunVST3ValidationProcess;

fs::path BinaryDir() {
  const char* dir = std::getenv("VEXA_BINARY_DIR");
  return dir ? dir : ".";
}
std::string Bundle(const std::string& name) {
  return (BinaryDir() / "lib" / "vst3" / (name + ".vst3")).string();
}
std::string Examiner() { return (BinaryDir() / "lib" / Exam::kExaminerName).string(); }

ClassID Id(const Steinberg::InterfaceId& iid) {
  ClassID id{};
  std::memcpy(id.data(), iid.bytes, 16);
  return id;
}

VST_Class_Spec Spec(const std::string& bundle, const ClassID& id = {}) {
  return VST_Class_Spec(VST_DLL_Info(Bundle(bundle), 5, bundle + ".vst3"), id, bundle);
}

// The bridge library as the host loads it: the examiner is found beside it.
void* BridgeHandle() {
  static void* handle =
      dlopen((BinaryDir() / "lib" / "ZunVST3Support.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle;
}

int32_t WaitForEnd(Exam& run) {
  for (int i = 0; i < 12000 && run.GetState() == Exam::kRunning; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return run.GetState();
}

bool LeftInShm(const Exam& run) {
  return fs::exists(fs::path("/dev/shm") / run.Names().fClassMemoryName) ||
         fs::exists(fs::path("/dev/shm") / run.Names().fIDListMemoryName);
}

std::vector<std::string> ReadIdList(VexaStream& stream) {
  std::vector<std::string> names;
  VexaErrorInfo error{};
  if (stream.GetSize(&error) == 0) return names;
  const int32_t count = stream.ReadInt32(&error);
  for (int32_t i = 0; i < count && error.code == 0; ++i) {
    ClassIdAndName entry;
    entry.Read(stream);
    names.push_back(entry.fName);
  }
  return names;
}

std::vector<uint8_t> Bytes(VexaStream& stream) {
  auto& backing = static_cast<MemoryStreamBacking&>(stream.Backing());
  return std::vector<uint8_t>(backing.Data(), backing.Data() + backing.GetSize());
}

// After every test here: no result object of a test module that this process's runs (their
// tokens begin with its id) or its token-less runs made is left in /dev/shm.
class NothingLeftInShm : public ::testing::Environment {
 public:
  void TearDown() override {
    char pid[16];
    std::snprintf(pid, sizeof pid, "_%08x", static_cast<unsigned>(getpid()));
    for (const auto& entry : fs::directory_iterator("/dev/shm")) {
      const std::string name = entry.path().filename().string();
      const bool plain = name.find('_') == std::string::npos ||
                         name.size() - name.find('_') == std::strlen("_id_list");
      if (name.rfind("VST3Vexa", 0) == 0 && (plain || name.find(pid) != std::string::npos))
        ADD_FAILURE() << name << " was left behind";
    }
  }
};
const auto* const kShmCheck = ::testing::AddGlobalTestEnvironment(new NothingLeftInShm);

TEST(Examination, TheExaminerIsFoundBesideTheBridgeLibrary) {
  ASSERT_NE(nullptr, BridgeHandle()) << dlerror();
  EXPECT_EQ(fs::canonical(Examiner()), fs::canonical(Exam::GetExaminerPath(BridgeHandle())));
}

TEST(Examination, EachModuleEndsInItsState) {
  struct Row {
    const char* bundle;
    ClassID id;
    const char* exitCode;  // for the exiting module
    int32_t state;
    const char* recordName;  // the class record's name; null: no record
    std::vector<std::string> list;
    const char* setVariable = nullptr;  // set to "1" for the run
  };
  const ClassID unknown = Id({0x11111111, 0x22222222, 0x33333333, 0x44444444});
  const char* const release = kExitOnReleaseVariable;
  const char* const refuse = kRefuseInitializeVariable;
  const std::vector<std::string> faulty{"Vexa Faulty Effect"};
  const Row rows[] = {
      {kEffectBundle, {}, nullptr, Exam::kPassed, kEffectName, {kEffectName}},
      {kEffectBundle, Id(kEffectComponentId), nullptr, Exam::kPassed, kEffectName, {kEffectName}},
      {kEffectBundle, unknown, nullptr, Exam::kNotFound, nullptr, {kEffectName}},
      {kInstrumentBundle, {}, nullptr, Exam::kPassed, kInstrumentName, {kInstrumentName}},
      {kMultiBundle, {}, nullptr, Exam::kClassList, nullptr, {kMultiGainName, kMultiInvertName}},
      {kMultiBundle,
       Id(kMultiInvertId),
       nullptr,
       Exam::kPassed,
       kMultiInvertName,
       {kMultiGainName, kMultiInvertName}},
      {kCrashBundle, {}, nullptr, Exam::kCrashed, nullptr, {"Vexa Faulty Effect"}},
      {kExitBundle, {}, nullptr, Exam::kCrashed, nullptr, {"Vexa Faulty Effect"}},
      {kExitBundle, {}, "1", Exam::kCrashed, nullptr, {"Vexa Faulty Effect"}},
      {kExitBundle, {}, "0", Exam::kCrashed, nullptr, {"Vexa Faulty Effect"}},
      // Exits when the class is destroyed after the run: whatever the code, no verdict of the run.
      {kExitBundle, {}, "0", Exam::kCrashed, nullptr, faulty, release},
      {kExitBundle, {}, "5", Exam::kCrashed, nullptr, faulty, release},
      {kFailBundle, {}, nullptr, Exam::kFailed, nullptr, {"Vexa Faulty Effect"}},
      {kStubbornBundle, {}, nullptr, Exam::kPassed, "Vexa Faulty Effect", {"Vexa Faulty Effect"}},
      // Every test fails its setup: nothing was examined, which is no pass.
      {kStubbornBundle, {}, nullptr, Exam::kFailed, nullptr, faulty, refuse},
      {"VexaNoSuchModule", {}, nullptr, Exam::kFailed, nullptr, {}},
  };
  ASSERT_NE(nullptr, BridgeHandle());
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.bundle) + " " + ClassIDToText(row.id) + " " +
                 (row.exitCode ? row.exitCode : "") + " " +
                 (row.setVariable ? row.setVariable : ""));
    if (row.exitCode) setenv(kExitCodeVariable, row.exitCode, 1);
    if (row.setVariable) setenv(row.setVariable, "1", 1);
    Exam run(BridgeHandle(), Spec(row.bundle, row.id));
    unsetenv(kExitCodeVariable);
    if (row.setVariable) unsetenv(row.setVariable);
    EXPECT_EQ(row.state, WaitForEnd(run));
    EXPECT_EQ(row.list, ReadIdList(run.IDListStream()));
    VexaErrorInfo error{};
    if (row.recordName) {
      bridge::ClassInfo record;
      record.Read(run.ClassStream());
      EXPECT_EQ(row.recordName, record.fName);
      EXPECT_FALSE(record.fChannelFormats.empty());
    } else {
      EXPECT_EQ(0, run.ClassStream().GetSize(&error));
    }
    EXPECT_FALSE(LeftInShm(run));
  }
}

TEST(Examination, TheRecordIsTheOneGatheredInProcess) {
  const VST_Class_Spec spec = Spec(kEffectBundle, Id(kEffectComponentId));
  Exam run(Examiner(), spec);
  ASSERT_EQ(Exam::kPassed, WaitForEnd(run));

  // The same class gathered here, from a spec with no stamp as the examiner has it.
  VST_Class_Spec local = spec;
  local.fInfo.fVersion = 0;
  local.fInfo.fName = "VexaTestEffect";
  std::unique_ptr<VSTWrapper> wrapper =
      VSTWrapper::Create(FindSharedBySpec(local.fInfo.fPath), local);
  ASSERT_TRUE(wrapper);
  bridge::ClassInfo info;
  info.InitFromSpec(local);
  bridge::FillClassInfo(info, *wrapper);
  info.fChannelFormats = bridge::ProbeChannelFormats(*wrapper, info.fIsInstrument);
  VexaStream* stream = VexaStream::CreateInMemory();
  VexaErrorInfo error{};
  stream->Open(&error, 3);
  info.Write(*stream);
  EXPECT_EQ(Bytes(*stream), Bytes(run.ClassStream()));
  stream->Release();
}

TEST(Examination, RunsOfOneModuleAtOnceKeepTheirResultsApart) {
  Exam first(Examiner(), Spec(kEffectBundle));
  Exam second(Examiner(), Spec(kEffectBundle));
  EXPECT_NE(first.Names().fClassMemoryName, second.Names().fClassMemoryName);
  EXPECT_EQ(Exam::kPassed, WaitForEnd(first));
  EXPECT_EQ(Exam::kPassed, WaitForEnd(second));
  VexaErrorInfo error{};
  EXPECT_GT(first.ClassStream().GetSize(&error), 0);
  EXPECT_GT(second.ClassStream().GetSize(&error), 0);
}

// A relative module path that begins with a dash is examined as the module it names, not read by
// the examiner as an option (which would print the help and count as a pass).
TEST(Examination, AModulePathBeginningWithADashIsExaminedAsAPath) {
  const fs::path folder = fs::temp_directory_path() / ("vexa_dash_" + std::to_string(getpid()));
  fs::create_directories(folder / "-v");
  for (const char* bundle : {kEffectBundle, kFailBundle})
    fs::create_directory_symlink(Bundle(bundle), folder / "-v" / (std::string(bundle) + ".vst3"));
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  struct Row {
    const char* bundle;
    int32_t state;
    bool record;
  };
  for (const Row& row :
       {Row{kEffectBundle, Exam::kPassed, true}, Row{kFailBundle, Exam::kFailed, false}}) {
    SCOPED_TRACE(row.bundle);
    const std::string relative = std::string("-v/") + row.bundle + ".vst3";
    Exam run(Examiner(),
             VST_Class_Spec(VST_DLL_Info(relative, 5, std::string(row.bundle) + ".vst3"), {},
                            row.bundle));
    EXPECT_EQ(row.state, WaitForEnd(run));
    VexaErrorInfo error{};
    EXPECT_EQ(row.record, run.ClassStream().GetSize(&error) > 0);
  }
  fs::current_path(before);
  fs::remove_all(folder);
}

// An empty module path reaches the examiner as no path at all, and the help it prints would
// count as a pass: such an entry is not examined.
TEST(Examination, AnEntryWithoutAModulePathIsNotExamined) {
  Exam run(Examiner(), VST_Class_Spec(VST_DLL_Info("", 5, "Nameless.vst3"), {}, "Nameless"));
  EXPECT_EQ(Exam::kNotStarted, WaitForEnd(run));
  EXPECT_EQ(-1, run.ProcessId());
}

TEST(Examination, AHangingModuleIsKilledWhenItsRunIsDestroyed) {
  pid_t pid = -1;
  bool sawHang = false;
  std::unique_ptr<Exam> run = std::make_unique<Exam>(Examiner(), Spec(kHangBundle));
  pid = run->ProcessId();
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 6000 && !sawHang; ++i) {
    run->TakeOutputLine();
    sawHang = run->FirstLine().find("hanging") != std::string::npos;
    run->ClearFirstLine();
    if (!sawHang) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(sawHang);
  EXPECT_EQ(Exam::kRunning, run->GetState());
  const bridge::ResultObjectNames names = run->Names();
  EXPECT_TRUE(fs::exists(fs::path("/dev/shm") / names.fIDListMemoryName));  // written first
  run.reset();
  EXPECT_EQ(-1, kill(pid, 0));
  EXPECT_EQ(ESRCH, errno);
  EXPECT_FALSE(fs::exists(fs::path("/dev/shm") / names.fIDListMemoryName));
}

TEST(Examination, AFloodingModuleStaysWithinTheCap) {
  Exam run(Examiner(), Spec(kFloodBundle));
  EXPECT_EQ(Exam::kPassed, WaitForEnd(run));
  for (int i = 0; i < 6000 && run.ReaderActive(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_LE(run.BufferedOutputSize(), Exam::kOutputLimit);
  EXPECT_GT(run.BufferedOutputSize(), Exam::kOutputLimit / 2);
  VexaErrorInfo error{};
  EXPECT_GT(run.ClassStream().GetSize(&error), 0);
}

// ---------------------------------------------------------------------------------------------
// The program on its own.

struct Ran {
  int exitCode = -1;
  std::string out;
};

Ran RunExaminer(const std::string& arguments) {
  Ran ran;
  FILE* pipe = popen((Examiner() + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.out.append(buffer, got);
  const int status = pclose(pipe);
  ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// One run of the examiner: its exit code, and texts its output holds and does not.
struct ExaminerRun {
  std::string arguments;
  int exitCode;
  std::vector<std::string> seen;
  std::vector<std::string> unseen;
};

template <size_t N>
void CheckRuns(const ExaminerRun (&runs)[N]) {
  for (const ExaminerRun& run : runs) {
    SCOPED_TRACE(run.arguments);
    const Ran ran = RunExaminer(run.arguments);
    EXPECT_EQ(run.exitCode, ran.exitCode);
    for (const std::string& text : run.seen)
      EXPECT_NE(std::string::npos, ran.out.find(text)) << text << "\n---\n" << ran.out;
    for (const std::string& text : run.unseen)
      EXPECT_EQ(std::string::npos, ran.out.find(text)) << text;
  }
}

TEST(ExaminerProgram, QuietRunPrintsTheFortyTestsInOrder) {
  const char* general[] = {"Scan Editor Classes",
                           "Scan Buses",
                           "Scan Parameters",
                           "MIDI Mapping",
                           "Scan Units",
                           "Scan Programs",
                           "Terminate/Initialize",
                           "Check Unit Structure",
                           "Valid State Transition",
                           "Bus Consistency",
                           "Bus Activation",
                           "Check Audio Bus Arrangement",
                           "Suspend/Resume",
                           "Note Expression",
                           "Keyswitch",
                           "Check ZUN Info Gathering"};
  const char* precision[] = {"Process Test",
                             "Silence Flags",
                             "Silence Processing",
                             "Parameters Flush (no Buffer)",
                             "Parameters Flush 2 (only numChannel==0)",
                             "Parameters Flush 2 (no Buffer, no parameter change)",
                             "Variable Block Size",
                             "Process Format",
                             "Test Stereo->Stereo",
                             "Test Mono->Mono",
                             "Test Block Automation",
                             "Test Sub-block Automation"};
  std::string expected = "Beginning VST testing\ntotal, 40\n";
  int n = 0;
  for (const char* name : general) expected += std::to_string(++n) + ", " + name + "\n";
  for (int pass = 0; pass < 2; ++pass)
    for (const char* name : precision) expected += std::to_string(++n) + ", " + name + "\n";
  const Ran ran = RunExaminer(Bundle(kEffectBundle));
  EXPECT_EQ(1, ran.exitCode);
  EXPECT_EQ(expected, ran.out);
}

TEST(ExaminerProgram, OptionsAndOutcomes) {
  const std::string help = "Usage: vstvalidator [options] vst3module [optional UID]\n";
  const ExaminerRun rows[] = {
      {"-version", 1, {"VST 3.6.9 Plug-in Validator\nProgram by Steinberg (Built on "}, {"total"}},
      {"-ipcinfo", 1, {help, "-ipcinfo:\tusage -ipcinfo vst3module [optional id]"}, {"total"}},
      {"-bogus " + Bundle(kEffectBundle), 1, {help}, {"total"}},
      {Bundle(kEffectBundle) + " -suite", 1, {help}, {"total"}},
      {"--v " + Bundle(kEffectBundle),
       1,
       {"* Loading module...", "TestSuite : General Tests",
        "Result: 40 tests passed, 0 tests failed\n"},
       {}},
      {"-v -suite \"General Tests\" " + Bundle(kEffectBundle),
       1,
       {"total, 40\n", "16, Check ZUN Info Gathering\n", "Result: 16 tests passed, 0 tests failed"},
       {"17, "}},
      {"-info " + Bundle(kMultiBundle),
       1,
       {"  Class Info 2:\n\tname = " + std::string(kMultiInvertName) +
        "\n\tcategory = Audio "
        "Module Class\n\tcid = " +
        ClassIDToText(Id(kMultiInvertId)) + "\n"},
       {"total"}},
      // A class that takes 64-bit samples runs the double-precision tests for real.
      {"-v " + Bundle(kMultiBundle) + " " + ClassIDToText(Id(kMultiInvertId)),
       1,
       {"Result: 40 tests passed, 0 tests failed"},
       {"processing not supported"}},
      {"-l " + Bundle(kFailBundle), 3, {"!Test [Process Test] Failed\n"}, {}},
      {"/nonexistent/X.vst3", 3, {"Invalid Module!\n"}, {"total"}},
  };
  CheckRuns(rows);
}

// Tests of a module's own "Test Class" class and of a test component: one suite of them per
// audio-module class examined, after the classes' suites, run and counted like the others.
TEST(ExaminerProgram, ModulesSupplyTests) {
  const std::string supplied = Bundle(kSuppliedBundle);
  const std::string line(61, '-');
  const std::string suite = line + "\nTestSuite : " + kSuppliedTestsName + "\n" + line + "\n\n";
  const std::string passed =
      std::string(kSuppliedPassName) + "\nInfo:  " + kSuppliedPassMessage + "\n[Succeeded]\n";
  const std::string failed = std::string(kSuppliedFailName) + "\n!" + kSuppliedFailMessage +
                             "\n!Test [" + kSuppliedFailName + "] Failed\n";
  const ExaminerRun rows[] = {
      {"-v -test-component " + supplied + " " + Bundle(kEffectBundle),
       3,
       {"* Creating Plug-in supplied tests...\n\n* Running tests...\n\ntotal, 42\n", suite,
        "41, " + passed, "42, " + failed, "Result: 41 tests passed, 1 tests failed\n"},
       {"43, "}},
      // The module's own test class, after its audio-module class.
      {"-v " + supplied,
       3,
       {"TestSuite : " + std::string(kSuppliedGainName), "total, 42\n", "41, " + passed,
        "42, " + failed},
       {}},
      // A test class of the module examined is taken only when no class id or its own is given.
      {"-v " + supplied + " " + ClassIDToText(Id(kSuppliedGainId)),
       1,
       {"total, 40\n", "Result: 40 tests passed, 0 tests failed"},
       {"Plug-in supplied", kSuppliedFailName}},
      // One suite for each audio-module class examined.
      {"-v -test-component " + supplied + " " + Bundle(kMultiBundle),
       3,
       {"total, 84\n", "81, " + passed, "83, " + passed, "84, " + failed,
        "Result: 82 tests passed, 2 tests failed"},
       {}},
      {"-v -suite \"" + std::string(kSuppliedTestsName) + "\" -test-component " + supplied + " " +
           Bundle(kEffectBundle),
       3,
       {"total, 42\n", suite + "1, " + passed + "\n2, " + failed,
        "Result: 1 tests passed, 1 tests failed"},
       {"Scan Buses"}},
      {"-test-component " + supplied + " " + Bundle(kEffectBundle),
       3,
       {"40, Test Sub-block Automation\n41, " + std::string(kSuppliedPassName) + "\n42, " + failed},
       {"Info:", "Succeeded"}},
      {"-v -test-component /nonexistent/X.vst3 " + Bundle(kEffectBundle),
       1,
       {"Invalid Module!\n", "Result: 40 tests passed, 0 tests failed"},
       {"Plug-in supplied"}},
  };
  CheckRuns(rows);
}

TEST(ExaminerProgram, WithoutATokenTheResultsCarryThePlainNames) {
  unsetenv(bridge::kRunTokenVariable);
  // The effect under a file name of its own: runs of the effect elsewhere clear the plain names.
  const fs::path folder = fs::temp_directory_path() / ("vexa_plain_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path module = folder / "Vexa Plain.so";
  fs::create_symlink(fs::path(Bundle(kEffectBundle)) / "Contents" /
                         (std::string(CMAKE_SYSTEM_PROCESSOR_TEXT) + "-linux") /
                         (std::string(kEffectBundle) + ".so"),
                     module);
  const auto names = bridge::MakeResultObjectNames(module.string(), {}, "");
  EXPECT_EQ("VST3VexaPlainso" + std::string(32, '0'), names.fClassMemoryName);
  const Ran ran = RunExaminer("-ipcinfo \"" + module.string() + "\" " + std::string(32, '0'));
  EXPECT_EQ(1, ran.exitCode) << ran.out;
  EXPECT_FALSE(bridge::ReadSharedMemory(names.fClassMemoryName).empty());
  EXPECT_EQ(4 + 16 + std::strlen(kEffectName) + 1,
            bridge::ReadSharedMemory(names.fIDListMemoryName).size());
  bridge::RemoveSharedMemory(names.fClassMemoryName);
  bridge::RemoveSharedMemory(names.fIDListMemoryName);
  fs::remove_all(folder);
}

TEST(Examination, ObjectsOfRunsWhoseHostEndedAreRemovedByTheNextRunOfTheModule) {
  const auto plain = bridge::MakeResultObjectNames(Bundle(kInstrumentBundle), {}, "");
  // A process that has ended, and this one.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  char deadToken[32], liveToken[32];
  std::snprintf(deadToken, sizeof deadToken, "%08x0000000a1", static_cast<unsigned>(gone));
  std::snprintf(liveToken, sizeof liveToken, "%08x0000000a1", static_cast<unsigned>(getpid()));
  const std::string dead = plain.fIDListMemoryName + "_" + deadToken;
  const std::string live = plain.fIDListMemoryName + "_" + liveToken;
  ASSERT_TRUE(bridge::WriteSharedMemoryObject(dead, "x", 1));
  ASSERT_TRUE(bridge::WriteSharedMemoryObject(live, "x", 1));
  {
    Exam run(Examiner(), Spec(kInstrumentBundle));
    EXPECT_EQ(Exam::kPassed, WaitForEnd(run));
  }
  EXPECT_FALSE(fs::exists(fs::path("/dev/shm") / dead));
  EXPECT_TRUE(fs::exists(fs::path("/dev/shm") / live));
  bridge::RemoveSharedMemory(live);
}

TEST(ExaminerCommandLine, OptionsPathAndClassId) {
  using examiner::ParseCommandLine;
  const ClassID id = Id(kEffectComponentId);
  const std::string text = ClassIDToText(id);
  auto parse = [](std::vector<std::string> args) {
    args.insert(args.begin(), "examiner");
    return ParseCommandLine(args);
  };
  auto line = parse({"--ipcinfo", "/m/A.vst3", text});
  EXPECT_FALSE(line.error);
  EXPECT_EQ("true", line.options["ipcinfo"]);
  EXPECT_EQ("/m/A.vst3", line.modulePath);
  EXPECT_EQ(id, line.classID);
  // A text that is not 32 digits, and 32 zeros, name no class.
  EXPECT_EQ(ClassID{}, parse({"/m/A.vst3", text.substr(1)}).classID);
  EXPECT_EQ(ClassID{}, parse({"/m/A.vst3", std::string(32, '0')}).classID);
  EXPECT_EQ(ClassID{}, parse({"/m/A.vst3", text.substr(0, 31) + "g"}).classID);
  line = parse({"-suite", "General Tests", "/m/A.vst3"});
  EXPECT_EQ("General Tests", line.options["suite"]);
  EXPECT_TRUE(parse({"-suite", "-v"}).error);
  EXPECT_EQ("error!", parse({"/m/A.vst3", "-suite"}).options["suite"]);
  EXPECT_TRUE(parse({"-nope", "/m/A.vst3"}).error);
}

TEST(ExaminerCommandLine, ListFindsModulesUnderHome) {
  const fs::path home = fs::temp_directory_path() / ("vexa_home_" + std::to_string(getpid()));
  fs::create_directories(home / ".vst3" / "Vendor" / "Deep.vst3" / "Contents" / "Inner.vst3");
  fs::create_directories(home / ".vst3" / "Top.vst3");
  fs::create_directories(home / ".vst3" / "NotAModule");
  const char* oldHome = std::getenv("HOME");
  const std::string saved = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  std::vector<std::string> found = examiner::FindInstalledModules();
  const Ran ran = RunExaminer("-list");
  if (oldHome) setenv("HOME", saved.c_str(), 1);
  std::vector<std::string> mine;
  for (const std::string& path : found)
    if (path.rfind(home.string(), 0) == 0) mine.push_back(path);
  std::sort(mine.begin(), mine.end());
  EXPECT_EQ((std::vector<std::string>{(home / ".vst3" / "Top.vst3").string(),
                                      (home / ".vst3" / "Vendor" / "Deep.vst3").string()}),
            mine);
  EXPECT_EQ(1, ran.exitCode);
  EXPECT_EQ(0u, ran.out.find("Beginning VST testing\nSearching installed plug-ins...\n"));
  EXPECT_NE(std::string::npos, ran.out.find((home / ".vst3" / "Top.vst3").string() + "\n"));
  fs::remove_all(home);
}

}  // namespace
