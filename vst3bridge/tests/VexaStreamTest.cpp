#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "shell/VexaStream.h"

namespace {

struct Stream {
  Stream() : backing(MakeMemoryStreamBacking()), stream(new VexaStream(backing)) {}
  ~Stream() { stream->Release(); }
  std::shared_ptr<MemoryStreamBacking> backing;
  VexaStream* stream;
};

TEST(VexaStream, TypedItemsRoundTripByteForByte) {
  Stream s;
  VexaErrorInfo e{};
  const uint8_t pstring[] = {3, 'a', 'b', 'c'};
  s.stream->Open(&e, 3);
  s.stream->WriteInt8(&e, -2);
  s.stream->WriteUInt8(&e, 0xF0);
  s.stream->WriteInt16(&e, 0x1234);
  s.stream->WriteInt32(&e, -5);
  s.stream->WriteInt64(&e, 0x0102030405060708LL);
  s.stream->WriteDouble(&e, -0.125);
  s.stream->WriteCString(&e, "hi");
  s.stream->WritePString(&e, pstring);
  s.stream->WriteDoubleText(&e, 1.0 / 3.0);
  ASSERT_EQ(0, +e.code);

  // The bytes, as the format fixes them: little-endian, unaligned, untagged.
  const uint8_t expected[] = {0xFE, 0xF0, 0x34, 0x12, 0xFB, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06,
                              0x05, 0x04, 0x03, 0x02, 0x01, 0,    0,    0,    0,    0,    0,
                              0xC0, 0xBF, 'h',  'i',  0,    3,    'a',  'b',  'c'};
  ASSERT_GE(s.stream->GetSize(&e), static_cast<int32_t>(sizeof expected));
  EXPECT_EQ(0, std::memcmp(expected, s.backing->Data(), sizeof expected));
  EXPECT_STREQ("0.3333333333333333",
               reinterpret_cast<const char*>(s.backing->Data()) + sizeof expected);
  EXPECT_EQ(static_cast<int32_t>(sizeof expected) + 19, s.stream->GetSize(&e));

  s.stream->Open(&e, 1);
  EXPECT_EQ(0, s.stream->GetPosition(&e));
  EXPECT_EQ(0xFE, s.stream->ReadInt8(&e));  // zero-extended
  EXPECT_EQ(0xF0, s.stream->ReadUInt8(&e));
  EXPECT_EQ(0x1234, s.stream->ReadInt16(&e));
  EXPECT_EQ(-5, s.stream->ReadInt32(&e));
  EXPECT_EQ(0x0102030405060708LL, s.stream->ReadInt64(&e));
  EXPECT_EQ(-0.125, s.stream->ReadDouble(&e));
  char text[8];
  s.stream->ReadCString(&e, text, sizeof text);
  EXPECT_STREQ("hi", text);
  uint8_t p[256];
  s.stream->ReadPString(&e, p);
  EXPECT_EQ(0, std::memcmp(pstring, p, 4));
  EXPECT_DOUBLE_EQ(1.0 / 3.0, s.stream->ReadDoubleText(&e));
  EXPECT_EQ(0, +e.code);
  EXPECT_TRUE(s.stream->AtEnd());
}

TEST(VexaStream, GrowsInWholeStepsAndReportsReadsPastTheData) {
  Stream s;
  VexaErrorInfo e{};
  std::vector<uint8_t> bytes(0x4001, 7);
  s.stream->WriteBytes(&e, bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(0, +e.code);
  EXPECT_EQ(0x8000, s.backing->PhysicalSize());
  EXPECT_EQ(0x4001, s.stream->GetSize(&e));

  // Three bytes left: an int32 read fails with code 13 and leaves the position.
  s.stream->SetPosition(&e, 0x4001 - 3);
  s.stream->ReadInt32(&e);
  EXPECT_EQ(13, +e.code);
  EXPECT_EQ(0x4001 - 3, s.stream->GetPosition(&e));

  e = {};
  s.stream->SetPosition(&e, 0x4001);
  EXPECT_EQ(0, +e.code);
  EXPECT_TRUE(s.stream->AtEnd());
  s.stream->SetPosition(&e, 0x4002);
  EXPECT_EQ(13, +e.code);
}

TEST(VexaStream, LongStringsAreCutAndConsumed) {
  Stream s;
  VexaErrorInfo e{};
  s.stream->WriteCString(&e, "abcdef");
  s.stream->WriteInt8(&e, 9);
  s.stream->Open(&e, 1);
  char text[4];
  s.stream->ReadCString(&e, text, sizeof text);
  EXPECT_STREQ("abc", text);
  EXPECT_EQ(9, s.stream->ReadInt8(&e));
  EXPECT_EQ(0, +e.code);
}

TEST(VexaStream, DoubleTextKeepsSixteenDigits) {
  Stream s;
  VexaErrorInfo e{};
  s.stream->WriteDoubleText(&e, 0.1 + 0.2);
  s.stream->Open(&e, 1);
  EXPECT_STREQ("0.3", reinterpret_cast<const char*>(s.backing->Data()));
  const double back = s.stream->ReadDoubleText(&e);
  EXPECT_EQ(0.3, back);
  EXPECT_NE(0.1 + 0.2, back);
}

TEST(VexaStream, NegativeOrOverflowingLengthsAreRefusedLikeReadsPastTheData) {
  struct Case {
    const char* what;
    void (*op)(VexaStream*, VexaErrorInfo*);
  } cases[] = {
      {"write of a negative length",
       [](VexaStream* s, VexaErrorInfo* e) { s->WriteBytes(e, "x", -1); }},
      {"read of a negative length",
       [](VexaStream* s, VexaErrorInfo* e) {
         char b[4];
         s->ReadBytes(e, b, -4);
       }},
      {"write past the int32 range",
       [](VexaStream* s, VexaErrorInfo* e) {
         s->WriteBytes(e, "x", std::numeric_limits<int32_t>::max());
       }},
      {"read past the int32 range",
       [](VexaStream* s, VexaErrorInfo* e) {
         char b[4];
         s->ReadBytes(e, b, std::numeric_limits<int32_t>::max());
       }},
      {"negative size", [](VexaStream* s, VexaErrorInfo* e) { s->SetSize(e, -1); }},
      {"negative position", [](VexaStream* s, VexaErrorInfo* e) { s->SetPosition(e, -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stream s;
    VexaErrorInfo e{};
    s.stream->WriteInt32(&e, 42);
    s.stream->SetPosition(&e, 2);
    c.op(s.stream, &e);
    EXPECT_EQ(13, +e.code);
    EXPECT_EQ(4, s.stream->GetSize(&e));
    EXPECT_EQ(2, s.stream->GetPosition(&e));
  }
}

TEST(VexaStream, SizeChangesKeepThePositionInsideAndNewBytesZero) {
  Stream s;
  VexaErrorInfo e{};
  std::vector<uint8_t> ones(100, 0xFF);
  s.stream->WriteBytes(&e, ones.data(), 100);
  s.stream->SetSize(&e, 10);
  EXPECT_EQ(10, s.stream->GetPosition(&e));
  // Growing again shows zeros, never what the larger size held before.
  s.stream->SetSize(&e, 0x5000);
  EXPECT_EQ(0x5000, s.stream->GetSize(&e));
  EXPECT_EQ(10, s.stream->GetPosition(&e));
  EXPECT_EQ(0x8000, s.backing->PhysicalSize());
  s.stream->SetPosition(&e, 10);
  EXPECT_EQ(0, s.stream->ReadInt32(&e));
  EXPECT_EQ(0, +e.code);
}

TEST(VexaStream, AnswersTheRootAndItsOwnInterface) {
  Stream s;
  const uint8_t root[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  const uint8_t other[16] = {1};
  void* out = nullptr;
  EXPECT_EQ(0, s.stream->QueryInterface(root, &out));
  EXPECT_EQ(static_cast<IVexaStream*>(s.stream), out);
  s.stream->Release();
  EXPECT_EQ(0, s.stream->QueryInterface(bridge::kVexaStreamIID, &out));
  s.stream->Release();
  out = &out;
  EXPECT_EQ(VexaCOM::kE_NOINTERFACE, s.stream->QueryInterface(other, &out));
  EXPECT_EQ(nullptr, out);
}

}  // namespace
