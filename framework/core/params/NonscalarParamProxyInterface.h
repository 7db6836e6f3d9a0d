#pragma once
// The editor's side of a parameter whose value is not one double: record-valued parameters and
// commands. Panes reach the typed operations through the interfaces derived from it.
#include "core/params/ParamProxy.h"

namespace VexaPluginFramework {

class NonscalarParamProxyInterface : public virtual ParamProxyInterface {};

}  // namespace VexaPluginFramework
