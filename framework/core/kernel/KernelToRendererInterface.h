#pragma once
// What a kernel and the run-time parameters call on the effect that serves them.
#include <cstdint>

namespace VexaPluginFramework {

class KernelToRendererInterface {
 public:
  virtual void GetCurrentRampValues(float* values) = 0;
  virtual void NotifyProcessorContext() = 0;
  virtual void Reserved2() {}
  virtual bool IsOverridden(int32_t id) = 0;
  virtual void BeginGesture(int32_t id) = 0;
  virtual void SetValue(int32_t id, double value) = 0;
  virtual void EndGesture(int32_t id) = 0;
  virtual ~KernelToRendererInterface() = default;
  virtual double GetCurrentRampValue(int32_t id) = 0;
  // Writes the host's ramp set and tells the editor.
  virtual void SetValueFromKernel(int32_t id, double value) = 0;
  // Hand a value to the editor's parameter cache.
  virtual void ForwardToEditor0(int32_t id, double value) = 0;
  virtual void ForwardToEditor1(int32_t a, int32_t b, int32_t c) = 0;
};

}  // namespace VexaPluginFramework
