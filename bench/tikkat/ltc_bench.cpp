// One second of linear timecode at 48 kHz and 30 fps (29.97 drop-frame), rendered by the
// generator in host-sized blocks, beside libltc's encoder making the same frames as 8-bit
// samples. Run: build/release-bench/bin/bench_tikkat
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <ltc.h>

#include "dsp/LTCGenerator.h"

namespace {

constexpr double kRate = 48000.0;

void BM_LTCGenerator(benchmark::State& state) {
  const int32_t block = static_cast<int32_t>(state.range(0));
  Tikkat::LTCGenerator generator;
  generator.SetSampleRate(kRate);
  generator.SetFormatIndex(5);
  generator.Locate(0.0);
  std::vector<float> out(static_cast<size_t>(block));
  const int32_t second = static_cast<int32_t>(kRate);
  for (auto _ : state) {
    for (int32_t done = 0; done < second; done += block) {
      generator.Render(out.data(), std::min(block, second - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * second);
}
BENCHMARK(BM_LTCGenerator)->Arg(64)->Arg(512)->Arg(4096);

void BM_LibltcEncoder(benchmark::State& state) {
  const double fps = 30000.0 / 1001.0;
  LTCEncoder* encoder = ltc_encoder_create(kRate, fps, LTC_TV_525_60, 0);
  std::vector<ltcsnd_sample_t> out(ltc_encoder_get_buffersize(encoder));
  int64_t samples = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < 30; ++frame) {
      ltc_encoder_encode_frame(encoder);
      samples += ltc_encoder_copy_buffer(encoder, out.data());
      benchmark::DoNotOptimize(out.data());
      ltc_encoder_inc_timecode(encoder);
    }
  }
  ltc_encoder_free(encoder);
  state.SetItemsProcessed(samples);
}
BENCHMARK(BM_LibltcEncoder);

}  // namespace

BENCHMARK_MAIN();
