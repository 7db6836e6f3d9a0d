#pragma once
// One modulatable parameter of the editor: a large knob with the ring of its modulation and
// macro ranges, its label, and a menu and an amount knob each for its modulator and its
// macro. The menus' text and the amount knobs take the colour of what they select; an
// amount knob without a selection is disabled. VoicePane is one source's section: a
// vertical title and one unit; FilterOrAmpPane a filter's or the amplifier's: a title and two
// units, or one unit and an inactive imitation of the second (the mono amplifier's pan).
#include <memory>

#include "OvraneParamIds.h"
#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controllers/ParamController.h"
#include "gui/menumodel/Menu.h"
#include "gui/pane/PluginCompoundPane.h"

class KnobPane;
class MenuPane;

namespace ovrane {

class KnobRingPane;
class ModAssignHelper;
class ReadoutPane;

// The menus every unit shares: modulators ("-", "Env 1" .. "Pattern") and macros.
struct UnitMenus {
  std::shared_ptr<Menu> modulators;
  std::shared_ptr<Menu> macros;
};

class MainParamPane : public PluginCompoundPane,
                      public ParamControllerOwner,
                      public VexaPluginFramework::ParamProxyListener {
 public:
  MainParamPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout, const UnitMenus& menus,
                const param::ModulatedIds& ids, ModAssignHelper& assign,
                VexaPluginFramework::ParamProxyMgr& proxies);

  void ValueChanged(const VexaPluginFramework::ParamProxy* proxy) override;

  KnobPane* GetMainKnob() const { return fMainKnob; }
  KnobPane* GetModAmountKnob() const { return fModAmountKnob; }
  KnobPane* GetMacroAmountKnob() const { return fMacroAmountKnob; }
  MenuPane* GetModulatorMenu() const { return fModulatorMenu; }
  MenuPane* GetMacroMenu() const { return fMacroMenu; }
  KnobRingPane* GetRing() const { return fRing; }

 private:
  void ShowModulator(int32_t modulator);
  void ShowMacro(int32_t macro);

  KnobPane* fMainKnob = nullptr;
  KnobPane* fModAmountKnob = nullptr;
  KnobPane* fMacroAmountKnob = nullptr;
  VexaPluginFramework::ScalarParamProxy* fModulatorProxy = nullptr;
  VexaPluginFramework::ScalarParamProxy* fMacroProxy = nullptr;
  MenuPane* fModulatorMenu = nullptr;
  MenuPane* fMacroMenu = nullptr;
  QD::Rect fModulatorMenuRect;
  QD::Rect fMacroMenuRect;
  KnobRingPane* fRing = nullptr;
};

class VoicePane : public PluginCompoundPane {
 public:
  VoicePane(InterfaceForPluginSubpane& layout, ReadoutPane& readout, const UnitMenus& menus,
            int32_t titleLabel, const param::ModulatedIds& ids, ModAssignHelper& assign,
            VexaPluginFramework::ParamProxyMgr& proxies);

  MainParamPane* GetUnit() const { return fUnit; }

 private:
  MainParamPane* fUnit = nullptr;
};

class FilterOrAmpPane : public PluginCompoundPane {
 public:
  FilterOrAmpPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout, const UnitMenus& menus,
                  int32_t titleLabel, const param::ModulatedIds& first,
                  const param::ModulatedIds& second, ModAssignHelper& assign,
                  VexaPluginFramework::ParamProxyMgr& proxies, bool secondDisabled);

  MainParamPane* GetUnit(int slot) const { return fUnits[slot]; }
  PluginCompoundPane* GetSecondSlot() const { return fSecond; }

 private:
  MainParamPane* fUnits[2] = {};
  PluginCompoundPane* fSecond = nullptr;
};

// A unit's look with nothing behind it: the main knob and both amount knobs at half travel,
// labelled as the pan unit, all disabled.
class DisabledMainParamPane : public PluginCompoundPane {
 public:
  explicit DisabledMainParamPane(InterfaceForPluginSubpane& layout);
};

}  // namespace ovrane
