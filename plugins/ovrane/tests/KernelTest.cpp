// The kernels as the framework drives them: the one-second tail, silence flags, bypass, the
// read-backs, slices longer than the buffers; and the voice's output stages.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "OvraneKernels.h"

using namespace ovrane;
using VexaPluginFramework::ChannelRecord;

namespace {

// The parameter block at the table's defaults (ids 0 to 87, Bypass, pan or width group).
std::vector<ZunRampValue> Defaults(bool stereo) {
  std::vector<ZunRampValue> p(94, ZunRampValue{0.0f, 0.0f});
  auto set = [&](int first, int last, float v) {
    for (int i = first; i <= last; ++i) p[size_t(i)].value = v;
  };
  set(0, 0, 0.5f);
  set(1, 4, 1.0f);
  set(5, 5, std::log2(20000.0f));
  set(6, 6, 0.5f);
  set(7, 7, std::log2(20000.0f));
  set(8, 8, 0.5f);
  set(9, 9, 1.0f);
  set(10, 18, 0.5f);
  set(19, 20, 4.0f);
  set(23, 24, 0.5f);
  set(25, 25, 3.5f);
  set(26, 26, 15.0f);
  set(27, 27, 4.0f);
  set(28, 29, 50.5f);
  set(83, 83, 4.0f);  // the input to the output
  if (stereo) set(89, 89, 0.0f);
  if (!stereo) p.resize(89);
  return p;
}

struct Bus {
  std::vector<std::vector<float>> data;
  ChannelRecord record;
  Bus(int channels, int frames) : data(size_t(channels), std::vector<float>(size_t(frames))) {
    record.channelCount = channels;
    for (int c = 0; c < channels; ++c) record.buffers[c] = data[size_t(c)].data();
  }
};

template <class K>
void Start(K& kernel, double rate, int32_t maxFrames) {
  kernel.SetSampleRate(rate);
  kernel.SetMaxFrames(maxFrames);
  kernel.Activate();
}

void Tone(Bus& bus, int frames, int start, float amplitude = 0.5f) {
  for (auto& ch : bus.data)
    for (int i = 0; i < frames; ++i)
      ch[size_t(i)] =
          amplitude * std::sin(2.0f * float(M_PI) * 110.0f * float(start + i) / 1000.0f);
  for (int c = 0; c < bus.record.channelCount; ++c) bus.record.silent[c] = amplitude == 0.0f;
}

}  // namespace

TEST(OvraneKernel, TailRunsOneSecondThenRests) {
  MonoKernel k;
  Start(k, 1000.0, 64);  // a one-second tail is 1000 frames
  Bus in(1, 64), out(1, 64);
  auto params = Defaults(false);
  Tone(in, 64, 0);
  k.Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 64);
  EXPECT_EQ(out.record.silent[0], 0);
  EXPECT_EQ(k.GetTailLeft(), 1000);
  Tone(in, 64, 0, 0.0f);
  int audible = 0;
  for (int slice = 0; slice < 20; ++slice) {
    std::fill(out.data[0].begin(), out.data[0].end(), 7.0f);
    k.Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 64);
    if (!out.record.silent[0]) {
      ++audible;
      EXPECT_NE(out.data[0][0], 7.0f);  // the voice wrote its tail
    } else {
      EXPECT_EQ(out.data[0][0], 7.0f);  // the voice rests: nothing written
    }
  }
  EXPECT_EQ(audible, 16);  // 1000 frames in slices of 64
  EXPECT_EQ(k.GetTailLeft(), 0);
  // A new rate restarts the tail at one second of it.
  k.SetSampleRate(2000.0);
  EXPECT_EQ(k.GetTailLeft(), 2000);
}

TEST(OvraneKernel, BypassPassesTheDryInputWhileTheVoiceRuns) {
  for (int variant = 0; variant < 3; ++variant) {
    std::unique_ptr<OvraneBassKernel> k;
    int ins = 1, outs = 2;
    if (variant == 0) k = std::make_unique<MonoKernel>(), outs = 1;
    if (variant == 1) k = std::make_unique<MonoToStereoKernel>();
    if (variant == 2) k = std::make_unique<StereoKernel>(), ins = 2;
    Start(*k, 1000.0, 100);
    auto params = Defaults(variant != 0);
    params[88].value = 1.0f;
    Bus in(ins, 100), out(outs, 100);
    Tone(in, 100, 0);
    k->Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 100);
    for (int c = 0; c < outs; ++c) {
      EXPECT_EQ(out.data[size_t(c)], in.data[size_t(std::min(c, ins - 1))]) << variant;
      EXPECT_EQ(out.record.silent[c], 0);
    }
    EXPECT_TRUE(k->IsGateOpen()) << variant;  // the voice ran
    // Silent input while the tail runs: the outputs hold the silent input, flagged silent.
    Tone(in, 100, 0, 0.0f);
    k->Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 100);
    for (int c = 0; c < outs; ++c) {
      EXPECT_EQ(out.record.silent[c], 1) << variant;
      for (float v : out.data[size_t(c)]) ASSERT_EQ(v, 0.0f) << variant;
    }
  }
}

// A slice longer than the buffers is processed in pieces, with the ramps carried along.
TEST(OvraneKernel, LongSliceInPieces) {
  MonoToStereoKernel pieces, whole;
  Start(pieces, 1000.0, 64);
  Start(whole, 1000.0, 256);
  auto params = Defaults(true);
  params[2].reserved = -0.5f / 200.0f;  // the input gain falling over the slice
  Bus in(1, 200), a(2, 200), b(2, 200);
  Tone(in, 200, 0);
  pieces.Process(&in.record, &a.record, nullptr, 0, nullptr, 0, params.data(), 0, 200);
  whole.Process(&in.record, &b.record, nullptr, 0, nullptr, 0, params.data(), 0, 200);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 200; ++i)
      ASSERT_NEAR(a.data[size_t(c)][size_t(i)], b.data[size_t(c)][size_t(i)], 1e-6f) << c << i;
}

// The same with the transport playing: each piece locks the LFOs and the pattern to the song
// position of its own first frame, not to the slice's.
TEST(OvraneKernel, LongSliceInPiecesFollowsTheSongPosition) {
  struct Case {
    const char* what;
    int modulator;  // of the input's gain
  };
  const Case cases[] = {{"LFO 1", 4}, {"pattern", 6}};
  for (const Case& c : cases) {
    MonoKernel pieces, whole;
    Start(pieces, 1000.0, 64);
    Start(whole, 1000.0, 256);
    auto params = Defaults(false);
    params[2].value = 0.5f;   // the input's gain, swung by the modulator
    params[19].value = 1.0f;  // LFO 1: an eighth note, 50 frames
    params[27].value = 1.0f;  // pattern steps of an eighth note
    params[28].value = params[29].value = 25.0f;
    for (int k = 30; k < 46; k += 2) params[size_t(k)].value = 1.0f;
    params[47].value = float(c.modulator);
    params[56].value = 1.0f;
    for (MonoKernel* k : {&pieces, &whole})
      VexaPluginFramework::InitTimeInfo(k->fTimeInfo, 0, 0, 3.3, 100.0, 4.0, 1.0, 4, 4,
                                        k->fTimeInfo.frameRate, k->fTimeInfo.smpte, 1);
    Bus in(1, 200), a(1, 200), b(1, 200);
    for (float& v : in.data[0]) v = 0.5f;
    pieces.Process(&in.record, &a.record, nullptr, 0, nullptr, 0, params.data(), 0, 200);
    whole.Process(&in.record, &b.record, nullptr, 0, nullptr, 0, params.data(), 0, 200);
    for (int i = 0; i < 200; ++i)
      ASSERT_NEAR(a.data[0][size_t(i)], b.data[0][size_t(i)], 1e-5f) << c.what << ", frame " << i;
  }
}

// A note that opens and closes the gate within one slice plays its envelope as it does when
// the gate's changes fall into different slices.
TEST(OvraneVoice, ShortNoteInsideOneSliceStartsTheEnvelope) {
  MonoKernel whole, small;
  Start(whole, 48000.0, 4096);
  Start(small, 48000.0, 4096);
  auto params = Defaults(false);
  params[2].value = 0.0f;   // the input's gain comes from Envelope 1 alone
  params[11].value = 0.0f;  // attack 100 ms
  params[47].value = 1.0f;
  params[56].value = 1.0f;
  const int frames = 8192;
  std::vector<float> input(size_t(frames), 0.0f);
  for (int i = 1000; i < 1300; ++i)
    input[size_t(i)] = 0.5f * std::sin(2.0f * float(M_PI) * 110.0f * float(i) / 48000.0f);
  auto render = [&](MonoKernel& k, int slice) {
    std::vector<float> output;
    Bus in(1, slice), out(1, slice);
    for (int done = 0; done < frames; done += slice) {
      std::copy_n(input.begin() + done, slice, in.data[0].begin());
      k.Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, slice);
      output.insert(output.end(), out.data[0].begin(), out.data[0].end());
      if (slice == 4096) {
        EXPECT_FALSE(k.IsGateOpen()) << "the note ends inside the slice";
      }
    }
    return output;
  };
  const auto a = render(whole, 4096), b = render(small, 64);
  float peak = 0.0f;
  for (int i = 0; i < frames; ++i) {
    ASSERT_NEAR(a[size_t(i)], b[size_t(i)], 1e-6f) << "frame " << i;
    peak = std::max(peak, std::fabs(a[size_t(i)]));
  }
  EXPECT_GT(peak, 1e-3f);
}

TEST(OvraneKernel, ReadBacksFollowTheVoice) {
  StereoKernel k;
  Start(k, 1000.0, 100);
  EXPECT_EQ(k.GetPatternStep(), 1);
  EXPECT_FALSE(k.IsGateOpen());
  auto params = Defaults(true);
  Bus in(2, 100), out(2, 100);
  Tone(in, 100, 0);
  k.Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 100);
  EXPECT_TRUE(k.IsGateOpen());
  EXPECT_EQ(k.GetEnvelope1Stage(), 2);  // attack since the gate opened
  EXPECT_EQ(k.GetEnvelope2Stage(), 2);
  EXPECT_FALSE(k.IsEnvelope1Finished());
  EXPECT_FALSE(k.IsEnvelope2Finished());
  EXPECT_TRUE(k.WantsTimeInfo());
}

// The output stages and master volume on the input routed straight out.
TEST(OvraneVoice, OutputStagesAndMasterVolume) {
  struct Case {
    int variant;
    float master;
    int routingEntry;
    float routing, filter1Routing;
    float gain;  // expected output / input, per output
  };
  const Case cases[] = {
      {0, 0.5f, 83, 4, 0, 1.0f},         // master 0.5: unity
      {0, 1.0f, 83, 4, 0, 7.94f},        // +18 dB
      {0, 0.0f, 83, 4, 0, 0.0f},         // silence
      {1, 0.5f, 83, 4, 0, 0.70710677f},  // mono to stereo, amplifier inactive
      {2, 0.5f, 83, 4, 0, 1.0f},
      {0, 0.5f, 83, 1, 0, 0.0f},         // into Filter 1, which routes nowhere
      {1, 0.5f, 83, 3, 0, 0.70710677f},  // through the amplifier, centred
      {2, 0.5f, 83, 3, 0, 1.0f},         // through the amplifier, width 1
  };
  for (const Case& c : cases) {
    std::unique_ptr<OvraneBassKernel> k;
    int ins = 1, outs = 2;
    if (c.variant == 0) k = std::make_unique<MonoKernel>(), outs = 1;
    if (c.variant == 1) k = std::make_unique<MonoToStereoKernel>();
    if (c.variant == 2) k = std::make_unique<StereoKernel>(), ins = 2;
    Start(*k, 48000.0, 256);
    auto params = Defaults(c.variant != 0);
    params[10].value = c.master;
    params[size_t(c.routingEntry)].value = c.routing;
    params[86].value = c.filter1Routing;
    if (c.variant == 2) params[89].value = 1.0f;  // width 1
    Bus in(ins, 256), out(outs, 256);
    Tone(in, 256, 0);
    k->Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 256);
    for (int o = 0; o < outs; ++o)
      for (int i = 0; i < 256; ++i) {
        ASSERT_NEAR(out.data[size_t(o)][size_t(i)],
                    c.gain * in.data[size_t(std::min(o, ins - 1))][size_t(i)],
                    2e-3f * c.gain + 1e-6f)
            << "variant " << c.variant << " master " << c.master << " routing " << c.routing
            << " output " << o << " frame " << i;
        // Master volume 0 is silence itself, not a very quiet signal.
        if (c.master == 0.0f) {
          ASSERT_EQ(out.data[size_t(o)][size_t(i)], 0.0f) << "output " << o << " frame " << i;
        }
      }
  }
}

// Pan and width through the amplifier follow their laws at every value, the ends and the
// centre included: pan 0 holds both sides at 0.70710677, width 0 sums the channels.
TEST(OvraneVoice, PanAndWidthFollowTheirLawsAtEveryValue) {
  const float values[] = {-1.0f, -0.5f, 0.0f, 0.25f, 1.0f};
  for (bool stereo : {false, true}) {
    for (float v : values) {
      std::unique_ptr<OvraneBassKernel> k;
      if (stereo)
        k = std::make_unique<StereoKernel>();
      else
        k = std::make_unique<MonoToStereoKernel>();
      Start(*k, 48000.0, 256);
      auto params = Defaults(true);
      params[83].value = 3.0f;  // the input into the amplifier
      params[89].value = v;
      Bus in(stereo ? 2 : 1, 256), out(2, 256);
      Tone(in, 256, 0);
      if (stereo)
        for (float& x : in.data[1]) x *= 0.25f;
      k->Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 256);
      const float b = v * v * -0.20710677f + 0.70710677f, a = v / 2.0f;
      for (int i = 0; i < 256; ++i) {
        const float l = in.data[0][size_t(i)], r = in.data[stereo ? 1 : 0][size_t(i)];
        const float left = stereo ? (b + a) * l + (b - a) * r : (b - a) * l;
        const float right = stereo ? (b - a) * l + (b + a) * r : (b + a) * l;
        ASSERT_NEAR(out.data[0][size_t(i)], left, 2e-3f)
            << (stereo ? "width " : "pan ") << v << " frame " << i;
        ASSERT_NEAR(out.data[1][size_t(i)], right, 2e-3f)
            << (stereo ? "width " : "pan ") << v << " frame " << i;
      }
    }
  }
}

// The filters' routings hold the host's values (Filter 1: none, Filter 2, Amp, Output; Filter 2:
// none, Amp, Output): the input sent through them is heard exactly when its path reaches the
// output.
TEST(OvraneKernel, FilterRoutingsOnTheirStoredScales) {
  struct Case {
    float input;  // the input's routing code
    float filter1, filter2;
    bool heard;
  };
  const Case cases[] = {
      {2, 0, 0, false},  // into Filter 2, which routes nowhere
      {2, 0, 1, true},   // Filter 2 into the amplifier
      {2, 0, 2, true},   // Filter 2 to the output
      {1, 0, 2, false},  // into Filter 1, which routes nowhere
      {1, 1, 0, false},  // Filter 1 into Filter 2, which routes nowhere
      {1, 1, 2, true},   // Filter 1 into Filter 2, to the output
      {1, 2, 0, true},   // Filter 1 into the amplifier
      {1, 3, 0, true},   // Filter 1 to the output
  };
  for (const Case& c : cases) {
    MonoKernel k;
    Start(k, 48000.0, 512);
    auto params = Defaults(false);
    params[83].value = c.input;
    params[86].value = c.filter1;
    params[87].value = c.filter2;
    Bus in(1, 512), out(1, 512);
    Tone(in, 512, 0);
    double energy = 0;
    for (int block = 0; block < 4; ++block) {
      k.Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 512);
      for (float v : out.data[0]) energy += double(v) * v;
    }
    EXPECT_EQ(energy > 1.0, c.heard) << "input " << c.input << " filter 1 " << c.filter1
                                     << " filter 2 " << c.filter2 << " energy " << energy;
    if (!c.heard) {
      EXPECT_LT(energy, 1e-6);
    }
  }
}

// Any settings within the parameters' ranges, moving within slices, on a note that starts and
// stops: every variant renders finite, bounded audio (and, under the sanitizers, stays inside
// its buffers).
TEST(OvraneVoice, AnySettingsStayFinite) {
  struct Range {
    int first, last;
    float lo, hi;
    bool whole;
  };
  const Range ranges[] = {
      {0, 0, 0, 1, false},     {1, 4, 0, 1, false},          {5, 5, 8.37f, 14.28f, false},
      {6, 6, 0, 1, false},     {7, 7, 8.37f, 14.28f, false}, {8, 18, 0, 1, false},
      {19, 20, 0, 23, true},   {21, 22, 0, 3, true},         {23, 24, 0, 1, false},
      {25, 25, 1, 6, false},   {26, 26, 0, 15, true},        {27, 27, 0, 23, true},
      {28, 29, 1, 100, false}, {30, 45, 0, 1, true},         {46, 54, 0, 6, true},
      {55, 63, -1, 1, false},  {64, 72, 0, 2, true},         {73, 81, -1, 1, false},
      {82, 85, 0, 4, true},    {86, 86, 0, 3, true},         {87, 87, 0, 2, true},
      {89, 89, -1, 1, false},  {90, 90, 0, 6, true},         {91, 91, -1, 1, false},
      {92, 92, 0, 2, true},    {93, 93, -1, 1, false},
  };
  uint32_t seed = 12345;
  auto random = [&] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  for (int run = 0; run < 36; ++run) {
    const int variant = run % 3;
    std::unique_ptr<OvraneBassKernel> k;
    int ins = 1, outs = 2;
    if (variant == 0) k = std::make_unique<MonoKernel>(), outs = 1;
    if (variant == 1) k = std::make_unique<MonoToStereoKernel>();
    if (variant == 2) k = std::make_unique<StereoKernel>(), ins = 2;
    const double rate = run % 4 == 0 ? 22050.0 : 48000.0;
    Start(*k, rate, 512);
    std::vector<ZunRampValue> params(94, ZunRampValue{0, 0});
    for (const Range& r : ranges)
      for (int id = r.first; id <= r.last; ++id) {
        float v = r.lo + random() * (r.hi - r.lo);
        params[size_t(id)].value = r.whole ? std::floor(v + 0.5f) : v;
      }
    params[10].value = 0.5f;
    params[88].value = 0.0f;
    k->fTimeInfo.flag = run % 2;
    Bus in(ins, 512), out(outs, 512);
    for (int slice = 0; slice < 40; ++slice) {
      const int32_t n = 1 + int32_t(random() * 511);
      // Continuous values drift within the slice, staying in range.
      for (const Range& r : ranges)
        for (int id = r.first; id <= r.last; ++id) {
          ZunRampValue& p = params[size_t(id)];
          p.reserved = r.whole ? 0.0f : ((r.lo + r.hi) / 2 - p.value) / float(4 * n);
        }
      Tone(in, n, slice * 512, (slice / 5) % 2 ? 0.6f : 0.0005f);
      k->Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, n);
      for (int o = 0; o < outs; ++o)
        for (int i = 0; i < n; ++i)
          ASSERT_TRUE(std::isfinite(out.data[size_t(o)][size_t(i)]) &&
                      std::fabs(out.data[size_t(o)][size_t(i)]) < 100.0f)
              << "run " << run << " slice " << slice << " frame " << i;
      for (const Range& r : ranges)
        for (int id = r.first; id <= r.last; ++id)
          params[size_t(id)].value += float(n) * params[size_t(id)].reserved;
      k->fTimeInfo.Advance(n);
    }
  }
}
