#pragma once
// A journal the host keeps for the bridge: items stored at once through the host's client
// object, read back once per process, cleared after the information cache has been saved, so
// that what they record survives a host that ends before the save. Every host request and
// stream error is swallowed: a journal that cannot store only loses its protection.
//
// A stored item: int32 item version 4, the class entry, and for the record journals the class
// record. The host hands items back in the order they were stored, so the newest item for a
// module and class is the last one read.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "cache/ClassInfo.h"
#include "cache/StreamFields.h"
#include "host/IZunHostClient.h"
#include "shell/Errors.h"
#include "shell/ObjectModel.h"

namespace bridge {

// An item of the record journals: a class and what was recorded for it.
struct ClassItem {
  VST_Class_Spec fSpec;
  ClassInfo fInfo;
};

template <class T>
class ValidationTempFileMgr final
    : public HostObject<IZunClientIOCallback, kZunClientIOCallbackIID> {
  static constexpr bool kHasRecord = std::is_same_v<T, ClassItem>;

 public:
  static constexpr int32_t kItemVersion = 4;

  ValidationTempFileMgr(IZunHostClient* host, std::string name)
      : fHost(host), fName(std::move(name)) {}

  void SetHost(IZunHostClient* host) { fHost = host; }
  const std::string& Name() const { return fName; }

  // Reads the stored items, once per process.
  void Load() {
    if (fLoaded) return;
    fItems.clear();
    try {
      if (fHost) fHost->Request(kZunRequestReadItems, fName.c_str(), this);
    } catch (...) {
    }
    fLoaded = true;
    fStoredUnread.clear();  // read now with the rest
  }

  void Store(const T& item) {
    // From here on the item stored before is not the last one: a store that fails on the
    // way must not leave its name for DeleteLastStored, which would lose what it records.
    fStoredFileName.clear();
    if (!fHost) return;
    IVexaStream* stream = nullptr;
    try {
      VexaErrorInfo error{};
      stream = fHost->NewStream(&error);
      ThrowVexaException(error);
      if (!stream) return;
      stream->Open(&error, 3);
      ThrowVexaException(error);
      WriteInt32(*stream, kItemVersion);
      SpecOf(item).Write(*stream);
      if constexpr (kHasRecord) item.fInfo.Write(*stream);
      char fileName[499] = {};
      ZunStoreItemArgs args{stream, fileName, sizeof fileName};
      fHost->Request(kZunRequestStoreItem, fName.c_str(), &args);
      // What the host wrote, empty when it kept nothing.
      fileName[sizeof fileName - 1] = '\0';
      fStoredFileName = fileName;
      if (!fLoaded && !fStoredFileName.empty()) fStoredUnread.push_back(fStoredFileName);
      stream->Close(&error);
    } catch (...) {
    }
    if (stream) stream->Release();
  }

  // Deletes every stored item; the journal is not read again in this process. A journal not
  // read yet holds what an earlier process left (a class that ended the host while loading, a
  // verdict) and the saved cache lacks: then only the items this process stored go, and the
  // rest stay for the first listing to read.
  void Clear() {
    try {
      if (fLoaded) {
        if (fHost) fHost->Request(kZunRequestClearItems, fName.c_str(), nullptr);
      } else {
        while (fHost && !fStoredUnread.empty()) {
          fHost->Request(kZunRequestDeleteItem, fStoredUnread.back().c_str(), nullptr);
          fStoredUnread.pop_back();
        }
      }
    } catch (...) {
    }
    fItems.clear();
  }

  void DeleteLastStored() {
    if (fStoredFileName.empty() || !fHost) return;
    try {
      fHost->Request(kZunRequestDeleteItem, fStoredFileName.c_str(), nullptr);
      std::erase(fStoredUnread, fStoredFileName);
      fStoredFileName.clear();
    } catch (...) {
    }
  }

  void ReadItem(IVexaStream* stream) override {
    if (!stream) return;
    try {
      const int32_t version = ReadInt32(*stream);
      T item{};
      SpecOf(item).Read(*stream, version);
      if constexpr (kHasRecord) item.fInfo.Read(*stream);
      fItems.push_back(std::move(item));
    } catch (...) {
      // A damaged item is dropped; the host goes on with the next one.
    }
  }
  bool Unused() override { return false; }
  int32_t ItemCount() override { return static_cast<int32_t>(fItems.size()); }

  const std::vector<T>& Items() const { return fItems; }
  // The newest item read for this entry's module and class, or none.
  const T* FindNewest(const VST_Class_Spec& spec) const {
    for (auto it = fItems.rbegin(); it != fItems.rend(); ++it) {
      const VST_Class_Spec& s = SpecOf(*it);
      if (s.fClassID == spec.fClassID && s.fInfo.fName == spec.fInfo.fName) return &*it;
    }
    return nullptr;
  }
  // Drops the items read for this entry's module and class: a newer result has replaced
  // them. What the host stores stays until the save that keeps the newer result clears it.
  void ForgetItemsOf(const VST_Class_Spec& spec) {
    std::erase_if(fItems, [&](const T& item) {
      const VST_Class_Spec& s = SpecOf(item);
      return s.fClassID == spec.fClassID && s.fInfo.fName == spec.fInfo.fName;
    });
  }
  const std::string& StoredFileName() const { return fStoredFileName; }

 private:
  ~ValidationTempFileMgr() override = default;
  static const VST_Class_Spec& SpecOf(const T& item) {
    if constexpr (kHasRecord)
      return item.fSpec;
    else
      return item;
  }
  static VST_Class_Spec& SpecOf(T& item) {
    if constexpr (kHasRecord)
      return item.fSpec;
    else
      return item;
  }

  IZunHostClient* fHost;
  std::string fName;
  std::string fStoredFileName;
  bool fLoaded = false;
  std::vector<std::string> fStoredUnread;  // names of items stored here before the journal was read
  std::vector<T> fItems;
};

}  // namespace bridge
