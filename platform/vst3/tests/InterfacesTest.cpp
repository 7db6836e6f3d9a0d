#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vst3/IPtr.h"
#include "vst3/Interfaces.h"
#include "vst3/Object.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The 16 bytes a module stores for an identifier written {AAAAAAAA-BBBB-BBBB-CCCC-CCCCDDDDDDDD}:
// on Linux each of the four 32-bit words is stored most significant byte first.
std::string BytesOfText(const std::string& text) {
  std::string hex;
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

TEST(Vst3Interfaces, IdentifiersAreStoredWordByWordMostSignificantByteFirst) {
  struct Case {
    const char* name;
    const char* id;
    std::string text;
  } cases[] = {
      {"FUnknown", FUnknown::iid, "{00000000-0000-0000-C000-000000000046}"},
      {"IAudioProcessor", IAudioProcessor::iid, "{42043F99-B7DA-453C-A569-E79D9AAEC33D}"},
      {"IAudioPresentationLatency", IAudioPresentationLatency::iid,
       "{309ECE78-EB7D-4FAE-8B22-25D909FD08B6}"},
      {"IEditController2", IEditController2::iid, "{7F4EFE59-F320-4967-AC27-A3AEAFB63038}"},
      {"IMidiMapping", IMidiMapping::iid, "{DF0FF9F7-49B7-4669-B63A-B7327ADBF5E5}"},
      {"IEditControllerHostEditing", IEditControllerHostEditing::iid,
       "{C1271208-7059-4098-B9DD-34B36BB0195E}"},
      {"IInfoListener", ChannelContext::IInfoListener::iid,
       "{0F194781-8D98-4ADA-BBA0-C1EFC011D8D0}"},
      {"IHostApplication", IHostApplication::iid, "{58E595CC-DB2D-4969-8B6A-AF8C36A664E5}"},
      {"IComponentHandler", IComponentHandler::iid, "{93A0BEA3-0BD0-45DB-8E89-0B0CC1E46AC6}"},
      {"IComponentHandler2", IComponentHandler2::iid, "{F040B4B3-A360-45EC-ABCD-C045B4D5A2CC}"},
      {"IComponentHandlerBusActivation", IComponentHandlerBusActivation::iid,
       "{067D02C1-5B4E-274D-A92D-90FD6EAF7240}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BytesOfText(c.text), std::string(c.id, 16));
  }
}

TEST(Vst3Interfaces, SpeakerArrangementsHaveTheirChannelCounts) {
  struct Case {
    SpeakerArrangement arrangement;
    SpeakerArrangement value;
    int32 channels;
  } cases[] = {
      {SpeakerArr::kEmpty, 0x0, 0},    {SpeakerArr::kMono, 0x80000, 1},
      {SpeakerArr::kStereo, 0x3, 2},   {SpeakerArr::k40Music, 0x33, 4},
      {SpeakerArr::k40Cine, 0x107, 4}, {SpeakerArr::k51, 0x3F, 6},
      {SpeakerArr::k61Cine, 0x13F, 7}, {SpeakerArr::k71Music, 0x63F, 8},
      {SpeakerArr::k102, 0x6F03F, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value, c.arrangement);
    EXPECT_EQ(c.channels, SpeakerArr::getChannelCount(c.arrangement)) << std::hex << c.value;
  }
}

class Counted : public vst3::Object<IComponent, IConnectionPoint> {
 public:
  explicit Counted(bool* destroyed) : fDestroyed(destroyed) {}
  ~Counted() override { *fDestroyed = true; }
  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
  tresult getControllerClassId(TUID) override { return kResultFalse; }
  tresult setIoMode(IoMode) override { return kResultOk; }
  int32 getBusCount(MediaType, BusDirection) override { return 0; }
  tresult getBusInfo(MediaType, BusDirection, int32, BusInfo&) override { return kResultFalse; }
  tresult getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kResultFalse; }
  tresult activateBus(MediaType, BusDirection, int32, TBool) override { return kResultFalse; }
  tresult setActive(TBool) override { return kResultOk; }
  tresult setState(IBStream*) override { return kResultOk; }
  tresult getState(IBStream*) override { return kResultOk; }
  tresult connect(IConnectionPoint*) override { return kResultOk; }
  tresult disconnect(IConnectionPoint*) override { return kResultOk; }
  tresult notify(IMessage*) override { return kResultOk; }

 private:
  bool* fDestroyed;
};

TEST(Vst3Interfaces, ObjectAnswersItsInterfacesAndTheirParentsAndCountsReferences) {
  bool destroyed = false;
  auto object = vst3::IPtr<IComponent>::Adopt(new Counted(&destroyed));

  struct Case {
    const char* name;
    const char* iid;
    bool answered;
  } cases[] = {
      {"FUnknown", FUnknown::iid, true},
      {"IPluginBase", IPluginBase::iid, true},
      {"IComponent", IComponent::iid, true},
      {"IConnectionPoint", IConnectionPoint::iid, true},
      {"IEditController", IEditController::iid, false},
      {"IAudioProcessor", IAudioProcessor::iid, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* out = reinterpret_cast<void*>(1);
    tresult result = object->queryInterface(c.iid, &out);
    if (c.answered) {
      EXPECT_EQ(kResultOk, result);
      ASSERT_NE(nullptr, out);
      // Every interface starts with its FUnknown; each answer holds a reference of its own.
      static_cast<FUnknown*>(out)->release();
    } else {
      EXPECT_EQ(kNoInterface, result);
      EXPECT_EQ(nullptr, out);
    }
  }
  // A query for FUnknown through either interface gives the same pointer.
  auto viaPoint = vst3::QueryInterface<IConnectionPoint>(object);
  auto unknown1 = vst3::QueryInterface<FUnknown>(object);
  auto unknown2 = vst3::QueryInterface<FUnknown>(viaPoint);
  EXPECT_EQ(unknown1.get(), unknown2.get());
  unknown1.reset();
  unknown2.reset();
  viaPoint.reset();
  EXPECT_FALSE(destroyed);
  object.reset();
  EXPECT_TRUE(destroyed);
}

}  // namespace
