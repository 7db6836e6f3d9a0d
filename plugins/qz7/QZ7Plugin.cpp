// The QZ7 plug-in library: its bundle folder and its registration.
#include "core/entry/PluginClassRegistry.h"
#include "core/module/BundleName.h"
#include "qz7/shell/plugin/HandyZunEffectClass.h"

VEXA_BUNDLE_NAME("QZ7");

VEXA_PRODUCT_REGISTRATION(qz7::RegisterQZ7Plugin)
