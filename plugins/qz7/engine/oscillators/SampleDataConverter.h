#pragma once
// Stored integer samples (1 to 4 bytes, either byte order) to floats in -1 .. +1 and back. The
// most negative code reads as two above itself, so no stored value converts below -1.
#include <cstdint>
#include <memory>

namespace VEXA_QXR_Lumora {

struct SampleFormat {
  int32_t channels = 1;
  int32_t byteOrder = 0;  // 1 big-endian, 0 little-endian
  int32_t kind = 1;
  int32_t bits = 0;
  int32_t containerBits = 0;
  uint8_t reserved[8] = {};
  int32_t deinterleave = 0;
};

class SampleDataConverter {
 public:
  explicit SampleDataConverter(const SampleFormat& format) : fFormat(format) {}
  virtual ~SampleDataConverter() = default;
  SampleDataConverter(const SampleDataConverter&) = delete;
  SampleDataConverter& operator=(const SampleDataConverter&) = delete;

  // Source floats from `offset` frames on, `count` frames, into the stored form at
  // `destination`. Multi-channel sources are one block of `count` values per channel when
  // de-interleaving, else already interleaved.
  virtual void ConvertFromFloat(void* destination, const float* source, int64_t offset,
                                int64_t count) = 0;
  // Converts `count` frames in place in `source` (which has room for as many floats), then
  // copies them to `destination`, one block per channel when de-interleaving.
  virtual void ConvertToFloat(float* destination, void* source, int64_t count) = 0;
  // `count` frames of stored values at the start of `buffer` become floats in place.
  virtual void ConvertInPlace(void* buffer, int64_t count) = 0;

  // The larger of the two sizes picks the converter; sizes other than 1 to 4 give one that
  // yields silence.
  static std::shared_ptr<SampleDataConverter> Create(uint32_t sizeA, uint32_t sizeB,
                                                     int32_t channels, bool bigEndian,
                                                     bool deinterleave);

  const SampleFormat& Format() const { return fFormat; }

 protected:
  int64_t Values(int64_t frames) const { return frames * fFormat.channels; }
  bool Separates() const { return fFormat.deinterleave != 0 && fFormat.channels > 1; }

  SampleFormat fFormat;
};

// B bytes per value, O = 1 big-endian, 0 little-endian.
template <int B, int O>
class StandardTwosComplementSampleDataConverter : public SampleDataConverter {
  static_assert(B >= 1 && B <= 4 && (O == 0 || O == 1));

 public:
  StandardTwosComplementSampleDataConverter(int32_t channels, bool deinterleave);

  void ConvertFromFloat(void* destination, const float* source, int64_t offset,
                        int64_t count) override;
  void ConvertToFloat(float* destination, void* source, int64_t count) override;
  void ConvertInPlace(void* buffer, int64_t count) override;

  static float ToFloat(const uint8_t* bytes);
  static void FromFloat(float x, uint8_t* bytes);
};

extern template class StandardTwosComplementSampleDataConverter<1, 0>;
extern template class StandardTwosComplementSampleDataConverter<1, 1>;
extern template class StandardTwosComplementSampleDataConverter<2, 0>;
extern template class StandardTwosComplementSampleDataConverter<2, 1>;
extern template class StandardTwosComplementSampleDataConverter<3, 0>;
extern template class StandardTwosComplementSampleDataConverter<3, 1>;
extern template class StandardTwosComplementSampleDataConverter<4, 0>;
extern template class StandardTwosComplementSampleDataConverter<4, 1>;

// Sizes the standard converters do not cover: converting to float gives silence, converting
// from float writes nothing.
class GenericDataConverter : public SampleDataConverter {
 public:
  GenericDataConverter(uint32_t sizeA, uint32_t sizeB, int32_t channels, int32_t byteOrder,
                       bool deinterleave);
  void ConvertFromFloat(void*, const float*, int64_t, int64_t) override {}
  void ConvertToFloat(float*, void*, int64_t) override {}
  void ConvertInPlace(void* buffer, int64_t count) override;
};

}  // namespace VEXA_QXR_Lumora
