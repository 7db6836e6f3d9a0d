#pragma once
// What the host offers beyond the audio-system calls. The factory installs ZunHostFeatures;
// until then NullHostFeatures answers.
#include <memory>

#include "win/WideString.h"

namespace VexaPluginFramework {

class HostFeatures {
 public:
  virtual ~HostFeatures() = default;
  virtual bool IsHosted() = 0;                              // slot 1
  virtual void GetHostText(WideString& out) = 0;            // slot 2
  virtual bool CanTalkToHost() = 0;                         // slot 3
  virtual bool SendTextToHost(const WideString& text) = 0;  // slot 4
  virtual int Reserved5() = 0;                              // slot 5
};

class ZunHostFeatures final : public HostFeatures {
 public:
  bool IsHosted() override { return true; }
  void GetHostText(WideString& out) override;
  bool CanTalkToHost() override { return true; }
  bool SendTextToHost(const WideString& text) override;
  int Reserved5() override { return 0; }
};

class NullHostFeatures final : public HostFeatures {
 public:
  bool IsHosted() override { return false; }
  void GetHostText(WideString& out) override { out.clear(); }
  bool CanTalkToHost() override { return false; }
  bool SendTextToHost(const WideString&) override { return false; }
  int Reserved5() override { return 0; }
};

// The process-wide slot: NullHostFeatures from first use until a factory call installs one.
HostFeatures& GetHostFeatures();
// Takes ownership; a different object replaces (and deletes) the old one.
void SetHostFeatures(std::unique_ptr<HostFeatures> features);

}  // namespace VexaPluginFramework
