#pragma once
// How the host (through the settings object) and the editor read and write a parameter of an
// effect by id. Unknown ids throw std::out_of_range "parameter id".
#include <cstdint>

#include "core/bytes/ByteBlock.h"

namespace VexaPluginFramework {

class HostToRendererInterface {
 public:
  // Stores the value; an attached parameter also takes it live.
  virtual void SetValue(int32_t id, double value) = 0;
  // The live value when attached, else the stored one.
  virtual double GetValue(int32_t id) = 0;
  virtual void SetValueBytes(int32_t id, const void* data, int32_t length) = 0;
  virtual void GetValueBytes(ByteBlock& out, int32_t id) = 0;
  // Hands two arguments to a product's own parameter kind; answers `out`.
  virtual void* ForwardToParam(void* out, int32_t id, void* argument, int32_t count) = 0;

 protected:
  ~HostToRendererInterface() = default;
};

}  // namespace VexaPluginFramework
