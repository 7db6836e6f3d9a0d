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
  // A kernel's own write (Kernel::SetParamValue): host automation, as SetValueFromKernel.
  // Final, so that the host side's SetValue of the same shape never takes its place.
  virtual void SetValue(int32_t id, double value) final { SetValueFromKernel(id, value); }
  virtual void EndGesture(int32_t id) = 0;
  // Deletes the effect, whose clean-up may throw (its object model swallows that).
  virtual ~KernelToRendererInterface() noexcept(false) = default;
  virtual double GetCurrentRampValue(int32_t id) = 0;
  // Writes the host's ramp set and tells the editor.
  virtual void SetValueFromKernel(int32_t id, double value) = 0;
  // Hand a value to the editor's parameter cache.
  virtual void ForwardToEditor0(int32_t id, double value) = 0;
  virtual void ForwardToEditor1(int32_t a, int32_t b, int32_t c) = 0;
};

}  // namespace VexaPluginFramework
