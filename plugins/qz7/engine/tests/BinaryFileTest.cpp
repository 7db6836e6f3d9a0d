// The binary file: byte order, the fixed failure texts, the automatic seek between reading
// and writing, length checks before allocation, and touching a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Failure.h"
#include "TempDir.h"
#include "core/module/ModuleGlobals.h"
#include "qz7/engine/patches/BinaryFile.h"

using qz7::BinaryFile;

using qz7test::Failure;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(QZ7BinaryFile, WordsFollowTheSwapFlag) {
  vexatest::TempDir dir("qz7binfile");
  const std::string path = dir.Write("w", std::string("\x01\x02\x03\x04", 4)).string();
  struct Row {
    int32_t swap;
    uint32_t expected;
  } rows[] = {{1, 0x01020304u}, {0, 0x04030201u}};
  for (const Row& row : rows) {
    BinaryFile file;
    file.Open(path, "rb", row.swap);
    uint32_t v = 0;
    file.ReadUInt32(v);
    EXPECT_EQ(v, row.expected) << row.swap;
    EXPECT_EQ(Failure([&] { file.ReadUInt32(v); }), "file read error");
    EXPECT_TRUE(file.AtEnd());
  }

  // Writers take the flag as an argument; strings and bytes are never reordered.
  const std::string out = dir.File("out");
  {
    BinaryFile file;
    file.Open(out, "wb", 1);
    file.WriteUInt32(0x0A0B0C0Du, 1);
    file.WriteUInt32(0x0A0B0C0Du, 0);
    file.WriteUInt64(0x0102030405060708ull, 1);
    file.WriteString("ab");
    file.WriteString("");
    file.WriteBytes("xyz", 3, 1);
    const uint32_t words[2] = {0x11223344u, 0x55667788u};
    file.WriteUInt32Array(words, 2, 1);
    file.WriteUInt32Array(words, 2, 0);
    EXPECT_EQ(file.Tell(), 4 + 4 + 8 + 6 + 4 + 3 + 16);
    file.Close();
  }
  const std::string expected = std::string(
      "\x0A\x0B\x0C\x0D"
      "\x0D\x0C\x0B\x0A"
      "\x01\x02\x03\x04\x05\x06\x07\x08"
      "\x00\x00\x00\x02"
      "ab"
      "\x00\x00\x00\x00"
      "xyz"
      "\x11\x22\x33\x44\x55\x66\x77\x88"
      "\x44\x33\x22\x11\x88\x77\x66\x55",
      45);
  EXPECT_EQ(Slurp(out), expected);

  // The array readers, swapped and not.
  BinaryFile file;
  file.Open(out, "rb", 1);
  file.Seek(-16, SEEK_END);
  uint32_t words[2] = {};
  file.ReadUInt32Array(words, 2, 1);
  EXPECT_EQ(words[0], 0x11223344u);
  EXPECT_EQ(words[1], 0x55667788u);
  float floats[2] = {};
  file.ReadFloatArray(floats, floats + 2, 0);
  uint32_t bits = 0;
  std::memcpy(&bits, &floats[1], 4);
  EXPECT_EQ(bits, 0x55667788u);
  file.Seek(-4, SEEK_END);
  EXPECT_EQ(Failure([&] { file.ReadUInt32Array(words, 2, 0); }), "file read error");
  file.Seek(-4, SEEK_END);
  EXPECT_EQ(Failure([&] { file.ReadFloatArray(floats, floats + 2, 1); }), "file read error");
}

TEST(QZ7BinaryFile, FailuresCarryTheirFixedTexts) {
  vexatest::TempDir dir("qz7binfile");
  BinaryFile closed;
  char byte = 0;
  uint32_t word = 0;
  std::string text;
  const struct {
    const char* what;
    std::function<void()> action;
    const char* text;
  } rows[] = {
      {"read without a file", [&] { closed.Read(&byte, 1, 1); }, "file open error"},
      {"write without a file", [&] { closed.Write(&byte, 1, 1); }, "file open error"},
      {"seek without a file", [&] { closed.Seek(0, SEEK_SET); }, "file open error"},
      {"tell without a file", [&] { closed.Tell(); }, "file open error"},
      {"word without a file", [&] { closed.ReadUInt32(word); }, "file open error"},
      {"missing file", [&] { closed.Open(dir.File("none"), "rb", 0); }, "file open error"},
      {"folder below a file",
       [&] {
         dir.Write("plain", "x");
         closed.Open(dir.File("plain") + "/f", "wb", 0);
       },
       "file open error"},
      {"seek before the start",
       [&] {
         BinaryFile f;
         f.Open(dir.Write("s", "abcd").string(), "rb", 0);
         f.Seek(-8, SEEK_SET);
       },
       "file seek error"},
      {"write to a file opened for reading",
       [&] {
         BinaryFile f;
         f.Open(dir.Write("r", "abcd").string(), "rb", 0);
         f.WriteUInt32(1, 0);
       },
       "file write error"},
      // A length beyond the rest of the file fails before the bytes are allocated.
      {"string longer than the file",
       [&] {
         BinaryFile f;
         f.Open(dir.Write("l", std::string("\xFF\xFF\xFF\xF0zz", 6)).string(), "rb", 1);
         f.ReadString(text);
       },
       "file read error"},
      {"string one byte short",
       [&] {
         BinaryFile f;
         f.Open(dir.Write("m", std::string("\x00\x00\x00\x03zz", 6)).string(), "rb", 1);
         f.ReadString(text);
       },
       "file read error"},
  };
  for (const auto& row : rows) EXPECT_EQ(Failure(row.action), row.text) << row.what;
  EXPECT_FALSE(closed.AtEnd());

  BinaryFile f;
  f.Open(dir.Write("ok", std::string("\x00\x00\x00\x02zz", 6)).string(), "rb", 1);
  f.ReadString(text);
  EXPECT_EQ(text, "zz");
}

// Opening another path closes the first file (its buffered bytes reach the disk), and a write
// right after a read lands at the read position without a seek by the caller.
TEST(QZ7BinaryFile, ReopenClosesAndReadWriteSwitchSeeks) {
  vexatest::TempDir dir("qz7binfile");
  const std::string first = dir.File("first"), second = dir.File("second");
  BinaryFile file;
  file.Open(first, "wb", 0);
  file.WriteString("held in the buffer");
  file.Open(second, "wb", 0);
  EXPECT_EQ(Slurp(first).size(), 4u + 18u);

  dir.Write("rw", "abcdefgh");
  file.Open(dir.File("rw"), "r+b", 0);
  char head[3] = {};
  EXPECT_EQ(file.Read(head, 1, 3), 3u);
  EXPECT_EQ(file.Write("XY", 1, 2), 2u);
  char tail[3] = {};
  EXPECT_EQ(file.Read(tail, 1, 3), 3u);
  EXPECT_EQ(std::string(tail, 3), "fgh");
  EXPECT_EQ(file.Read(tail, 1, 3), 0u);  // a short count is no error
  file.Close();
  EXPECT_EQ(Slurp(dir.File("rw")), "abcXYfgh");
}

TEST(QZ7BinaryFile, TouchSetsTheModificationTimeToNow) {
  vexatest::TempDir dir("qz7binfile");
  const std::string path = dir.Write("t", "x").string();
  const utimbuf old{1000000000, 1000000000};
  ASSERT_EQ(utime(path.c_str(), &old), 0);
  qz7::TouchFile(VexaPluginFramework::MakeNarrowPathWString(path));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_GT(info.st_mtime, 1000000000);
  EXPECT_GT(info.st_atime, 1000000000);
}
