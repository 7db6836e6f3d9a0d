// The open and save dialogs of the toolkit over the platform's scripted file dialogs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gui/dialogs/NavServicesWin.h"
#include "win/FileDialogs.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

WideString W(const fs::path& p) {
  std::string s = p.string();
  return WideString(s.begin(), s.end());
}

struct Everything : NavServices::FileFilter {
  bool include = true;
  int asked = 0;
  bool IncludesFile(const WideString&) override {
    ++asked;
    return include;
  }
};

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFileDialogs();
    dir = fs::temp_directory_path() / ("vexa-navservices-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (auto n : {"a.vexapreset", "b.vexapreset", "c.txt"}) std::ofstream(dir / n) << "1";
  }
  void TearDown() override {
    fs::remove_all(dir);
    ResetFileDialogs();
    EXPECT_EQ(0, LiveShellObjectCount());
  }
  fs::path dir;
};

TEST_F(Dialogs, OpenReturnsEveryChosenPathInOrder) {
  NavServices::DialogOptions o;
  o.title = u"Load";
  o.okLabel = u"Go";
  o.cancelLabel = u"Stop";
  o.allowMultiple = true;
  o.fileTypes = {u".vexapreset"};
  o.ownedByWindow = true;
  QueueFileDialogScript({false, {W(dir / "b.vexapreset"), W(dir / "a.vexapreset")}, W(dir)});
  auto filter = std::make_shared<Everything>();
  auto reply = NavServices::Win::RunOpenDialog(o, filter, reinterpret_cast<HWND>(0x1234));
  ASSERT_TRUE(reply.confirmed);
  EXPECT_EQ((std::vector<WideString>{W(dir / "b.vexapreset"), W(dir / "a.vexapreset")}),
            reply.files);
  EXPECT_EQ(2, filter->asked);
  auto traces = TakeFileDialogTraces();
  ASSERT_EQ(1u, traces.size());
  const auto& t = traces[0];
  EXPECT_EQ(reinterpret_cast<HWND>(0x1234), t.owner);
  EXPECT_EQ(u"Load", t.title);
  EXPECT_EQ(u"Go", t.okLabel);
  EXPECT_EQ(u"Stop", t.cancelLabel);
  ASSERT_EQ(1u, t.fileTypes.size());
  EXPECT_EQ(u"*.vexapreset", t.fileTypes[0].first);
  EXPECT_EQ(u"*.vexapreset", t.fileTypes[0].second);
  EXPECT_EQ(FOS_ALLOWMULTISELECT | FOS_FORCEFILESYSTEM,
            t.options & (FOS_ALLOWMULTISELECT | FOS_FORCEFILESYSTEM | FOS_PICKFOLDERS |
                         FOS_NODEREFERENCELINKS));
}

TEST_F(Dialogs, FiltersCancelsAndDefaults) {
  NavServices::DialogOptions o;
  o.resolveAliases = false;
  auto none = std::make_shared<Everything>();
  none->include = false;
  QueueFileDialogScript({false, {W(dir / "a.vexapreset")}, W(dir)});
  EXPECT_FALSE(NavServices::Win::RunOpenDialog(o, none, nullptr).confirmed);
  auto traces = TakeFileDialogTraces();
  ASSERT_EQ(1u, traces.size());
  EXPECT_TRUE(traces[0].shown.empty()) << "a filter that rejects everything leaves the list empty";
  EXPECT_TRUE(traces[0].fileTypes.empty()) << "no file types: the dialog's own list";
  EXPECT_EQ(nullptr, traces[0].owner);
  EXPECT_NE(0u, traces[0].options & FOS_NODEREFERENCELINKS);

  QueueFileDialogScript({true, {}, {}});
  auto cancelled = NavServices::Win::RunOpenDialog(o, nullptr, nullptr);
  EXPECT_FALSE(cancelled.confirmed);
  EXPECT_TRUE(cancelled.files.empty());
  FileDialogScript broken;
  broken.failCreate = true;
  QueueFileDialogScript(broken);
  EXPECT_FALSE(NavServices::Win::RunOpenDialog(o, nullptr, nullptr).confirmed);
  broken.failCreate = false;
  broken.failResults = true;
  broken.choose = {W(dir / "a.vexapreset")};
  QueueFileDialogScript(broken);
  EXPECT_FALSE(NavServices::Win::RunOpenDialog(o, nullptr, nullptr).confirmed);
}

// Only creation, options, file types, the filter, showing and the results can fail the open
// dialog: one that will not take a title or label still opens. The save dialog gives up.
TEST_F(Dialogs, RefusedLabelsFailOnlyTheSaveDialog) {
  NavServices::DialogOptions o;
  o.title = u"Load";
  o.fileNameLabel = u"Name";
  o.okLabel = u"Go";
  o.defaultFileName = u"mine.vexapreset";
  FileDialogScript script;
  script.failLabels = true;
  script.choose = {W(dir / "a.vexapreset")};
  script.browse = W(dir);
  QueueFileDialogScript(script);
  auto opened = NavServices::Win::RunOpenDialog(o, nullptr, nullptr);
  EXPECT_TRUE(opened.confirmed);
  EXPECT_EQ((std::vector<WideString>{W(dir / "a.vexapreset")}), opened.files);
  EXPECT_EQ(u"", TakeFileDialogTraces().at(0).title) << "shown with its own title";
  QueueFileDialogScript(script);
  EXPECT_FALSE(NavServices::Win::RunSaveDialog(o, nullptr).confirmed);
}

TEST_F(Dialogs, SaveUsesTheDefaultName) {
  NavServices::DialogOptions o;
  o.defaultFileName = u"mine.vexapreset";
  o.fileTypes = {u".vexapreset"};
  QueueFileDialogScript({false, {}, W(dir)});
  auto reply = NavServices::Win::RunSaveDialog(o, nullptr);
  ASSERT_TRUE(reply.confirmed);
  EXPECT_EQ(W(dir / "mine.vexapreset"), reply.path);
  QueueFileDialogScript({true, {}, {}});
  auto cancelled = NavServices::Win::RunSaveDialog(o, nullptr);
  EXPECT_FALSE(cancelled.confirmed);
  EXPECT_TRUE(cancelled.path.empty());
}

}  // namespace
