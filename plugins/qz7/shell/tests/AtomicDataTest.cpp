#include "qz7/shell/AtomicData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace VEXA_QXR_Lumora {
namespace {

// A change list as its users keep it: sorted by id, a repeated id takes the new value.
struct ChangeList {
  std::vector<std::pair<int32_t, float>> entries;
  void Set(int32_t id, float value) {
    auto it = std::lower_bound(entries.begin(), entries.end(), std::make_pair(id, -1e30f));
    if (it != entries.end() && it->first == id) {
      it->second = value;
    } else {
      entries.insert(it, {id, value});
    }
  }
};
using List = std::vector<std::pair<int32_t, float>>;

struct ProgramChange {
  int32_t code = 0;
  uint8_t source = 0;
};

void Publish(AtomicData<ChangeList>& data, std::initializer_list<std::pair<int32_t, float>> e) {
  AtomicData<ChangeList>::Writer writer(data);
  for (const auto& [id, value] : e) writer.slot().Set(id, value);
}

// Takes what a reader sees and, when fresh, empties it as the consumers do.
std::pair<bool, List> Take(AtomicData<ChangeList>& data) {
  AtomicData<ChangeList>::Reader reader(data);
  List seen = reader.slot().entries;
  if (reader.fresh()) reader.slot().entries.clear();
  return {reader.fresh(), seen};
}

TEST(AtomicData, ReaderBeforeAnyWriterIsNotFreshAndSeesDefaults) {
  AtomicData<ProgramChange> data;
  {
    AtomicData<ProgramChange>::Reader reader(data);
    EXPECT_FALSE(reader.fresh());
    EXPECT_EQ(0, reader.slot().code);
    EXPECT_EQ(0, reader.slot().source);
  }
  EXPECT_EQ(0u, data.State());
}

TEST(AtomicData, PublicationsBeforeAReadArriveTogether) {
  AtomicData<ProgramChange> programs;
  {
    AtomicData<ProgramChange>::Writer w(programs);
    w.slot() = {0x0105, 1};
  }
  {
    AtomicData<ProgramChange>::Writer w(programs);
    w.slot() = {0x0207, 0};
  }
  {
    AtomicData<ProgramChange>::Reader r(programs);
    EXPECT_TRUE(r.fresh());
    EXPECT_EQ(0x0207, r.slot().code);
    EXPECT_EQ(0, r.slot().source);
  }
  {
    AtomicData<ProgramChange>::Reader r(programs);  // nothing new: same slot again
    EXPECT_FALSE(r.fresh());
    EXPECT_EQ(0x0207, r.slot().code);
  }

  AtomicData<ChangeList> changes;
  Publish(changes, {{7, 0.5f}, {3, 0.25f}});
  Publish(changes, {{5, 1.0f}, {7, 0.75f}});
  EXPECT_EQ((std::pair<bool, List>{true, {{3, 0.25f}, {5, 1.0f}, {7, 0.75f}}}), Take(changes));
  // The writer goes on in the slot the reader emptied.
  Publish(changes, {{9, 2.0f}});
  EXPECT_EQ((std::pair<bool, List>{true, {{9, 2.0f}}}), Take(changes));
  EXPECT_EQ((std::pair<bool, List>{false, {}}), Take(changes));
}

TEST(AtomicData, ReaderDuringAWriteKeepsItsSlot) {
  AtomicData<ChangeList> data;
  Publish(data, {{1, 1.0f}});
  {
    AtomicData<ChangeList>::Reader r(data);
    ASSERT_TRUE(r.fresh());  // taken, left as it is
  }
  {
    AtomicData<ChangeList>::Writer w(data);
    w.slot().Set(2, 2.0f);
    const auto [fresh, seen] = Take(data);
    EXPECT_FALSE(fresh);
    EXPECT_EQ((List{{1, 1.0f}}), seen);
  }
  EXPECT_EQ((std::pair<bool, List>{true, {{2, 2.0f}}}), Take(data));
}

TEST(AtomicData, PublicationWhileTheReaderHoldsItsSlotReachesTheNextReader) {
  AtomicData<ChangeList> data;
  Publish(data, {{1, 1.0f}});
  {
    AtomicData<ChangeList>::Reader r(data);
    ASSERT_TRUE(r.fresh());
    Publish(data, {{4, 4.0f}});
    EXPECT_EQ((List{{1, 1.0f}}), r.slot().entries);  // the reader's record is untouched
    r.slot().entries.clear();
  }
  EXPECT_EQ((std::pair<bool, List>{true, {{4, 4.0f}}}), Take(data));
}

TEST(AtomicData, ScopesLeftByExceptionsStillRelease) {
  AtomicData<ProgramChange> data;
  EXPECT_THROW(
      {
        AtomicData<ProgramChange>::Writer w(data);
        w.slot().code = 9;
        throw std::runtime_error("x");
      },
      std::runtime_error);
  EXPECT_EQ(AtomicData<ProgramChange>::kPublished, data.State());
  EXPECT_THROW(
      {
        AtomicData<ProgramChange>::Reader r(data);
        EXPECT_TRUE(r.fresh());
        throw std::runtime_error("x");
      },
      std::runtime_error);
  EXPECT_EQ(AtomicData<ProgramChange>::kIndex, data.State());
}

// One producer and one consumer on their own threads: every record the reader takes is whole
// (no mix of two publications), ids only grow, and the last publication arrives.
TEST(AtomicData, TwoThreadsHandOverWholeRecords) {
  struct Record {
    int64_t serial = 0;
    int64_t copies[8] = {};
  };
  AtomicData<Record> data;
  constexpr int64_t kCount = 20000;
  std::thread producer([&] {
    for (int64_t s = 1; s <= kCount; ++s) {
      AtomicData<Record>::Writer w(data);
      w.slot().serial = s;
      for (int64_t& c : w.slot().copies) c = s * 3;
    }
  });
  int64_t last = 0;
  int64_t torn = 0;
  int64_t backwards = 0;
  while (last != kCount) {
    AtomicData<Record>::Reader r(data);
    if (!r.fresh()) {
      std::this_thread::yield();
      continue;
    }
    const Record& rec = r.slot();
    for (int64_t c : rec.copies) torn += c != rec.serial * 3 ? 1 : 0;
    backwards += rec.serial <= last ? 1 : 0;
    last = rec.serial;
  }
  producer.join();
  EXPECT_EQ(0, torn);
  EXPECT_EQ(0, backwards);
}

}  // namespace
}  // namespace VEXA_QXR_Lumora
