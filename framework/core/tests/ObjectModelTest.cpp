#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "core/com/ErrorInfo.h"
#include "core/com/ImplementsCOM.h"
#include "core/com/InterfaceIDs.h"
#include "core/entry/PluginEntry.h"

using namespace VexaCOM;

namespace {

class IFirst : public IVexaUnknown {
 public:
  virtual int First() = 0;

 protected:
  ~IFirst() = default;
};
class ISecond : public IVexaUnknown {
 public:
  virtual int Second() = 0;

 protected:
  ~ISecond() = default;
};

// Two interfaces over one object, the first constructed being primary.
class TwoFaces : public ImplementsCOM<IFirst, kZunEffectUUID>,
                 public ImplementsCOM<ISecond, kZunMiniDisplayUUID> {
 public:
  explicit TwoFaces(int* deleted) : fDeleted(deleted) {}
  ~TwoFaces() override { ++*fDeleted; }
  int First() override { return 1; }
  int Second() override { return 2; }
  int32_t Count() const { return COMRefCount(); }

 private:
  int* fDeleted;
};

// Its destructor throws, as a product object's clean-up might.
class ThrowsOnDelete : public ImplementsCOM<IFirst, kZunEffectUUID> {
 public:
  explicit ThrowsOnDelete(int* deleted) : fDeleted(deleted) {}
  ~ThrowsOnDelete() noexcept(false) override {
    ++*fDeleted;
    throw std::runtime_error("clean-up failed");
  }
  int First() override { return 1; }

 private:
  int* fDeleted;
};

std::array<uint8_t, 16> Bytes(const char* text) {
  std::array<uint8_t, 16> b{};
  EXPECT_TRUE(ParseUUIDText(text, b.data())) << text;
  return b;
}

}  // namespace

TEST(ObjectModel, IdentifiersAreStoredInTextOrder) {
  auto b = Bytes(uuidtext::kPluginFactoryType);
  const uint8_t expected[16] = {0x50, 0x15, 0x00, 0xB2, 0x5C, 0x09, 0x11, 0xD7,
                                0x80, 0x34, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
  EXPECT_EQ(0, std::memcmp(b.data(), expected, 16));
  EXPECT_EQ(0, std::memcmp(VexaPluginFramework::kPluginFactoryTypeID, expected, 16));
  auto root = Bytes(uuidtext::kIVexaUnknown);
  EXPECT_EQ(0xC0, root[8]);
  EXPECT_EQ(0x46, root[15]);
  EXPECT_EQ(0, std::memcmp(kIVexaUnknownUUID->bytes, root.data(), 16));
}

TEST(ObjectModel, MalformedIdentifierTextIsRefused) {
  uint8_t b[16];
  for (const char* bad :
       {"", "{501500B2-5C09-11D7-8034-000393BB858}", "{501500B2-5C09-11D7-8034-000393BB858C",
        "501500B2+5C09-11D7-8034-000393BB858C", "{501500G2-5C09-11D7-8034-000393BB858C}"})
    EXPECT_FALSE(ParseUUIDText(bad, b)) << bad;
}

TEST(ObjectModel, QueryInterfaceAnswersEachPartAndRootIsPrimary) {
  int deleted = 0;
  auto* obj = new TwoFaces(&deleted);
  IVexaUnknown* second = static_cast<ISecond*>(obj);

  void* out = nullptr;
  ASSERT_EQ(0, second->QueryInterface(kIVexaUnknownUUID->bytes, &out));
  EXPECT_EQ(static_cast<IVexaUnknown*>(static_cast<IFirst*>(obj)), out);
  EXPECT_EQ(2, obj->Count());

  void* a = nullptr;
  void* b = nullptr;
  ASSERT_EQ(0, second->QueryInterface(kZunMiniDisplayUUID->bytes, &a));
  ASSERT_EQ(0, second->QueryInterface(kZunMiniDisplayUUID->bytes, &b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(2, static_cast<ISecond*>(a)->Second());
  EXPECT_EQ(4, obj->Count());

  // The same identifier with the first three groups byte-swapped, as a GUID structure holds it.
  auto swapped = Bytes(uuidtext::kZunEffect);
  std::reverse(swapped.begin(), swapped.begin() + 4);
  std::reverse(swapped.begin() + 4, swapped.begin() + 6);
  std::reverse(swapped.begin() + 6, swapped.begin() + 8);
  void* untouched = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(kE_NOINTERFACE, second->QueryInterface(swapped.data(), &untouched));
  EXPECT_EQ(reinterpret_cast<void*>(0x1234), untouched);
  EXPECT_EQ(kE_NOINTERFACE, second->QueryInterface(kZunEffectClassUUID->bytes, &untouched));

  EXPECT_EQ(3, second->Release());
  EXPECT_EQ(2, second->Release());
  EXPECT_EQ(1, second->Release());
  EXPECT_EQ(0, deleted);
  EXPECT_EQ(0, second->Release());
  EXPECT_EQ(1, deleted);
}

TEST(ObjectModel, AThrowingDestructorDoesNotLeaveRelease) {
  int deleted = 0;
  IFirst* obj = new ThrowsOnDelete(&deleted);
  EXPECT_EQ(2, obj->AddRef());
  EXPECT_EQ(1, obj->Release());
  EXPECT_EQ(0, deleted);
  EXPECT_EQ(0, obj->Release());
  EXPECT_EQ(1, deleted);
}

TEST(ObjectModel, UUIDBlocksAreReferenceCounted) {
  UUIDPtr a = MakeUUIDFromText(uuidtext::kZunEffect);
  EXPECT_EQ(1, a->refCount);
  {
    UUIDPtr b = a;
    EXPECT_EQ(2, a->refCount);
  }
  EXPECT_EQ(1, a->refCount);
  AddRefUUID(a.get());
  uint8_t out[16];
  a->CopyOutAndRelease(out);
  EXPECT_EQ(1, a->refCount);
  EXPECT_EQ(0xCF, out[0]);
}

TEST(ErrorBlock, FreshUnknownAndThrow) {
  VexaErrorInfo fresh = FreshErrorInfo();
  EXPECT_EQ(0, +fresh.code);
  EXPECT_EQ(1, +fresh.word154);
  EXPECT_EQ(0, +fresh.word158);
  EXPECT_STREQ("", fresh.text1);
  EXPECT_NO_THROW(ThrowIfErrorInfo(fresh));

  SetPluginIdentification(nullptr);
  VexaErrorInfo e = fresh;
  SetUnknownError(&e);
  EXPECT_STREQ("Unknown Plugin", e.text1);
  EXPECT_STREQ("Unknown Plugin", e.text2);
  EXPECT_STREQ("???", e.text3);
  EXPECT_EQ(-1, +e.code);
  EXPECT_EQ(0, +e.word154);

  std::string sixty(60, 'x');
  for (int i = 0; i < 60; ++i) sixty[static_cast<size_t>(i)] = static_cast<char>('A' + i % 26);
  SetPluginIdentification(sixty.c_str());
  SetUnknownError(&e);
  EXPECT_EQ(sixty.substr(0, 49), e.text1);
  EXPECT_EQ(sixty.substr(0, 49), e.text2);
  SetPluginIdentification(nullptr);

  try {
    ThrowIfErrorInfo(e);
    FAIL() << "no exception";
  } catch (const VexaException& ex) {
    EXPECT_EQ(-1, +ex.Info().code);
    VexaErrorInfo copy;
    CopyErrorInfo(&copy, &ex.Info());
    EXPECT_EQ(0, std::memcmp(&copy, &e, sizeof e));
  }
}

TEST(ErrorBlock, GuardsTranslateExceptions) {
  VexaErrorInfo block = FreshErrorInfo();
  GuardWithErrorInfo(&block, [] { throw std::runtime_error("boom"); });
  EXPECT_EQ(-1, +block.code);

  VexaErrorInfo host = FreshErrorInfo();
  host.code = 42;
  std::strcpy(host.text3, "host said no");
  block = FreshErrorInfo();
  GuardWithErrorInfo(&block, [&] { ThrowIfErrorInfo(host); });
  EXPECT_EQ(42, +block.code);
  EXPECT_STREQ("host said no", block.text3);

  EXPECT_EQ(7, GuardWithDefault(7, []() -> int { throw 1; }));
}
