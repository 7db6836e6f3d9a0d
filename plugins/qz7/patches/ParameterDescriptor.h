#pragma once
// Value codecs of the XML settings tree: each names an attribute or element and turns a
// property value into text and back. Numbers are written and read in the "C" locale whatever
// the process runs in. A value a codec has no name for is written as its decimal number, which
// every codec reads back.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace VEXA_QXR_Lumora {

class SoundSettings;

namespace XMLSettingsIO {

class ParameterDescriptor {
 public:
  explicit ParameterDescriptor(std::string name) : fName(std::move(name)) {}
  virtual ~ParameterDescriptor() = default;
  virtual const std::string& GetName() const { return fName; }
  // Appends the value's text.
  virtual void Format(const SoundSettings& settings, float value, std::string& text) const = 0;
  virtual float Parse(const SoundSettings& settings, const std::string& text) const = 0;

 private:
  std::string fName;
};

// "%g"; a text without a number reads as 0.
class DfltParamDesc : public ParameterDescriptor {
 public:
  using ParameterDescriptor::ParameterDescriptor;
  void Format(const SoundSettings& settings, float value, std::string& text) const override;
  float Parse(const SoundSettings& settings, const std::string& text) const override;
};

// The name at position value - base; a text that names no position reads as a whole decimal
// number (raised to the base), anything else as the base.
class EnumParamDesc : public ParameterDescriptor {
 public:
  EnumParamDesc(std::string name, std::vector<std::string> valueNames, int32_t base = 0)
      : ParameterDescriptor(std::move(name)), fNames(std::move(valueNames)), fBase(base) {}
  void Format(const SoundSettings& settings, float value, std::string& text) const override;
  float Parse(const SoundSettings& settings, const std::string& text) const override;

 private:
  std::vector<std::string> fNames;
  int32_t fBase;
};

// n characters "0" or "1", bit 0 first; any other text reads as a decimal number.
class BinaryParamDesc : public ParameterDescriptor {
 public:
  BinaryParamDesc(std::string name, int32_t bitCount);
  void Format(const SoundSettings& settings, float value, std::string& text) const override;
  float Parse(const SoundSettings& settings, const std::string& text) const override;

 private:
  int32_t fBits;
};

// Fixed texts for some values (sorted by value), "%g" for the others.
class SpecialValuesParamDesc : public ParameterDescriptor {
 public:
  using Special = std::pair<float, std::string>;
  SpecialValuesParamDesc(std::vector<Special> specials, std::string name);
  void Format(const SoundSettings& settings, float value, std::string& text) const override;
  float Parse(const SoundSettings& settings, const std::string& text) const override;

 private:
  std::vector<Special> fSpecials;
};

// Shared by the codecs: "%g" in the "C" locale; strtod in the "C" locale (0 without a number);
// whole decimal integers (false for anything else, out of range included).
std::string FormatNumber(double value);
double ParseNumber(const std::string& text);
bool ParseInteger(const std::string& text, int32_t& value);
// value as a whole number when it is one that int32 holds.
bool WholeValue(float value, int32_t& whole);

}  // namespace XMLSettingsIO
}  // namespace VEXA_QXR_Lumora
