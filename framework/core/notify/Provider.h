#pragma once
// Change notification: a Provider keeps the Dependents listening to it and each Dependent
// the Providers it listens to, so either side may be destroyed first. Both lists exist only
// while non-empty, keep attachment order and hold no duplicates; P lists D exactly when D
// lists P. Everything runs on the caller's thread.
//
// Walks over a provider's list (broadcast, the provider's destruction) tolerate dependents
// being detached or destroyed by the handlers they call: each walk registers a cursor with
// the provider, and removal moves the cursors so no entry is skipped or visited twice. A
// dependent attached during a walk is not reached by it.
#include <memory>
#include <vector>

class Dependent;

class ProviderMessenger {
 public:
  virtual ~ProviderMessenger() = default;
  virtual void Deliver(Dependent* dependent) = 0;
};

class Provider {
 public:
  Provider() = default;
  virtual ~Provider();
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;

  void AddDependent(Dependent* dependent);
  void RemoveDependent(Dependent* dependent);
  bool HasDependents() const;
  // Delivers to every attached dependent except `except` (null: nobody is skipped), in
  // attachment order. An exception from a delivery ends the broadcast and passes on.
  void Broadcast(ProviderMessenger& message, Dependent* except = nullptr);

  // For inspection: the attached dependents in order.
  std::vector<Dependent*> Dependents() const;

 private:
  struct Cursor {
    size_t next;
    size_t end;
    Cursor* outer;
  };
  class CursorScope;

  std::unique_ptr<std::vector<Dependent*>> fDependents;
  Cursor* fCursors = nullptr;
};

class Dependent {
 public:
  Dependent() = default;
  virtual ~Dependent();
  Dependent(const Dependent&) = delete;
  Dependent& operator=(const Dependent&) = delete;

  // Called when a provider this dependent listened to is destroyed; it is already gone
  // from this dependent's list.
  virtual void ProviderGone(Provider* provider);

  void Listen(Provider* provider);
  void StopListening(Provider* provider);

  // The dependent's half of attach and detach (used by Provider).
  void AddProvider(Provider* provider);
  void RemoveProvider(Provider* provider);

  std::vector<Provider*> Providers() const;

 private:
  std::unique_ptr<std::vector<Provider*>> fProviders;
};
