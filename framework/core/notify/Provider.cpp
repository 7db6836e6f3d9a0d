#include "core/notify/Provider.h"

#include <algorithm>

namespace {

// Removes the first occurrence; answers its position or -1.
template <typename T>
ptrdiff_t RemoveFirst(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return -1;
  ptrdiff_t at = it - list.begin();
  list.erase(it);
  return at;
}

}  // namespace

// A walk's cursor, linked into the provider for the walk's duration.
class Provider::CursorScope {
 public:
  // The provider holds the cursor only while the scope lives: the destructor unlinks it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
  CursorScope(Provider& provider, size_t end)
      : fProvider(provider), fCursor{0, end, provider.fCursors} {
    provider.fCursors = &fCursor;
  }
#pragma GCC diagnostic pop
  ~CursorScope() { fProvider.fCursors = fCursor.outer; }
  Cursor& cursor() { return fCursor; }

 private:
  Provider& fProvider;
  Cursor fCursor;
};

Provider::~Provider() {
  if (!fDependents) return;
  CursorScope scope(*this, fDependents->size());
  Cursor& c = scope.cursor();
  // The list is left intact during the walk: each dependent forgets this provider and hears
  // that it is gone.
  while (fDependents && c.next < c.end && c.next < fDependents->size()) {
    Dependent* d = (*fDependents)[c.next++];
    d->RemoveProvider(this);
    d->ProviderGone(this);
  }
}

void Provider::AddDependent(Dependent* dependent) {
  if (!dependent) return;
  if (!fDependents) fDependents = std::make_unique<std::vector<Dependent*>>();
  if (std::find(fDependents->begin(), fDependents->end(), dependent) == fDependents->end())
    fDependents->push_back(dependent);
  try {
    dependent->AddProvider(this);
  } catch (...) {
    // Out of memory on the dependent's side: undo our half and carry on unattached.
    RemoveFirst(*fDependents, dependent);
  }
}

void Provider::RemoveDependent(Dependent* dependent) {
  if (!fDependents) return;
  ptrdiff_t at = RemoveFirst(*fDependents, dependent);
  if (at < 0) return;
  for (Cursor* c = fCursors; c; c = c->outer) {
    if (size_t(at) < c->next) --c->next;
    if (size_t(at) < c->end) --c->end;
  }
  // While a walk runs the (possibly empty) list stays; the last walk out does not need it.
  if (fDependents->empty() && !fCursors) fDependents.reset();
}

bool Provider::HasDependents() const { return fDependents && !fDependents->empty(); }

void Provider::Broadcast(ProviderMessenger& message, Dependent* except) {
  if (!fDependents) return;
  CursorScope scope(*this, fDependents->size());
  Cursor& c = scope.cursor();
  while (fDependents && c.next < c.end && c.next < fDependents->size()) {
    Dependent* d = (*fDependents)[c.next++];
    if (d != except) message.Deliver(d);
  }
  if (!fCursors && fDependents && fDependents->empty()) fDependents.reset();
}

std::vector<Dependent*> Provider::Dependents() const {
  return fDependents ? *fDependents : std::vector<Dependent*>{};
}

Dependent::~Dependent() {
  if (!fProviders) return;
  // Providers only drop this dependent; they hear nothing else.
  std::vector<Provider*> providers = std::move(*fProviders);
  fProviders.reset();
  for (Provider* p : providers) p->RemoveDependent(this);
}

void Dependent::ProviderGone(Provider*) {}

void Dependent::Listen(Provider* provider) {
  if (provider) provider->AddDependent(this);
}

void Dependent::StopListening(Provider* provider) {
  if (!provider || !provider->HasDependents()) return;
  provider->RemoveDependent(this);
  RemoveProvider(provider);
}

void Dependent::AddProvider(Provider* provider) {
  if (!fProviders) fProviders = std::make_unique<std::vector<Provider*>>();
  if (std::find(fProviders->begin(), fProviders->end(), provider) == fProviders->end())
    fProviders->push_back(provider);
}

void Dependent::RemoveProvider(Provider* provider) {
  if (!fProviders) return;
  RemoveFirst(*fProviders, provider);
  if (fProviders->empty()) fProviders.reset();
}

std::vector<Provider*> Dependent::Providers() const {
  return fProviders ? *fProviders : std::vector<Provider*>{};
}
