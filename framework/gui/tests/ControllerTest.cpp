// Parameter binding without panes: the editor's value cache and the scalar controller
// between a value control and a parameter proxy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "TestProductDefinition.h"
#include "core/params/ParamDef.h"
#include "gui/controllers/ParamController.h"
#include "gui/strings/StringPane.h"
#include "gui/views/ParamProxyEditor.h"

namespace {

using namespace VexaPluginFramework;
using VexaPluginFrameworkGUI::ScalarParamController;

// The editor object as the cache sees it: records what reaches it.
struct RecordingEditor : EditorToHostInterface {
  std::vector<std::string> calls;
  std::map<int32_t, double> values;
  void BeginGesture(int32_t id) override { calls.push_back("begin " + std::to_string(id)); }
  void EndGesture(int32_t id) override { calls.push_back("end " + std::to_string(id)); }
  void WriteAutomation(int32_t id, double v) override {
    calls.push_back("automate " + std::to_string(id) + " " + Text(v));
    values[id] = v;
  }
  double ReadAutomatableValue(int32_t id) override {
    calls.push_back("read-auto " + std::to_string(id));
    return values[id];
  }
  double ConstrainValue(double v) override { return double(float(v)); }
  void SetValue(int32_t id, double v) override {
    calls.push_back("set " + std::to_string(id) + " " + Text(v));
    values[id] = v;
  }
  double ReadValue(int32_t id) override {
    calls.push_back("read " + std::to_string(id));
    return values[id];
  }
  static std::string Text(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
  }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// A value control: shows a value and reports the user's gestures to its dependents.
struct FakeControl : ScalarProvider {
  double value = 0, minimum = -99, maximum = 99, def = -1;
  bool defaultEnabled = false;
  int setValueCalls = 0;
  double GetValue() const override { return value; }
  void SetValue(double v) override {
    ++setValueCalls;
    value = v;
  }
  void SetRange(double lo, double hi) override { minimum = lo, maximum = hi; }
  void SetDefault(double v) override { def = v; }
  void EnableDefault(bool on) override { defaultEnabled = on; }

  void Begin() { BroadcastMessage(&ScalarDependent::BeginChange, this, ModifierKeys::Modifiers()); }
  void Move(double v) {
    value = v;
    BroadcastMessage(&ScalarDependent::ValueChanged, this, ModifierKeys::Modifiers());
  }
  void End() { BroadcastMessage(&ScalarDependent::EndChange, this, ModifierKeys::Modifiers()); }
};

struct CountingListener : ParamProxyListener {
  std::vector<double> seen;
  ScalarParamProxy* proxy = nullptr;
  void ValueChanged(const ParamProxy*) override { seen.push_back(proxy->GetValue()); }
};

class Binding : public ::testing::Test {
 protected:
  Binding()
      : fProduct(testproduct::MakeTestProduct()),
        fCache(&fEditor, fProduct->GetVariant(testproduct::kStereoVariant)) {
    fEditor.values[testproduct::kGain] = 1.0;
  }
  ScalarParamProxy& Proxy(int32_t id) {
    return dynamic_cast<ScalarParamProxy&>(*fCache.GetParamProxyMgr()->GetProxy(uint32_t(id)));
  }

  std::unique_ptr<PluginVariantMgr> fProduct;
  RecordingEditor fEditor;
  ParamProxyEditor fCache;
};

TEST_F(Binding, CacheWritesOnlyChangesAndNeverDropsAFirstWrite) {
  fEditor.Take();
  // Ids the cache has not seen: the first write goes on whatever its value, 0.0 included.
  fCache.WriteAutomation(77, 0.0);
  fCache.SetValue(78, 0.0);
  fCache.WriteAutomation(77, 0.0);
  fCache.WriteAutomation(77, 0.5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  fCache.WriteAutomation(77, nan);
  fCache.WriteAutomation(77, nan);
  EXPECT_EQ(fEditor.Take(),
            (std::vector<std::string>{"automate 77 0", "set 78 0", "automate 77 0.5",
                                      "automate 77 nan", "automate 77 nan"}));
}

TEST_F(Binding, CacheReadsAskTheEditorAsTheirKindRequires) {
  fEditor.Take();
  fEditor.values[50] = 3;
  EXPECT_EQ(fCache.ReadAutomatableValue(50), 3);
  EXPECT_EQ(fCache.ReadAutomatableValue(50), 3);
  EXPECT_EQ(fCache.ReadValue(60), 0);
  EXPECT_EQ(fCache.ReadValue(60), 0);
  EXPECT_EQ(fEditor.Take(), (std::vector<std::string>{"read-auto 50", "read 60", "read 60"}));
  fCache.SetValue(60, 2);
  EXPECT_EQ(fCache.ReadValue(60), 2);
  EXPECT_EQ(fEditor.Take(), (std::vector<std::string>{"set 60 2"}));
  EXPECT_EQ(fCache.GetParamValue(60), 2);
  EXPECT_EQ(fCache.GetParamValue(testproduct::kDrive), Proxy(testproduct::kDrive).GetValue());
  EXPECT_EQ(fCache.GetParamValue(12345), 0);
  EXPECT_THROW(fCache.ParamChanged(12345, 0, 0), std::out_of_range);
}

TEST_F(Binding, HostValuesReachListenersOnlyWhenChanged) {
  ScalarParamProxy& gain = Proxy(testproduct::kGain);
  CountingListener listener;
  listener.proxy = &gain;
  gain.AddListener(&listener);
  fEditor.values[testproduct::kGain] = 0.25;
  fCache.ParamValueChanged(testproduct::kGain, 0.25);
  fCache.ParamValueChanged(testproduct::kGain, 0.25);
  EXPECT_EQ(listener.seen, (std::vector<double>{0.25}));
}

struct RangeCase {
  double def;
  bool applied;
};

TEST_F(Binding, ControllerTakesRangeDefaultAndValueFromTheProxy) {
  // Drive: 0..10, default 2.5, value read from the editor.
  fEditor.values[testproduct::kDrive] = 4;
  fCache.ParamValueChanged(testproduct::kDrive, 4);
  ScalarParamProxy& drive = Proxy(testproduct::kDrive);
  FakeControl control;
  ScalarParamController controller(&drive, &control);
  EXPECT_EQ(control.minimum, 0);
  EXPECT_EQ(control.maximum, 10);
  EXPECT_EQ(control.def, 2.5);
  EXPECT_TRUE(control.defaultEnabled);
  EXPECT_EQ(control.value, 4);

  // A control already showing the value is not set again.
  FakeControl same;
  same.value = 4;
  ScalarParamController again(&drive, &same);
  EXPECT_EQ(same.setValueCalls, 0);
}

TEST(ControllerDefaults, OnlyADefaultInsideTheRangeIsApplied) {
  const RangeCase cases[] = {{-0.5, false}, {0.0, true},
                             {1.0, true},   {2.0, true},
                             {2.5, false},  {std::numeric_limits<double>::quiet_NaN(), false}};
  for (const RangeCase& c : cases) {
    ScalarParamDef def(10, u"X", 0xB9, nullptr, 0.0, 2.0, c.def, nullptr, 0);
    RecordingEditor editor;
    auto proxy = def.NewProxy(&editor);
    FakeControl control;
    ScalarParamController controller(dynamic_cast<ScalarParamProxy*>(proxy.get()), &control);
    EXPECT_EQ(control.defaultEnabled, c.applied) << c.def;
    EXPECT_EQ(control.def == c.def, c.applied) << c.def;
  }
}

TEST_F(Binding, GestureReachesTheHostOnceAndIsNotEchoedIntoItsControl) {
  ScalarParamProxy& gain = Proxy(testproduct::kGain);
  FakeControl knob, twin;
  ScalarParamController a(&gain, &knob);
  ScalarParamController b(&gain, &twin);
  CountingListener readout;
  readout.proxy = &gain;
  gain.AddListener(&readout);
  fEditor.Take();
  const int knobSets = knob.setValueCalls;

  knob.Begin();
  EXPECT_TRUE(a.InGesture());
  knob.Move(0.5);
  // A host change in the middle of the drag leaves the held knob alone.
  fEditor.values[testproduct::kGain] = 1.75;
  fCache.ParamValueChanged(testproduct::kGain, 1.75);
  EXPECT_EQ(knob.value, 0.5);
  EXPECT_EQ(twin.value, 1.75);
  knob.Move(0.75);
  knob.End();
  EXPECT_FALSE(a.InGesture());

  EXPECT_EQ(fEditor.Take(),
            (std::vector<std::string>{"begin 1", "automate 1 0.5", "automate 1 0.75", "end 1"}));
  EXPECT_EQ(knob.setValueCalls, knobSets);  // never told its own values
  EXPECT_EQ(knob.value, 0.75);              // keeps the user's last value
  EXPECT_EQ(twin.value, 0.75);              // the other control follows
  EXPECT_EQ(readout.seen, (std::vector<double>{0.5, 1.75, 0.75}));

  // A host value outside a gesture reaches the control and is not written back.
  fEditor.values[testproduct::kGain] = 0.125;
  fCache.ParamValueChanged(testproduct::kGain, 0.125);
  EXPECT_EQ(knob.value, 0.125);
  EXPECT_TRUE(fEditor.Take().empty());
}

TEST_F(Binding, OwnerDeletesItsControllersWhichDetachEverywhere) {
  ScalarParamProxy& gain = Proxy(testproduct::kGain);
  FakeControl knob;
  {
    ParamControllerOwner owner;
    auto* c = owner.Adopt(std::make_unique<ScalarParamController>(&gain, &knob));
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(owner.ControllerCount(), 1u);
    EXPECT_TRUE(knob.HasDependents());
  }
  EXPECT_FALSE(knob.HasDependents());
  fEditor.Take();
  knob.Begin();
  knob.Move(0.3);
  knob.End();
  EXPECT_TRUE(fEditor.Take().empty());
  ParamControllerOwner empty;  // frees nothing but its list
}

struct TenthsFormater : NumericFormater {
  const char* prefix;
  explicit TenthsFormater(const char* p) : prefix(p) {}
  WideString Format(double v) const override {
    char text[32];
    std::snprintf(text, sizeof text, "%s%.1f", prefix, v);
    return WideString(text, text + std::strlen(text));
  }
};

TEST_F(Binding, ReadoutFollowsItsProxyAndFormater) {
  StringPane label(
      std::make_unique<StandardCGStringDrawer>(Text::TextDrawer::Settings(), false, 1.0f));
  ScalarParamProxy& gain = Proxy(testproduct::kGain);
  ScalarParamProxy& drive = Proxy(testproduct::kDrive);
  fCache.ParamValueChanged(testproduct::kGain, 1.0);
  std::unique_ptr<NumericFormater> formatter = std::make_unique<TenthsFormater>("");
  VexaPluginFrameworkGUI::ReadoutController readout(&gain, formatter, &label);
  EXPECT_EQ(formatter, nullptr);  // taken over
  EXPECT_EQ(label.GetText(), u"1.0");
  fEditor.values[testproduct::kGain] = 0.5;
  fCache.ParamValueChanged(testproduct::kGain, 0.5);
  EXPECT_EQ(label.GetText(), u"0.5");

  fEditor.values[testproduct::kDrive] = 3;
  fCache.ParamValueChanged(testproduct::kDrive, 3);
  readout.SetProxy(&drive);  // shows the new proxy at once, and stops hearing the old one
  EXPECT_EQ(label.GetText(), u"3.0");
  fCache.ParamValueChanged(testproduct::kGain, 0.75);
  EXPECT_EQ(label.GetText(), u"3.0");
  readout.SetFormater(std::make_shared<TenthsFormater>("x"));
  EXPECT_EQ(label.GetText(), u"x3.0");
}

}  // namespace
