// What the audio thread does with wavetables allocates nothing once the wave data is loaded:
// taking and leaving a table (which queues the worker's task), attaching it, moving the
// position, the pitch and the shape, and every render road.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CountingNew.h"
#include "GeneratorReference.h"
#include "WavetableFixtures.h"
#include "qz7/engine/oscillators/WavetableOsc.h"

using namespace VEXA_QXR_Lumora;
using namespace qz7test;

TEST(QZ7WavetableAllocation, AudioThreadOperationsAllocateNothing) {
  MultiResWavetable first(Fixture("s16le.wavetable"));
  MultiResWavetable second(Fixture("five.wavetable"));
  first.LoadFile();  // starts the worker
  second.LoadFile();
  AliasedWavetableOsc aliased;
  MultiResWavetableOsc multi;
  const int n = 256;
  std::vector<float> out(n), fm(n);
  for (int i = 0; i < n; ++i) fm[size_t(i)] = std::sin(0.1f * float(i));
  std::vector<uint8_t> reset(n, 0), sync(n, 0);
  reset[17] = 1;
  std::vector<Generator*> oscs = {&aliased, &multi};

  const long news = vexatest::CountedNews(), deletes = vexatest::CountedDeletes();
  vexatest::CountAllocationsOnThisThread(true);
  for (int round = 0; round < 20; ++round) {
    MultiResWavetable& table = round % 2 ? second : first;
    MultiResWavetable& old = round % 2 ? first : second;
    table.RequestLoad();
    aliased.SetWavetable(&table);
    multi.SetWavetable(&table);
    if (round > 0) old.ReleaseUse();
    for (Generator* osc : oscs) {
      osc->SetSampleRate(48000.0f);
      osc->SetFrequency(100.0f * float(round + 1));
      osc->SetShape(0.05f * float(round));
    }
    aliased.SetWavePosition(0.05f * float(round));
    multi.SetWavePosition(0.05f * float(round));
    for (Generator* osc : oscs)
      for (int variant = 0; variant < 8; ++variant) {
        float* o = out.data();
        switch (variant) {
          case 0: osc->Render(o, nullptr, n); break;
          case kFM: osc->RenderFM(o, nullptr, n, fm.data(), 0.5f); break;
          case kReset: osc->RenderSyncIn(o, nullptr, n, reset.data()); break;
          case kFM | kReset:
            osc->RenderFMSyncIn(o, nullptr, n, fm.data(), 0.5f, reset.data());
            break;
          case kSync: osc->RenderSyncOut(o, nullptr, n, sync.data()); break;
          case kFM | kSync:
            osc->RenderFMSyncOut(o, nullptr, n, fm.data(), 0.5f, sync.data());
            break;
          case kReset | kSync:
            osc->RenderSyncInOut(o, nullptr, n, reset.data(), sync.data());
            break;
          default:
            osc->RenderFMSyncInOut(o, nullptr, n, fm.data(), 0.5f, reset.data(), sync.data());
            break;
        }
      }
  }
  vexatest::CountAllocationsOnThisThread(false);
  EXPECT_EQ(vexatest::CountedNews() - news, 0) << "operator new on the audio thread";
  EXPECT_EQ(vexatest::CountedDeletes() - deletes, 0) << "operator delete on the audio thread";

  // The last round left `second` in use.
  EXPECT_EQ(first.Users(), 0);
  EXPECT_EQ(second.Users(), 1);
  second.ReleaseUse();
  WaitForWorker(first);
  WaitForWorker(second);
  EXPECT_FALSE(first.UpperLevelsLoaded());
  EXPECT_FALSE(second.UpperLevelsLoaded());
}
