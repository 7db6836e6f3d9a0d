// The bridge effect over a plug-in with a side-chain input and an aux output: the processor
// takes the side chain from the host and gives it back, hands the aux output over when the host
// takes it and gives back what the host left.
#include <gtest/gtest.h>

#include <vector>

#include "TestEffectClass.h"
#include "TestModules.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "shell/ZunVST3SupportEffect.h"
#include "shell/ZunVST3SupportSettings.h"

namespace {

using namespace vst3test;
using vexahost::HostModel;

constexpr int32_t kBlock = 512;

class AuxBuses : public ::testing::Test {
 protected:
  void SetUp() override {
    win::fakeclock::Install();
    fClass = MakeTestEffectClass(kMultiBundle, kMultiGainId);
    fEffect = MakeTestEffect(fClass, 2, 2);
    ASSERT_TRUE(fEffect);
    VexaErrorInfo error{};
    fContext.blockSize = kBlock;
    fProc = fEffect->CreateProc(&error, &fContext, 0);
    ASSERT_TRUE(fProc) << error.text3;
  }
  void TearDown() override { ReleaseTestEffect(fProc, fEffect, fClass); }

  // A side-chain buffer for the next block, owned by the host's buffer pool.
  std::vector<float> OfferSideChain(uint32_t flags) {
    float* buffer = ZunEffectHelper_AllocateBuffer(nullptr, nullptr);
    std::vector<float> values(kBlock);
    for (int32_t i = 0; i < kBlock; ++i)
      values[size_t(i)] = buffer[i] = 0.001f * float(i % 97 - 48);
    fContext.sideChains[0] = {buffer, flags};
    return values;
  }
  // One block of a constant 0.5 on the main input; the first main output sample.
  float Render() {
    float* buffers[2] = {};
    uint64_t status[2] = {};
    for (float*& b : buffers) {
      b = ZunEffectHelper_AllocateBuffer(nullptr, nullptr);
      std::fill_n(b, kBlock, 0.5f);
    }
    VexaErrorInfo error{};
    fProc->Render(&error, buffers, status, &fTimeline);
    EXPECT_EQ(0, int32_t{error.code}) << error.text3;
    const float first = buffers[0][0];
    for (float* b : buffers) ZunEffectHelper_FreeBuffer(nullptr, b);
    fTimeline.Advance(kBlock);
    fContext.sideChains.clear();
    return first;
  }

  ZunVST3SupportClass* fClass = nullptr;
  ZunVST3SupportEffect* fEffect = nullptr;
  IZunEffectProc* fProc = nullptr;
  vexahost::HostProcessingContext fContext;
  vexahost::HostTimeline fTimeline;
};

TEST_F(AuxBuses, SideChainInAndAuxOutPassThroughTheHost) {
  EXPECT_EQ((std::vector<std::pair<int32_t, std::string>>{{0, "Side In"}}),
            fContext.sideChainNames);
  HostModel::Get().ScriptSlices(fEffect->GetSettings()->GetRampSet(),
                                {{0, 4 * kBlock, {{1, 0.75f}}}});
  const float gain = 1.5f;  // plain 0 to 2

  // Block 1: the side chain, taken and given back; the aux output taken by the host.
  std::vector<float> side = OfferSideChain(0);
  EXPECT_FLOAT_EQ(0.5f * gain, Render());
  EXPECT_EQ(3, fContext.buffersGiven) << "two main outputs and the aux output";
  EXPECT_EQ(3, fContext.buffersTaken) << "two main inputs and the side chain";
  VexaErrorInfo error{};
  uint32_t flags = 7;
  float* aux = fProc->TakeAuxOutput(&error, 0, &flags);
  ASSERT_TRUE(aux);
  EXPECT_EQ(0u, flags & 1);
  for (int32_t i = 0; i < kBlock; ++i) ASSERT_FLOAT_EQ(side[size_t(i)] * gain, aux[i]) << i;
  ZunEffectHelper_FreeBuffer(nullptr, aux);
  EXPECT_EQ(nullptr, fProc->TakeAuxOutput(&error, 0, &flags)) << "taken once";

  // Block 2: no side chain from the host; the plug-in reads silence, marked silent. The host
  // leaves the aux output, which the next block gives back.
  EXPECT_FLOAT_EQ(0.5f * gain, Render());
  EXPECT_EQ(6, fContext.buffersTaken) << "a silent stand-in for the side chain given back";
  const int32_t takenBefore = fContext.buffersTaken;

  // Block 3: a silent side chain, flagged by the host.
  side = OfferSideChain(1);
  Render();
  EXPECT_EQ(takenBefore + 4, fContext.buffersTaken) << "block 2's aux output given back too";
  aux = fProc->TakeAuxOutput(&error, 0, &flags);
  ASSERT_TRUE(aux);
  EXPECT_EQ(1u, flags & 1);
  ZunEffectHelper_FreeBuffer(nullptr, aux);
  EXPECT_EQ(0, HostModel::Get().OutstandingBuffers());
}

// The host's processing context, noting every buffer it hands out.
class NotingContext final : public ForwardingContext {
 public:
  using ForwardingContext::ForwardingContext;
  bool Query(int32_t kind, intptr_t word, void* out) override {
    const bool answered = fHost.Query(kind, word, out);
    if (answered && kind == ZunContextQuery::kTakeBuffer && out)
      given.push_back(static_cast<ZunBufferRequest*>(out)->buffer);
    return answered;
  }
  std::vector<float*> given;
};

// Class event 6: the host has taken back the buffers it lent, so an aux output the host left
// is not the processor's to give back any more.
TEST_F(AuxBuses, ClassEventSixForgetsTheLentAuxBuffers) {
  NotingContext context(fContext);
  fProc->Release();
  VexaErrorInfo error{};
  fProc = fEffect->CreateProc(&error, &context, 0);
  ASSERT_TRUE(fProc) << error.text3;

  context.given.clear();
  float* buffers[2] = {};
  uint64_t status[2] = {};
  for (float*& b : buffers) {
    b = ZunEffectHelper_AllocateBuffer(nullptr, nullptr);
    std::fill_n(b, kBlock, 0.5f);
  }
  fProc->Render(&error, buffers, status, &fTimeline);
  ASSERT_EQ(0, int32_t{error.code}) << error.text3;
  float* left = nullptr;  // the aux output the host did not take
  for (float* b : context.given)
    if (b != buffers[0] && b != buffers[1]) left = b;
  ASSERT_TRUE(left);
  for (float* b : buffers) ZunEffectHelper_FreeBuffer(nullptr, b);
  fTimeline.Advance(kBlock);

  fClass->HandleClassEvent(6);
  ZunEffectHelper_FreeBuffer(nullptr, left);  // the host's own doing
  uint32_t flags = 0;
  EXPECT_EQ(nullptr, fProc->TakeAuxOutput(&error, 0, &flags));
  const int32_t takenBefore = fContext.buffersTaken;
  Render();
  EXPECT_EQ(takenBefore + 3, fContext.buffersTaken) << "the main inputs and the silent side chain";
  fProc->Release();
  fProc = nullptr;
  EXPECT_EQ(0, HostModel::Get().OutstandingBuffers());
  EXPECT_EQ(0, HostModel::Get().BufferErrors());
}

}  // namespace
