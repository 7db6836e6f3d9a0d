#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "TestModules.h"
#include "TestSupport.h"
#include "cache/ChannelFormats.h"
#include "cache/ClassInfo.h"
#include "shell/ModuleLoading.h"
#include "shell/VSTWrapper.h"
#include "shell/ZUNApplication.h"
#include "shell/ZUNComponentHandler.h"
#include "vst3/MemoryStream.h"
#include "win/Clock.h"
#include "win/MessageQueue.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using vst3test::CallLog;

ClassID Id(const InterfaceId& iid) {
  ClassID id{};
  std::memcpy(id.data(), iid.bytes, 16);
  return id;
}

// What an effect would hear from its wrapper, as lines.
struct RecordingOwner final : VSTWrapperOwner {
  std::vector<std::string> calls;
  void SendEditGesture(uint32_t id, Gesture g) override {
    calls.push_back((g == kBeginGesture ? "gesture begin " : "gesture end ") + std::to_string(id));
  }
  void MarkSettingsChanged() override { calls.push_back("changed"); }
  void MarkBeginEdit(uint32_t id) override { calls.push_back("mark " + std::to_string(id)); }
  void PerformEdit(uint32_t id, float value) override {
    calls.push_back("perform " + std::to_string(id) + " " + std::to_string(value));
  }
  void SetLatencyChanged() override { calls.push_back("latency"); }
  void RebuildMidiControllerMap() override { calls.push_back("midi map"); }
};

std::unique_ptr<VSTWrapper> Wrap(const char* bundle, const InterfaceId& iid,
                                 VSTWrapperOwner* owner = nullptr) {
  const VST_Class_Spec spec(VST_DLL_Info(vst3test::BundlePath(bundle), 1, bundle), Id(iid), "c");
  return VSTWrapper::Create(FindSharedBySpec(spec.fInfo.fPath), spec, owner);
}

// Creation, activation, and destruction of a wrapper that is still active, as each plug-in
// logs them.
struct LifeCase {
  const char* bundle;
  InterfaceId id;
  const char* prefix;
  std::vector<std::string> log;
  friend void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.bundle; }
};

class WrapperLife : public ::testing::TestWithParam<LifeCase> {};

TEST_P(WrapperLife, CreatesActivatesAndTearsDownInOrder) {
  const LifeCase& c = GetParam();
  CallLog log;
  {
    std::unique_ptr<VSTWrapper> wrapper = Wrap(c.bundle, c.id);
    ASSERT_TRUE(wrapper);
    EXPECT_FALSE(wrapper->IsActive());
    wrapper->Activate(kRealtime, 512, 48000.0);
    EXPECT_TRUE(wrapper->IsActive());
  }
  EXPECT_EQ(c.log, log.matching(c.prefix));
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, WrapperLife,
    ::testing::Values(
        LifeCase{vst3test::kEffectBundle,
                 vst3test::kEffectComponentId,
                 "effect.",
                 {
                     "effect.component.initialize",
                     "effect.component.getControllerClassId",
                     "effect.controller.initialize",
                     "effect.component.connect",
                     "effect.controller.notify ComponentConnected channels=2 "
                     "name=Vexa Test Effect blob=4",
                     "effect.controller.connect",
                     "effect.component.notify ControllerConnected",
                     "effect.component.getState",
                     "effect.controller.setComponentState 40 ok",
                     "effect.controller.setComponentHandler set",
                     // Activation: set-up, on, every bus (audio in and out, event in), run.
                     "effect.component.setupProcessing 0 0 512 48000",
                     "effect.component.setActive 1",
                     "effect.component.activateBus 0 0 0 1",
                     "effect.component.activateBus 0 1 0 1",
                     "effect.component.activateBus 1 0 0 1",
                     "effect.component.setProcessing 1",
                     // Destroyed while active: deactivated first, in reverse.
                     "effect.component.setProcessing 0",
                     "effect.component.activateBus 0 0 0 0",
                     "effect.component.activateBus 0 1 0 0",
                     "effect.component.activateBus 1 0 0 0",
                     "effect.component.setActive 0",
                     "effect.component.disconnect",
                     "effect.controller.disconnect",
                     "effect.controller.terminate",
                     "effect.component.terminate",
                 }},
        LifeCase{vst3test::kInstrumentBundle,
                 vst3test::kInstrumentId,
                 "instrument.",
                 {
                     "instrument.initialize",
                     "instrument.getState",
                     "instrument.setComponentHandler",
                     "instrument.setupProcessing 0 0 512 48000",
                     "instrument.setActive 1",
                     "instrument.activateBus 0 1 0 1",  // no audio input; stereo out
                     "instrument.activateBus 1 0 0 1",  // the event input
                     "instrument.activateBus 1 1 0 1",  // the event output
                     "instrument.setProcessing 1",
                     "instrument.setProcessing 0",
                     "instrument.activateBus 0 1 0 0",
                     "instrument.activateBus 1 0 0 0",
                     "instrument.activateBus 1 1 0 0",
                     "instrument.setActive 0",
                     "instrument.terminate",
                 }}),
    [](const auto& info) {
      return std::string(info.param.prefix, std::strlen(info.param.prefix) - 1);
    });

// Speaker arrangements: what the plug-in is asked, and the answer on a first and a forced call.
struct ArrangementCase {
  const char* name;
  const char* bundle;
  InterfaceId id;
  int64_t in, out;
  std::string asked;  // the plug-in's log line of the call
  int32_t first, forced;
  friend void PrintTo(const ArrangementCase& c, std::ostream* os) { *os << c.name; }
};

class WrapperArrangements : public ::testing::TestWithParam<ArrangementCase> {};

TEST_P(WrapperArrangements, AskAndReadBack) {
  const ArrangementCase& c = GetParam();
  CallLog log;
  std::unique_ptr<VSTWrapper> wrapper = Wrap(c.bundle, c.id);
  ASSERT_TRUE(wrapper);
  bridge::ChannelFormat format;
  format.inSpeakerArrangement = c.in;
  format.outSpeakerArrangement = c.out;
  log.clear();
  EXPECT_EQ(c.first, wrapper->SetBusArrangement(format, false));
  EXPECT_EQ(c.forced, wrapper->SetBusArrangement(format, true));
  const std::vector<std::string> calls = log.matching("");
  EXPECT_EQ((std::vector<std::string>{c.asked, c.asked}), calls);
}

constexpr int64_t kMono = SpeakerArr::kMono;
constexpr int64_t kStereo = SpeakerArr::kStereo;

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapperArrangements,
    ::testing::Values(
        // The stereo-only effect takes a mono-to-stereo format: it is asked stereo on both.
        ArrangementCase{"MonoToStereoAskedAsStereo", vst3test::kEffectBundle,
                        vst3test::kEffectComponentId, kMono, kStereo,
                        "effect.component.setBusArrangements 1 1 -> 0", 0, 0},
        ArrangementCase{"RefusedAndReadBackOtherwise", vst3test::kEffectBundle,
                        vst3test::kEffectComponentId, kStereo, kMono,
                        "effect.component.setBusArrangements 1 1 -> 1", 1, 1},
        // No audio input bus: a non-zero input request makes a list of one more entry.
        ArrangementCase{"NoMainInputGetsALongerList", vst3test::kInstrumentBundle,
                        vst3test::kInstrumentId, kMono, kMono,
                        "instrument.setBusArrangements 1 1 -> 1", 1, 1},
        ArrangementCase{"InstrumentWithoutInput", vst3test::kInstrumentBundle,
                        vst3test::kInstrumentId, 0, kMono, "instrument.setBusArrangements 0 1 -> 0",
                        0, 0},
        // Refused, yet the buses already read back what was asked: 2, then 0 when forced.
        ArrangementCase{"RefusedButMatching", vst3test::kStubbornBundle, vst3test::kFaultyId,
                        kStereo, kStereo, "faulty.setBusArrangements 1 1 -> 1", 2, 0},
        ArrangementCase{"RefusedAndNotMatching", vst3test::kStubbornBundle, vst3test::kFaultyId,
                        kMono, kMono, "faulty.setBusArrangements 1 1 -> 1", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VSTWrapper, TheEffectsExtensionsBusesAndChannelContext) {
  CallLog log;
  std::unique_ptr<VSTWrapper> effect = Wrap(vst3test::kEffectBundle, vst3test::kEffectComponentId);
  ASSERT_TRUE(effect);
  EXPECT_TRUE(effect->Latency());
  EXPECT_TRUE(effect->Controller2());
  EXPECT_TRUE(effect->MidiMapping());
  EXPECT_TRUE(effect->HostEditing());
  EXPECT_EQ(0, effect->EventInputBus());
  EXPECT_EQ(-1, effect->EventOutputBus());
  EXPECT_FALSE(effect->IsInstrument());
  EXPECT_EQ(1, effect->GetEventInputBusCount());
  EXPECT_EQ(2, effect->GetMainBusChannelCount(VSTWrapper::kInput));
  EXPECT_EQ(0, effect->GetAuxChannelCount(VSTWrapper::kInput));
  EXPECT_EQ("", effect->GetAuxInputBusName(0));

  log.clear();
  EXPECT_FALSE(effect->SetChannelContext("Track \xC3\xBC", 7, 0x12, 0x34, 0x56));
  // ARGB with alpha 255; bits 32 to 63 clear. The log narrows the u-umlaut to '?'.
  EXPECT_EQ((std::vector<std::string>{
                "effect.controller.setChannelContextInfos name=Track ? index=7 color=ff123456"}),
            log.matching("effect.controller.setChannelContextInfos"));

  // The instrument's controller does not listen: nothing reaches it, the answer stays false.
  std::unique_ptr<VSTWrapper> instrument =
      Wrap(vst3test::kInstrumentBundle, vst3test::kInstrumentId);
  ASSERT_TRUE(instrument);
  EXPECT_TRUE(instrument->IsInstrument());
  EXPECT_FALSE(instrument->Latency());
  EXPECT_TRUE(instrument->MidiMapping());  // one object: the mapping comes with the component
  EXPECT_FALSE(instrument->SetChannelContext("Track", 1, 1, 2, 3));
  std::unique_ptr<VSTWrapper> invert = Wrap(vst3test::kMultiBundle, vst3test::kMultiInvertId);
  ASSERT_TRUE(invert);
  EXPECT_FALSE(invert->MidiMapping());
}

TEST(VSTWrapper, ValueTextsBothWays) {
  std::unique_ptr<VSTWrapper> wrapper = Wrap(vst3test::kEffectBundle, vst3test::kEffectComponentId);
  ASSERT_TRUE(wrapper);
  EXPECT_EQ((std::pair<std::string, bool>{"Warm", true}),
            wrapper->GetParamValueString(vst3test::kEffectMode, 0.5));
  EXPECT_EQ((std::pair<std::string, bool>{"", false}), wrapper->GetParamValueString(99, 0.5));
  EXPECT_EQ((std::pair<double, bool>{1.0, true}),
            wrapper->GetParamValueByString(vst3test::kEffectMode, "Hot"));
  EXPECT_EQ((std::pair<double, bool>{0.0, false}),
            wrapper->GetParamValueByString(vst3test::kEffectMode, "Lukewarm"));
}

TEST(VSTWrapper, AValueBeyondTheNormalizedRangeGetsItsEndsTextAndOneThatIsNoNumberNone) {
  // The plug-in only ever sees 0-1: a host may ask for any value.
  std::unique_ptr<VSTWrapper> wrapper = Wrap(vst3test::kEffectBundle, vst3test::kEffectComponentId);
  ASSERT_TRUE(wrapper);
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    uint32_t id;
    double value;
    std::pair<std::string, bool> text;
  } cases[] = {
      {vst3test::kEffectGain, 0.25, {"-12.0", true}},
      {vst3test::kEffectGain, 1.0, {"24.0", true}},
      {vst3test::kEffectGain, 7.0, {"24.0", true}},
      {vst3test::kEffectGain, -0.5, {"-24.0", true}},
      {vst3test::kEffectGain, -inf, {"-24.0", true}},
      {vst3test::kEffectGain, std::nan(""), {"", false}},
      {vst3test::kEffectMode, 0.0, {"Clean", true}},
      {vst3test::kEffectMode, 2.5, {"Hot", true}},
      {vst3test::kEffectMode, -3.0, {"Clean", true}},
      {vst3test::kEffectMode, inf, {"Hot", true}},
      {vst3test::kEffectMode, -std::nan(""), {"", false}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, wrapper->GetParamValueString(c.id, c.value)) << c.id << " " << c.value;
}

TEST(VSTWrapper, ComponentStateReachesTheControllerFromTheSamePosition) {
  CallLog log;
  std::unique_ptr<VSTWrapper> wrapper = Wrap(vst3test::kEffectBundle, vst3test::kEffectComponentId);
  ASSERT_TRUE(wrapper);
  auto stream = MemoryStream::make();
  const char prefix[3] = {'a', 'b', 'c'};
  stream->write(const_cast<char*>(prefix), 3, nullptr);
  ASSERT_EQ(kResultOk, wrapper->GetComponentState(stream.get()));
  stream->seek(3, IBStream::kIBSeekSet, nullptr);
  log.clear();
  EXPECT_EQ(kResultOk, wrapper->SetComponentState(stream.get()));
  EXPECT_EQ((std::vector<std::string>{"effect.component.setState ok",
                                      "effect.controller.setComponentState 40 ok"}),
            log.matching("effect."));

  auto controllerState = MemoryStream::make();
  ASSERT_EQ(kResultOk, wrapper->GetControllerState(controllerState.get()));
  controllerState->seek(0, IBStream::kIBSeekSet, nullptr);
  EXPECT_EQ(kResultOk, wrapper->SetControllerState(controllerState.get()));
  auto empty = MemoryStream::make();
  EXPECT_EQ(kResultFalse, wrapper->SetControllerState(empty.get()));
}

TEST(ZUNComponentHandler, EditsAndRestartsReachTheOwnerUntilTheWrapperGoes) {
  RecordingOwner owner;
  std::unique_ptr<VSTWrapper> wrapper =
      Wrap(vst3test::kEffectBundle, vst3test::kEffectComponentId, &owner);
  ASSERT_TRUE(wrapper);
  auto* handler = new ZUNComponentHandler(wrapper.get());

  EXPECT_EQ(kResultOk, handler->beginEdit(1));
  EXPECT_EQ(kResultOk, handler->performEdit(1, 0.25));
  EXPECT_EQ(kResultOk, handler->endEdit(1));
  EXPECT_EQ(kResultOk, handler->restartComponent(kLatencyChanged | kMidiCCAssignmentChanged));
  EXPECT_EQ(kResultOk, handler->restartComponent(kReloadComponent | kIoChanged));
  EXPECT_EQ((std::vector<std::string>{"gesture begin 1", "changed", "mark 1", "perform 1 0.250000",
                                      "gesture end 1", "changed", "latency", "midi map"}),
            owner.calls);

  // Interfaces: each part answers with one more reference; others get none.
  void* out = nullptr;
  EXPECT_EQ(kResultOk, handler->queryInterface(IComponentHandler2::iid, &out));
  EXPECT_EQ(static_cast<IComponentHandler2*>(handler), out);
  EXPECT_EQ(kResultOk, handler->queryInterface(IComponentHandlerBusActivation::iid, &out));
  EXPECT_EQ(static_cast<IComponentHandlerBusActivation*>(handler), out);
  EXPECT_EQ(kResultOk, handler->queryInterface(FUnknown::iid, &out));
  EXPECT_EQ(static_cast<IComponentHandler*>(handler), out);
  EXPECT_EQ(kResultFalse, handler->queryInterface(IHostApplication::iid, &out));
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(3u, handler->release());

  // Unhooked, as the wrapper's destructor leaves it: everything answers success, nothing moves.
  handler->ClearWrapper();
  owner.calls.clear();
  EXPECT_EQ(kResultOk, handler->beginEdit(1));
  EXPECT_EQ(kResultOk, handler->performEdit(1, 0.5));
  EXPECT_EQ(kResultOk, handler->endEdit(1));
  EXPECT_EQ(kResultOk, handler->restartComponent(kLatencyChanged));
  EXPECT_TRUE(owner.calls.empty());
  handler->release();
  handler->release();
  EXPECT_EQ(0u, handler->release());
}

TEST(ZUNComponentHandler, TheControllersOwnEditsReachTheOwnerAndAnInformationWrapperIgnoresThem) {
  // The effect's editor moves the latency: a gesture with a value and a restart request.
  RecordingOwner owner;
  std::unique_ptr<VSTWrapper> wrapper =
      Wrap(vst3test::kEffectBundle, vst3test::kEffectComponentId, &owner);
  ASSERT_TRUE(wrapper);
  vst3::IPtr<IPlugView> view = wrapper->CreateEditorView();
  ASSERT_TRUE(view);
  EXPECT_EQ(kResultOk, view->onKeyDown(u'l', 0, 0));
  EXPECT_EQ((std::vector<std::string>{"gesture begin 5", "changed", "mark 5", "latency",
                                      "perform 5 0.125000", "gesture end 5", "changed"}),
            owner.calls);
  view.reset();

  std::unique_ptr<VSTWrapper> information =
      Wrap(vst3test::kEffectBundle, vst3test::kEffectComponentId);
  ASSERT_TRUE(information);
  vst3::IPtr<IPlugView> quiet = information->CreateEditorView();
  ASSERT_TRUE(quiet);
  EXPECT_EQ(kResultOk, quiet->onKeyDown(u'+', 0, 0));  // no owner: nothing to tell, no fault
}

TEST(ZUNApplication, NameInterfacesAndInstances) {
  ZUNApplication* app = ZUNApplication::Get();
  EXPECT_EQ(app, ZUNApplication::Get());
  EXPECT_EQ(1u, app->addRef());
  EXPECT_EQ(1u, app->release());

  String128 name;
  std::memset(name, 0xFF, sizeof name);
  EXPECT_EQ(kResultOk, app->getName(name));
  EXPECT_EQ(std::u16string(u"Unknown"), std::u16string(name));

  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(kResultOk, app->queryInterface(IHostApplication::iid, &out));
  EXPECT_EQ(static_cast<IHostApplication*>(app), out);
  EXPECT_EQ(kResultFalse, app->queryInterface(IComponentHandler::iid, &out));
  EXPECT_EQ(nullptr, out);

  // A message or an attribute list only when both ids name the same one of them.
  struct Row {
    const char* cid;
    const char* iid;
    bool made;
  } rows[] = {{IMessage::iid, IMessage::iid, true},
              {IAttributeList::iid, IAttributeList::iid, true},
              {IMessage::iid, IAttributeList::iid, false},
              {IAttributeList::iid, IMessage::iid, false},
              {IHostApplication::iid, IHostApplication::iid, false}};
  for (const Row& row : rows) {
    TUID cid, iid;
    std::memcpy(cid, row.cid, 16);
    std::memcpy(iid, row.iid, 16);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(row.made ? kResultOk : kResultFalse, app->createInstance(cid, iid, &out));
    EXPECT_EQ(row.made, out != nullptr);
    if (out) static_cast<FUnknown*>(out)->release();
  }
}

// Moves the fake clock on and serves what the test thread's message loop then holds.
void Pump(double ms) {
  win::fakeclock::Advance(ms);
  win::MSG msg{};
  while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageW(&msg);
}

struct Ticker final : vst3::Object<Linux::ITimerHandler> {
  int fired = 0;
  void onTimer() override { ++fired; }
};

struct Reader final : vst3::Object<Linux::IEventHandler> {
  std::vector<int> ready;
  void onFDIsSet(Linux::FileDescriptor fd) override {
    ready.push_back(fd);
    char bytes[16];
    EXPECT_GT(::read(fd, bytes, sizeof bytes), 0);
  }
};

uint32 Count(FUnknown* object) {
  object->addRef();
  return object->release();
}

class RunLoop : public ::testing::Test {
 protected:
  void SetUp() override { win::fakeclock::Install(); }
  void TearDown() override { win::fakeclock::Uninstall(); }
  Linux::IRunLoop* fLoop = ZUNApplication::Get();
};

TEST_F(RunLoop, APluginFindsItInTheHostContextOfItsFactory) {
  CallLog log;
  void* out = nullptr;
  ASSERT_EQ(kResultOk, static_cast<IHostApplication*>(ZUNApplication::Get())
                           ->queryInterface(Linux::IRunLoop::iid, &out));
  EXPECT_EQ(fLoop, out);
  // The module of three classes has a factory of the third form: it is handed the context.
  ASSERT_TRUE(Wrap(vst3test::kMultiBundle, vst3test::kMultiGainId));
  EXPECT_EQ(1, log.count("factory.setHostContext runLoop"));
}

TEST_F(RunLoop, TimersFireOnTheRegisteringThreadsLoopUntilUnregistered) {
  vst3::IPtr<Ticker> ticker = vst3::IPtr<Ticker>::Adopt(new Ticker());
  EXPECT_EQ(kInvalidArgument, fLoop->registerTimer(nullptr, 50));
  EXPECT_EQ(kInvalidArgument, fLoop->registerTimer(ticker.get(), 0));
  ASSERT_EQ(kResultOk, fLoop->registerTimer(ticker.get(), 50));
  EXPECT_EQ(2u, Count(ticker.get()));  // held while registered

  Pump(49);
  EXPECT_EQ(0, ticker->fired);
  for (int i = 0; i < 3; ++i) Pump(i == 0 ? 1 : 50);
  EXPECT_EQ(3, ticker->fired);

  EXPECT_EQ(kResultOk, fLoop->unregisterTimer(ticker.get()));
  EXPECT_EQ(kResultFalse, fLoop->unregisterTimer(ticker.get()));
  EXPECT_EQ(1u, Count(ticker.get()));
  Pump(200);
  EXPECT_EQ(3, ticker->fired);
}

TEST_F(RunLoop, DescriptorsWithInputReachTheirHandlerUntilUnregistered) {
  int fds[2];
  ASSERT_EQ(0, ::pipe(fds));
  vst3::IPtr<Reader> reader = vst3::IPtr<Reader>::Adopt(new Reader());
  EXPECT_EQ(kInvalidArgument, fLoop->registerEventHandler(reader.get(), -1));
  ASSERT_EQ(kResultOk, fLoop->registerEventHandler(reader.get(), fds[0]));
  Pump(ZUNApplication::kDescriptorPollMs);
  EXPECT_TRUE(reader->ready.empty());  // nothing to read yet

  ASSERT_EQ(1, ::write(fds[1], "x", 1));
  Pump(ZUNApplication::kDescriptorPollMs);
  EXPECT_EQ(std::vector<int>{fds[0]}, reader->ready);
  Pump(ZUNApplication::kDescriptorPollMs);
  EXPECT_EQ(1u, reader->ready.size());  // read empty again

  EXPECT_EQ(kResultOk, fLoop->unregisterEventHandler(reader.get()));
  EXPECT_EQ(1u, Count(reader.get()));
  ASSERT_EQ(1, ::write(fds[1], "y", 1));
  Pump(ZUNApplication::kDescriptorPollMs * 3);
  EXPECT_EQ(1u, reader->ready.size());
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
