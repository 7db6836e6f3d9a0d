#include "qz7/engine/oscillators/SampleDataConverter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace VEXA_QXR_Lumora {

namespace {

SampleFormat MakeFormat(int32_t channels, int32_t byteOrder, int32_t bits, int32_t containerBits,
                        bool deinterleave) {
  SampleFormat f;
  f.channels = channels;
  f.byteOrder = byteOrder;
  f.bits = bits;
  f.containerBits = containerBits;
  f.deinterleave = deinterleave ? 1 : 0;
  return f;
}

}  // namespace

template <int B, int O>
StandardTwosComplementSampleDataConverter<B, O>::StandardTwosComplementSampleDataConverter(
    int32_t channels, bool deinterleave)
    : SampleDataConverter(MakeFormat(channels, O, 8 * B, 8 * B, deinterleave)) {}

template <int B, int O>
float StandardTwosComplementSampleDataConverter<B, O>::ToFloat(const uint8_t* bytes) {
  uint32_t word = 0;
  for (int i = 0; i < B; ++i) {
    const int shift = O ? 8 * (B - 1 - i) : 8 * i;
    word |= static_cast<uint32_t>(bytes[i]) << shift;
  }
  // Sign-extend from the top of a 32-bit word.
  const int32_t v = static_cast<int32_t>(word << (32 - 8 * B)) >> (32 - 8 * B);
  constexpr int64_t kMax = (int64_t{1} << (8 * B - 1)) - 1;
  const int64_t clamped = v < -kMax ? -kMax + 1 : v;
  return static_cast<float>(static_cast<double>(clamped) / static_cast<double>(kMax));
}

template <int B, int O>
void StandardTwosComplementSampleDataConverter<B, O>::FromFloat(float x, uint8_t* bytes) {
  // 24-bit values are formed at 32 bits and keep their top three bytes.
  constexpr int kBits = B == 3 ? 32 : 8 * B;
  constexpr int64_t kMax = (int64_t{1} << (kBits - 1)) - 1;
  int64_t t = 0;
  if (x <= -1.0f) {
    t = B == 3 ? static_cast<int32_t>(0x80000100u) : -kMax;
  } else {
    const double limited = x < 1.0f ? static_cast<double>(x) : 1.0;  // NaN gives 1
    t = static_cast<int64_t>(limited * static_cast<double>(kMax));
  }
  const auto word = static_cast<uint32_t>(t);
  const int low = B == 3 ? 8 : 0;
  for (int i = 0; i < B; ++i) {
    const int shift = O ? low + 8 * (B - 1 - i) : low + 8 * i;
    bytes[i] = static_cast<uint8_t>(word >> shift);
  }
}

template <int B, int O>
void StandardTwosComplementSampleDataConverter<B, O>::ConvertInPlace(void* buffer, int64_t count) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  const int64_t n = Values(count);
  // Narrower values run backwards: float i covers only bytes of value i and later values,
  // which are read by then.
  auto one = [bytes](int64_t i) {
    const float f = ToFloat(bytes + B * i);
    std::memcpy(bytes + 4 * i, &f, 4);
  };
  if constexpr (B < 4) {
    for (int64_t i = n - 1; i >= 0; --i) one(i);
  } else {
    for (int64_t i = 0; i < n; ++i) one(i);
  }
}

template <int B, int O>
void StandardTwosComplementSampleDataConverter<B, O>::ConvertToFloat(float* destination,
                                                                     void* source, int64_t count) {
  ConvertInPlace(source, count);
  const auto* floats = static_cast<const float*>(source);
  const int32_t channels = fFormat.channels;
  if (Separates()) {
    for (int64_t f = 0; f < count; ++f)
      for (int32_t c = 0; c < channels; ++c) destination[c * count + f] = floats[f * channels + c];
  } else {
    std::copy(floats, floats + Values(count), destination);
  }
}

template <int B, int O>
void StandardTwosComplementSampleDataConverter<B, O>::ConvertFromFloat(void* destination,
                                                                       const float* source,
                                                                       int64_t offset,
                                                                       int64_t count) {
  auto* bytes = static_cast<uint8_t*>(destination);
  const int32_t channels = fFormat.channels;
  const float* start = source + offset * channels;
  if (Separates()) {
    std::vector<float> interleaved(static_cast<size_t>(Values(count)));
    for (int64_t f = 0; f < count; ++f)
      for (int32_t c = 0; c < channels; ++c)
        interleaved[static_cast<size_t>(f * channels + c)] = start[c * count + f];
    for (size_t i = 0; i < interleaved.size(); ++i) FromFloat(interleaved[i], bytes + B * i);
  } else {
    for (int64_t i = 0; i < Values(count); ++i) FromFloat(start[i], bytes + B * i);
  }
}

template class StandardTwosComplementSampleDataConverter<1, 0>;
template class StandardTwosComplementSampleDataConverter<1, 1>;
template class StandardTwosComplementSampleDataConverter<2, 0>;
template class StandardTwosComplementSampleDataConverter<2, 1>;
template class StandardTwosComplementSampleDataConverter<3, 0>;
template class StandardTwosComplementSampleDataConverter<3, 1>;
template class StandardTwosComplementSampleDataConverter<4, 0>;
template class StandardTwosComplementSampleDataConverter<4, 1>;

GenericDataConverter::GenericDataConverter(uint32_t sizeA, uint32_t sizeB, int32_t channels,
                                           int32_t byteOrder, bool deinterleave)
    : SampleDataConverter(MakeFormat(channels, byteOrder, static_cast<int32_t>(8 * sizeA),
                                     static_cast<int32_t>(8 * sizeB), deinterleave)) {}

void GenericDataConverter::ConvertInPlace(void* buffer, int64_t count) {
  std::fill_n(static_cast<float*>(buffer), Values(count), 0.0f);
}

std::shared_ptr<SampleDataConverter> SampleDataConverter::Create(uint32_t sizeA, uint32_t sizeB,
                                                                 int32_t channels, bool bigEndian,
                                                                 bool deinterleave) {
  const uint32_t size = std::max(sizeA, sizeB);
  auto make = [&]<int B>() -> std::shared_ptr<SampleDataConverter> {
    if (bigEndian)
      return std::make_shared<StandardTwosComplementSampleDataConverter<B, 1>>(channels,
                                                                               deinterleave);
    return std::make_shared<StandardTwosComplementSampleDataConverter<B, 0>>(channels,
                                                                             deinterleave);
  };
  switch (size) {
    case 1: return make.operator()<1>();
    case 2: return make.operator()<2>();
    case 3: return make.operator()<3>();
    case 4: return make.operator()<4>();
    default:
      return std::make_shared<GenericDataConverter>(size, size, channels, bigEndian ? 1 : 0,
                                                    deinterleave);
  }
}

}  // namespace VEXA_QXR_Lumora
