#pragma once
// What a parameter definition needs of the effect instance it reads and writes: the host's
// automation ramps and the kernel's own property values. The synthesizer kernel implements
// it; definitions never own one.
#include <cstdint>
#include <map>

struct ZunRampSet;

namespace VEXA_QXR_Lumora {
class SoundContextSource;
}

namespace qz7 {

class KernelContext {
 public:
  virtual ZunRampSet* GetRampSet() const = 0;
  // The kernel's property getter and setter.
  virtual float GetOverride(int32_t id) const = 0;
  virtual void SetOverride(int32_t id, float value) = 0;
  // The engine object whose current sound value texts describe; none by default.
  virtual const VEXA_QXR_Lumora::SoundContextSource* GetSoundContext() const { return nullptr; }

  // How deep this instance's override of an automated parameter is nested. It lives here,
  // not in the definition, which every instance shares: an edit left open in one instance
  // must not keep another instance's edits from reaching its own ramps.
  int32_t& OverrideDepth(int32_t id) { return fOverrideDepths[id]; }

 protected:
  ~KernelContext() = default;

 private:
  std::map<int32_t, int32_t> fOverrideDepths;  // GUI thread only
};

}  // namespace qz7
