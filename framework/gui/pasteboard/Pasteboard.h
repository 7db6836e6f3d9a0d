#pragma once
// The platform-neutral description of dragged or copied data: a board of items, each item
// a list of (type name, data) pairs in insertion order. Type names are reverse-domain
// strings; five of them are the toolkit's own.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/stream/ByteStream.h"
#include "win/WideString.h"

namespace Pasteboard {

// The maker's prefix followed by ".utxt", ".filenames", ".file-url", ".promisedfiles",
// ".filecontents".
const WideString& UtxtType();
const WideString& FilenamesType();
const WideString& FileUrlType();
const WideString& PromisedFilesType();
const WideString& FileContentsType();

// One piece of data of one type. Every operation throws std::runtime_error
// "not implemented" unless a class provides it.
class Data {
 public:
  virtual ~Data() = default;
  virtual size_t GetSize();
  virtual const void* GetBytes();  // valid while the object lives
  virtual void Reserved();
  virtual std::vector<WideString> GetFilePaths();
  // One per promised file: its extension with the dot, or empty.
  virtual std::vector<WideString> GetPromisedFileTypes();
  // The paths of the files written into `folder`.
  virtual std::vector<WideString> ReceivePromisedFiles(const WideString& folder);
  virtual std::vector<WideString> GetPromisedFileNames();
  virtual std::unique_ptr<ByteStream> OpenPromisedFile(int index);
};

// Bytes held in memory (text as UTF-16 without a terminator, or any other type's bytes).
class ByteData : public Data {
 public:
  explicit ByteData(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}
  static std::shared_ptr<ByteData> FromText(const WideString& text);
  size_t GetSize() override { return fBytes.size(); }
  const void* GetBytes() override { return fBytes.data(); }

 private:
  std::vector<uint8_t> fBytes;
};

// A list of file paths.
class FilePathsData : public Data {
 public:
  explicit FilePathsData(std::vector<WideString> paths) : fPaths(std::move(paths)) {}
  std::vector<WideString> GetFilePaths() override { return fPaths; }

 private:
  std::vector<WideString> fPaths;
};

using Entry = std::pair<WideString, std::shared_ptr<Data>>;

// Entries by type. A type that is absent throws std::out_of_range with the type's text;
// entries by index are range-checked ("invalid vector<T> subscript").
class EntryList {
 public:
  virtual ~EntryList() = default;
  bool HasType(const WideString& type) const;
  std::shared_ptr<Data> GetData(const WideString& type) const;
  const Entry& GetEntry(size_t index) const;
  size_t GetEntryCount() const { return fEntries.size(); }
  // The filenames entry's paths.
  std::vector<WideString> GetFilePaths() const;

 protected:
  std::vector<Entry> fEntries;
};

class Item : public EntryList {
 public:
  void AddData(std::shared_ptr<Data> data, const WideString& type) {
    fEntries.emplace_back(type, std::move(data));
  }
  // Appends (type, data) unless the item already has the type: the first data stays.
  void AddType(std::shared_ptr<Data> data, const WideString& type) {
    if (!HasType(type)) fEntries.emplace_back(type, std::move(data));
  }
};

// Allowed drag operations.
constexpr int32_t kOperationCopy = 1;
constexpr int32_t kOperationLink = 2;
constexpr int32_t kOperationMove = 4;

class Board {
 public:
  void AddItem(std::shared_ptr<Item> item) { fItems.push_back(std::move(item)); }
  // A new empty item at the end.
  Item& AddItem() { return *fItems.emplace_back(std::make_shared<Item>()); }
  size_t GetItemCount() const { return fItems.size(); }
  const std::shared_ptr<Item>& GetItem(size_t index) const;
  int32_t GetAllowedOperations() const { return fAllowedOperations; }
  void SetAllowedOperations(int32_t operations) { fAllowedOperations = operations; }

 private:
  std::vector<std::shared_ptr<Item>> fItems;
  int32_t fAllowedOperations = kOperationCopy;
};

// Incoming data: each entry fetches its bytes from the source when first asked.
class ProxyItem : public EntryList {
 public:
  // The first data of a type wins.
  void AddData(std::shared_ptr<Data> data, const WideString& type);
};

}  // namespace Pasteboard

namespace win {
struct IDataObject;
}

namespace Pasteboard {

class ProxyBoard {
 public:
  virtual ~ProxyBoard() = default;
  size_t GetItemCount() const { return fItems.size(); }
  ProxyItem& GetItem(size_t index);
  const ProxyItem& GetItem(size_t index) const;
  void Clear() { fItems.clear(); }
  void AddItems(size_t count) { fItems.resize(fItems.size() + count); }
  // One item with a proxy per format the source offers; a source that cannot list its
  // formats gives one empty item. Takes over the caller's reference to `source`.
  void ReadDataObject(win::IDataObject* source);

 private:
  std::vector<ProxyItem> fItems;
};

// The system clipboard.
void PutBoardOnClipboard(const std::shared_ptr<Board>& board);
ProxyBoard GetClipboardBoard();

}  // namespace Pasteboard
