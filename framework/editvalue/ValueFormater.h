#pragma once
// What an edit-value pane needs to know about the kind of number it edits: its text form,
// how typed text reads back, the allowed range and the size of one wheel or drag step. The
// pane owns its formatter through a shared pointer and tells it who the owner is.
#include <cstdint>
#include <string>
#include <utility>

#include "win/WideString.h"

class EditValuePane;

class ValueFormater {
 public:
  virtual ~ValueFormater() = default;
  virtual void SetRange(float minimum, float maximum) = 0;
  virtual float GetMin() const = 0;
  virtual float GetMax() const = 0;
  // NaN when the text holds no number.
  virtual float TextToValue(const WideString& text) const = 0;
  virtual WideString ValueToText(double value) const = 0;
  virtual bool IsValidText(const WideString& text) const = 0;
  // What a step changes when the pointer is at `index` of the text.
  virtual int32_t StepKindAt(const WideString& text, uint32_t index) const = 0;
  // The range [start, end) to select after a step: the whole text.
  virtual std::pair<uint32_t, uint32_t> SelectionAfterStep(const WideString& text,
                                                           int32_t kind) const {
    (void)kind;
    return {0, static_cast<uint32_t>(text.size())};
  }
  virtual float Step(double value, bool up, int32_t kind) const = 0;

  void SetOwner(EditValuePane* owner) { fOwner = owner; }
  EditValuePane* GetOwner() const { return fOwner; }

 private:
  EditValuePane* fOwner = nullptr;  // not owned
};

// A formatter whose range is set from outside and whose valid texts are those that read as a
// value within it.
class RangedValueFormater : public ValueFormater {
 public:
  RangedValueFormater(float minimum, float maximum) : fMin(minimum), fMax(maximum) {}

  void SetRange(float minimum, float maximum) override {
    fMin = minimum;
    fMax = maximum;
  }
  float GetMin() const override { return fMin; }
  float GetMax() const override { return fMax; }
  // TextToValue within [min, max], both ends included.
  bool IsValidText(const WideString& text) const override;

 protected:
  float fMin;
  float fMax;
};

// A printf-style format with one floating-point conversion, and a fixed step.
class CStyleValueFormater : public RangedValueFormater {
 public:
  CStyleValueFormater(std::string format, double step)
      : RangedValueFormater(0.0f, 0.0f), fStep(step), fFormat(std::move(format)) {}

  // The first number in the text (leading spaces skipped, anything after it ignored).
  float TextToValue(const WideString& text) const override;
  // At most 999 bytes of the formatted value, in the "C" locale, decoded as UTF-8.
  WideString ValueToText(double value) const override;
  int32_t StepKindAt(const WideString&, uint32_t) const override { return 0; }
  // value ± step, kept within [min, max] (min wins when they cross).
  float Step(double value, bool up, int32_t kind) const override;

 private:
  double fStep;
  std::string fFormat;
};
