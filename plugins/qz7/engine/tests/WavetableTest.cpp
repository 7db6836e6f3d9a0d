// Wavetable files: level 0 and the upper levels against sox's reading of the same samples in
// every size and byte order, the guard samples, the one-level form without a table chunk,
// files that must be refused, samples too wide to play, a file changed after the scan, the
// user count driving the background loads, and the list order.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <stdexcept>
#include <thread>

#include "Failure.h"
#include "TempDir.h"
#include "WavetableFixtures.h"
#include "qz7/engine/oscillators/MultiResWavetable.h"

using namespace VEXA_QXR_Lumora;
using qz7test::Fixture;
using qz7test::WaitForWorker;

using qz7test::Failure;

namespace {

// What our reading of a sample must be, from sox's: sox divides the code by 2^(n-1), we by
// 2^(n-1) - 1 and read the most negative code as two above itself.
float Expected(float soxValue, int bits) {
  const double half = std::ldexp(1.0, bits - 1);
  double code = static_cast<double>(soxValue) * half;
  if (bits <= 24) code = std::round(code);
  if (code <= -half) code = -half + 2;
  return static_cast<float>(code / (half - 1));
}

// Compares level `level` of `table` (every frame with its guards) with sox's samples.
void ExpectLevel(const MultiResWavetable& table, uint32_t level, const std::vector<float>& sox,
                 int bits) {
  const uint32_t frames = table.Frames();
  const uint32_t c = table.Cycle();
  for (uint32_t f = 0; f < frames; ++f) {
    const float* frame = table.FramePointer(level, f);
    ASSERT_NE(frame, nullptr);
    for (uint32_t i = 0; i < c; ++i) {
      const float want = Expected(sox[(level * frames + f) * c + i], bits);
      if (bits == 32)
        ASSERT_NEAR(frame[i], want, 2e-7) << "level " << level << " frame " << f << " sample " << i;
      else
        ASSERT_EQ(frame[i], want) << "level " << level << " frame " << f << " sample " << i;
    }
    EXPECT_EQ(frame[-2], frame[c - 2]);
    EXPECT_EQ(frame[-1], frame[c - 1]);
    EXPECT_EQ(frame[c], frame[0]);
    EXPECT_EQ(frame[c + 1], frame[1]);
  }
}

}  // namespace

TEST(QZ7Wavetable, LevelsAgreeWithSoxInEverySizeAndByteOrder) {
  for (const int bits : {8, 16, 24, 32}) {
    for (const bool big : {false, true}) {
      const std::string name = "s" + std::to_string(bits) + (big ? "be" : "le");
      SCOPED_TRACE(name);
      const auto sox = qz7test::ReadFloats(Fixture(name + ".f32"));
      ASSERT_EQ(sox.size(), 3u * 4 * 64);
      MultiResWavetable table(Fixture(name + ".wavetable"));
      const WavetableHeader& h = table.Header();
      EXPECT_EQ(h.bigEndian, big ? 1 : 0);
      EXPECT_EQ(h.levels, 3u);
      EXPECT_EQ(h.frames, 4u);
      EXPECT_EQ(h.cycle, 64u);
      EXPECT_EQ(h.paddedCycle, 68u);
      EXPECT_EQ(h.bitsPerSample, bits);
      EXPECT_EQ(h.bytesPerSample, bits / 8);
      EXPECT_EQ(h.totalSamples, 3 * 4 * 64);
      EXPECT_EQ(h.limits, (std::vector<float>{0.01f, 0.02f, 0.04f}));
      EXPECT_EQ(table.FramesMinusOne(), 3.0f);
      EXPECT_EQ(table.FrameStep(), 1.0f / 3.0f);
      EXPECT_EQ(table.FramePointer(0, 0), nullptr);

      table.LoadFile();
      ExpectLevel(table, 0, sox, bits);
      // Absent upper levels read as level 0.
      EXPECT_EQ(table.FramePointer(2, 1), table.FramePointer(0, 1));

      table.RequestLoad();
      WaitForWorker(table);
      ASSERT_TRUE(table.UpperLevelsLoaded());
      for (uint32_t level = 1; level < 3; ++level) ExpectLevel(table, level, sox, bits);

      table.ReleaseUse();
      WaitForWorker(table);
      EXPECT_FALSE(table.UpperLevelsLoaded());
    }
  }
}

TEST(QZ7Wavetable, FileWithoutTableChunkIsOneLevelOf256SampleCycles) {
  MultiResWavetable table(Fixture("plain.wavetable"));
  EXPECT_EQ(table.Levels(), 1u);
  EXPECT_EQ(table.Cycle(), 256u);
  EXPECT_EQ(table.Frames(), 3u);  // 868 samples: the last 100 are not a whole cycle
  EXPECT_EQ(table.Header().totalSamples, 868);
  ASSERT_EQ(table.Limits().size(), 1u);
  EXPECT_EQ(table.Limits()[0], std::numeric_limits<float>::infinity());
  table.LoadFile();
  ExpectLevel(table, 0, qz7test::ReadFloats(Fixture("plain.f32")), 16);
  // One level: the first user gets an empty upper buffer, nothing is read.
  table.RequestLoad();
  WaitForWorker(table);
  EXPECT_TRUE(table.UpperLevelsLoaded());
  table.ReleaseUse();
  WaitForWorker(table);
}

TEST(QZ7Wavetable, FilesThatCannotBeDescribedAreRefused) {
  const char* refused[] = {"truncated",     "tiny",      "nochannels",  "narrowalign",
                           "nofmt",         "shortdata", "datapastend", "toomanylevels",
                           "limitsoutside", "nanlimit",  "descending",  "oneframe",
                           "onesample",     "hugecycle"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Failure([&] { MultiResWavetable t(Fixture(std::string(name) + ".wavetable")); }),
              "file read error");
  }
  EXPECT_EQ(Failure([&] { MultiResWavetable t(Fixture("absent.wavetable")); }), "file open error");
}

TEST(QZ7Wavetable, SamplesWiderThanFourBytesPlaySilence) {
  MultiResWavetable table(Fixture("wide8.wavetable"));
  EXPECT_EQ(table.Header().bytesPerSample, 8);
  table.LoadFile();
  table.RequestLoad();
  WaitForWorker(table);
  for (uint32_t level = 0; level < 3; ++level)
    for (uint32_t f = 0; f < 4; ++f) {
      const float* frame = table.FramePointer(level, f);
      for (int i = -2; i < 66; ++i) ASSERT_EQ(frame[i], 0.0f);
    }
  table.ReleaseUse();
  WaitForWorker(table);
}

TEST(QZ7Wavetable, FileChangedAfterTheScan) {
  vexatest::TempDir dir("qz7wt");
  const auto path = dir.File("t.wavetable");
  namespace fs = std::filesystem;
  fs::copy_file(Fixture("s16le.wavetable"), path);
  MultiResWavetable unloaded(path);
  MultiResWavetable loaded(path);
  loaded.LoadFile();
  fs::copy_file(Fixture("s16be.wavetable"), path, fs::copy_options::overwrite_existing);
  EXPECT_EQ(Failure([&] { unloaded.LoadFile(); }), "file data changed");
  // The background load leaves the table at level 0.
  loaded.RequestLoad();
  WaitForWorker(loaded);
  EXPECT_FALSE(loaded.UpperLevelsLoaded());
  loaded.ReleaseUse();
  WaitForWorker(loaded);
}

// Requests and releases from two threads in any interleaving: once the worker is idle the
// upper levels are loaded exactly when the table has users.
TEST(QZ7Wavetable, UpperLevelsFollowTheUsersInAnyOrder) {
  MultiResWavetable table(Fixture("s24be.wavetable"));
  table.LoadFile();
  const auto sox = qz7test::ReadFloats(Fixture("s24be.f32"));
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    auto churn = [&table](unsigned seed) {
      std::mt19937 random(seed);
      for (int i = 0; i < 200; ++i) {
        table.RequestLoad();
        if (random() % 3 == 0) std::this_thread::yield();
        table.ReleaseUse();
      }
    };
    const bool keep = round % 2 == 0;
    if (keep) table.RequestLoad();
    std::thread a(churn, 2 * round + 1);
    std::thread b(churn, 2 * round + 2);
    a.join();
    b.join();
    WaitForWorker(table);
    EXPECT_EQ(table.UpperLevelsLoaded(), keep);
    if (keep) {
      ExpectLevel(table, 2, sox, 24);
      table.ReleaseUse();
      WaitForWorker(table);
      EXPECT_FALSE(table.UpperLevelsLoaded());
    }
  }
  // Request, release, request in quick succession end loaded.
  table.RequestLoad();
  table.ReleaseUse();
  table.RequestLoad();
  WaitForWorker(table);
  EXPECT_TRUE(table.UpperLevelsLoaded());
  EXPECT_EQ(table.Users(), 1);
  table.ReleaseUse();
  WaitForWorker(table);
}

// The list is in the order of names that users see: case ignored, digit runs as numbers. Names
// that differ only in case are one entry, holding the table added last under the first name.
TEST(QZ7Wavetable, ListIsInNameOrderAndReplacesByName) {
  MultiResWavetableMgr mgr;
  auto make = [] { return std::make_unique<MultiResWavetable>(Fixture("five.wavetable")); };
  const struct {
    const char16_t* name;
    const char16_t* entry;  // the entry that holds this table afterwards; null: replaced
  } added[] = {{u"Wave 10", u"Wave 10"}, {u"B", nullptr}, {u"wave 2", u"wave 2"},
               {u"a", nullptr},          {u"A", u"a"},    {u"B", u"B"},
               {u"Wave 9", u"Wave 9"}};
  std::vector<MultiResWavetable*> tables;
  for (const auto& a : added) {
    auto table = make();
    tables.push_back(table.get());
    mgr.Add(a.name, std::move(table));
  }
  const std::u16string order[] = {u"a", u"B", u"wave 2", u"Wave 9", u"Wave 10"};
  ASSERT_EQ(mgr.GetCount(), 5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(mgr.GetEntry(i).name, order[i]) << i;
  // Every table is held by its entry unless a later one of the same name replaced it.
  for (size_t i = 0; i < std::size(added); ++i) {
    int32_t held = -1;
    for (int32_t e = 0; e < mgr.GetCount(); ++e)
      if (mgr.GetWavetable(e) == tables[i]) held = e;
    if (!added[i].entry) {
      EXPECT_EQ(held, -1) << i;
      continue;
    }
    ASSERT_GE(held, 0) << i;
    EXPECT_EQ(mgr.GetEntry(held).name, added[i].entry) << i;
  }
}

// The factory set the build writes into the data folder: every file describes itself and
// loads.
TEST(QZ7Wavetable, FactorySetLoads) {
  const char* dir = std::getenv("QZ7_FACTORY_WAVETABLES");
  ASSERT_NE(dir, nullptr);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".wavetable") continue;
    SCOPED_TRACE(entry.path().string());
    MultiResWavetable table(entry.path().string());
    EXPECT_EQ(table.Levels(), 10u);
    EXPECT_GE(table.Frames(), 2u);
    table.LoadFile();
    float peak = 0.0f;
    for (uint32_t f = 0; f < table.Frames(); ++f)
      for (uint32_t i = 0; i < table.Cycle(); ++i)
        peak = std::max(peak, std::fabs(table.FramePointer(0, f)[i]));
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 1.0f);
    ++count;
  }
  EXPECT_GE(count, 5);
}
