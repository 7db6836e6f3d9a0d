// QZ7's host queries against the host model: buses, the driver, the bus's channel format, the
// string record names arrive in, and the two calls on the processing context.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "host/HostModel.h"
#include "host/HostRender.h"
#include "qz7/shell/HostQueries.h"

using namespace qz7;
using vexahost::HostModel;
using VexaPluginFramework::ChannelFormatValue;

TEST(HostQueries, TheStringBufferIsTheHostsRecordWithItsOwnRoom) {
  HostStringBuffer b;
  EXPECT_EQ(b.text, b.record.buffer);
  EXPECT_EQ(1, b.record.isUtf8);
  EXPECT_EQ(1024, b.record.capacity);
  EXPECT_EQ(1025u, sizeof b.text);
  for (char c : b.text) ASSERT_EQ(0, c);
  EXPECT_EQ(u"", b.ToWString());
  std::strcpy(b.text, "caf\xC3\xA9");
  EXPECT_EQ(u"caf\u00E9", b.ToWString());
  b.record.isUtf8 = 0;  // Mac Roman: 0x8E is e acute
  std::strcpy(b.text, "caf\x8E");
  EXPECT_EQ(u"caf\u00E9", b.ToWString());
}

TEST(HostQueries, BusesAndTheDriver) {
  HostModel& host = HostModel::Get();
  host.Reset();
  EXPECT_EQ(0, CountBuses(1));
  EXPECT_EQ(u"", GetBusName(1, 0, 0));
  EXPECT_TRUE(CurrentDriverIsRealtime(1));

  const std::string longName(1500, 'x');  // more than the record holds
  host.SetBuses({"Drums", "B\xC3\xA4ss", longName});
  host.SetDriverRealtime(false);
  EXPECT_EQ(3, CountBuses(1));
  EXPECT_FALSE(CurrentDriverIsRealtime(1));
  struct Row {
    int32_t index, stereo;
    const char16_t* name;
  };
  const Row rows[] = {{0, 0, u"Drums"}, {1, 0, u"B\u00E4ss"}, {0, 1, u"Drums + B\u00E4ss"},
                      {2, 1, u""},      {3, 0, u""},          {-1, 0, u""}};
  for (const Row& r : rows) EXPECT_EQ(r.name, GetBusName(1, r.index, r.stereo)) << r.index;
  EXPECT_EQ(WideString(1023, u'x'), GetBusName(1, 2, 0)) << "cut to the room before the NUL";
  host.Reset();
}

TEST(HostQueries, ChannelFormatOfTheHostsBus) {
  HostModel& host = HostModel::Get();
  struct Row {
    bool answers15;
    int32_t format;
    bool answers19;
    int32_t sub;
    ChannelFormatValue expected;
  };
  const Row rows[] = {
      {false, 3, true, 2, {0, 2}},  // the query fails
      {true, 6, true, 0, {0, 2}},   // above 5
      {true, -1, true, 0, {0, 2}}, {true, 0, true, 0, {2, 0}}, {true, 1, true, 0, {3, 1}},
      {true, 2, true, 3, {4, 2}},  {true, 2, true, 2, {4, 3}}, {true, 3, true, 2, {5, 3}},
      {true, 3, false, 2, {5, 2}},  // a sub-format that fails does not count
      {true, 3, true, 1, {5, 2}},  {true, 4, true, 0, {1, 0}}, {true, 5, true, 3, {6, 2}},
      {true, 5, true, 4, {6, 3}},  // a sub-format above 3 does not count
      {true, 5, false, 3, {6, 3}},
  };
  for (const Row& r : rows) {
    host.Reset();
    host.SetHookAnswers(kZunHookFrameRateKind, r.answers15);
    host.SetHookAnswers(kZunHookFrameRateSubKind, r.answers19);
    host.SetHookValue(kZunHookFrameRateKind, r.format);
    host.SetHookValue(kZunHookFrameRateSubKind, r.sub);
    const ChannelFormatValue v = GetHostChannelFormat(7);
    EXPECT_EQ(r.expected.family, v.family) << r.format << "/" << r.sub;
    EXPECT_EQ(r.expected.variant, v.variant) << r.format << "/" << r.sub;
  }
  host.Reset();
}

namespace {

// A context whose query 8 answers as told and writes what it is told, failing or not.
class ScriptedContext final : public IZunProcessingContext {
 public:
  bool answers = true;
  int32_t written = 0;
  uint8_t bindAnswer = 1;
  std::vector<std::pair<int32_t, int32_t>> binds;

  int32_t QueryInterface(const void*, void**) override { return VexaCOM::kE_NOINTERFACE; }
  int32_t AddRef() override { return 2; }
  int32_t Release() override { return 1; }
  void Reserved4() override {}
  void Reserved5() override {}
  void Reserved6() override {}
  bool BindSideChainChannel(int32_t bus, int32_t input) override {
    binds.emplace_back(bus, input);
    return bindAnswer != 0;
  }
  float* GetSideChainBuffer(VexaErrorInfo*, int32_t, uint32_t*) override { return nullptr; }
  bool Query(int32_t kind, intptr_t word, void* out) override {
    if (kind != ZunContextQuery::kProcessingMode || word != 0 || !out) return false;
    EXPECT_EQ(0, *static_cast<int32_t*>(out)) << "the result starts at 0";
    *static_cast<int32_t*>(out) = written;
    return answers;
  }
};

}  // namespace

TEST(HostQueries, ProcessingContextFlagAndChannelBinding) {
  struct Row {
    bool answers;
    int32_t written;
    bool expected;
  };
  const Row rows[] = {{true, 1, true}, {true, -5, true}, {true, 0, false}, {false, 1, false}};
  for (const Row& r : rows) {
    ScriptedContext context;
    context.answers = r.answers;
    context.written = r.written;
    EXPECT_EQ(r.expected, HostQueryFlag8(&context)) << r.answers << "/" << r.written;
  }
  EXPECT_FALSE(HostQueryFlag8(nullptr));

  ScriptedContext context;
  EXPECT_TRUE(HostProcBindChannel(&context, 4, 0));
  EXPECT_TRUE(HostProcBindChannel(&context, 5, 1));
  context.bindAnswer = 0;
  EXPECT_FALSE(HostProcBindChannel(&context, 9, 2));
  const std::vector<std::pair<int32_t, int32_t>> expected{{4, 0}, {5, 1}, {9, 2}};
  EXPECT_EQ(expected, context.binds);
  EXPECT_FALSE(HostProcBindChannel(nullptr, 1, 0));

  vexahost::HostProcessingContext host;  // the host's own context routes and records
  EXPECT_TRUE(HostProcBindChannel(&host, 2, 3));
  host.processingMode = 1;
  EXPECT_TRUE(HostQueryFlag8(&host));
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{2, 3}}), host.boundChannels);
}
