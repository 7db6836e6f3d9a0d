#include "gui/pasteboard/PasteboardWin.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/bundle/PathText.h"
#include "core/module/ModuleGlobals.h"
#include "gui/util/com_ptr.h"

using namespace win;

namespace Pasteboard {

UINT FileGroupDescriptorFormat() { return RegisterClipboardFormatW(u"FileGroupDescriptorW"); }
UINT FileContentsFormat() { return RegisterClipboardFormatW(u"FileContents"); }

UINT TypeToClipboardFormat(const WideString& type) {
  if (type == UtxtType()) return CF_UNICODETEXT;
  if (type == FileUrlType() || type == FilenamesType()) return CF_HDROP;
  if (type == PromisedFilesType()) return FileGroupDescriptorFormat();
  if (type == FileContentsType()) return FileContentsFormat();
  return RegisterClipboardFormatW(type.c_str());
}

WideString ClipboardFormatToType(UINT format) {
  if (format == CF_UNICODETEXT) return UtxtType();
  if (format == FileGroupDescriptorFormat()) return PromisedFilesType();
  if (format == CF_HDROP) return FilenamesType();
  if (format == FileContentsFormat()) return FileContentsType();
  if (format <= 18 || (format >= 512 && format <= 767)) {
    std::string n = std::to_string(format);
    return WideString(n.begin(), n.end());
  }
  WideChar name[257];
  int length = GetClipboardFormatNameW(format, name, 257);
  return WideString(name, static_cast<size_t>(std::max(length, 0)));
}

std::vector<WideString> ReadFileGroupDescriptor(HGLOBAL block) {
  std::vector<WideString> names;
  const size_t size = GlobalSize(block);
  auto* base = static_cast<const uint8_t*>(GlobalLock(block));
  if (!base) return names;
  if (size >= 4) {
    uint32_t count;
    std::memcpy(&count, base, 4);
    const size_t fits = (size - 4) / sizeof(FILEDESCRIPTORW);
    const size_t n = std::min<size_t>(count, fits);
    for (size_t i = 0; i < n; ++i) {
      FILEDESCRIPTORW d;
      std::memcpy(&d, base + 4 + i * sizeof d, sizeof d);
      const WideChar* end = std::find(d.cFileName, d.cFileName + MAX_PATH, u'\0');
      names.emplace_back(static_cast<const WideChar*>(d.cFileName), end);
    }
  }
  GlobalUnlock(block);
  return names;
}

WideString SafePromisedFileName(const WideString& name) {
  // Only a plain name in the receiving folder: anything that names another folder (a
  // separator, a drive, a parent step) is refused rather than guessed at.
  if (name.empty() || name == u"." || name == u"..") return {};
  if (name.find_first_of(u"/\\") != WideString::npos) return {};
  if (name.size() >= 2 && name[1] == u':') return {};
  if (name.find(u'\0') != WideString::npos) return {};
  return name;
}

WinProxyData::WinProxyData(IDataObject* source, const FORMATETC& format)
    : fSource(source), fFormat(format) {
  fSource->AddRef();
  fFormat.ptd = nullptr;  // the enumerator's target device is not ours to keep
  fMedium.tymed = TYMED_HGLOBAL;
}

WinProxyData::~WinProxyData() {
  if (fLocked) GlobalUnlock(fMedium.hGlobal);
  if (fMedium.hGlobal) ReleaseStgMedium(&fMedium);
  fSource->Release();
}

bool WinProxyData::Fetch() {
  if (fLocked) return true;
  FORMATETC request = fFormat;
  request.tymed = TYMED_HGLOBAL;
  STGMEDIUM medium;
  if (FAILED(fSource->GetData(&request, &medium))) return false;
  if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) {
    ReleaseStgMedium(&medium);
    return false;
  }
  void* p = GlobalLock(medium.hGlobal);
  if (!p) {
    ReleaseStgMedium(&medium);
    return false;
  }
  fMedium = medium;
  fLocked = p;
  return true;
}

size_t WinProxyByteData::GetSize() { return Fetch() ? FetchedSize() : 0; }

const void* WinProxyByteData::GetBytes() { return Fetch() ? fLocked : nullptr; }

std::vector<WideString> WinProxyFilePathsData::GetFilePaths() {
  std::vector<WideString> paths;
  if (!Fetch()) return paths;
  const UINT count = DragQueryFileW(fMedium.hGlobal, 0xFFFFFFFFu, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // Sized to the path, so long paths arrive whole.
    UINT length = DragQueryFileW(fMedium.hGlobal, i, nullptr, 0);
    WideString path(length + 1, u'\0');
    length = DragQueryFileW(fMedium.hGlobal, i, path.data(), length + 1);
    path.resize(length);
    paths.push_back(std::move(path));
  }
  return paths;
}

std::vector<WideString> WinProxyPromisedFilesData::GetPromisedFileTypes() {
  if (fTypesDone) return fTypes;
  if (!Fetch()) return {};
  fTypesDone = true;
  for (const WideString& name : ReadFileGroupDescriptor(fMedium.hGlobal)) {
    size_t dot = name.find_last_of(u'.');
    fTypes.push_back(dot == WideString::npos ? WideString() : name.substr(dot));
  }
  return fTypes;
}

namespace {

bool WriteAll(int fd, const void* data, size_t size) {
  auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

WideChar* CopyForMedium(const std::filesystem::path& path) {
  const WideString wide = PathToWide(path);
  auto* out = static_cast<WideChar*>(CoTaskMemAlloc(2 * (wide.size() + 1)));
  std::copy(wide.begin(), wide.end(), out);
  out[wide.size()] = 0;
  return out;
}

}  // namespace

// The target was created empty and exclusively by the caller; every way of filling it
// writes into that file only.
bool WinProxyPromisedFilesData::ReceiveOne(int index, const std::filesystem::path& target) {
  FORMATETC f;
  f.cfFormat = static_cast<CLIPFORMAT>(FileContentsFormat());
  f.lindex = index;
  f.tymed = TYMED_FILE;

  STGMEDIUM here;
  here.tymed = TYMED_FILE;
  here.lpszFileName = CopyForMedium(target);
  HRESULT hr = fSource->GetDataHere(&f, &here);
  ReleaseStgMedium(&here);
  if (SUCCEEDED(hr)) return true;

  STGMEDIUM medium;
  if (SUCCEEDED(fSource->GetData(&f, &medium))) {
    bool ok = false;
    if (medium.tymed == TYMED_FILE && medium.lpszFileName) {
      const WideString to = PathToWide(target);
      ok = CopyFileW(medium.lpszFileName, to.c_str(), 0) != 0;
    }
    ReleaseStgMedium(&medium);
    if (ok) return true;
  }

  int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = false;
  f.tymed = TYMED_ISTREAM;
  if (SUCCEEDED(fSource->GetData(&f, &medium))) {
    if (medium.tymed == TYMED_ISTREAM && medium.pstm) {
      ok = true;
      uint8_t buffer[1024];
      for (;;) {
        ULONG read = 0;
        HRESULT r = medium.pstm->Read(buffer, sizeof buffer, &read);
        if (FAILED(r)) {
          ok = false;
          break;
        }
        if (read == 0) break;
        if (!WriteAll(fd, buffer, read)) {
          ok = false;
          break;
        }
      }
    }
    ReleaseStgMedium(&medium);
  } else {
    f.tymed = TYMED_HGLOBAL;
    if (SUCCEEDED(fSource->GetData(&f, &medium))) {
      if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        size_t size = GlobalSize(medium.hGlobal);
        void* p = GlobalLock(medium.hGlobal);
        ok = p && WriteAll(fd, p, size);
        if (p) GlobalUnlock(medium.hGlobal);
      }
      ReleaseStgMedium(&medium);
    }
  }
  ::close(fd);
  return ok;
}

std::vector<WideString> WinProxyPromisedFilesData::ReceivePromisedFiles(const WideString& folder) {
  if (fReceived) return fReceivedPaths;
  if (!Fetch()) return {};
  fReceived = true;
  const std::vector<WideString> names = ReadFileGroupDescriptor(fMedium.hGlobal);
  const std::filesystem::path into = WideToPath(folder);
  for (size_t i = 0; i < names.size(); ++i) {
    WideString name = SafePromisedFileName(names[i]);
    if (name.empty()) continue;
    const std::filesystem::path target = into / WideToPath(name);
    // A file already there is not ours to replace: the name is refused.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    ::close(fd);
    if (ReceiveOne(static_cast<int>(i), target)) {
      fReceivedPaths.push_back(PathToWide(target));
    } else {
      ::unlink(target.c_str());
    }
  }
  return fReceivedPaths;
}

void ProxyBoard::ReadDataObject(IDataObject* source) {
  WinUtils::com_ptr<IDataObject> owner(source);
  Clear();
  AddItems(1);
  if (!source) return;
  WinUtils::com_ptr<IEnumFORMATETC> formats;
  if (FAILED(source->EnumFormatEtc(DATADIR_GET, formats.put())) || !formats) return;
  const UINT group = FileGroupDescriptorFormat(), contents = FileContentsFormat();
  ProxyItem& item = fItems[0];
  FORMATETC f;
  ULONG fetched = 0;
  while (formats->Next(1, &f, &fetched) == S_OK && fetched == 1) {
    if (f.dwAspect != DVASPECT_CONTENT || !(f.tymed & TYMED_HGLOBAL)) continue;
    if (f.cfFormat == CF_HDROP) {
      item.AddData(std::make_shared<WinProxyFilePathsData>(source, f),
                   ClipboardFormatToType(CF_HDROP));
    } else if (f.cfFormat == group) {
      item.AddData(std::make_shared<WinProxyPromisedFilesData>(source, f), PromisedFilesType());
    } else if (f.cfFormat == contents) {
      continue;
    } else {
      item.AddData(std::make_shared<WinProxyByteData>(source, f),
                   ClipboardFormatToType(f.cfFormat));
    }
  }
}

void PutBoardOnClipboard(const std::shared_ptr<Board>& board) {
  IDataObject* data = CreateDataObject(board);
  OleSetClipboard(data);
  data->Release();
}

ProxyBoard GetClipboardBoard() {
  ProxyBoard board;
  IDataObject* data = nullptr;
  if (SUCCEEDED(OleGetClipboard(&data)) && data) board.ReadDataObject(data);
  return board;
}

}  // namespace Pasteboard
