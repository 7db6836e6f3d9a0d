#pragma once
// A linear gain (0 to 1 unless the range is widened) that the user reads and types in whole
// decibels. Below a floor the gain shows as minus infinity; a step moves it by a fixed
// number of decibels, stepping up from silence lands on the floor and down from the floor on
// silence.
#include <cstdint>

#include "editvalue/ValueFormater.h"

class DecibelValueFormater : public RangedValueFormater {
 public:
  // Step = -floor / stepCount decibels; `showPlus` prefixes positive texts with "+".
  DecibelValueFormater(bool showPlus, float floorDecibels, int32_t stepCount);

  // The leading number of the text as decibels (a unit after it is ignored); NaN when the
  // text does not start with a number.
  float TextToValue(const WideString& text) const override;
  // Whole decibels, or "-∞" below the floor.
  WideString ValueToText(double value) const override;
  int32_t StepKindAt(const WideString&, uint32_t) const override { return 0; }
  float Step(double value, bool up, int32_t kind) const override;

  float GetFloor() const { return fFloor; }
  float GetStepDecibels() const { return fStep; }

 private:
  float fFloor;
  float fStep;
  bool fShowPlus;
};
