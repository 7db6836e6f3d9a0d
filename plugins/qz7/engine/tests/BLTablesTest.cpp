// The band-limited table sets and their cache files: the note grid, the file as written, a
// cache that is short or inconsistent being rebuilt, and a folder that cannot be written
// giving the same tables and samples as one that can.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "qz7/engine/oscillators/BLOscillators.h"

using namespace qz7;
using VEXA_QXR_Lumora::BLRectangleOsc;
using VEXA_QXR_Lumora::BLSawtoothOsc;

namespace {

constexpr uint64_t kFileSize = 3031792;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string BigEndian(uint32_t v) {
  const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  return std::string(b, 4);
}

std::string FloatWord(float f) {
  uint32_t v = 0;
  std::memcpy(&v, &f, 4);
  return BigEndian(v);
}

// A cache file of `count` tables of `length` samples: sample j of table i is i + j / 8.
std::string SmallCache(const char* tag, uint32_t length, uint32_t count) {
  std::string bytes = std::string(tag, 4) + BigEndian(length) + BigEndian(count);
  for (uint32_t i = 0; i < count; ++i) bytes += FloatWord(0.25f * float(i + 1));
  for (uint32_t i = 0; i < count; ++i)
    for (uint32_t j = 0; j < length; ++j) bytes += FloatWord(float(i) + float(j) / 8.0f);
  return bytes;
}

void ExpectSameTables(const BLOscTables& a, const BLOscTables& b) {
  ASSERT_EQ(a.GetCount(), b.GetCount());
  ASSERT_EQ(a.GetTables().Size(), b.GetTables().Size());
  EXPECT_EQ(std::memcmp(a.GetLimits(), b.GetLimits(), a.GetCount() * 4), 0);
  for (size_t i = 0; i < a.GetTables().Size(); ++i) {
    const auto* x = a.GetTables()[i];
    const auto* y = b.GetTables()[i];
    ASSERT_EQ(x->Length(), y->Length());
    // guards included
    ASSERT_EQ(std::memcmp(x->Samples() - 1, y->Samples() - 1, (x->Length() + 2) * 4), 0) << i;
  }
}

// The rectangle set is built once for the whole suite; the tests that need a fresh build
// make their own.
class QZ7BLTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fRect = new BLOscTables;
    fRect->BuildInMemory(BLWaveform::kRectangle);
  }
  static void TearDownTestSuite() { delete fRect; }
  static void WriteRect(const std::string& path) {
    BinaryFile file;
    file.Open(path, "wb", 1);
    BLRectangleOsc::BuildTables(file);
    file.Close();
  }
  static BLOscTables* fRect;
  vexatest::TempDir fDir{"qz7bltables"};
};
BLOscTables* QZ7BLTables::fRect = nullptr;

}  // namespace

TEST_F(QZ7BLTables, GridOfHarmonicCounts) {
  const std::vector<BLGridEntry> grid = BLTableGrid();
  ASSERT_EQ(grid.size(), 185u);
  EXPECT_EQ(grid.front().harmonics, 2696u);
  EXPECT_EQ(grid.front().limit, 0.5f / 2696.0f);
  EXPECT_EQ(grid.back().harmonics, 1u);
  EXPECT_EQ(grid.back().limit, 0.5f);
  const struct {
    float note;
    uint32_t harmonics;
  } changes[] = {{77.5f, 30}, {78.0f, 29}, {78.5f, 28}, {79.5f, 27}, {118.0f, 2}, {125.0f, 1}};
  for (const auto& c : changes) {
    bool found = false;
    for (const BLGridEntry& e : grid) found |= e.note == c.note && e.harmonics == c.harmonics;
    EXPECT_TRUE(found) << c.note;
  }
  for (size_t i = 1; i < grid.size(); ++i) {
    EXPECT_LT(grid[i].harmonics, grid[i - 1].harmonics);
    EXPECT_GT(grid[i].limit, grid[i - 1].limit);
  }
  EXPECT_EQ(fRect->GetCount(), 185u);
  for (size_t i = 0; i < grid.size(); ++i) EXPECT_EQ(fRect->GetLimits()[i], grid[i].limit);
}

// The file holds the set as built: reading it back gives the in-memory set bit for bit.
TEST_F(QZ7BLTables, WrittenCacheReadsBackAsTheBuiltSet) {
  const std::string path = fDir.File("QZ7.rectdata");
  WriteRect(path);
  const std::string bytes = Slurp(path);
  ASSERT_EQ(bytes.size(), kFileSize);
  EXPECT_EQ(bytes.substr(0, 12), std::string("rect\0\0\x10\0\0\0\0\xB9", 12));

  BLOscTables read;
  BinaryFile file;
  file.Open(path, "rb", 1);
  read.Read(file);
  EXPECT_TRUE(read.IsReady());
  ExpectSameTables(*fRect, read);
}

TEST_F(QZ7BLTables, HeaderMustBeConsistent) {
  const struct {
    const char* what;
    std::string bytes;
    bool accepted;
  } rows[] = {
      {"any tag, another length", SmallCache("abcd", 8, 2), true},
      {"bytes beyond the tables", SmallCache("rect", 8, 2) + "extra", true},
      {"one byte short", SmallCache("rect", 8, 2).substr(0, 12 + 8 + 64 - 1), false},
      {"no tables", SmallCache("rect", 8, 0), false},
      {"empty tables", SmallCache("rect", 0, 3), false},
      {"257 tables", SmallCache("rect", 1, 257), false},
      {"a length no file holds",
       std::string("rect") + BigEndian(0xFFFFFFFFu) + BigEndian(1) + FloatWord(0.5f) +
           std::string(64, '\0'),
       false},
      {"header cut", std::string("rect\0\0", 6), false},
  };
  for (const auto& row : rows) {
    const std::string path = fDir.Write("c", row.bytes).string();
    BLOscTables store;
    BinaryFile file;
    file.Open(path, "rb", 1);
    bool threw = false;
    try {
      store.Read(file);
    } catch (const std::runtime_error& e) {
      threw = true;
      EXPECT_STREQ(e.what(), "file read error") << row.what;
    }
    EXPECT_EQ(!threw, row.accepted) << row.what;
    // A failed read leaves the store as it was: empty and not ready.
    EXPECT_EQ(store.IsReady(), row.accepted) << row.what;
    EXPECT_EQ(store.GetTables().Size(), row.accepted ? 2u : 0u) << row.what;
    if (!row.accepted) continue;
    EXPECT_EQ(store.GetCount(), 2u);
    EXPECT_EQ(store.GetLimits()[1], 0.5f);
    const auto* t = store.GetTables()[1];
    ASSERT_EQ(t->Length(), 8u);
    EXPECT_EQ(t->Samples()[3], 1.375f);
    EXPECT_EQ(t->Samples()[-1], 1.875f);
    EXPECT_EQ(t->Samples()[8], 1.0f);
  }
}

// A cache cut inside its last table, or with an inconsistent header, is rebuilt on this start
// and read unchanged on the next.
TEST_F(QZ7BLTables, ShortOrInconsistentCacheIsRebuilt) {
  const std::string path = fDir.File("QZ7.rectdata");
  WriteRect(path);
  const std::string good = Slurp(path);
  for (const std::string& bad :
       {good.substr(0, good.size() - 100),
        std::string("rect") + BigEndian(4096) + BigEndian(300) + good.substr(12)}) {
    std::filesystem::remove(path);
    fDir.Write("QZ7.rectdata", bad);
    BLOscTables store;
    store.LoadOrBuild(BLWaveform::kRectangle, path);
    EXPECT_TRUE(store.IsReady());
    EXPECT_TRUE(Slurp(path) == good) << "rewritten as built";
    ExpectSameTables(*fRect, store);

    const utimbuf old{1000000000, 1000000000};
    ASSERT_EQ(utime(path.c_str(), &old), 0);
    BLOscTables next;
    next.LoadOrBuild(BLWaveform::kRectangle, path);
    ExpectSameTables(*fRect, next);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1000000000) << "a sound cache is not written again";
  }
  // No temporary file is left beside the cache.
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(fDir.Path()))
    files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

// Where nothing can be written (the data folder is a plain file) the set lives in memory and
// is the very set a cache would hold: the same tables, the same samples.
TEST_F(QZ7BLTables, UnwritableFolderGivesTheSameSamples) {
  const std::string cached = fDir.File("QZ7.rectdata");
  WriteRect(cached);
  fDir.Write("blocked", "not a folder");
  const std::string blocked = fDir.File("blocked") + "/QZ7.rectdata";

  BLOscTables fromFile, inMemory;
  fromFile.LoadOrBuild(BLWaveform::kRectangle, cached);
  inMemory.LoadOrBuild(BLWaveform::kRectangle, blocked);
  EXPECT_TRUE(inMemory.IsReady());
  ExpectSameTables(fromFile, inMemory);

  BLRectangleOsc a(fromFile), b(inMemory);
  for (auto* o : {&a, &b}) {
    o->SetSampleRate(44100.0f);
    o->SetFrequency(220.0f);
    o->SetShape(0.3f);
  }
  std::vector<float> x(4000), y(4000);
  a.Render(x.data(), nullptr, 4000);
  b.Render(y.data(), nullptr, 4000);
  EXPECT_EQ(x, y);
}

// The sawtooth set through its oscillator's own entry points: the process-wide store is the
// built set, its cache is written once and starts with "sawt".
TEST_F(QZ7BLTables, SawtoothCacheThroughTheOscillator) {
  const std::string path = fDir.File("QZ7.sawdata");
  BinaryFile file;
  file.Open(path, "wb", 1);
  BLSawtoothOsc::BuildTables(file);
  file.Close();
  const std::string bytes = Slurp(path);
  ASSERT_EQ(bytes.size(), kFileSize);
  EXPECT_EQ(bytes.substr(0, 12), std::string("sawt\0\0\x10\0\0\0\0\xB9", 12));

  BLOscTables read;
  file.Open(path, "rb", 1);
  read.Read(file);
  BLSawtoothOsc::BuildTablesInMemory();
  ExpectSameTables(SawtoothTables(), read);
  // The set is scaled so that its largest sample is 1 and falls from the top at phase 0.
  float largest = 0.0f;
  for (size_t i = 0; i < read.GetTables().Size(); ++i)
    for (uint64_t j = 0; j < 4096; ++j)
      largest = std::max(largest, std::fabs(read.GetTables()[i]->Samples()[j]));
  EXPECT_NEAR(largest, 1.0f, 1e-6f);
  EXPECT_GT(read.GetTables()[184]->Samples()[0], 0.0f);
}
