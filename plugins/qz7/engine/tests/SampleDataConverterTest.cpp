// The sample converters: every size and byte order against values worked out by hand from the
// stored codes, the in-place conversion of narrower values (which must run backwards), the
// way back to stored codes, channel blocks, and the choice of converter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "qz7/engine/oscillators/SampleDataConverter.h"

using namespace VEXA_QXR_Lumora;

namespace {

struct Code {
  int bytes;
  int64_t value;  // the stored two's-complement value
  double expected;
};

// Stores `value` in `bytes` bytes of the given order.
std::vector<uint8_t> Store(int64_t value, int bytes, bool big) {
  std::vector<uint8_t> out(static_cast<size_t>(bytes));
  for (int i = 0; i < bytes; ++i) {
    const auto b = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    out[static_cast<size_t>(big ? bytes - 1 - i : i)] = b;
  }
  return out;
}

int64_t Load(const uint8_t* p, int bytes, bool big) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t{p[big ? bytes - 1 - i : i]} << (8 * i);
  const int shift = 64 - 8 * bytes;
  return static_cast<int64_t>(v << shift) >> shift;
}

const Code kCodes[] = {
    {1, -128, -126.0 / 127},
    {1, -127, -1.0},
    {1, 127, 1.0},
    {1, 0, 0.0},
    {1, 5, 5.0 / 127},
    {2, -32768, -32766.0 / 32767},
    {2, -32767, -1.0},
    {2, 32767, 1.0},
    {2, -300, -300.0 / 32767},
    {3, -8388608, -8388606.0 / 8388607},
    {3, -8388607, -1.0},
    {3, 8388607, 1.0},
    {3, 123456, 123456.0 / 8388607},
    {4, -2147483648LL, -1.0},
    {4, 2147483647, 1.0},
    {4, -5, -5.0 / 2147483647},
    {4, 1000000007, 1000000007.0 / 2147483647},
};

}  // namespace

// Each code of each size in both byte orders, converted in place among neighbours, so that a
// forward run over narrower values would overwrite codes before they are read.
TEST(QZ7SampleDataConverter, StoredCodesToFloat) {
  for (const bool big : {false, true}) {
    for (const Code& code : kCodes) {
      SCOPED_TRACE(testing::Message()
                   << code.bytes << " bytes, " << code.value << (big ? " big" : " little"));
      const auto converter =
          SampleDataConverter::Create(static_cast<uint32_t>(code.bytes), 0, 1, big, true);
      // The code surrounded by others: 4 values, the code third.
      const int64_t others[] = {1, -2, code.value, 3};
      std::vector<uint8_t> buffer(4 * sizeof(float));
      for (int i = 0; i < 4; ++i) {
        const auto bytes = Store(others[i], code.bytes, big);
        std::memcpy(buffer.data() + i * code.bytes, bytes.data(), bytes.size());
      }
      converter->ConvertInPlace(buffer.data(), 4);
      float out[4];
      std::memcpy(out, buffer.data(), sizeof out);
      EXPECT_EQ(out[2], static_cast<float>(code.expected));
      const double max = std::ldexp(1.0, 8 * code.bytes - 1) - 1;
      EXPECT_EQ(out[0], static_cast<float>(1 / max));
      EXPECT_EQ(out[1], static_cast<float>(-2 / max));
      EXPECT_EQ(out[3], static_cast<float>(3 / max));
    }
  }
}

TEST(QZ7SampleDataConverter, FloatToStoredCodes) {
  struct Row {
    float x;
    int64_t code[4];  // for 1, 2, 3 and 4 bytes
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Row rows[] = {
      {1.0f, {127, 32767, 8388607, 2147483647}},
      {7.5f, {127, 32767, 8388607, 2147483647}},
      {-1.0f, {-127, -32767, -8388607, -2147483647}},
      {-3.0f, {-127, -32767, -8388607, -2147483647}},
      {0.5f, {63, 16383, 4194303, 1073741823}},
      {-0.5f, {-63, -16383, -4194304, -1073741823}},
      {0.0f, {0, 0, 0, 0}},
      {nan, {127, 32767, 8388607, 2147483647}},
  };
  for (const bool big : {false, true}) {
    for (int bytes = 1; bytes <= 4; ++bytes) {
      const auto converter =
          SampleDataConverter::Create(static_cast<uint32_t>(bytes), 0, 1, big, true);
      for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << bytes << " bytes, x " << row.x << (big ? " big" : ""));
        uint8_t stored[4] = {};
        converter->ConvertFromFloat(stored, &row.x, 0, 1);
        EXPECT_EQ(Load(stored, bytes, big), row.code[bytes - 1]);
      }
    }
  }
}

// Two channels kept in one block each: frames interleave on the way out and separate on the
// way in, and a round trip keeps every value that a 16-bit code can hold.
TEST(QZ7SampleDataConverter, ChannelBlocksRoundTrip) {
  const auto converter = SampleDataConverter::Create(2, 2, 2, true, true);
  const int frames = 5;
  std::vector<float> blocks(2 * 8);  // source read from frame offset 1: start 2 values in
  for (int c = 0; c < 2; ++c)
    for (int f = 0; f < frames; ++f)
      blocks[2 + c * frames + f] = (c ? -1.0f : 1.0f) * (f + 1) / 8.0f;
  std::vector<uint8_t> stored(2 * frames * 2);
  converter->ConvertFromFloat(stored.data(), blocks.data(), 1, frames);
  // Interleaved: frame f holds channel 0 then channel 1.
  EXPECT_EQ(Load(&stored[0], 2, true), static_cast<int64_t>(32767 * (1.0 / 8)));
  EXPECT_EQ(Load(&stored[2], 2, true), static_cast<int64_t>(-32767 * (1.0 / 8)));

  std::vector<uint8_t> source(2 * frames * sizeof(float));
  std::memcpy(source.data(), stored.data(), stored.size());
  std::vector<float> back(2 * frames);
  converter->ConvertToFloat(back.data(), source.data(), frames);
  for (int c = 0; c < 2; ++c)
    for (int f = 0; f < frames; ++f) {
      const double code = std::trunc(blocks[static_cast<size_t>(2 + c * frames + f)] * 32767.0);
      EXPECT_EQ(back[static_cast<size_t>(c * frames + f)], static_cast<float>(code / 32767));
    }
}

TEST(QZ7SampleDataConverter, CreateChoosesBySizeAndOrder) {
  auto format = [](uint32_t a, uint32_t b, bool big) {
    return SampleDataConverter::Create(a, b, 1, big, true)->Format();
  };
  EXPECT_EQ(format(3, 4, false).bits, 32);
  EXPECT_EQ(format(4, 3, true).bits, 32);
  EXPECT_EQ(format(4, 3, true).byteOrder, 1);
  EXPECT_EQ(format(1, 0, false).bits, 8);
  EXPECT_EQ(format(2, 2, false).deinterleave, 1);
  for (const uint32_t size : {0u, 5u, 8u}) {
    SCOPED_TRACE(size);
    const auto generic = SampleDataConverter::Create(size, size, 1, false, true);
    EXPECT_NE(dynamic_cast<GenericDataConverter*>(generic.get()), nullptr);
    std::vector<float> buffer(6, 0.75f);
    generic->ConvertInPlace(buffer.data(), 5);
    EXPECT_EQ(buffer, (std::vector<float>{0, 0, 0, 0, 0, 0.75f}));
  }
  using BigThree = StandardTwosComplementSampleDataConverter<3, 1>;
  EXPECT_NE(dynamic_cast<BigThree*>(SampleDataConverter::Create(3, 1, 1, true, true).get()),
            nullptr);
}
