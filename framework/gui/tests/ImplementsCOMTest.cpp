#include <gtest/gtest.h>

#include "gui/util/ImplementsCOM.h"

namespace {

struct IFoo : win::IUnknown {
  virtual int Foo() = 0;
};
struct IBar : win::IUnknown {
  virtual int Bar() = 0;
};
inline constexpr win::IID IID_IFoo = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
inline constexpr win::IID IID_IBar = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9}};

int gDeleted = 0;

class FooBar : public WinUtils::ImplementsCOM<IFoo, IID_IFoo>,
               public WinUtils::ImplementsCOM<IBar, IID_IBar> {
 public:
  ~FooBar() override { ++gDeleted; }
  int Foo() override { return 1; }
  int Bar() override { return 2; }
};

class Throwing : public WinUtils::ImplementsCOM<IFoo, IID_IFoo> {
 public:
  ~Throwing() noexcept(false) override { throw 1; }
  int Foo() override { return 3; }
};

}  // namespace

TEST(ImplementsCOM, IdentityInterfacesAndCounts) {
  gDeleted = 0;
  auto* obj = new FooBar;
  IFoo* foo = obj;
  IBar* bar = obj;
  void* viaFoo = nullptr;
  void* viaBar = nullptr;
  ASSERT_EQ(win::S_OK, foo->QueryInterface(win::IID_IUnknown, &viaFoo));
  ASSERT_EQ(win::S_OK, bar->QueryInterface(win::IID_IUnknown, &viaBar));
  EXPECT_EQ(viaFoo, viaBar) << "one identity";
  EXPECT_EQ(static_cast<void*>(foo), viaFoo) << "the first part registered";

  void* found = nullptr;
  ASSERT_EQ(win::S_OK, foo->QueryInterface(IID_IBar, &found));
  EXPECT_EQ(2, static_cast<IBar*>(found)->Bar());
  // Count now 4 (creator + three queries).
  void* none = reinterpret_cast<void*>(1);
  win::IID other = IID_IBar;
  other.Data4[7] = 10;
  EXPECT_EQ(win::E_NOINTERFACE, bar->QueryInterface(other, &none));
  EXPECT_EQ(nullptr, none);
  EXPECT_EQ(5u, foo->AddRef()) << "a failed query leaves the count";
  EXPECT_EQ(4u, foo->Release());
  EXPECT_EQ(3u, bar->Release());
  EXPECT_EQ(2u, foo->Release());
  EXPECT_EQ(1u, foo->Release());
  EXPECT_EQ(0, gDeleted);
  EXPECT_EQ(0u, bar->Release());
  EXPECT_EQ(1, gDeleted);
}

TEST(ImplementsCOM, TwoAddRefThreeReleaseDeletesOnTheLast) {
  gDeleted = 0;
  IFoo* foo = new FooBar;
  foo->AddRef();
  foo->AddRef();
  EXPECT_EQ(2u, foo->Release());
  EXPECT_EQ(1u, foo->Release());
  EXPECT_EQ(0u, foo->Release());
  EXPECT_EQ(1, gDeleted);
}

TEST(ImplementsCOM, AThrowingDestructorDoesNotEscapeRelease) {
  IFoo* foo = new Throwing;
  EXPECT_EQ(0u, foo->Release());
}
