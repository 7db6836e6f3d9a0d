#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/notify/EZProvider.h"

namespace {

std::vector<std::string> gLog;

class ValueListener : public virtual EZDependent {
 public:
  virtual void ValueChanged(const Provider* source) = 0;
};

class GestureListener : public virtual EZDependent {
 public:
  virtual void GestureMoved(int step, double amount, const std::string& label) = 0;
};

class Probe : public ValueListener, public GestureListener {
 public:
  explicit Probe(std::string name) : fName(std::move(name)) {}
  void ValueChanged(const Provider*) override {
    gLog.push_back(fName);
    if (onValue) onValue();
  }
  void GestureMoved(int step, double amount, const std::string& label) override {
    gLog.push_back(fName + ":" + std::to_string(step) + ":" + std::to_string(int(amount)) + ":" +
                   label);
  }
  void ProviderGone(Provider*) override {
    gLog.push_back(fName + " gone");
    if (onGone) onGone();
  }
  std::string fName;
  std::function<void()> onValue;
  std::function<void()> onGone;
};

// Implements only the gesture interface.
class GestureOnly : public GestureListener {
 public:
  void GestureMoved(int, double, const std::string&) override { gLog.push_back("gesture-only"); }
};

class Source : public EZProvider {
 public:
  void Changed(Dependent* except = nullptr) {
    BroadcastMessage(&ValueListener::ValueChanged, this, except);
  }
};

struct Notify : ::testing::Test {
  void SetUp() override { gLog.clear(); }
};

}  // namespace

TEST_F(Notify, AttachIsIdempotentAndDetachEmptiesBothSides) {
  Source p;
  Probe a("a");
  a.Listen(&p);
  a.Listen(&p);
  p.AddDependent(&a);
  EXPECT_EQ(1u, p.Dependents().size());
  EXPECT_EQ(1u, a.Providers().size());
  a.StopListening(&p);
  EXPECT_FALSE(p.HasDependents());
  EXPECT_TRUE(a.Providers().empty());
  a.StopListening(&p);  // not attached: nothing
  a.Listen(&p);
  EXPECT_TRUE(p.HasDependents());
}

TEST_F(Notify, BroadcastInAttachmentOrderSkippingTheExcepted) {
  Source p;
  Probe a("a"), b("b"), c("c");
  for (Probe* d : {&b, &a, &c}) d->Listen(&p);
  p.Changed();
  EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), gLog);
  gLog.clear();
  p.Changed(&a);
  EXPECT_EQ((std::vector<std::string>{"b", "c"}), gLog);
}

TEST_F(Notify, TypedBroadcastReachesOnlyImplementersAndConvertsArguments) {
  Source p;
  Probe a("a");
  GestureOnly g;
  g.Listen(&p);
  a.Listen(&p);
  p.Changed();
  EXPECT_EQ((std::vector<std::string>{"a"}), gLog);
  gLog.clear();
  const char* label = "lbl";  // converted to std::string at the call
  float amount = 2.0f;        // converted to double
  p.BroadcastMessage(&GestureListener::GestureMoved, 7, amount, label);
  EXPECT_EQ((std::vector<std::string>{"gesture-only", "a:7:2:lbl"}), gLog);
}

TEST_F(Notify, ExceptionFromADeliveryEndsTheBroadcast) {
  Source p;
  Probe a("a"), b("b");
  a.onValue = [] { throw std::runtime_error("stop"); };
  a.Listen(&p);
  b.Listen(&p);
  EXPECT_THROW(p.Changed(), std::runtime_error);
  EXPECT_EQ((std::vector<std::string>{"a"}), gLog);
  gLog.clear();
  a.onValue = nullptr;
  p.Changed();  // the provider is still usable
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), gLog);
}

// Handlers that detach themselves, detach others, destroy others or attach new dependents
// while a broadcast runs: every dependent attached at the start and still attached when its
// turn comes is reached exactly once.
TEST_F(Notify, DetachingDuringABroadcastNeitherSkipsNorOverruns) {
  Source p;
  auto a = std::make_unique<Probe>("a");
  auto b = std::make_unique<Probe>("b");
  auto c = std::make_unique<Probe>("c");
  auto d = std::make_unique<Probe>("d");
  Probe late("late");
  for (Probe* x : {a.get(), b.get(), c.get(), d.get()}) x->Listen(&p);

  a->onValue = [&] { a->StopListening(&p); };  // itself, before the cursor
  b->onValue = [&] {
    c.reset();        // destroys a later one
    late.Listen(&p);  // attached during the walk: not reached
  };
  p.Changed();
  EXPECT_EQ((std::vector<std::string>{"a", "b", "d"}), gLog);

  gLog.clear();
  b->onValue = [&] {
    d->StopListening(&p);
    b->StopListening(&p);
  };
  p.Changed();
  EXPECT_EQ((std::vector<std::string>{"b", "late"}), gLog);

  gLog.clear();
  late.onValue = [&] { late.StopListening(&p); };
  p.Changed();
  EXPECT_EQ((std::vector<std::string>{"late"}), gLog);
  EXPECT_FALSE(p.HasDependents());
}

TEST_F(Notify, DestroyingTheProviderTellsEachDependentOnce) {
  Probe a("a"), b("b"), c("c");
  auto p = std::make_unique<Source>();
  Source other;
  for (Probe* x : {&a, &b, &c}) x->Listen(p.get());
  a.Listen(&other);
  // A handler that detaches another dependent from the dying provider.
  Provider* raw = p.get();
  a.onGone = [&] { c.StopListening(raw); };
  p.reset();
  a.onGone = nullptr;
  EXPECT_EQ((std::vector<std::string>{"a gone", "b gone"}), gLog);
  for (Probe* x : {&a, &b, &c}) {
    for (Provider* q : x->Providers()) EXPECT_NE(raw, q);
  }
  EXPECT_EQ(1u, a.Providers().size());
}

TEST_F(Notify, DestroyingADependentRemovesItEverywhereSilently) {
  Source p, q;
  Probe b("b");
  {
    Probe a("a");
    a.Listen(&p);
    a.Listen(&q);
    b.Listen(&p);
  }
  EXPECT_TRUE(gLog.empty());
  EXPECT_FALSE(q.HasDependents());
  p.Changed();
  q.Changed();
  EXPECT_EQ((std::vector<std::string>{"b"}), gLog);
}
