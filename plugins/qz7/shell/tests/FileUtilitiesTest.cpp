// The program store's file services, against real files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "TempDir.h"
#include "core/bundle/PathText.h"
#include "qz7/shell/FileUtilities.h"

namespace fs = std::filesystem;
using namespace qz7;

namespace {

std::string Read(const fs::path& p) { return vexatest::TempDir::ReadAt(p); }

WideString W(const fs::path& p) { return PathToWide(p); }

// Every failure is an "OS error", whatever the cause.
template <class F>
void ExpectOSError(F&& f, const char* what) {
  try {
    f();
    ADD_FAILURE() << what << ": no exception";
  } catch (const std::system_error& e) {
    EXPECT_EQ(0, std::string(e.what()).rfind("OS error", 0)) << what << ": " << e.what();
    EXPECT_NE(0, e.code().value()) << what;
  }
}

}  // namespace

TEST(FileUtilities, CreateNewFileOnlyWhereNothingIs) {
  vexatest::TempDir dir("qz7files");
  const fs::path existing = dir.Write("existing", "keep me");
  EXPECT_FALSE(CreateNewFile(W(existing), 0664));
  EXPECT_EQ("keep me", Read(existing));
  EXPECT_FALSE(CreateNewFile(W(dir.Path() / "missing" / "file"), 0664));
  EXPECT_FALSE(CreateNewFile(W(dir.Path()), 0664)) << "a folder is there";

  const mode_t saved = umask(0);
  // Read, write and execute each go to everyone when any of the three asks for it.
  const std::pair<uint32_t, unsigned> rows[] = {{0664, 0666}, {0400, 0444}, {0020, 0222},
                                                {0001, 0111}, {0755, 0777}, {0, 0}};
  int n = 0;
  for (const auto& [asked, made] : rows) {
    const fs::path p = dir.Path() / ("new" + std::to_string(n++));
    ASSERT_TRUE(CreateNewFile(W(p), asked)) << std::oct << asked;
    struct stat info {};
    ASSERT_EQ(0, stat(p.c_str(), &info));
    EXPECT_EQ(made, info.st_mode & 0777) << std::oct << asked;
    EXPECT_EQ(0, info.st_size);
  }
  umask(saved);
}

TEST(FileUtilities, FileTimes) {
  EXPECT_EQ(116444736000000000, UnixTimeToFileTime(0));
  EXPECT_EQ(125911584000000000, UnixTimeToFileTime(946684800));  // 2000-01-01
  EXPECT_EQ(0, UnixTimeToFileTime(-11644473600));                // 1601-01-01
  EXPECT_EQ(kInvalidFileTime, UnixTimeToFileTime(INT64_MAX / 1000));
  EXPECT_EQ(kInvalidFileTime, UnixTimeToFileTime(INT64_MIN));
  EXPECT_EQ(-1, kInvalidFileTime);
}

TEST(FileUtilities, CopyingFilesAndFolders) {
  vexatest::TempDir dir("qz7copy");
  const fs::path a = dir.Write("a.txt", "A"), b = dir.Write("b.txt", "B");
  ExpectOSError([&] { CopyPath(W(a), W(b), 0); }, "an existing destination");
  EXPECT_EQ("B", Read(b));
  CopyPath(W(a), W(b), kCopyPathOverwrite);
  EXPECT_EQ("A", Read(b));
  CopyPath(W(a), W(dir.Path() / "c.txt"), 0);
  EXPECT_EQ("A", Read(dir.Path() / "c.txt"));
  ExpectOSError([&] { CopyPath(W(dir.Path() / "none"), W(dir.Path() / "d"), 0); }, "no source");
  ExpectOSError([&] { CopyPath(W(a), W(dir.Path() / "no" / "folder"), 0); }, "no folder");

  dir.Write("tree/0/0", "zero");
  dir.Write("tree/0/1", "one");
  dir.Write("tree/banknames.xml", "<x/>");
  CopyPath(W(dir.Path() / "tree"), W(dir.Path() / "copy"), 0);  // a new path: the copy itself
  EXPECT_EQ("one", Read(dir.Path() / "copy" / "0" / "1"));
  EXPECT_EQ("<x/>", Read(dir.Path() / "copy" / "banknames.xml"));
  fs::create_directory(dir.Path() / "into");
  CopyPath(W(dir.Path() / "tree"), W(dir.Path() / "into"), 0);  // a folder: inside it
  EXPECT_EQ("zero", Read(dir.Path() / "into" / "tree" / "0" / "0"));
  ExpectOSError([&] { CopyPath(W(dir.Path() / "tree"), W(dir.Path() / "into"), 0); },
                "the folder is there already");
}

TEST(FileUtilities, ExecutableFiles) {
  vexatest::TempDir dir("qz7exec");
  struct Row {
    const char* name;
    std::string bytes;
    fs::perms perms;
    bool executable;
  };
  const fs::perms rwx = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;
  const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
  const Row rows[] = {
      {"elf",
       std::string("\x7f"
                   "ELF\x02\x01",
                   6),
       rwx, true},
      {"script", "#!/bin/sh\nexit 0\n", rwx, true},
      {"plain-script", "#!/bin/sh\n", rw, false},
      {"text", "hello", rwx, false},
      {"empty", "", rwx, false},
  };
  for (const Row& r : rows) {
    const fs::path p = dir.Write(r.name, r.bytes);
    fs::permissions(p, r.perms);
    EXPECT_EQ(r.executable, IsExecutableFile(W(p))) << r.name;
  }
  EXPECT_FALSE(IsExecutableFile(W(dir.Path())));
  EXPECT_FALSE(IsExecutableFile(W(dir.Path() / "missing")));
}

TEST(FileUtilities, PathsAndTexts) {
  EXPECT_EQ(u"/patches/caf\u00E9", JoinWideStrings(u"/patches/", "caf\xC3\xA9"));
  EXPECT_EQ(u"/dest/3", JoinFileName(u"/dest", u"/some/bank/3"));
  EXPECT_EQ(u"/dest/name.xml", JoinFileName(u"/dest/", u"name.xml"));
  EXPECT_EQ(u"ab\u00E9", ConvertToWString("ab\xC3\xA9", 4, 4));
  EXPECT_EQ(u"ab", ConvertToWString("ab\xFF"
                                    "cd",
                                    5, 4))
      << "stops at an ill-formed byte";
  EXPECT_EQ(u"a", ConvertToWString("abc", 1, 4));

  vexatest::TempDir dir("qz7remove");
  dir.Write("bank/0", "x");
  dir.Write("bank/sub/1", "y");
  RemoveAll(W(dir.Path() / "bank"));
  EXPECT_FALSE(fs::exists(dir.Path() / "bank"));
  RemoveAll(W(dir.Path() / "bank"));  // nothing there: nothing to do
}
