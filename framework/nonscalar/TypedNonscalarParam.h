#pragma once
// Record-valued parameters over a record type T. T supplies one marshalling routine, found by
// argument-dependent lookup:
//   void MarshalRecord(ByteMarshal::BytesMarshaller& m, T& record);
// which visits every field in a fixed order, so that the same routine counts, writes and reads.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/bytes/BytesMarshaller.h"
#include "core/kernel/Kernel.h"
#include "core/kernel/KernelToRendererInterface.h"
#include "nonscalar/NonscalarParam.h"

namespace VexaPluginFramework {

// The record as bytes: counted first, then written into exactly that many; nothing is
// written when the routine writes nothing.
template <class T>
void EncodeRecord(const T& record, std::vector<uint8_t>& out) {
  T copy = record;
  ByteMarshal::details::BytesCounter counter;
  MarshalRecord(static_cast<ByteMarshal::BytesMarshaller&>(counter), copy);
  out.assign(size_t(counter.GetPosition()), 0);
  if (out.empty()) return;
  ByteMarshal::ExternalWritableByteBuffer buffer(out.data(), int32_t(out.size()));
  ByteMarshal::BytesWriter writer(&buffer);
  MarshalRecord(static_cast<ByteMarshal::BytesMarshaller&>(writer), copy);
}

// Bytes to the record; too few bytes throw std::length_error from the buffer's range check.
template <class T>
void DecodeRecord(const void* bytes, int32_t length, T& record) {
  ByteMarshal::ExternalReadableByteBuffer buffer(bytes, length);
  ByteMarshal::BytesReader reader(&buffer);
  MarshalRecord(static_cast<ByteMarshal::BytesMarshaller&>(reader), record);
}

template <class T>
class NonscalarKernelManipulatorBase {
 public:
  virtual ~NonscalarKernelManipulatorBase() = default;
  virtual const T& Get(Kernel* kernel) const = 0;
  virtual void Set(Kernel* kernel, const T& value) const = 0;
};

// Reads the record through a member function of the kernel class K. Records never flow into
// the kernel this way: Set does nothing.
template <class K, class T>
class NonscalarDataKernelManipulator final : public NonscalarKernelManipulatorBase<T> {
 public:
  using Getter = T& (K::*)();
  explicit NonscalarDataKernelManipulator(Getter getter) : fGetter(getter) {}
  const T& Get(Kernel* kernel) const override {
    K* k = dynamic_cast<K*>(kernel);
    if (!k)
      throw std::logic_error("VexaPluginFramework::NonscalarDataKernelManipulator: no kernel");
    return (k->*fGetter)();
  }
  void Set(Kernel*, const T&) const override {}

 private:
  Getter fGetter;
};

template <class T>
class TypedNonscalarParamDef;

template <class T>
class TypedNonscalarParam final : public NonscalarParam {
 public:
  TypedNonscalarParam(KernelToRendererInterface* owner, Kernel* kernel,
                      const TypedNonscalarParamDef<T>* def)
      : NonscalarParam(owner, kernel), fDef(def) {}
  int32_t GetId() const override { return fDef->GetId(); }
  const ParamDef* GetParamDef() const override { return fDef; }

 protected:
  void PushToKernel(const void* bytes, int32_t length) override {
    T record{};
    fDef->Decode(bytes, length, record);
    fDef->GetManipulator().Set(fKernel, record);
    if (fOwner) fOwner->ForwardToEditor1(GetId(), 0, 0);
  }
  void ReadFromKernel(std::vector<uint8_t>& out) const override {
    fDef->Encode(fDef->GetManipulator().Get(fKernel), out);
  }

 private:
  const TypedNonscalarParamDef<T>* fDef;
};

template <class T>
class TypedNonscalarParamProxyInterface : public virtual NonscalarParamProxyInterface {
 public:
  // Every listener hears of a set, the caller's own included.
  virtual void SetRecord(const T& value) = 0;
  virtual void GetRecord(T& value) = 0;
};

template <class T>
class TypedNonscalarParamProxy final : public NonscalarParamProxy,
                                       public TypedNonscalarParamProxyInterface<T> {
 public:
  TypedNonscalarParamProxy(EditorToHostInterface* host, const NonscalarParamDef* def)
      : NonscalarParamProxy(host, def) {}
  void SetRecord(const T& value) override {
    std::vector<uint8_t> bytes;
    EncodeRecord(value, bytes);
    Send(bytes.data(), int32_t(bytes.size()), nullptr);
  }
  void GetRecord(T& value) override {
    std::vector<uint8_t> bytes;
    Fetch(bytes);
    DecodeRecord(bytes.data(), int32_t(bytes.size()), value);
  }
};

template <class T>
class TypedNonscalarParamDef final : public NonscalarParamDef {
 public:
  TypedNonscalarParamDef(int32_t id, WideString name, uint32_t flags,
                         std::unique_ptr<NonscalarKernelManipulatorBase<T>> manipulator)
      : NonscalarParamDef(id, std::move(name), flags), fManipulator(std::move(manipulator)) {
    if (!fManipulator) throw std::invalid_argument("TypedNonscalarParamDef: no manipulator");
  }
  std::unique_ptr<Param> NewParam(KernelToRendererInterface* owner, Kernel* kernel) const override {
    return std::make_unique<TypedNonscalarParam<T>>(owner, kernel, this);
  }
  std::unique_ptr<ParamProxy> NewProxy(EditorToHostInterface* host) const override {
    return std::make_unique<TypedNonscalarParamProxy<T>>(host, this);
  }
  void Decode(const void* bytes, int32_t length, T& record) const {
    DecodeRecord(bytes, length, record);
  }
  void Encode(const T& record, std::vector<uint8_t>& out) const { EncodeRecord(record, out); }
  const NonscalarKernelManipulatorBase<T>& GetManipulator() const { return *fManipulator; }

 private:
  std::unique_ptr<NonscalarKernelManipulatorBase<T>> fManipulator;
};

// A record-valued parameter read from the kernel member `getter`: no name, the given flags
// with the kernel-data bit added.
template <class K, class T>
std::unique_ptr<TypedNonscalarParamDef<T>> NewNonscalarParamDef(int32_t id, uint32_t flags,
                                                                T& (K::*getter)()) {
  return std::make_unique<TypedNonscalarParamDef<T>>(
      id, WideString(), flags | kParamKernelData,
      std::make_unique<NonscalarDataKernelManipulator<K, T>>(getter));
}

// The typed proxy of a record-valued id in an editor's proxy manager (throws std::out_of_range
// "parameter id" for an unknown id, std::logic_error for a proxy of another record type).
template <class T, class Manager>
TypedNonscalarParamProxyInterface<T>& GetNonscalarProxy(const Manager& proxies, int32_t id) {
  auto* proxy = dynamic_cast<TypedNonscalarParamProxyInterface<T>*>(proxies.GetProxy(uint32_t(id)));
  if (!proxy) throw std::logic_error("VexaPluginFramework: not a record of this type");
  return *proxy;
}

}  // namespace VexaPluginFramework
