#pragma once
// The process-wide list of the product's class objects, filled once by the product's
// registration function. The host's class index is the position in this list.
#include <cstdint>
#include <vector>

#include "core/com/VexaCOM.h"

class IZunEffectClass;

namespace VexaPluginFramework {

// Defined by each product: registers its class objects (see VEXA_PRODUCT_REGISTRATION).
void RegisterProduct();

class PluginClassRegistry {
 public:
  ~PluginClassRegistry();  // releases each entry once, first to last

  // Takes the holder's reference into the list (adding one) and empties the holder.
  template <class Holder>
  void Add(Holder& holder) {
    AddClass(holder.get());
    holder.release();
  }
  void AddClass(IZunEffectClass* cls);
  IZunEffectClass* GetAt(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(fEntries.size()); }
  void DisposeAll();

  bool fFilled = false;

 private:
  std::vector<IZunEffectClass*> fEntries;
};

PluginClassRegistry& GetPluginClassRegistry();

}  // namespace VexaPluginFramework

// Names the product's registration function for the framework.
#define VEXA_PRODUCT_REGISTRATION(fn) \
  void VexaPluginFramework::RegisterProduct() { fn(); }
