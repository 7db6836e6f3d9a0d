// The delay line: fractional reads, gradual clearing in slices, block writes and resizing.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "qz7/engine/filters/DelayLine.h"

using VEXA_QXR_Lumora::DelayLine;

namespace {

// A line of length n whose sample k back is 100 + k.
void FillAges(DelayLine<float>& line, int n) {
  line.Resize(n);
  for (int i = n - 1; i >= 0; --i) line.Write(100.0f + static_cast<float>(i));
}

TEST(DelayLine, FractionalReadsRoundUpAndWeighTheNewerSample) {
  DelayLine<float> line;
  FillAges(line, 16);
  struct Case {
    float h, expected;
  } cases[] = {
      {0.0f, 100.0f},  {2.0f, 102.0f},
      {3.0f, 103.0f},  {2.25f, 0.75f * 102.0f + 0.25f * 103.0f},
      {0.5f, 100.5f},  {13.75f, 0.25f * 113.0f + 0.75f * 114.0f},
      {14.0f, 114.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(line.ReadInterpolated(c.h), c.expected) << c.h;
  // The read wraps around the buffer's end wherever the position stands.
  for (int shift = 0; shift < 16; ++shift) {
    std::vector<float> ages(16);
    for (int k = 0; k < 16; ++k) ages[static_cast<size_t>(k)] = line.ReadBack(k);
    line.Write(99.0f);
    EXPECT_EQ(line.ReadInterpolated(0.0f), 99.0f);
    for (int k = 0; k < 14; ++k)
      EXPECT_EQ(line.ReadInterpolated(static_cast<float>(k + 1)), ages[static_cast<size_t>(k)]);
    EXPECT_TRUE(line.CheckInvariants());
  }
}

TEST(DelayLine, ClearAheadSlicesZeroEverySlotOnce) {
  struct Case {
    int length, position;
    std::vector<int> slices;
    int endPosition;
  } cases[] = {
      {25, 5, {10, 10, 5}, 5},  // 6..15, 16..24 and 0, 1..5
      {25, 5, {19}, 24},        // ends exactly on the last slot
      {25, 24, {3, 22}, 24},    // starts at slot 0
      {25, 7, {25}, 0},         // the whole line at once
      {25, 0, {24, 1}, 0},
  };
  for (const Case& c : cases) {
    DelayLine<float> line;
    line.Resize(c.length);
    for (int i = 0; i < c.length; ++i) line.Write(1.0f);
    while (line.Position() != c.position) line.Write(1.0f);
    int cleared = 0;
    for (int n : c.slices) {
      line.ClearAhead(n);
      cleared += n;
      int zeros = 0;
      for (int i = 0; i < c.length; ++i) zeros += line.Data()[i] == 0.0f;
      // Each slice zeroes slots not cleared before: the count grows by exactly the slice.
      EXPECT_EQ(zeros, cleared) << c.length << " " << c.position << " " << n;
    }
    EXPECT_EQ(line.Position(), c.endPosition);
    line.Write(2.0f);
    EXPECT_EQ(line.Data()[(c.endPosition + 1) % c.length], 2.0f);
  }
}

TEST(DelayLine, WriteBlockMatchesSingleWrites) {
  DelayLine<float> a, b;
  a.Resize(7);
  b.Resize(7);
  std::vector<float> x(17);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(i) + 1.0f;
  for (int first : {3, 5}) {
    for (int i = 0; i < first; ++i) a.Write(x[static_cast<size_t>(i)]);
    b.WriteBlock(first, x.data());
    for (int i = first; i < 17; ++i) a.Write(x[static_cast<size_t>(i)]);
    b.WriteBlock(17 - first, x.data() + first);
    EXPECT_EQ(a.Position(), b.Position());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(a.Data()[i], b.Data()[i]);
  }
}

TEST(DelayLine, ResizeFreeAndAFailedAllocation) {
  DelayLine<float> line;
  EXPECT_TRUE(line.CheckInvariants());
  line.Free();  // nothing to free
  EXPECT_EQ(line.Length(), 0);
  FillAges(line, 10);
  const auto buffer = reinterpret_cast<uintptr_t>(line.Data());
  const int position = line.Position();
  line.Resize(10);  // the same length zeroes in place
  EXPECT_EQ(reinterpret_cast<uintptr_t>(line.Data()), buffer);
  EXPECT_EQ(line.Position(), position);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(line.ReadBack(k), 0.0f);

  FillAges(line, 12);
  line.Write(1.0f);
  EXPECT_EQ(line.Position(), 1);
  line.Resize(5);
  EXPECT_EQ(line.Position(), 0);
  EXPECT_EQ(line.Length(), 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(line.ReadBack(k), 0.0f);

  // A request that cannot be allocated leaves the old line whole and usable.
  FillAges(line, 8);
  EXPECT_THROW(line.Resize(-1), std::bad_alloc);
  EXPECT_EQ(line.Length(), 8);
  EXPECT_TRUE(line.CheckInvariants());
  for (int k = 0; k < 8; ++k) EXPECT_EQ(line.ReadBack(k), 100.0f + static_cast<float>(k));
  line.Write(1.0f);
  EXPECT_EQ(line.ReadInterpolated(0.0f), 1.0f);

  line.Free();
  EXPECT_EQ(line.Length(), 0);
  EXPECT_EQ(line.Position(), 0);
  EXPECT_EQ(line.Data(), nullptr);
  EXPECT_TRUE(line.CheckInvariants());
}

}  // namespace
