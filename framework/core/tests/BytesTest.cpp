#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/bytes/ByteBlock.h"
#include "core/bytes/ByteBuffers.h"
#include "core/bytes/BytesMarshaller.h"

using namespace ByteMarshal;

namespace {

template <typename E, typename F>
std::string ThrownText(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "<nothing thrown>";
}

std::vector<uint8_t> Bytes(const ByteBlock& b) { return b.Vector(); }

// Every item kind the marshallers move, serialised by one routine.
struct Record {
  double d[2] = {};
  float f = 0;
  int64_t i64 = 0;
  int32_t i32 = 0;
  int16_t i16 = 0;
  int8_t i8 = 0;
  uint64_t u64 = 0;
  uint32_t u32 = 0;
  uint16_t u16 = 0;
  uint8_t u8 = 0;
  bool flags[3] = {};
  std::string narrow;
  WideString wide;
  std::string empty;

  void Serialize(BytesMarshaller& m) {
    m.Marshal(d, 2);
    m.Marshal(f);
    m.Marshal(i64);
    m.Marshal(i32);
    m.Marshal(i16);
    m.Marshal(i8);
    m.Marshal(u64);
    m.Marshal(u32);
    m.Marshal(u16);
    m.Marshal(u8);
    m.Marshal(flags, 3);
    m.Marshal(narrow);
    m.Marshal(wide);
    m.Marshal(empty);
  }

  bool operator==(const Record& o) const {
    return std::memcmp(d, o.d, sizeof d) == 0 && std::memcmp(&f, &o.f, 4) == 0 && i64 == o.i64 &&
           i32 == o.i32 && i16 == o.i16 && i8 == o.i8 && u64 == o.u64 && u32 == o.u32 &&
           u16 == o.u16 && u8 == o.u8 && std::memcmp(flags, o.flags, 3) == 0 &&
           narrow == o.narrow && wide == o.wide && empty == o.empty;
  }
};

Record SampleRecord() {
  Record r;
  r.d[0] = -1.0 / 3.0;
  r.d[1] = std::numeric_limits<double>::infinity();
  r.f = 1.5e-40f;  // a denormal travels unchanged
  r.i64 = INT64_MIN + 7;
  r.i32 = -123456789;
  r.i16 = -32768;
  r.i8 = -5;
  r.u64 = 0xFEDCBA9876543210ull;
  r.u32 = 0xDEADBEEF;
  r.u16 = 0xABCD;
  r.u8 = 0xFF;
  r.flags[0] = true;
  r.flags[2] = true;
  r.narrow = std::string("bin\0ary", 7);
  r.wide = u"caf\u00E9 \U0001F3B5 \u65E5";
  return r;
}

}  // namespace

TEST(Bytes, EveryItemKindRoundTripsThroughEveryWriterBuffer) {
  Record in = SampleRecord();
  ByteBlock counted = MarshalToBytes([&](BytesMarshaller& m) { in.Serialize(m); });

  GrowableByteBuffer growable(4);
  BytesWriter gw(&growable);
  in.Serialize(gw);
  EXPECT_EQ(counted.Size(), gw.GetPosition());
  EXPECT_EQ(Bytes(counted), Bytes(growable.GetBytes()));

  InternalByteBuffer internal(counted.Size());
  BytesWriter iw(&internal);
  in.Serialize(iw);
  EXPECT_EQ(Bytes(counted), Bytes(internal.GetBytes()));

  for (const ReadableByteBuffer* source :
       std::initializer_list<const ReadableByteBuffer*>{&growable, &internal}) {
    Record out;
    BytesReader reader(source);
    out.Serialize(reader);
    EXPECT_TRUE(in == out);
    EXPECT_EQ(0, reader.Remaining());
  }
}

TEST(Bytes, LayoutIsLittleEndianUnpaddedWithLengthPrefixedStrings) {
  ByteBlock block = MarshalToBytes([](BytesMarshaller& m) {
    int32_t i = 0x01020304;
    uint16_t s = 0xA1B2;
    double one = 1.0;
    std::string abc = "abc";
    WideString e = u"\u00E9";
    m.Marshal(i);
    m.Marshal(s);
    m.Marshal(one);
    m.Marshal(abc);
    m.Marshal(e);
  });
  const std::vector<uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0xB2, 0xA1, 0, 0,    0,
                                         0,    0,    0,    0xF0, 0x3F, 3,    0, 0,    0,
                                         'a',  'b',  'c',  2,    0,    0,    0, 0xC3, 0xA9};
  EXPECT_EQ(expected, Bytes(block));
}

TEST(Bytes, CounterCountsAndTwoPassConversionMatches) {
  details::BytesCounter counter;
  EXPECT_FALSE(counter.IsReader());
  EXPECT_EQ(int32_t(0xFFFFFFFFu), counter.Remaining());
  auto routine = [](BytesMarshaller& m) {
    double d = 2;
    int32_t i = 3;
    std::string s = "abc";
    m.Marshal(d);
    m.Marshal(i);
    m.Marshal(s);
  };
  routine(counter);
  EXPECT_EQ(19, counter.GetPosition());
  EXPECT_EQ(19, MarshalToBytes(routine).Size());
  EXPECT_EQ(0, MarshalToBytes([](BytesMarshaller&) {}).Size());
}

TEST(Bytes, ScalarAsEightBytes) {
  ByteBlock b = DoubleToBytes(-0.25);
  ASSERT_EQ(8, b.Size());
  EXPECT_EQ(-0.25, BytesToDouble(b));
  EXPECT_THROW(BytesToDouble(ByteBlock(4)), std::length_error);
  EXPECT_THROW(BytesToDouble(ByteBlock(9)), std::length_error);
}

// A reader over each readable buffer kind, asked for more than remains.
TEST(Bytes, ShortReadThrowsTheBuffersTextAndKeepsPosition) {
  const uint8_t raw[6] = {1, 2, 3, 4, 5, 6};
  ExternalReadableByteBuffer external(raw, 6);
  InternalByteBuffer internal(6);
  GrowableByteBuffer growable;
  growable.DoWrite(0, raw, 6);
  struct Row {
    const ReadableByteBuffer* buffer;
    const char* about;
    const char* doRead;
  } rows[] = {
      {&external, "ByteMarshal::ExternalReadableByteBuffer::AboutToRead",
       "ByteMarshal::ExternalReadableByteBuffer::DoRead"},
      {&internal, "ByteMarshal::InternalByteBuffer::AboutToRead",
       "ByteMarshal::InternalByteBuffer::DoRead"},
      {&growable, "ByteMarshal::GrowableByteBuffer::AboutToRead",
       "ByteMarshal::GrowableByteBuffer::DoRead"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.about);
    BytesReader reader(row.buffer);
    uint16_t two;
    reader.Marshal(two);
    EXPECT_EQ(2, reader.GetPosition());
    EXPECT_EQ(row.about, ThrownText<std::length_error>([&] {
                double d;
                reader.Marshal(d);
              }));
    EXPECT_EQ(2, reader.GetPosition());
    EXPECT_EQ(4, reader.Remaining());
    uint32_t four;
    reader.Marshal(four);
    EXPECT_EQ(0, reader.Remaining());

    uint8_t dst[8];
    EXPECT_EQ(6, row.buffer->DoRead(2, dst, 4));
    EXPECT_EQ(row.doRead, ThrownText<std::length_error>([&] { row.buffer->DoRead(3, dst, 4); }));
    // Positions and lengths that would wrap in 32-bit arithmetic are refused, not wrapped.
    EXPECT_EQ(row.about,
              ThrownText<std::length_error>([&] { row.buffer->AboutToRead(INT32_MAX - 1, 4); }));
    EXPECT_EQ(row.about, ThrownText<std::length_error>([&] { row.buffer->AboutToRead(-1, 2); }));
    EXPECT_EQ(row.about, ThrownText<std::length_error>([&] { row.buffer->AboutToRead(0, -1); }));
    reader.SetPosition(INT32_MAX - 2);
    EXPECT_EQ(row.about, ThrownText<std::length_error>([&] { reader.Marshal(four); }));
    EXPECT_EQ(INT32_MAX - 2, reader.GetPosition());
  }
}

TEST(Bytes, ItemCountsThatOverflowAreRefused) {
  uint8_t raw[16] = {};
  ExternalReadableByteBuffer buffer(raw, 16);
  BytesReader reader(&buffer);
  double d[2];
  EXPECT_EQ("BytesMarshaller",
            ThrownText<std::length_error>([&] { reader.Marshal(d, INT32_MAX / 4); }));
  EXPECT_EQ("BytesMarshaller", ThrownText<std::length_error>([&] { reader.Marshal(d, -1); }));
  EXPECT_EQ(0, reader.GetPosition());

  GrowableByteBuffer growable;
  BytesWriter writer(&growable);
  EXPECT_EQ("BytesMarshaller",
            ThrownText<std::length_error>([&] { writer.Marshal(d, INT32_MAX / 2); }));
  writer.SetPosition(INT32_MAX - 4);
  EXPECT_EQ("vector<T> too long", ThrownText<std::length_error>([&] { writer.Marshal(d, 1); }));
  EXPECT_EQ(0, growable.GetSize());

  details::BytesCounter counter;
  counter.SetPosition(INT32_MAX - 4);
  EXPECT_EQ("BytesMarshaller", ThrownText<std::length_error>([&] { counter.Marshal(d, 1); }));
}

// Every truncation of a valid record, each in a heap block of exactly that size, fails with
// a length_error and never reads past the block (AddressSanitizer watches).
TEST(Bytes, EveryTruncationFailsCleanly) {
  Record in = SampleRecord();
  ByteBlock full = MarshalToBytes([&](BytesMarshaller& m) { in.Serialize(m); });
  for (int32_t n = 0; n < full.Size(); ++n) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size_t(n) + (n == 0)]);
    std::memcpy(exact.get(), full.Data(), size_t(n));
    Record out;
    EXPECT_THROW(MarshalFromBytes(exact.get(), n, [&](BytesMarshaller& m) { out.Serialize(m); }),
                 std::length_error)
        << "at " << n;
  }
}

TEST(Bytes, StringLengthBeyondRemainingThrowsAfterConsumingThePrefix) {
  const uint8_t raw[] = {9, 0, 0, 0, 'a', 'b'};
  ExternalReadableByteBuffer buffer(raw, sizeof raw);
  BytesReader reader(&buffer);
  std::string s = "keep";
  EXPECT_EQ("BytesMarshaller", ThrownText<std::length_error>([&] { reader.Marshal(s); }));
  EXPECT_EQ(4, reader.GetPosition());
  EXPECT_EQ("keep", s);

  const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 'a'};
  ExternalReadableByteBuffer hb(huge, sizeof huge);
  BytesReader hr(&hb);
  EXPECT_EQ("BytesMarshaller", ThrownText<std::length_error>([&] { hr.Marshal(s); }));
}

TEST(Bytes, EmptyStringIsFourZeroBytes) {
  GrowableByteBuffer buffer;
  BytesWriter writer(&buffer);
  std::string empty;
  writer.Marshal(empty);
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), Bytes(buffer.GetBytes()));
  BytesReader reader(&buffer);
  std::string s = "x";
  reader.Marshal(s);
  EXPECT_EQ("", s);
  EXPECT_EQ(4, reader.GetPosition());
}

TEST(Bytes, WideStringStopsAtFirstInvalidInput) {
  GrowableByteBuffer buffer;
  BytesWriter writer(&buffer);
  WideString broken = u"ab";
  broken.push_back(char16_t(0xD800));  // unpaired surrogate
  broken += u"cd";
  writer.Marshal(broken);
  BytesReader reader(&buffer);
  std::string narrow;
  reader.Marshal(narrow);
  EXPECT_EQ("ab", narrow);

  const uint8_t bad[] = {4, 0, 0, 0, 'x', 0xC3, 'y', 'z'};  // ill-formed after 'x'
  ExternalReadableByteBuffer bb(bad, sizeof bad);
  BytesReader br(&bb);
  WideString w;
  br.Marshal(w);
  EXPECT_EQ(u"x", w);
  EXPECT_EQ(8, br.GetPosition());
}

TEST(Bytes, WriterWithoutRoomMovesNothing) {
  uint8_t raw[6];
  std::memset(raw, 0xEE, sizeof raw);
  ExternalWritableByteBuffer buffer(raw, 6);
  BytesWriter writer(&buffer);
  uint16_t s = 7;
  writer.Marshal(s);
  std::string text = "abc";  // needs 7 bytes, 4 left
  EXPECT_THROW(writer.Marshal(text), std::length_error);
  double d = 1;
  EXPECT_EQ("ByteMarshal::ExternalWritableByteBuffer::AboutToWrite",
            ThrownText<std::length_error>([&] { writer.Marshal(d); }));
  EXPECT_EQ(2, writer.GetPosition());
  EXPECT_EQ(2, buffer.GetSize());
  EXPECT_EQ(0xEE, raw[2]);
  EXPECT_EQ(4, writer.Remaining());
  EXPECT_EQ("ExternalWritableByteBuffer::DoWrite",
            ThrownText<std::length_error>([&] { buffer.DoWrite(4, &d, 8); }));

  InternalByteBuffer internal(4);
  BytesWriter iw(&internal);
  EXPECT_EQ("ByteMarshal::InternalByteBuffer::AboutToWrite",
            ThrownText<std::length_error>([&] { iw.Marshal(d); }));
  EXPECT_EQ("ByteMarshal::InternalByteBuffer::DoWrite",
            ThrownText<std::length_error>([&] { internal.DoWrite(1, &d, 4); }));
  EXPECT_EQ(0, iw.GetPosition());
}

TEST(Bytes, ExternalWritableSizeIsTheHighWaterMark) {
  uint8_t raw[16] = {};
  ExternalWritableByteBuffer buffer(raw, 16);
  const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(8, buffer.DoWrite(0, eight, 8));
  EXPECT_EQ(4, buffer.DoWrite(2, eight, 2));
  EXPECT_EQ(8, buffer.GetSize());
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 1, 2, 5, 6, 7, 8}), Bytes(buffer.GetBytes()));
  EXPECT_EQ(16, buffer.GetCapacity());
}

TEST(Bytes, GrowableBufferGrowsZeroFilledAndChecksAccess) {
  GrowableByteBuffer buffer;
  EXPECT_EQ("invalid vector<T> subscript",
            ThrownText<std::out_of_range>([&] { buffer.GetBytes(); }));
  BytesWriter writer(&buffer);
  EXPECT_EQ(int32_t(0xFFFFFFFFu), buffer.GetCapacity());
  EXPECT_EQ(int32_t(0xFFFFFFFFu), writer.Remaining());
  writer.SetPosition(10);
  uint8_t b = 0x5A;
  writer.Marshal(b);
  EXPECT_EQ(int32_t(0xFFFFFFFFu - 11), writer.Remaining());
  std::vector<uint8_t> expected(11, 0);
  expected[10] = 0x5A;
  EXPECT_EQ(expected, Bytes(buffer.GetBytes()));
  EXPECT_EQ("invalid vector<T> subscript",
            ThrownText<std::out_of_range>([&] { buffer.GetPointer(11); }));
  const GrowableByteBuffer& cref = buffer;
  EXPECT_EQ("invalid vector<T> subscript",
            ThrownText<std::out_of_range>([&] { cref.GetPointer(-1); }));
}

TEST(Bytes, ByteBlockOwnership) {
  const char text[] = "hello";
  ByteBlock a(text, 5);
  ByteBlock copy = a;
  EXPECT_EQ(a, copy);
  copy.Data()[0] = 'j';
  EXPECT_EQ('h', a.Data()[0]);

  ByteBlock taker;
  taker.Take(a);
  EXPECT_EQ(5, taker.Size());
  EXPECT_EQ(0, a.Size());
  a.Vector().push_back(1);  // the source got a fresh vector
  EXPECT_EQ(1, a.Size());

  ByteBlock moved = std::move(taker);
  EXPECT_EQ('o', *moved.DataAt(4));
  EXPECT_EQ(5, ByteBlock(5).Size());
  EXPECT_EQ(0, ByteBlock(-3).Size());
}
