#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Numpy.h"
#include "qz7/model/Tuning.h"

using namespace VEXA_QXR_Lumora;

namespace {

Tuning EvenTemperedTuning() { return Tuning(u"Even Tempered", std::make_unique<EvenTempered>()); }

// The steps in single precision and the power of two correctly rounded to float (numpy's own
// float32 power of two is off by an ulp at some notes, so it is taken in float64) give the table.
TEST(Tuning, EvenTemperedTableMatchesNumpy) {
  vexatest::Numpy np;
  ASSERT_EQ(0, np.Run(R"(
f32 = np.float32
k = f32(1.0 / 12.0)
n = np.arange(128, dtype=f32)
(np.exp2(((n - f32(57)) * k).astype(np.float64)).astype(f32) * f32(220)).astype(f32).tofile(d + 'notes')
)"));
  const auto expected = np.Read<float>("notes");
  ASSERT_EQ(128u, expected.size());
  const Tuning tuning = EvenTemperedTuning();
  for (int32_t n = 0; n < 128; ++n) {
    EXPECT_EQ(expected[size_t(n)], tuning.GetNoteFrequency(n)) << n;
    EXPECT_EQ(tuning.GetPitchFrequency(float(n)), tuning.GetNoteFrequency(n)) << n;
  }
  EXPECT_EQ(220.0f, tuning.GetNoteFrequency(57));
  EXPECT_EQ(440.0f, tuning.GetNoteFrequency(69));
  EXPECT_NEAR(8.1758, tuning.GetNoteFrequency(0), 1e-4);
  EXPECT_NEAR(12543.85, tuning.GetNoteFrequency(127), 0.01);
}

TEST(Tuning, NotesOutsideTheTableAndFractionalPitches) {
  const Tuning tuning = EvenTemperedTuning();
  const struct {
    int32_t note, from;
  } rows[] = {{-5, 0},    {0, 0},     {INT32_MIN, 0},  {127, 127},
              {128, 127}, {200, 127}, {INT32_MAX, 127}};
  for (const auto& r : rows)
    EXPECT_EQ(tuning.GetNoteFrequency(r.from), tuning.GetNoteFrequency(r.note)) << r.note;
  EXPECT_EQ(exp2f(0.5f * float(1.0 / 12.0)) * 220.0f, tuning.GetPitchFrequency(57.5f));
  EXPECT_NEAR(226.4465, tuning.GetPitchFrequency(57.5f), 1e-3);

  const EvenTempered method;
  EXPECT_EQ(69.0f, method.FrequencyToPitch(440.0f));
  EXPECT_EQ(57.0f, method.FrequencyToPitch(220.0f));
  EXPECT_EQ(-std::numeric_limits<float>::infinity(), method.FrequencyToPitch(0.0f));
  EXPECT_EQ(u"Even Tempered", tuning.GetName());
  EXPECT_EQ(0x54554E45u, tuning.GetTypeCode());
  EXPECT_EQ(1, tuning.GetVersion());
}

// A method with a table of its own, to see that a stream carries the table and not the method.
class Stretched : public TuningMethod {
 public:
  explicit Stretched(int* alive = nullptr) : fAlive(alive) {
    if (fAlive) ++*fAlive;
  }
  ~Stretched() override {
    if (fAlive) --*fAlive;
  }
  float PitchToFrequency(float pitch) const override { return 100.0f + pitch * 3.5f; }
  float FrequencyToPitch(float hz) const override { return (hz - 100.0f) / 3.5f; }

 private:
  int* fAlive;
};

TEST(Tuning, StreamRoundTrip) {
  const Tuning written(u"Stretch \u00e9t\u00e9", std::make_unique<Stretched>());
  ByteMarshal::GrowableByteBuffer buffer;
  ByteMarshal::BytesWriter out(&buffer);
  written.Write(out);
  // The name in UTF-8 behind its length, then 128 floats.
  EXPECT_EQ(4 + 13 + 128 * 4, buffer.GetSize());

  Tuning read = EvenTemperedTuning();
  ByteMarshal::BytesReader in(&buffer);
  read.Read(in, 1);
  EXPECT_EQ(buffer.GetSize(), in.GetPosition());
  EXPECT_EQ(u"Stretch \u00e9t\u00e9", read.GetName());
  for (int32_t n = 0; n < 128; ++n)
    EXPECT_EQ(100.0f + float(n) * 3.5f, read.GetNoteFrequency(n)) << n;
  // Fractional pitches still come from the reader's own method.
  EXPECT_EQ(EvenTempered().PitchToFrequency(60.5f), read.GetPitchFrequency(60.5f));
}

TEST(Tuning, OtherVersionsAndShortStreamsChangeNothing) {
  const Tuning written(u"Stretch", std::make_unique<Stretched>());
  ByteMarshal::GrowableByteBuffer buffer;
  ByteMarshal::BytesWriter out(&buffer);
  written.Write(out);

  for (int32_t version : {0, 2}) {
    Tuning t = EvenTemperedTuning();
    ByteMarshal::BytesReader in(&buffer);
    t.Read(in, version);
    EXPECT_EQ(0, in.GetPosition());
    EXPECT_EQ(u"Even Tempered", t.GetName());
    EXPECT_EQ(440.0f, t.GetNoteFrequency(69));
  }
  const ByteBlock whole = buffer.GetBytes();
  for (int32_t size : {0, 3, 4 + 7, 4 + 7 + 4 * 127 + 3}) {
    ByteMarshal::ExternalReadableByteBuffer cut(whole.Data(), size);
    ByteMarshal::BytesReader in(&cut);
    Tuning t = EvenTemperedTuning();
    EXPECT_ANY_THROW(t.Read(in, 1)) << size;
    EXPECT_EQ(u"Even Tempered", t.GetName()) << size;
    EXPECT_EQ(440.0f, t.GetNoteFrequency(69)) << size;
  }
  // A name length beyond the bytes there is refused before anything is allocated.
  uint8_t huge[8] = {0xF0, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c', 'd'};
  ByteMarshal::ExternalReadableByteBuffer lying(huge, 8);
  ByteMarshal::BytesReader in(&lying);
  Tuning t = EvenTemperedTuning();
  EXPECT_THROW(t.Read(in, 1), std::length_error);
  EXPECT_EQ(u"Even Tempered", t.GetName());
}

TEST(TuningMap, StartsEvenTemperedAndReplacesByKey) {
  TuningMap map;
  ASSERT_EQ(1u, map.Size());
  ASSERT_NE(nullptr, map.Get(0));
  EXPECT_EQ(u"Even Tempered", map.Get(0)->GetName());
  EXPECT_EQ(nullptr, map.Get(1));

  int alive = 0;
  map.Set(0, std::make_unique<Tuning>(u"First", std::make_unique<Stretched>(&alive)));
  EXPECT_EQ(1, alive);
  EXPECT_EQ(u"First", map.Get(0)->GetName());
  map.Set(0, std::make_unique<Tuning>(u"Second", std::make_unique<Stretched>(&alive)));
  EXPECT_EQ(1, alive);  // the first tuning went with its method
  map.Set(5, std::make_unique<Tuning>(u"Five", std::make_unique<Stretched>(&alive)));
  EXPECT_EQ(2, alive);
  EXPECT_EQ(2u, map.Size());
  EXPECT_EQ(u"Second", map.Get(0)->GetName());
  EXPECT_EQ(u"Five", map.Get(5)->GetName());
  {
    TuningMap other;
    other.Set(1, std::make_unique<Tuning>(u"Gone", std::make_unique<Stretched>(&alive)));
    EXPECT_EQ(3, alive);
  }
  EXPECT_EQ(2, alive);
  EXPECT_THROW(Tuning(u"None", nullptr), std::invalid_argument);
}

}  // namespace
