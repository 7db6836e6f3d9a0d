#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/stream/FileByteStream.h"
#include "core/stream/ScopedFile.h"

namespace {

struct FileStreams : ::testing::Test {
  vexatest::TempDir dir{"vexa-streams"};
  const std::string path = dir.Write("alphabet.bin", "abcdefghijklmnopqrstuvwxyz").string();
};

}  // namespace

TEST_F(FileStreams, FrameworkStreamIsAllOrNothingAndSeeksFromEachOrigin) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(nullptr, f);
  {
    VexaPluginFramework::FileByteStream s(f);
    EXPECT_EQ(22, s.Seek(-4, 2));
    EXPECT_EQ(22, s.Seek(0, 1));
    EXPECT_EQ(5, s.Seek(5, 0));
    EXPECT_EQ(7, s.Seek(2, 1));
    char buf[16] = {};
    EXPECT_EQ(3, s.Read(buf, 3));
    EXPECT_EQ("hij", std::string(buf, 3));
    s.Seek(-4, 2);
    EXPECT_EQ(0, s.Read(buf, 10));  // only 4 left: nothing reported
    EXPECT_EQ(26, s.Tell());
    EXPECT_EQ(0, s.Read(buf, -1));
  }
  // The stream borrowed the handle: it is still open.
  EXPECT_EQ(0, std::fseek(f, 0, SEEK_SET));
  EXPECT_EQ('a', std::fgetc(f));
  std::fclose(f);
}

TEST_F(FileStreams, GuiStreamReportsPartialCountsAndOwnsItsFile) {
  {
    FileByteStream s(path);
    EXPECT_EQ(22, s.Seek(-4, 2));
    char buf[16] = {};
    EXPECT_EQ(4, s.Read(buf, 10));
    EXPECT_EQ("wxyz", std::string(buf, 4));
    s.Seek(0, 0);
    EXPECT_EQ(3, s.Write("ABC", 3));
    EXPECT_EQ(3, s.Tell());
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  char head[4] = {};
  ASSERT_EQ(3u, std::fread(head, 1, 3, f));
  EXPECT_EQ("ABC", std::string(head, 3));
  std::fclose(f);

  // Every way an open fails gives the same text; a missing file and a folder fail for root
  // too, a read-only file only for other users.
  std::vector<std::string> unopenable = {dir.File("missing.bin"), dir.Path().string()};
  if (geteuid() != 0) {
    chmod(path.c_str(), 0400);
    unopenable.push_back(path);
  }
  for (const std::string& p : unopenable) {
    try {
      FileByteStream s(p);
      ADD_FAILURE() << "opened " << p << " for reading and writing";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ("NULL error", e.what()) << p;
    }
  }
}

TEST_F(FileStreams, LargeOffsetsUse64Bits) {
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(nullptr, f);
  VexaPluginFramework::FileByteStream s(f);
  const int64_t far = (int64_t(1) << 32) + 10;  // sparse file past 4 GiB
  EXPECT_EQ(far, s.Seek(far, 0));
  EXPECT_EQ(1, s.Write("!", 1));
  EXPECT_EQ(far + 1, s.Seek(0, 2));
  EXPECT_EQ(far - 1, s.Seek(-2, 2));
  std::fclose(f);
}

TEST_F(FileStreams, ScopedFileClosesOnceAndRefusesNull) {
  try {
    ScopedFile none(nullptr);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("file open error", e.what());
  }
  ScopedFile file(std::fopen(path.c_str(), "rb"));
  EXPECT_NE(nullptr, file.Get());
  file.Close();
  EXPECT_EQ(nullptr, file.Get());
  file.Close();
}
