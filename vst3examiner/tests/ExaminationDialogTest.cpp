// The examination dialog over the project's test modules, with the real examiner beside the
// bridge library. The process clock is a fake one that the tests move: a dialog tick sleeps a
// little real time so that examiners can work, and time-outs and the summary's 15 seconds are
// reached by moving the clock.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TestModules.h"
#include "Validation/ZunVST3ValidationDlg.h"
#include "cache/ClassInfo.h"
#include "cache/InfoCache.h"
#include "gfx/DialogImage.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "shell/BundleResources.h"
#include "shell/VexaStream.h"
#include "win/Clock.h"
#include "win/DialogScripts.h"
#include "win/Dialogs.h"

#include <cairo.h>

namespace {

namespace fs = std::filesystem;
using vexahost::HostServices;
using Dlg = ZunVST3ValidationDlg;

fs::path BinaryDir() {
  const char* dir = std::getenv("VEXA_BINARY_DIR");
  return dir ? dir : ".";
}

ClassID Id(const Steinberg::InterfaceId& iid) {
  ClassID id{};
  std::memcpy(id.data(), iid.bytes, 16);
  return id;
}

std::string KeyText(const VST_Class_Spec& spec) {
  StringRecord key;
  spec.CacheKey(key);
  return key.fText;
}

void* BridgeHandle() {
  static void* handle =
      dlopen((BinaryDir() / "lib" / "ZunVST3Support.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle;
}

class ExaminationDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NE(nullptr, BridgeHandle());
    if (!BundleResources::RecordedBundle()) BundleResources::SetBundle(BridgeHandle());
  }
  void SetUp() override {
    vexahost::HostModel::Get().Reset();
    HostServices::Get().Reset();
    HostServices::Get().SetVST3Folders({(BinaryDir() / "lib" / "vst3").string()});
    ZunVST3InfoCache::DestroyInstance();
    win::fakeclock::Install();
    for (const VST_DLL_Info& m : GetHostVST3DllList()) fModules[m.fName] = m;
  }
  void TearDown() override {
    Dlg::SetDriver(nullptr);
    win::fakeclock::Uninstall();
    ZunVST3InfoCache::DestroyInstance();
    HostServices::Get().Reset();
    vexahost::HostModel::Get().Reset();
  }
  VST_Class_Spec Module(const std::string& bundle) {
    const VST_DLL_Info& m = fModules.at(bundle);
    return VST_Class_Spec(m, ClassID{}, bundle);
  }
  VST_Class_Spec Class(const std::string& bundle, const Steinberg::InterfaceId& iid,
                       const char* name) {
    return VST_Class_Spec(fModules.at(bundle), Id(iid), name);
  }
  static void Breathe() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }
  std::map<std::string, VST_DLL_Info> fModules;
};

TEST_F(ExaminationDialog, TheGoodModulesAreOfferedAndTheBadOnesNotAndNothingIsExaminedTwice) {
  int dialogs = 0;
  int32_t longest = 0;
  Dlg::SetDriver([&](Dlg& dlg) {
    Breathe();
    if (dlg.GetDisplay().summary != 0) {
      ++dialogs;
      win::fakeclock::Advance(16000);  // the summary closes itself
      return;
    }
    longest = std::max(longest, dlg.GetDisplay().rangeMax);
    // Only the hanging module left: its examination times out.
    if (dlg.GetManager().WorkingCount() == 1 && dlg.GetDisplay().runningText == "VexaTestHang" &&
        dlg.GetManager().TotalCompleted() + 1 ==
            static_cast<int32_t>(dlg.GetManager().ToDo().size()))
      win::fakeclock::Advance(181000);
  });
  auto offered = [] {
    std::vector<VST_Class_Spec> specs;
    ZunVST3InfoCache::Instance().ValidateClasses(specs);
    std::vector<std::string> names;
    for (const auto& s : specs) names.push_back(s.fInfo.fName + ": " + s.fClassName);
    return names;
  };
  using namespace vst3test;
  const std::vector<std::string> expected{std::string(kEffectBundle) + ": " + kEffectName,
                                          std::string(kFloodBundle) + ": Vexa Faulty Effect",
                                          std::string(kInstrumentBundle) + ": " + kInstrumentName,
                                          std::string(kMultiBundle) + ": " + kMultiGainName,
                                          std::string(kMultiBundle) + ": " + kMultiInvertName,
                                          std::string(kStubbornBundle) + ": Vexa Faulty Effect"};
  // The flooding module works, and so does the one that keeps stereo: both are offered.
  EXPECT_EQ(expected, offered());
  EXPECT_EQ(1, dialogs);
  // Thirteen modules, then the three-class module's two audio-module classes.
  EXPECT_EQ(static_cast<int32_t>(fModules.size()) + 2, longest);

  const auto classMessage = [&](const VST_Class_Spec& s) {
    return HostServices::Get().ClassMessage(KeyText(s));
  };
  EXPECT_EQ("Passed Examination Process",
            classMessage(Class(vst3test::kEffectBundle, vst3test::kEffectComponentId,
                               vst3test::kEffectName)));
  EXPECT_EQ("Crashed Examination Process",
            classMessage(Class(vst3test::kCrashBundle, vst3test::kFaultyId, "Vexa Faulty Effect")));
  EXPECT_EQ("Crashed Examination Process",
            classMessage(Class(vst3test::kExitBundle, vst3test::kFaultyId, "Vexa Faulty Effect")));
  EXPECT_EQ("Failed Examination Process",
            classMessage(Class(vst3test::kFailBundle, vst3test::kFaultyId, "Vexa Faulty Effect")));
  EXPECT_EQ("Crashed Examination Process", classMessage(Module(vst3test::kHangBundle)));

  // Listed again, and again in a new process after the cache was saved: nothing is examined.
  EXPECT_EQ(expected, offered());
  ASSERT_TRUE(ZunVST3InfoCache::Instance().Save());
  ZunVST3InfoCache::DestroyInstance();
  EXPECT_EQ(expected, offered());
  EXPECT_EQ(1, dialogs);
}

TEST_F(ExaminationDialog, AModuleIsFirstListedThenExaminedClassByClass) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  Dlg dlg(cache, {Module(vst3test::kMultiBundle)}, BridgeHandle(), 3);
  std::vector<int32_t> ranges;
  std::string together;
  while (dlg.OnIdle()) {
    if (ranges.empty() || ranges.back() != dlg.GetDisplay().rangeMax)
      ranges.push_back(dlg.GetDisplay().rangeMax);
    if (dlg.GetManager().WorkingCount() == 2) together = dlg.GetDisplay().runningText;
    Breathe();
  }
  EXPECT_EQ((std::vector<int32_t>{1, 3}), ranges);
  EXPECT_EQ(std::string(vst3test::kMultiGainName) + ", " + vst3test::kMultiInvertName, together);
  EXPECT_EQ(2, dlg.PassedCount());
  // The module delivered a list: counted in no outcome, so the summary with numbers shows.
  EXPECT_EQ(115, dlg.GetDisplay().summary);
  EXPECT_EQ("3 VST3 plug-ins examined.", dlg.GetDisplay().summaryLines[0]);
  EXPECT_EQ("3 had no problems and will be loaded.", dlg.GetDisplay().summaryLines[1]);
  EXPECT_FALSE(cache.NeedsExamination(
      Class(vst3test::kMultiBundle, vst3test::kMultiInvertId, vst3test::kMultiInvertName)));
}

TEST_F(ExaminationDialog, StoppingFilesEveryRunningAndWaitingEntry) {
  struct Row {
    bool skip;
    int32_t state;
    int32_t skipped;
    int32_t problems;
  };
  for (const Row row : {Row{true, bridge::ClassInfo::kSkipped, 5, 0},
                        Row{false, bridge::ClassInfo::kMarkedInvalid, 0, 5}}) {
    SCOPED_TRACE(row.skip ? "Skip Remaining" : "Mark Remaining Invalid");
    ZunVST3InfoCache::DestroyInstance();
    ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
    std::vector<VST_Class_Spec> toDo;
    for (int i = 0; i < 5; ++i) {
      VST_Class_Spec spec = Module(vst3test::kHangBundle);
      spec.fInfo.fName = "Hang" + std::to_string(i);  // five entries of their own
      toDo.push_back(spec);
    }
    std::vector<pid_t> examiners;
    {
      Dlg dlg(cache, toDo, BridgeHandle(), 2);
      dlg.OnIdle();
      ASSERT_EQ(2u, dlg.GetManager().WorkingCount());
      row.skip ? dlg.SkipRemaining() : dlg.MarkRemainingInvalid();
      EXPECT_EQ(0u, dlg.GetManager().WorkingCount());
      EXPECT_FALSE(dlg.OnIdle());
      EXPECT_EQ(row.skipped, dlg.SkippedCount());
      EXPECT_EQ(row.problems, dlg.ProblemCount());
      EXPECT_EQ(115, dlg.GetDisplay().summary);
      EXPECT_EQ(std::to_string(row.skipped) + " were skipped.", dlg.GetDisplay().summaryLines[3]);
    }
    for (const VST_Class_Spec& spec : toDo) {
      bridge::ClassInfo info;
      ASSERT_TRUE(cache.GetCachedInfo(spec, info, false));
      EXPECT_EQ(row.state, info.fState);
    }
  }
}

// The class record comes from a process that runs the examined module: one that cannot be read
// leaves the verdict without class information, as a missing one does, and the dialog goes on.
TEST_F(ExaminationDialog, AClassRecordThatCannotBeReadIsFiledAsNone) {
  const fs::path folder = fs::temp_directory_path() / ("vexa_record_" + std::to_string(getpid()));
  fs::create_directories(folder);
  // An examiner that passes once the test has left the class record it chose.
  const fs::path examiner = folder / "examiner";
  {
    std::ofstream script(examiner);
    script << "#!/bin/sh\nwhile [ ! -e \"$0.go\" ]; do sleep 0.01; done\nexit 1\n";
  }
  fs::permissions(examiner, fs::perms::owner_all);

  bridge::ClassInfo record;
  record.fName = "From the record";
  VexaStream* stream = VexaStream::CreateInMemory();
  VexaErrorInfo error{};
  stream->Open(&error, 3);
  record.Write(*stream);
  auto& backing = static_cast<MemoryStreamBacking&>(stream->Backing());
  const std::string whole(reinterpret_cast<const char*>(backing.Data()),
                          static_cast<size_t>(backing.GetSize()));
  stream->Release();

  struct Row {
    std::string bytes;
    const char* name;
  };
  const VST_Class_Spec spec =
      Class(vst3test::kEffectBundle, vst3test::kEffectComponentId, vst3test::kEffectName);
  for (const Row& row : {Row{whole, "From the record"}, Row{"class", vst3test::kEffectName},
                         Row{whole.substr(0, whole.size() / 2), vst3test::kEffectName}}) {
    SCOPED_TRACE(row.name);
    ZunVST3InfoCache::DestroyInstance();
    ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
    ZunVST3ValidationProcess run(examiner.string(), spec);
    ASSERT_TRUE(bridge::WriteSharedMemoryObject(run.Names().fClassMemoryName, row.bytes.data(),
                                                row.bytes.size()));
    std::ofstream(examiner.string() + ".go").close();
    for (int i = 0; i < 6000 && run.GetState() == ZunVST3ValidationProcess::kRunning; ++i)
      Breathe();
    fs::remove(examiner.string() + ".go");
    ASSERT_EQ(ZunVST3ValidationProcess::kPassed, run.GetState());
    Dlg dlg(cache, {spec}, BridgeHandle());
    EXPECT_NO_THROW(dlg.OnRunDone(run, spec));
    EXPECT_EQ(1, dlg.PassedCount());
    bridge::ClassInfo info;
    ASSERT_TRUE(cache.GetCachedInfo(spec, info, false));
    EXPECT_EQ(bridge::ClassInfo::kPassed, info.fState);
    EXPECT_EQ(row.name, info.fName);
  }
  fs::remove_all(folder);
}

TEST_F(ExaminationDialog, TheUsersPressesComeFromTheDialogScripts) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  win::QueueDialogScript(101, {{1011}});       // Skip Remaining
  win::QueueDialogScript(115, {{win::IDOK}});  // and close the summary
  Dlg dlg(cache, {Module(vst3test::kHangBundle)}, BridgeHandle());
  const double start = win::fakeclock::NowMs();
  dlg.RunModal();
  EXPECT_EQ(1, dlg.SkippedCount());
  EXPECT_TRUE(dlg.GetDisplay().ended);
  EXPECT_LT(win::fakeclock::NowMs() - start, 200.0);  // a few ticks, no time-out, no wait
  win::ResetDialogScripts();
}

TEST_F(ExaminationDialog, AllPassedShowsTheShortSummaryWhichClosesItselfAfterFifteenSeconds) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  Dlg dlg(cache,
          {Class(vst3test::kEffectBundle, vst3test::kEffectComponentId, vst3test::kEffectName),
           Class(vst3test::kInstrumentBundle, vst3test::kInstrumentId, vst3test::kInstrumentName)},
          BridgeHandle());
  while (dlg.OnIdle()) Breathe();
  EXPECT_EQ(114, dlg.GetDisplay().summary);
  EXPECT_EQ((std::vector<std::string>{"2 VST3 plug-ins examined.", "No problems were found.",
                                      "All plug-ins will be loaded."}),
            dlg.GetDisplay().summaryLines);
  // The same summary for a user of the German interface.
  setenv("LANGUAGE", "de", 1);
  Dlg german(cache, {}, BridgeHandle());
  german.OnIdle();
  unsetenv("LANGUAGE");
  EXPECT_EQ(reinterpret_cast<const char*>(u8"0 VST3 Plug-Ins \u00FCberpr\u00FCft. "),
            german.GetDisplay().summaryLines[0]);

  const double opened = win::fakeclock::NowMs();
  while (!dlg.GetDisplay().ended) {
    win::fakeclock::Advance(ZunVST3ValidationDlg::kTickMs);
    dlg.OnIdle();
  }
  EXPECT_NEAR(15000.0, win::fakeclock::NowMs() - opened, 60.0);
}

// What a dialog picture shows inside a control's rectangle (client pixels).
struct Ink {
  int dark = 0;   // text
  int green = 0;  // the progress bar's fill
};
Ink InkIn(cairo_surface_t* png, const win::RECT& r, int captionHeight) {
  Ink ink;
  const int stride = cairo_image_surface_get_stride(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t px =
          *reinterpret_cast<const uint32_t*>(data + (y + captionHeight + 1) * stride + (x + 1) * 4);
      const int red = (px >> 16) & 0xFF, green = (px >> 8) & 0xFF, blue = px & 0xFF;
      if (red + green + blue < 200) ++ink.dark;
      if (green > 150 && red < 60 && blue < 80) ++ink.green;
    }
  return ink;
}

// Writes the dialog's picture and checks it: its size, ink in every static text that holds
// one, the bar filled to its position. Answers the picture's path.
std::string CheckPicture(win::HWND dialog, const std::string& name, int captionHeight) {
  const std::string path = (fs::path(testing::TempDir()) / (name + ".png")).string();
  EXPECT_TRUE(gfx::WriteDialogPng(dialog, path));
  win::DialogState state;
  EXPECT_TRUE(win::GetDialogState(dialog, state));
  EXPECT_EQ(std::vector<int>{}, gfx::ClippedControls(dialog)) << name;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(png));
  EXPECT_EQ(state.width + 2, cairo_image_surface_get_width(png));
  EXPECT_EQ(state.height + captionHeight + 2, cairo_image_surface_get_height(png));
  for (const win::DialogControlState& c : state.controls) {
    SCOPED_TRACE(name + " control " + std::to_string(c.id) + " " + c.text);
    const Ink ink = InkIn(png, c.rect, captionHeight);
    if (c.kind != win::DialogControl::Progress) {
      EXPECT_EQ(!c.text.empty(), ink.dark > 10);
    } else {
      const int inner = (c.rect.right - c.rect.left - 4) * (c.rect.bottom - c.rect.top - 4);
      const double fraction = double(c.position - c.rangeMin) / (c.rangeMax - c.rangeMin);
      EXPECT_NEAR(fraction, double(ink.green) / inner, 0.05);
    }
  }
  cairo_surface_destroy(png);
  return path;
}

TEST_F(ExaminationDialog, TheDialogsAreWindowsInTheUsersLanguageAndTheirButtonsWork) {
  struct Row {
    const char* language;
    const char* heading;
    const char* examined;  // 115's first line, with its number
    const char* skipped;
  };
  const Row rows[] = {
      {"en", "Examining:", "2 VST3 plug-ins examined.", "1 were skipped."},
      {"de", "\u00DCberpr\u00FCfe:", "2 VST3 Plug-Ins \u00FCberpr\u00FCft",
       "1 wurden \u00FCbersprungen."},
      {"ja", "\u691C\u67FB\u4E2D\uFF1A",
       "2 VST3\u30D7\u30E9\u30B0\u30A4\u30F3\u306E\u691C\u67FB\u5B8C\u4E86\u3002",
       "1 \uFF1A\u30B9\u30AD\u30C3\u30D7\u3055\u308C\u307E\u3057\u305F\u3002"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    ZunVST3InfoCache::DestroyInstance();
    setenv("LANGUAGE", row.language, 1);
    bool sawProgress = false, sawSummary = false;
    Dlg::SetDriver([&](Dlg& dlg) {
      Breathe();
      if (win::HWND summary = dlg.GetSummary()) {
        if (sawSummary) return;
        sawSummary = true;
        EXPECT_EQ(row.examined, win::GetDlgItemTextUtf8(summary, 1014));
        EXPECT_EQ(row.skipped, win::GetDlgItemTextUtf8(summary, 1013));
        EXPECT_EQ(0u, win::GetDlgItemTextUtf8(summary, 1012).rfind("0 ", 0));
        EXPECT_EQ(0u, win::GetDlgItemTextUtf8(summary, 1011).rfind("1 ", 0));
        EXPECT_EQ("OK", win::GetDlgItemTextUtf8(summary, win::IDOK));
        CheckPicture(summary, std::string("summary-") + row.language, 0);
        EXPECT_TRUE(win::PressDialogButton(summary, win::IDOK));
        return;
      }
      win::HWND view = dlg.GetView();
      ASSERT_NE(nullptr, view);
      // The effect has passed and the hanging module runs: the bar stands at half.
      if (sawProgress || dlg.GetManager().TotalCompleted() != 1) return;
      sawProgress = true;
      EXPECT_EQ("VexaTestHang", win::GetDlgItemTextUtf8(view, 1005));
      EXPECT_EQ(1, win::SendDlgItemMessageW(view, 1006, win::PBM_GETPOS, 0, 0));
      EXPECT_EQ(2, win::SendDlgItemMessageW(view, 1006, win::PBM_GETRANGE, 0, 0));
      EXPECT_EQ("Skip Remaining", win::GetDlgItemTextUtf8(view, 1011));
      EXPECT_EQ("Mark Remaining Invalid", win::GetDlgItemTextUtf8(view, 1009));
      win::DialogState state;
      ASSERT_TRUE(win::GetDialogState(view, state));
      EXPECT_EQ("VST3 Examination", state.caption);
      EXPECT_EQ(row.heading, state.controls[0].text);
      CheckPicture(view, std::string("examination-") + row.language, 22);
      EXPECT_TRUE(win::PressDialogButton(view, 1011));  // Skip Remaining
    });
    Dlg dlg(ZunVST3InfoCache::Instance(),
            {Class(vst3test::kEffectBundle, vst3test::kEffectComponentId, vst3test::kEffectName),
             Module(vst3test::kHangBundle)},
            BridgeHandle(), 1);
    dlg.RunModal();
    unsetenv("LANGUAGE");
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(sawSummary);
    EXPECT_EQ(1, dlg.PassedCount());
    EXPECT_EQ(1, dlg.SkippedCount());
    EXPECT_EQ(nullptr, dlg.GetView());
    EXPECT_TRUE(dlg.GetDisplay().ended);
  }
}

}  // namespace
