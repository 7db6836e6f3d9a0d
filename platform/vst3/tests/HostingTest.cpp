#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "TestModules.h"
#include "TestSupport.h"
#include "kit/Kit.h"
#include "vst3/ConnectionProxy.h"
#include "vst3/HostClasses.h"
#include "vst3/PlugProvider.h"
#include "win/Window.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using VST3::Hosting::ClassInfo;
using VST3::Hosting::Module;

namespace vst3test {
namespace {

ClassInfo FindClass(const Module& module, const InterfaceId& id) {
  for (const ClassInfo& info : module.getFactory().classInfos())
    if (info.ID() == VST3::UID(id)) return info;
  ADD_FAILURE() << "class not listed";
  return {};
}

class Provider : public ::testing::Test {
 protected:
  void SetUp() override { fHost = vst3::IPtr<IHostApplication>::Adopt(new TestHostApplication()); }
  Module::Ptr Load(const char* bundle) {
    std::string error;
    Module::Ptr module = Module::create(BundlePath(bundle), error);
    EXPECT_TRUE(module) << error;
    return module;
  }
  CallLog fLog;
  vst3::IPtr<IHostApplication> fHost;
};

TEST_F(Provider, SeparateHalvesAreInitialisedConnectedSyncedAndTornDownInReverse) {
  Module::Ptr module = Load(kEffectBundle);
  ASSERT_TRUE(module);
  fLog.clear();
  {
    PlugProvider provider(module->getFactory(), FindClass(*module, kEffectComponentId));
    ASSERT_TRUE(provider.setupPlugin(fHost.get()));
    EXPECT_FALSE(provider.controllerIsComponent());
    ASSERT_NE(nullptr, provider.getComponent());
    ASSERT_NE(nullptr, provider.getController());
    EXPECT_EQ((std::vector<std::string>{
                  "effect.component.initialize",
                  "effect.component.getControllerClassId",
                  "effect.controller.initialize",
                  "effect.component.connect",
                  "effect.controller.notify ComponentConnected channels=2 name=Vexa Test Effect "
                  "blob=4",
                  "effect.controller.connect",
                  "effect.component.notify ControllerConnected",
                  "effect.component.getState",
                  "effect.controller.setComponentState 40 ok",
              }),
              fLog.matching("effect."));
    fLog.clear();
  }
  EXPECT_EQ((std::vector<std::string>{
                "effect.component.disconnect",
                "effect.controller.disconnect",
                "effect.controller.terminate",
                "effect.component.terminate",
            }),
            fLog.matching("effect."));
}

TEST_F(Provider, OneObjectServesAsBothHalvesAndIsInitialisedOnce) {
  Module::Ptr module = Load(kInstrumentBundle);
  ASSERT_TRUE(module);
  fLog.clear();
  {
    PlugProvider provider(module->getFactory(), FindClass(*module, kInstrumentId));
    ASSERT_TRUE(provider.setupPlugin(fHost.get()));
    EXPECT_TRUE(provider.controllerIsComponent());
    auto a = vst3::QueryInterface<FUnknown>(provider.getComponent());
    auto b = vst3::QueryInterface<FUnknown>(provider.getController());
    EXPECT_EQ(a.get(), b.get());
    // Volume, waveform, octave and the three read-only outputs.
    EXPECT_EQ(6, provider.getController()->getParameterCount());
  }
  EXPECT_EQ((std::vector<std::string>{"instrument.initialize", "instrument.getState",
                                      "instrument.terminate"}),
            fLog.matching("instrument."));
}

TEST_F(Provider, HalvesWithoutConnectionPointsStayUnconnected) {
  Module::Ptr module = Load(kMultiBundle);
  ASSERT_TRUE(module);
  fLog.clear();
  {
    PlugProvider provider(module->getFactory(), FindClass(*module, kMultiGainId));
    ASSERT_TRUE(provider.setupPlugin(fHost.get()));
    EXPECT_FALSE(provider.controllerIsComponent());
  }
  EXPECT_EQ((std::vector<std::string>{
                "factory.setHostContext",
                "multi.gain.component.initialize",
                "multi.gain.controller.initialize",
                "multi.gain.component.getState",
                "multi.gain.controller.setComponentState ok",
                "multi.gain.controller.terminate",
                "multi.gain.component.terminate",
            }),
            fLog.lines());
}

class RecordingHandler : public vst3::Object<IComponentHandler> {
 public:
  tresult beginEdit(ParamID id) override { return record("begin " + std::to_string(id)); }
  tresult performEdit(ParamID id, ParamValue value) override {
    char text[64];
    std::snprintf(text, sizeof text, "perform %u %.3f", id, value);
    return record(text);
  }
  tresult endEdit(ParamID id) override { return record("end " + std::to_string(id)); }
  tresult restartComponent(int32 flags) override {
    return record("restart " + std::to_string(flags));
  }
  std::vector<std::string> calls;

 private:
  tresult record(const std::string& call) {
    calls.push_back(call);
    return kResultOk;
  }
};

// The test effect behaves as the hosting tests of the bridge rely on: editor gestures reach
// the component handler, a latency change asks for a restart and then delays the audio, the
// MIDI mapping and the read-only peak work.
TEST_F(Provider, TestEffectEditsRestartsMapsAndDelaysAsDescribed) {
  Module::Ptr module = Load(kEffectBundle);
  ASSERT_TRUE(module);
  PlugProvider provider(module->getFactory(), FindClass(*module, kEffectComponentId));
  ASSERT_TRUE(provider.setupPlugin(fHost.get()));
  IEditController* controller = provider.getController();
  auto handler = vst3::IPtr<RecordingHandler>::Adopt(new RecordingHandler());
  ASSERT_EQ(kResultOk, controller->setComponentHandler(handler.get()));

  auto view = vst3::IPtr<IPlugView>::Adopt(controller->createView(ViewType::kEditor));
  ASSERT_TRUE(view);
  EXPECT_EQ(nullptr, controller->createView("other"));
  // The view's window goes into a window of the host's window layer.
  static char instance;
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = win::DefWindowProcW;
  wc.hInstance = &instance;
  wc.lpszClassName = u"Test.ViewParent";
  win::RegisterClassExW(&wc);
  win::HWND parent = win::CreateWindowExW(0, u"Test.ViewParent", u"", win::WS_POPUP, 0, 0, 400, 300,
                                          nullptr, nullptr, &instance, nullptr);
  ASSERT_TRUE(parent);
  EXPECT_EQ(kResultOk, view->attached(parent, kPlatformTypeHWND));
  ASSERT_TRUE(win::GetWindow(parent, win::GW_CHILD));
  EXPECT_EQ(kResultOk, view->onKeyDown(u'+', 0, 0));
  EXPECT_EQ(kResultOk, view->onKeyDown(u'l', 0, 0));
  EXPECT_EQ(kResultOk, view->removed());
  EXPECT_FALSE(win::GetWindow(parent, win::GW_CHILD));
  win::DestroyWindow(parent);
  view.reset();
  EXPECT_EQ((std::vector<std::string>{"begin 1", "perform 1 0.600", "end 1", "begin 5", "restart 8",
                                      "perform 5 0.125", "end 5"}),
            handler->calls);

  auto mapping = vst3::QueryInterface<IMidiMapping>(controller);
  ASSERT_TRUE(mapping);
  ParamID id = 0;
  EXPECT_EQ(kResultOk, mapping->getMidiControllerAssignment(0, 3, kCtrlVolume, id));
  EXPECT_EQ(static_cast<ParamID>(kEffectGain), id);
  EXPECT_EQ(kResultFalse, mapping->getMidiControllerAssignment(0, 3, kPitchBend, id));

  // The processor learns the latency through a parameter change, and applies it when it is
  // activated again.
  IComponent* component = provider.getComponent();
  auto processor = vst3::QueryInterface<IAudioProcessor>(component);
  ASSERT_TRUE(processor);
  ProcessSetup setup{kRealtime, kSample32, 128, 48000.0};
  ASSERT_EQ(kResultOk, processor->setupProcessing(setup));
  component->setActive(true);

  struct Block {
    std::vector<float> in = std::vector<float>(256, 0.0f), out = std::vector<float>(256, 1.0f);
    float* inputs[2];
    float* outputs[2];
    AudioBusBuffers inBus{}, outBus{};
    ProcessData data{};
    Block() {
      inputs[0] = in.data();
      inputs[1] = in.data() + 128;
      outputs[0] = out.data();
      outputs[1] = out.data() + 128;
      inBus.numChannels = outBus.numChannels = 2;
      inBus.channelBuffers32 = inputs;
      outBus.channelBuffers32 = outputs;
      data.symbolicSampleSize = kSample32;
      data.numSamples = 128;
      data.numInputs = data.numOutputs = 1;
      data.inputs = &inBus;
      data.outputs = &outBus;
    }
  };
  struct Changes : vst3::Object<IParameterChanges, IParamValueQueue> {
    ParamID id = 0;
    ParamValue value = 0;
    int32 count = 0;
    int32 getParameterCount() override { return count; }
    IParamValueQueue* getParameterData(int32 i) override { return i < count ? this : nullptr; }
    IParamValueQueue* addParameterData(const ParamID& p, int32& index) override {
      id = p;
      index = 0;
      count = 1;
      return this;
    }
    ParamID getParameterId() override { return id; }
    int32 getPointCount() override { return count; }
    tresult getPoint(int32, int32& offset, ParamValue& v) override {
      offset = 0;
      v = value;
      return kResultOk;
    }
    tresult addPoint(int32, ParamValue v, int32& index) override {
      value = v;
      index = 0;
      return kResultOk;
    }
  };
  Changes latency, peak;
  latency.id = kEffectLatency;
  latency.value = 0.125;
  latency.count = 1;
  Block first;
  first.data.inputParameterChanges = &latency;
  ASSERT_EQ(kResultOk, processor->process(first.data));
  EXPECT_EQ(static_cast<uint32>(kEffectLatencyStep), processor->getLatencySamples());
  component->setActive(false);
  component->setActive(true);

  Block impulse;
  impulse.in[0] = 0.5f;
  impulse.data.outputParameterChanges = &peak;
  ASSERT_EQ(kResultOk, processor->process(impulse.data));
  for (int i = 0; i < 128; ++i)
    EXPECT_EQ(i == kEffectLatencyStep ? 0.5f : 0.0f, impulse.out[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(static_cast<ParamID>(kEffectPeak), peak.id);
  EXPECT_FLOAT_EQ(0.5f, static_cast<float>(peak.value));
  component->setActive(false);
}

// ---------------------------------------------------------------------------------------------
// Failure paths, against a factory in this process.

constexpr InterfaceId kComponentId{1, 2, 3, 1};
constexpr InterfaceId kControllerId{1, 2, 3, 2};

struct Script {
  bool componentInitFails = false;
  bool componentIsController = false;
  const InterfaceId* controllerClass = nullptr;  // what the component names
  bool controllerExists = false;
  bool controllerInitFails = false;
};

class ScriptedObject : public vst3kit::SingleEffect {
 public:
  ScriptedObject(const char* name, const Script& script, bool isController, bool initFails)
      : SingleEffect(name), fScript(script), fIsController(isController), fInitFails(initFails) {}
  tresult queryInterface(const TUID iid, void** obj) override {
    if (obj && !fIsController && IdsEqual(iid, IEditController::iid)) {
      *obj = nullptr;
      return kNoInterface;
    }
    return SingleEffect::queryInterface(iid, obj);
  }
  tresult getControllerClassId(TUID id) override {
    if (!fScript.controllerClass) return kResultFalse;
    std::memcpy(id, fScript.controllerClass->bytes, 16);
    return kResultOk;
  }

 protected:
  tresult onInitialize() override { return fInitFails ? kResultFalse : kResultOk; }

 private:
  Script fScript;
  bool fIsController;
  bool fInitFails;
};

class ScriptedFactory : public vst3::Object<IPluginFactory> {
 public:
  explicit ScriptedFactory(const Script& script) : fScript(script) {}
  tresult getFactoryInfo(PFactoryInfo*) override { return kResultFalse; }
  int32 countClasses() override { return 0; }
  tresult getClassInfo(int32, PClassInfo*) override { return kResultFalse; }
  tresult createInstance(FIDString cid, FIDString iid, void** obj) override {
    *obj = nullptr;
    vst3::IPtr<IComponent> object;
    if (IdsEqual(cid, kComponentId))
      object = vst3::IPtr<IComponent>::Adopt(new ScriptedObject(
          "c", fScript, fScript.componentIsController, fScript.componentInitFails));
    else if (IdsEqual(cid, kControllerId) && fScript.controllerExists)
      object = vst3::IPtr<IComponent>::Adopt(
          new ScriptedObject("k", fScript, true, fScript.controllerInitFails));
    return object ? object->queryInterface(iid, obj) : kResultFalse;
  }

 private:
  Script fScript;
};

TEST_F(Provider, FailuresLeaveNothingSetUp) {
  struct Case {
    const char* what;
    InterfaceId classId;
    Script script;
    bool setUp;
    bool singleObject;
    std::vector<std::string> calls;
  } cases[] = {
      {"unknown class", {9, 9, 9, 9}, {}, false, false, {}},
      {"component fails to initialise",
       kComponentId,
       {.componentInitFails = true},
       false,
       false,
       {"c.initialize", "c.terminate"}},
      {"named controller missing, component no controller",
       kComponentId,
       {.controllerClass = &kControllerId},
       false,
       false,
       {"c.initialize", "c.terminate"}},
      {"named controller missing, component is one",
       kComponentId,
       {.componentIsController = true, .controllerClass = &kControllerId},
       true,
       true,
       {"c.initialize", "c.getState", "c.terminate"}},
      {"controller fails to initialise",
       kComponentId,
       {.controllerClass = &kControllerId, .controllerExists = true, .controllerInitFails = true},
       false,
       false,
       {"c.initialize", "k.initialize", "k.terminate", "c.terminate"}},
      {"separate controller",
       kComponentId,
       {.controllerClass = &kControllerId, .controllerExists = true},
       true,
       false,
       {"c.initialize", "k.initialize", "c.getState", "k.terminate", "c.terminate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fLog.clear();
    auto factory = vst3::IPtr<IPluginFactory>::Adopt(new ScriptedFactory(c.script));
    ClassInfo info;
    info.get().classID = VST3::UID(c.classId);
    {
      PlugProvider provider(VST3::Hosting::PluginFactory(factory), info);
      EXPECT_EQ(c.setUp, provider.setupPlugin(fHost.get()));
      EXPECT_EQ(c.setUp, provider.getComponent() != nullptr);
      EXPECT_EQ(c.setUp, provider.getController() != nullptr);
      EXPECT_EQ(c.singleObject, provider.controllerIsComponent());
    }
    EXPECT_EQ(c.calls, fLog.lines());
  }
}

// ---------------------------------------------------------------------------------------------
// Messages, attribute lists and proxies.

TEST(Vst3HostClasses, AttributeListKeepsEachKindAndRefusesTheOthers) {
  auto list = HostAttributeList::make();
  const uint8 blob[3] = {7, 8, 9};
  ASSERT_EQ(kResultOk, list->setInt("i", -5));
  ASSERT_EQ(kResultOk, list->setFloat("f", 0.25));
  ASSERT_EQ(kResultOk, list->setString("s", u"h\u00E9llo"));
  ASSERT_EQ(kResultOk, list->setBinary("b", blob, sizeof blob));
  ASSERT_EQ(kResultOk, list->setBinary("empty", nullptr, 0));

  int64 i = 0;
  double f = 0;
  char16_t s[16] = {};
  const void* data = nullptr;
  uint32 size = 99;
  EXPECT_EQ(kResultOk, list->getInt("i", i));
  EXPECT_EQ(-5, i);
  EXPECT_EQ(kResultOk, list->getFloat("f", f));
  EXPECT_EQ(0.25, f);
  EXPECT_EQ(kResultOk, list->getString("s", s, sizeof s));
  EXPECT_EQ(std::u16string(u"h\u00E9llo"), s);
  EXPECT_EQ(kResultOk, list->getBinary("b", data, size));
  ASSERT_EQ(3u, size);
  EXPECT_EQ(0, std::memcmp(blob, data, 3));
  EXPECT_EQ(kResultOk, list->getBinary("empty", data, size));
  EXPECT_EQ(0u, size);

  // A text cut to the buffer keeps its terminator inside it.
  char16_t small[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(kResultOk, list->getString("s", small, sizeof small));
  EXPECT_EQ(std::u16string(u"h\u00E9l"), small);

  // Asking for the wrong kind or a missing name leaves the value alone.
  i = 42;
  EXPECT_EQ(kResultFalse, list->getInt("f", i));
  EXPECT_EQ(kResultFalse, list->getInt("missing", i));
  EXPECT_EQ(kResultFalse, list->getFloat("i", f));
  EXPECT_EQ(kResultFalse, list->getString("b", s, sizeof s));
  EXPECT_EQ(kResultFalse, list->getBinary("s", data, size));
  EXPECT_EQ(42, i);
  EXPECT_EQ(kInvalidArgument, list->setInt(nullptr, 1));
  EXPECT_EQ(kInvalidArgument, list->setString("s", nullptr));

  // Setting a name again replaces value and kind.
  ASSERT_EQ(kResultOk, list->setFloat("i", 1.5));
  EXPECT_EQ(kResultFalse, list->getInt("i", i));
  EXPECT_EQ(kResultOk, list->getFloat("i", f));
  EXPECT_EQ(1.5, f);
}

TEST(Vst3HostClasses, MessageKeepsItsIdAndOneAttributeList) {
  auto message = HostMessage::make();
  EXPECT_EQ(nullptr, message->getMessageID());
  message->setMessageID("Hello");
  EXPECT_STREQ("Hello", message->getMessageID());
  IAttributeList* attributes = message->getAttributes();
  ASSERT_NE(nullptr, attributes);
  attributes->setInt("n", 3);
  EXPECT_EQ(attributes, message->getAttributes());
  message->setMessageID(nullptr);
  EXPECT_EQ(nullptr, message->getMessageID());
}

TEST(Vst3HostClasses, HostMakesMessagesAndListsOnlyWhenBothIdsAgree) {
  struct Case {
    const char* cid;
    const char* iid;
    bool made;
  } cases[] = {
      {IMessage::iid, IMessage::iid, true},        {IAttributeList::iid, IAttributeList::iid, true},
      {IMessage::iid, IAttributeList::iid, false}, {IAttributeList::iid, IMessage::iid, false},
      {IComponent::iid, IComponent::iid, false},
  };
  for (const Case& c : cases) {
    TUID cid, iid;
    std::memcpy(cid, c.cid, 16);
    std::memcpy(iid, c.iid, 16);
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(c.made ? kResultOk : kResultFalse, CreateHostInstance(cid, iid, &object));
    EXPECT_EQ(c.made, object != nullptr);
    if (object) static_cast<FUnknown*>(object)->release();
  }
}

class RecordingPoint : public vst3::Object<IConnectionPoint> {
 public:
  tresult connect(IConnectionPoint* other) override {
    calls.push_back("connect");
    peer = other;
    return kResultOk;
  }
  tresult disconnect(IConnectionPoint* other) override {
    calls.push_back(other == peer ? "disconnect peer" : "disconnect other");
    peer = nullptr;
    return kResultOk;
  }
  tresult notify(IMessage* message) override {
    calls.push_back(std::string("notify ") + message->getMessageID());
    return kResultOk;
  }
  std::vector<std::string> calls;
  IConnectionPoint* peer = nullptr;
};

TEST(Vst3HostClasses, ProxyPassesMessagesOnlyWhileConnected) {
  auto source = vst3::IPtr<RecordingPoint>::Adopt(new RecordingPoint());
  auto destination = vst3::IPtr<RecordingPoint>::Adopt(new RecordingPoint());
  auto other = vst3::IPtr<RecordingPoint>::Adopt(new RecordingPoint());
  auto proxy = ConnectionProxy::make(source.get());
  auto message = HostMessage::make();
  message->setMessageID("m");

  EXPECT_EQ(kResultFalse, proxy->notify(message.get()));  // nothing connected yet
  ASSERT_EQ(kResultOk, proxy->connect(destination.get()));
  EXPECT_EQ(proxy.get(), source->peer);  // the source sees the proxy, not the destination
  EXPECT_EQ(kResultFalse, proxy->connect(other.get()));
  EXPECT_EQ(kResultOk, source->peer->notify(message.get()));
  EXPECT_EQ(kResultFalse, proxy->disconnect(other.get()));
  EXPECT_EQ(kResultOk, proxy->disconnect(destination.get()));
  EXPECT_EQ(kResultFalse, proxy->notify(message.get()));

  EXPECT_EQ((std::vector<std::string>{"connect", "disconnect peer"}), source->calls);
  EXPECT_EQ((std::vector<std::string>{"notify m"}), destination->calls);
  EXPECT_TRUE(other->calls.empty());
}

}  // namespace
}  // namespace vst3test
