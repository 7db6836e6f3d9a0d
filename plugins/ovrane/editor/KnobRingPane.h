#pragma once
// The ring around a main knob: how far its modulator and its macro move the parameter.
// Coloured segments of the "knobrings" image start at the knob's position and reach as far
// as the amount turns it, in the modulator's and the macro's colours; an LFO also shows the
// other direction; a mark shows where a segment runs past an end of the knob's travel.
#include <cstdint>
#include <memory>

#include "core/params/ParamProxy.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/Path.h"
#include "gui/pane/PluginSubpane.h"

namespace ovrane {

class KnobRingPane : public PluginSubpane, public VexaPluginFramework::ParamProxyListener {
 public:
  // Angles in the drawing coordinates (y up): the knob's minimum lies at kLowAngle, its
  // travel turns clockwise through kTravel to kHighAngle.
  static constexpr float kLowAngle = 4.102f;
  static constexpr double kTravel = 5.062185589467184;
  static constexpr float kHighAngle = -0.96018535f;
  static constexpr float kRadius = 40.0f;
  static constexpr int kMacroOverflowFrame = 24;
  static constexpr int kModulatorOverflowFrame = 25;

  KnobRingPane(InterfaceForPluginSubpane& layout, VexaPluginFramework::ScalarParamProxy& value,
               VexaPluginFramework::ScalarParamProxy& modulator,
               VexaPluginFramework::ScalarParamProxy& modAmount,
               VexaPluginFramework::ScalarParamProxy& macro,
               VexaPluginFramework::ScalarParamProxy& macroAmount);

  void Draw(CG::Context& context, const QD::Rect& area) override;
  void ValueChanged(const VexaPluginFramework::ParamProxy* proxy) override;

  // The first ring frame of a modulator (1 to 6) or a macro (1 or 2); -1 for none.
  static int ModulatorRingFrame(int32_t modulator);
  static int MacroRingFrame(int32_t macro);

  // A segment of the ring: from one angle clockwise to another, and which ends were held at
  // the ends of the travel.
  struct Segment {
    float from = 0, to = 0;
    bool lowClamped = false, highClamped = false;
  };
  // The segments a modulator amount (arc A: where a rising modulator moves the knob; arc B:
  // the other way) and a macro amount reach from the knob's angle.
  static void ModulationSegments(float angle, double amount, Segment& a, Segment& b);
  static Segment MacroSegment(float angle, double amount);

  int GetModulatorFrame() const { return fModulatorFrame; }
  int GetMacroFrame() const { return fMacroFrame; }
  const Segment& GetModSegmentA() const { return fModA; }
  const Segment& GetModSegmentB() const { return fModB; }
  const Segment& GetMacroSegment() const { return fMacro; }

 private:
  float KnobAngle();
  void UpdateModulatorBase();
  void UpdateMacroBase();
  void UpdateModulatorRing();
  void UpdateMacroRing();
  void MakeSlice(CG::Path& path, const Segment& s) const;
  void DrawClipped(CG::Context& context, const CG::Path& clip, int frame) const;

  VexaPluginFramework::ScalarParamProxy& fValue;
  VexaPluginFramework::ScalarParamProxy& fModulator;
  VexaPluginFramework::ScalarParamProxy& fModAmount;
  VexaPluginFramework::ScalarParamProxy& fMacroSelect;
  VexaPluginFramework::ScalarParamProxy& fMacroAmount;
  std::shared_ptr<CGIconSet> fRings;
  int fModulatorFrame = 0;
  int fMacroFrame = -1;
  float fCentreX = 0, fCentreY = 0;
  Segment fModA, fModB, fMacro;
  CG::Path fModPathA, fModPathB, fMacroPath, fLowMark, fHighMark;
};

}  // namespace ovrane
