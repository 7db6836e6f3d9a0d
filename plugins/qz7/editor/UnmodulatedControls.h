#pragma once
// Controls of properties without modulation slots: a knob, a fader and an arc slider, each
// with its caption, showing its property in a read-out while the pointer is over it. An
// integer-valued property is edited as whole numbers.
#include <cstdint>
#include <memory>

#include "gui/controls/KnobPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/ArcSlider.h"
#include "qz7/editor/ControlTables.h"
#include "qz7/editor/Controllers.h"
#include "qz7/editor/Slider.h"

class InterfaceForPluginSubpane;

namespace qz7 {

class ParameterTable;
class ReadoutPane;
class ScalarParameter;
class SynthKernel;

class UnmodulatedPane : public PluginCompoundPane, public ControllerOwner {
 public:
  ScalarParameter* GetParameter() const { return fParameter; }

 protected:
  UnmodulatedPane(const UnmodulatedControlSpec& spec, ReadoutPane* readout,
                  const ParameterTable& parameters);
  // The property as the widgets' double (negated with `negate`); null when the table lacks it.
  TypedParameterInterface<double>* MakeInterface(bool negate) const;
  // Whole numbers for an integer-valued property, else the record's scale over the range.
  std::shared_ptr<ControlScale> MakeScale(bool negate) const;
  // Caption, help tag and the read-out action on the widget.
  void Finish(PluginSubpane& widget, const QD::Rect& caption, int justification,
              const std::shared_ptr<Text::Style>& labelStyle);

  const UnmodulatedControlSpec fSpec;

 private:
  ReadoutPane* fReadout;
  ScalarParameter* fParameter;
};

class UnmodulatedKnobPane final : public UnmodulatedPane {
 public:
  UnmodulatedKnobPane(int32_t layoutSet, const UnmodulatedControlSpec& spec, ReadoutPane* readout,
                      const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                      SynthKernel* kernel, const std::shared_ptr<Text::Style>& labelStyle);
  KnobPane* GetKnob() const { return fKnob; }

 private:
  KnobPane* fKnob;
};

// Horizontal exactly when its rectangle 1000 is wider than high.
class UnmodulatedSliderPane final : public UnmodulatedPane {
 public:
  UnmodulatedSliderPane(int32_t layoutSet, const UnmodulatedControlSpec& spec, ReadoutPane* readout,
                        const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                        SynthKernel* kernel, const std::shared_ptr<Text::Style>& labelStyle);
  SliderPane* GetSlider() const { return fSlider; }

 private:
  SliderPane* fSlider;
};

// With `negate` the arc shows and edits the value times -1.
class UnmodulatedArcSliderPane final : public UnmodulatedPane {
 public:
  UnmodulatedArcSliderPane(const QD::Rect& frame, const ArcGeometry& geometry,
                           const UnmodulatedControlSpec& spec, ReadoutPane* readout,
                           const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                           SynthKernel* kernel, const std::shared_ptr<Text::Style>& labelStyle,
                           bool negate);
  ArcSliderPane* GetArc() const { return fArc; }

 private:
  ArcSliderPane* fArc;
};

}  // namespace qz7
