#pragma once
// The pasteboard's translation to and from the platform's data transfer: type names and
// clipboard formats, incoming proxies that fetch from a source data object when asked, and
// the outgoing data object that serves a board.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/pasteboard/Pasteboard.h"
#include "win/Ole.h"

namespace Pasteboard {

win::UINT TypeToClipboardFormat(const WideString& type);
WideString ClipboardFormatToType(win::UINT format);
win::UINT FileGroupDescriptorFormat();
win::UINT FileContentsFormat();

// The file names of a file-group descriptor block: only records wholly inside the block
// count, whatever the count says; each name ends at its first 0 or after 260 characters.
std::vector<WideString> ReadFileGroupDescriptor(win::HGLOBAL block);

// A promised file's name when it is a plain file name for the receiving folder; empty for
// "", ".", "..", and any name with a separator or a drive.
WideString SafePromisedFileName(const WideString& name);

// Base of the incoming proxies: the source, the format as the source listed it, and the
// medium fetched on the first request (kept, locked, until the proxy goes). A failed fetch
// is tried again on the next request.
class WinProxyData : public Data {
 public:
  WinProxyData(win::IDataObject* source, const win::FORMATETC& format);
  ~WinProxyData() override;
  WinProxyData(const WinProxyData&) = delete;
  WinProxyData& operator=(const WinProxyData&) = delete;

 protected:
  bool Fetch();
  size_t FetchedSize() const { return fLocked ? win::GlobalSize(fMedium.hGlobal) : 0; }

  win::IDataObject* fSource;
  win::FORMATETC fFormat;
  win::STGMEDIUM fMedium;
  void* fLocked = nullptr;
};

class WinProxyByteData : public WinProxyData {
 public:
  using WinProxyData::WinProxyData;
  size_t GetSize() override;
  const void* GetBytes() override;
};

class WinProxyFilePathsData : public WinProxyData {
 public:
  using WinProxyData::WinProxyData;
  std::vector<WideString> GetFilePaths() override;
};

class WinProxyPromisedFilesData : public WinProxyData {
 public:
  using WinProxyData::WinProxyData;
  std::vector<WideString> GetPromisedFileTypes() override;
  // Each file is created afresh in `folder` under its safe name; a name that is refused or
  // already taken there, or a file the source does not deliver, is left out.
  std::vector<WideString> ReceivePromisedFiles(const WideString& folder) override;

 private:
  bool ReceiveOne(int index, const std::filesystem::path& target);
  bool fTypesDone = false;
  std::vector<WideString> fTypes;
  bool fReceived = false;
  std::vector<WideString> fReceivedPaths;
};

// A new data object (reference count 1) offering the board's first item.
win::IDataObject* CreateDataObject(const std::shared_ptr<Board>& board);

}  // namespace Pasteboard
