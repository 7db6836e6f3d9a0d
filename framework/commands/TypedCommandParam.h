#pragma once
// Typed commands: an argument type A and a result type R (void_type for none), each with its
// byte encoding (CommandValueCodec, little-endian through the byte marshaller), and a kernel
// manipulator that calls a member function of the product's kernel class.
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "commands/CommandParam.h"
#include "core/bytes/BytesMarshaller.h"
#include "core/kernel/Kernel.h"
#include "core/params/NonscalarParamProxyInterface.h"

namespace VexaPluginFramework {

// No argument, or no result.
struct void_type {};

// Each encoder counts the bytes, sizes the block, then writes; a decoder that runs out of
// bytes throws.
ByteBlock EncodeNothing();
ByteBlock EncodeUInt32(uint32_t value);
uint32_t DecodeUInt32(const void* bytes, int32_t length);

// Encode(const T&) -> ByteBlock and Decode(bytes, length) -> T; products add their types.
template <class T>
struct CommandValueCodec;

template <>
struct CommandValueCodec<void_type> {
  static ByteBlock Encode(const void_type&) { return EncodeNothing(); }
  static void_type Decode(const void*, int32_t) { return {}; }
};

template <>
struct CommandValueCodec<uint32_t> {
  static ByteBlock Encode(const uint32_t& value) { return EncodeUInt32(value); }
  static uint32_t Decode(const void* bytes, int32_t length) { return DecodeUInt32(bytes, length); }
};

template <class A, class R>
class CommandKernelManipulatorBase {
 public:
  virtual ~CommandKernelManipulatorBase() = default;
  virtual void Call(Kernel* kernel, const A* argument, R* result) const = 0;

 protected:
  // The effect's kernel as the product's class; a command reaching another kernel is a
  // programming error.
  template <class K>
  static K& KernelOf(Kernel* kernel) {
    K* k = dynamic_cast<K*>(kernel);
    if (!k) throw std::logic_error("VexaPluginFramework::CommandKernelManipulator: no kernel");
    return *k;
  }
};

template <class K, class A, class R>
class CommandKernelManipulator final : public CommandKernelManipulatorBase<A, R> {
 public:
  using Function = R (K::*)(A);
  explicit CommandKernelManipulator(Function f) : fFunction(f) {}
  void Call(Kernel* kernel, const A* argument, R* result) const override {
    *result = (this->template KernelOf<K>(kernel).*fFunction)(*argument);
  }

 private:
  Function fFunction;
};

template <class K, class R>
class CommandKernelManipulatorNoArg final : public CommandKernelManipulatorBase<void_type, R> {
 public:
  using Function = R (K::*)();
  explicit CommandKernelManipulatorNoArg(Function f) : fFunction(f) {}
  void Call(Kernel* kernel, const void_type*, R* result) const override {
    *result = (this->template KernelOf<K>(kernel).*fFunction)();
  }

 private:
  Function fFunction;
};

template <class K, class A>
class CommandKernelManipulatorNoResult final : public CommandKernelManipulatorBase<A, void_type> {
 public:
  using Function = void (K::*)(A);
  explicit CommandKernelManipulatorNoResult(Function f) : fFunction(f) {}
  void Call(Kernel* kernel, const A* argument, void_type*) const override {
    (this->template KernelOf<K>(kernel).*fFunction)(*argument);
  }

 private:
  Function fFunction;
};

template <class A, class R>
class TypedCommandParamDef;

template <class A, class R>
class TypedCommandParam final : public CommandParam {
 public:
  TypedCommandParam(KernelToRendererInterface* owner, Kernel* kernel,
                    const TypedCommandParamDef<A, R>* def)
      : CommandParam(owner, kernel), fDef(def) {}
  int32_t GetId() const override { return fDef->GetId(); }
  const ParamDef* GetParamDef() const override { return fDef; }
  void Perform(ByteBlock& result, const void* argument, int32_t length) override {
    const A a = CommandValueCodec<A>::Decode(argument, length);
    R r{};
    fDef->GetManipulator().Call(fKernel, &a, &r);
    result = CommandValueCodec<R>::Encode(r);
  }

 private:
  const TypedCommandParamDef<A, R>* fDef;
};

template <class A, class R>
class TypedCommandParamProxyInterface : public NonscalarParamProxyInterface {
 public:
  virtual R Send(const A& argument) = 0;
};

template <class A, class R>
class TypedCommandParamProxy final : public CommandParamProxy,
                                     public TypedCommandParamProxyInterface<A, R> {
 public:
  TypedCommandParamProxy(const CommandParamDef* def, EditorToHostInterface* host)
      : CommandParamProxy(def, host) {}
  R Send(const A& argument) override {
    const ByteBlock bytes = CommandValueCodec<A>::Encode(argument);
    ByteBlock result;
    SendCommand(result, bytes.Size() > 0 ? bytes.Data() : nullptr, bytes.Size());
    return CommandValueCodec<R>::Decode(result.Size() > 0 ? result.Data() : nullptr, result.Size());
  }
};

template <class A, class R>
class TypedCommandParamDef final : public CommandParamDef {
 public:
  TypedCommandParamDef(int32_t id, int32_t resultSize,
                       std::unique_ptr<CommandKernelManipulatorBase<A, R>> manipulator)
      : CommandParamDef(id, resultSize), fManipulator(std::move(manipulator)) {
    if (!fManipulator) throw std::invalid_argument("TypedCommandParamDef: no manipulator");
  }
  std::unique_ptr<Param> NewParam(KernelToRendererInterface* owner, Kernel* kernel) const override {
    return std::make_unique<TypedCommandParam<A, R>>(owner, kernel, this);
  }
  std::unique_ptr<ParamProxy> NewProxy(EditorToHostInterface* host) const override {
    return std::make_unique<TypedCommandParamProxy<A, R>>(this, host);
  }
  const CommandKernelManipulatorBase<A, R>& GetManipulator() const { return *fManipulator; }

 private:
  std::unique_ptr<CommandKernelManipulatorBase<A, R>> fManipulator;
};

// A command with argument and result, with a result only, and with an argument only.
template <class K, class A, class R>
std::unique_ptr<TypedCommandParamDef<A, R>> NewCommandParamDef(int32_t id, int32_t resultSize,
                                                               R (K::*function)(A)) {
  return std::make_unique<TypedCommandParamDef<A, R>>(
      id, resultSize, std::make_unique<CommandKernelManipulator<K, A, R>>(function));
}

template <class K, class R>
std::unique_ptr<TypedCommandParamDef<void_type, R>> NewCommandParamDef(int32_t id,
                                                                       int32_t resultSize,
                                                                       R (K::*function)()) {
  return std::make_unique<TypedCommandParamDef<void_type, R>>(
      id, resultSize, std::make_unique<CommandKernelManipulatorNoArg<K, R>>(function));
}

template <class K, class A>
std::unique_ptr<TypedCommandParamDef<A, void_type>> NewCommandParamDef(int32_t id,
                                                                       int32_t resultSize,
                                                                       void (K::*function)(A)) {
  return std::make_unique<TypedCommandParamDef<A, void_type>>(
      id, resultSize, std::make_unique<CommandKernelManipulatorNoResult<K, A>>(function));
}

// The typed proxy of a command id in an editor's proxy manager (throws std::out_of_range
// "parameter id" for an unknown id, std::logic_error for a proxy of other types).
template <class A, class R, class Manager>
TypedCommandParamProxyInterface<A, R>& GetCommandProxy(const Manager& proxies, int32_t id) {
  auto* proxy =
      dynamic_cast<TypedCommandParamProxyInterface<A, R>*>(proxies.GetProxy(uint32_t(id)));
  if (!proxy) throw std::logic_error("VexaPluginFramework: not a command of these types");
  return *proxy;
}

}  // namespace VexaPluginFramework
