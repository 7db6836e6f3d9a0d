#pragma once
// One setting's definition, made once per module at registration and immutable after: id,
// localized name, flag bits, range, default, value text, and for kernel-data settings the
// bridge to a kernel member. The framework makes the run-time parameter and the editor
// proxy of a setting only through NewParam and NewProxy.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/params/ValueDescriptor.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

class Kernel;
class KernelToRendererInterface;
class EditorToHostInterface;
class Param;
class ParamProxy;

// Flag bits. Masks are tested for all of their bits.
enum ParamFlags : uint32_t {
  kParamPersistent = 0x001,  // belongs to the saved state
  kParamKernelData = 0x002,  // set on kernel-data definitions; nothing tests it
  kParamAutomatableBit = 0x008,
  kParamScalar = 0x010,  // the value is one double
  kParamListedBit = 0x020,
  kParamRampedBit = 0x080,
  kParamSteppedBit = 0x100,
  kParamEnumeratedBit = 0x200,
  kParamHidden = 0x400,
  kParamKernelDataHigh = 0x800,

  kParamHostListedMask = 0x021,
  kParamAutomatableMask = 0x039,
  kParamAutoMask = 0x0B9,
  kParamSteppedMask = 0x139,
  kParamEnumeratedMask = 0x339,
  kParamKernelDataFlags = 0x812,
};

class ParamDef {
 public:
  ParamDef(int32_t id, WideString name, uint32_t flags, int32_t hostDataType);
  virtual ~ParamDef();
  ParamDef(const ParamDef&) = delete;
  ParamDef& operator=(const ParamDef&) = delete;

  virtual std::unique_ptr<Param> NewParam(KernelToRendererInterface* owner,
                                          Kernel* kernel) const = 0;
  virtual std::unique_ptr<ParamProxy> NewProxy(EditorToHostInterface* host) const = 0;
  virtual int32_t GetValueSize() const = 0;
  // Bytes of a command's result; 0 for every parameter that is not a command.
  virtual int32_t GetResultSize() const { return 0; }
  virtual bool Slot5() const { return true; }
  virtual bool BytesEqual(const void* a, int32_t aLength, const void* b, int32_t bLength) const;
  virtual bool ValuesEqual(double a, double b) const;  // false when either is NaN
  virtual double GetMin() const { return 0.0; }
  virtual double GetDefault() const { return 0.0; }
  virtual double GetCenter() const { return 0.0; }
  virtual double GetMax() const { return 0.0; }
  // Text, then one space and the unit when there is a unit.
  virtual void GetValueTextWithUnit(double value, WideString& text) const;
  virtual void GetValueText(double value, WideString& text, WideString& unit) const;
  virtual void GetPlainValueText(double value, WideString& text, WideString& unit) const;
  virtual void ValueFromText(std::optional<double>& value, const WideString& text) const;
  virtual bool ExcludeFromHost() const { return false; }

  int32_t GetId() const { return fId; }
  const WideString& GetName() const { return fName; }
  uint32_t GetFlags() const { return fFlags; }
  int32_t GetHostDataType() const { return fHostDataType; }

  bool HasAll(uint32_t mask) const { return (fFlags & mask) == mask; }
  bool IsPersistent() const { return HasAll(kParamPersistent); }
  bool IsScalarKind() const { return HasAll(kParamScalar); }
  bool IsHostListed() const { return HasAll(kParamHostListedMask); }
  bool IsAutomatable() const { return HasAll(kParamAutomatableMask); }
  bool IsAuto() const { return HasAll(kParamAutoMask); }
  bool IsStepped() const { return HasAll(kParamSteppedMask); }
  bool IsEnumerated() const { return HasAll(kParamEnumeratedMask); }
  bool IsHidden() const { return HasAll(kParamHidden); }

 private:
  int32_t fId;
  WideString fName;
  uint32_t fFlags;
  int32_t fHostDataType;
};

// Reads a read-only member of a kernel for kernel-data definitions.
class ScalarKernelManipulatorBase {
 public:
  virtual ~ScalarKernelManipulatorBase() = default;
  virtual double GetValue(Kernel* kernel) const = 0;
  virtual void SetValue(Kernel* kernel, double value) const = 0;
};

// Calls a getter of the kernel class K answering V (int or bool); setting does nothing.
template <class K, typename V>
class ScalarDataKernelManipulator : public ScalarKernelManipulatorBase {
 public:
  using Getter = V (K::*)() const;
  explicit ScalarDataKernelManipulator(Getter getter) : fGetter(getter) {}
  double GetValue(Kernel* kernel) const override {
    K* k = dynamic_cast<K*>(kernel);
    if (!k) return 0.0;
    return static_cast<double>((k->*fGetter)());
  }
  void SetValue(Kernel*, double) const override {}

 private:
  Getter fGetter;
};

class ScalarParamDef : public ParamDef {
 public:
  ScalarParamDef(int32_t id, WideString name, uint32_t flags,
                 std::shared_ptr<const ValueDescriptor> descriptor, double minimum, double maximum,
                 double defaultValue, std::unique_ptr<ScalarKernelManipulatorBase> manipulator,
                 int32_t hostDataType);
  ~ScalarParamDef() override;

  std::unique_ptr<Param> NewParam(KernelToRendererInterface* owner, Kernel* kernel) const override;
  std::unique_ptr<ParamProxy> NewProxy(EditorToHostInterface* host) const override;
  int32_t GetValueSize() const override { return 8; }
  double GetMin() const override { return fMin; }
  double GetDefault() const override { return fDefault; }
  double GetCenter() const override { return fMax * 0.5 + fMin * 0.5; }
  double GetMax() const override { return fMax; }
  // Narrowed to float and passed to the descriptor (no descriptor: empty texts).
  void GetValueText(double value, WideString& text, WideString& unit) const override;
  void GetPlainValueText(double value, WideString& text, WideString& unit) const override;
  void ValueFromText(std::optional<double>& value, const WideString& text) const override;
  virtual double ValueFromBytes(const void* eightBytes) const;
  virtual void ValueToBytes(std::vector<uint8_t>& out, double value) const;

  const ScalarKernelManipulatorBase* GetManipulator() const { return fManipulator.get(); }
  const ValueDescriptor* GetDescriptor() const { return fDescriptor.get(); }

 private:
  double fMin;
  double fMax;
  double fDefault;
  std::shared_ptr<const ValueDescriptor> fDescriptor;
  std::unique_ptr<ScalarKernelManipulatorBase> fManipulator;
};

// A persistent, host-listed, automatable, ramped scalar: the flags given OR 0x0B9.
std::unique_ptr<ScalarParamDef> NewScalarParamDef(int32_t id, WideString name, uint32_t flags,
                                                  std::shared_ptr<const ValueDescriptor> descriptor,
                                                  double minimum, double maximum,
                                                  double defaultValue, int32_t hostDataType = -1);

}  // namespace VexaPluginFramework
