#include "gui/pasteboard/Pasteboard.h"

#include <cstring>
#include <stdexcept>

#include "core/module/MakerPrefix.h"
#include "win/CodePage.h"

namespace Pasteboard {
namespace {

WideString MakeType(const char* suffix) {
  std::string narrow = std::string(VexaPluginFramework::kMakerDomainPrefix) + suffix;
  return WideString(narrow.begin(), narrow.end());  // ASCII
}

std::string Narrow(const WideString& text) {
  std::string out;
  win::WideToNarrow(text.c_str(), static_cast<int>(text.size()), out, win::CP_UTF8);
  return out;
}

[[noreturn]] void NotImplemented() { throw std::runtime_error("not implemented"); }

}  // namespace

const WideString& UtxtType() {
  static const WideString type = MakeType(".utxt");
  return type;
}
const WideString& FilenamesType() {
  static const WideString type = MakeType(".filenames");
  return type;
}
const WideString& FileUrlType() {
  static const WideString type = MakeType(".file-url");
  return type;
}
const WideString& PromisedFilesType() {
  static const WideString type = MakeType(".promisedfiles");
  return type;
}
const WideString& FileContentsType() {
  static const WideString type = MakeType(".filecontents");
  return type;
}

size_t Data::GetSize() { NotImplemented(); }
const void* Data::GetBytes() { NotImplemented(); }
void Data::Reserved() { NotImplemented(); }
std::vector<WideString> Data::GetFilePaths() { NotImplemented(); }
std::vector<WideString> Data::GetPromisedFileTypes() { NotImplemented(); }
std::vector<WideString> Data::ReceivePromisedFiles(const WideString&) { NotImplemented(); }
std::vector<WideString> Data::GetPromisedFileNames() { NotImplemented(); }
std::unique_ptr<ByteStream> Data::OpenPromisedFile(int) { NotImplemented(); }

std::shared_ptr<ByteData> ByteData::FromText(const WideString& text) {
  std::vector<uint8_t> bytes(text.size() * 2);
  if (!text.empty()) std::memcpy(bytes.data(), text.data(), bytes.size());
  return std::make_shared<ByteData>(std::move(bytes));
}

bool EntryList::HasType(const WideString& type) const {
  for (auto& e : fEntries)
    if (e.first == type) return true;
  return false;
}

std::shared_ptr<Data> EntryList::GetData(const WideString& type) const {
  for (auto& e : fEntries)
    if (e.first == type) return e.second;
  throw std::out_of_range(Narrow(type));
}

const Entry& EntryList::GetEntry(size_t index) const {
  if (index >= fEntries.size()) throw std::out_of_range("invalid vector<T> subscript");
  return fEntries[index];
}

std::vector<WideString> EntryList::GetFilePaths() const {
  return GetData(FilenamesType())->GetFilePaths();
}

const std::shared_ptr<Item>& Board::GetItem(size_t index) const {
  if (index >= fItems.size()) throw std::out_of_range("invalid vector<T> subscript");
  return fItems[index];
}

void ProxyItem::AddData(std::shared_ptr<Data> data, const WideString& type) {
  if (!HasType(type)) fEntries.emplace_back(type, std::move(data));
}

ProxyItem& ProxyBoard::GetItem(size_t index) {
  if (index >= fItems.size()) throw std::out_of_range("invalid vector<T> subscript");
  return fItems[index];
}

const ProxyItem& ProxyBoard::GetItem(size_t index) const {
  if (index >= fItems.size()) throw std::out_of_range("invalid vector<T> subscript");
  return fItems[index];
}

}  // namespace Pasteboard
