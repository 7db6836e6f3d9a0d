#pragma once
// Recording doubles of the editor host and of the renderer, shared by the parameter tests.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/kernel/KernelToRendererInterface.h"
#include "core/params/ParamProxy.h"

namespace testsupport {

struct RecordingEditorHost : VexaPluginFramework::EditorToHostInterface {
  std::vector<std::string> calls;
  std::map<int32_t, double> values;
  bool roundToFloat = false;

  void BeginGesture(int32_t id) override { calls.push_back("begin " + std::to_string(id)); }
  void EndGesture(int32_t id) override { calls.push_back("end " + std::to_string(id)); }
  void WriteAutomation(int32_t id, double v) override {
    calls.push_back("automate " + std::to_string(id) + " " + std::to_string(v));
    values[id] = v;
  }
  double ReadAutomatableValue(int32_t id) override {
    calls.push_back("read-auto " + std::to_string(id));
    return values[id];
  }
  double ConstrainValue(double v) override { return roundToFloat ? double(float(v)) : v; }
  void SetValue(int32_t id, double v) override {
    calls.push_back("set " + std::to_string(id) + " " + std::to_string(v));
    values[id] = v;
  }
  double ReadValue(int32_t id) override {
    calls.push_back("read " + std::to_string(id));
    return values[id];
  }
};

struct RecordingRenderer : VexaPluginFramework::KernelToRendererInterface {
  std::vector<std::string> calls;
  std::map<int32_t, double> ramps;

  void GetCurrentRampValues(float*) override {}
  void NotifyProcessorContext() override {}
  bool IsOverridden(int32_t) override { return false; }
  void BeginGesture(int32_t id) override { calls.push_back("begin " + std::to_string(id)); }
  void EndGesture(int32_t id) override { calls.push_back("end " + std::to_string(id)); }
  double GetCurrentRampValue(int32_t id) override { return ramps[id]; }
  void SetValueFromKernel(int32_t id, double v) override {
    calls.push_back("ramp " + std::to_string(id) + " " + std::to_string(v));
    ramps[id] = v;
  }
  void ForwardToEditor0(int32_t id, double v) override {
    calls.push_back("editor " + std::to_string(id) + " " + std::to_string(v));
  }
  void ForwardToEditor1(int32_t, int32_t, int32_t) override {}
};

}  // namespace testsupport
