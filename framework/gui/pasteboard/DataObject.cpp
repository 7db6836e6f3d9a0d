// The outgoing side: a board offered as a data object. Formats are served by small
// providers, built on the first call that needs them from the board's first item; file
// contents travel as streams over the framework's byte streams.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>

#include "core/bundle/Folders.h"
#include "core/module/ModuleGlobals.h"
#include "core/stream/FileByteStream.h"
#include "gui/pasteboard/PasteboardWin.h"
#include "gui/util/ImplementsCOM.h"

using namespace win;

namespace {

HGLOBAL NewBlock(size_t size, void** locked) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size);
  *locked = block ? GlobalLock(block) : nullptr;
  if (block && !*locked) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

WideChar* CopyForMedium(const WideString& text) {
  auto* out = static_cast<WideChar*>(CoTaskMemAlloc(2 * (text.size() + 1)));
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return out;
}

}  // namespace

// An IStream over a shared byte stream; read-only.
class ByteStreamWrapper : public WinUtils::ImplementsCOM<IStream, IID_IStream> {
 public:
  explicit ByteStreamWrapper(std::shared_ptr<ByteStream> stream) : fStream(std::move(stream)) {}

  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    try {
      int64_t n = fStream->Read(buffer, count);
      if (read) *read = static_cast<ULONG>(std::max<int64_t>(n, 0));
      return S_OK;
    } catch (...) {
      return S_FALSE;
    }
  }
  HRESULT Write(const void*, ULONG, ULONG*) override { return STG_E_WRITEFAULT; }
  HRESULT Seek(int64_t move, DWORD origin, uint64_t* newPosition) override {
    try {
      int64_t p = fStream->Seek(move, static_cast<int32_t>(origin));
      if (newPosition) *newPosition = static_cast<uint64_t>(std::max<int64_t>(p, 0));
      return S_OK;
    } catch (...) {
      return S_FALSE;
    }
  }
  HRESULT SetSize(uint64_t) override { return E_NOTIMPL; }
  HRESULT CopyTo(IStream*, uint64_t, uint64_t*, uint64_t*) override { return E_NOTIMPL; }
  HRESULT Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT LockRegion(uint64_t, uint64_t, DWORD) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(uint64_t, uint64_t, DWORD) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return E_POINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    try {
      int64_t here = fStream->Tell();
      int64_t end = fStream->Seek(0, 2);
      fStream->Seek(here, 0);
      stat->cbSize = static_cast<uint64_t>(std::max<int64_t>(end, 0));
    } catch (...) {
    }
    return S_OK;
  }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

 private:
  std::shared_ptr<ByteStream> fStream;
};

namespace unnamed {

using namespace Pasteboard;

class DataProvider {
 public:
  virtual ~DataProvider() = default;
  virtual HRESULT GetData(const FORMATETC& request, STGMEDIUM& medium) = 0;
};

class StringData : public DataProvider {
 public:
  explicit StringData(std::shared_ptr<Item> item) : fItem(std::move(item)) {}
  HRESULT GetData(const FORMATETC&, STGMEDIUM& medium) override {
    try {
      auto data = fItem->GetData(UtxtType());
      const size_t size = data->GetSize();
      void* p;
      HGLOBAL block = NewBlock(size + 2, &p);
      if (!block) return E_OUTOFMEMORY;
      if (size) std::memcpy(p, data->GetBytes(), size);  // the block is zeroed: the 0 follows
      GlobalUnlock(block);
      medium.tymed = TYMED_HGLOBAL;
      medium.hGlobal = block;
      medium.pUnkForRelease = nullptr;
      return S_OK;
    } catch (...) {
      return S_FALSE;
    }
  }

 private:
  std::shared_ptr<Item> fItem;
};

class FileNamesData : public DataProvider {
 public:
  explicit FileNamesData(std::shared_ptr<Item> item) : fItem(std::move(item)) {}
  HRESULT GetData(const FORMATETC&, STGMEDIUM& medium) override {
    try {
      std::vector<WideString> paths = fItem->GetData(FilenamesType())->GetFilePaths();
      size_t chars = 1;
      for (auto& p : paths) chars += p.size() + 1;
      void* p;
      HGLOBAL block = NewBlock(sizeof(DROPFILES) + 2 * chars, &p);
      if (!block) return E_OUTOFMEMORY;
      auto* base = static_cast<uint8_t*>(p);
      DROPFILES header{sizeof(DROPFILES), POINT{}, 0, 1};
      std::memcpy(base, &header, sizeof header);
      size_t pos = sizeof header;
      for (auto& path : paths) {
        std::memcpy(base + pos, path.data(), 2 * path.size());
        pos += 2 * (path.size() + 1);
      }
      GlobalUnlock(block);
      medium.tymed = TYMED_HGLOBAL;
      medium.hGlobal = block;
      medium.pUnkForRelease = nullptr;
      return S_OK;
    } catch (...) {
      return S_FALSE;
    }
  }

 private:
  std::shared_ptr<Item> fItem;
};

class GenericData : public DataProvider {
 public:
  GenericData(std::shared_ptr<Item> item, WideString type)
      : fItem(std::move(item)), fType(std::move(type)) {}
  HRESULT GetData(const FORMATETC&, STGMEDIUM& medium) override {
    try {
      auto data = fItem->GetData(fType);
      const size_t size = data->GetSize();
      void* p;
      HGLOBAL block = NewBlock(size, &p);
      if (!block) return E_OUTOFMEMORY;
      if (size) std::memcpy(p, data->GetBytes(), size);
      GlobalUnlock(block);
      medium.tymed = TYMED_HGLOBAL;
      medium.hGlobal = block;
      medium.pUnkForRelease = nullptr;
      return S_OK;
    } catch (...) {
      return S_FALSE;
    }
  }

 private:
  std::shared_ptr<Item> fItem;
  WideString fType;
};

class PromisedFilesData : public DataProvider {
 public:
  explicit PromisedFilesData(std::shared_ptr<Data> data) : fData(std::move(data)) {}

  HRESULT GetData(const FORMATETC& request, STGMEDIUM& medium) override {
    try {
      if (request.cfFormat == FileGroupDescriptorFormat()) return Descriptor(request, medium);
      return Contents(request, medium);
    } catch (...) {
      return S_FALSE;
    }
  }

 private:
  HRESULT Descriptor(const FORMATETC& request, STGMEDIUM& medium) {
    if (request.tymed != TYMED_HGLOBAL) return S_FALSE;
    std::vector<WideString> names;
    try {
      names = fData->GetPromisedFileNames();
    } catch (...) {
      if (fLocalFiles.empty()) {
        WideString folder = CreateUniqueTempFolder();
        if (!folder.empty()) fLocalFiles = fData->ReceivePromisedFiles(folder);
      }
      names.clear();
      for (auto& path : fLocalFiles) {
        size_t cut = path.find_last_of(u'/');
        names.push_back(cut == WideString::npos ? path : path.substr(cut + 1));
      }
    }
    void* p;
    HGLOBAL block = NewBlock(4 + sizeof(FILEDESCRIPTORW) * names.size(), &p);
    if (!block) return E_OUTOFMEMORY;
    auto* base = static_cast<uint8_t*>(p);
    const uint32_t count = static_cast<uint32_t>(names.size());
    std::memcpy(base, &count, 4);
    for (size_t i = 0; i < names.size(); ++i) {
      FILEDESCRIPTORW d{};
      d.dwFlags = FD_UNICODE;
      // Longer names are cut to fit the record with its 0.
      const size_t n = std::min<size_t>(names[i].size(), MAX_PATH - 1);
      std::copy_n(names[i].begin(), n, d.cFileName);
      std::memcpy(base + 4 + i * sizeof d, &d, sizeof d);
    }
    GlobalUnlock(block);
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    medium.pUnkForRelease = nullptr;
    return S_OK;
  }

  HRESULT Contents(const FORMATETC& request, STGMEDIUM& medium) {
    const int index = request.lindex;
    std::shared_ptr<ByteStream> stream;
    auto found = fStreams.find(index);
    if (found != fStreams.end()) stream = found->second;
    if (fLocalFiles.empty()) {
      if (!stream) {
        stream = std::shared_ptr<ByteStream>(fData->OpenPromisedFile(index));
        if (!stream) return S_FALSE;
        fStreams[index] = stream;
      }
    } else {
      if (index < 0 || static_cast<size_t>(index) >= fLocalFiles.size()) return S_FALSE;
      if (request.tymed & TYMED_FILE) {
        medium.tymed = TYMED_FILE;
        medium.lpszFileName = CopyForMedium(fLocalFiles[static_cast<size_t>(index)]);
        medium.pUnkForRelease = nullptr;
        return S_OK;
      }
      if (!stream) {
        stream = std::make_shared<FileByteStream>(
            VexaPluginFramework::ToFileSystemNarrow(fLocalFiles[static_cast<size_t>(index)]));
        fStreams[index] = stream;
      }
    }
    if (request.tymed & TYMED_ISTREAM) {
      stream->Seek(0, 0);  // every reader starts at the beginning
      medium.tymed = TYMED_ISTREAM;
      medium.pstm = new ByteStreamWrapper(stream);
      medium.pUnkForRelease = nullptr;
      return S_OK;
    }
    if (request.tymed & TYMED_FILE) {
      TempFile temp = CreateTempFile();
      if (temp.fd < 0) return S_FALSE;
      stream->Seek(0, 0);
      bool ok = true;
      uint8_t buffer[1024];
      for (;;) {
        int64_t n = stream->Read(buffer, sizeof buffer);
        if (n <= 0) break;
        if (::write(temp.fd, buffer, static_cast<size_t>(n)) != n) {
          ok = false;
          break;
        }
      }
      ::close(temp.fd);
      if (!ok) {
        ::unlink(VexaPluginFramework::ToFileSystemNarrow(temp.path).c_str());
        return S_FALSE;
      }
      medium.tymed = TYMED_FILE;
      medium.lpszFileName = CopyForMedium(temp.path);
      medium.pUnkForRelease = nullptr;
      return S_OK;
    }
    if (request.tymed & TYMED_HGLOBAL) {
      int64_t size = stream->Seek(0, 2);
      stream->Seek(0, 0);
      if (size < 0) return S_FALSE;
      void* p;
      HGLOBAL block = NewBlock(static_cast<size_t>(size), &p);
      if (!block) return E_OUTOFMEMORY;
      int64_t got = size ? stream->Read(p, size) : 0;
      GlobalUnlock(block);
      if (got != size) {
        GlobalFree(block);
        return S_FALSE;
      }
      medium.tymed = TYMED_HGLOBAL;
      medium.hGlobal = block;
      medium.pUnkForRelease = nullptr;
      return S_OK;
    }
    return S_FALSE;
  }

  std::shared_ptr<Data> fData;
  std::vector<WideString> fLocalFiles;
  std::map<int, std::shared_ptr<ByteStream>> fStreams;
};

bool operator<(const FORMATETC& a, const FORMATETC& b) {
  return std::make_tuple(a.cfFormat, reinterpret_cast<uintptr_t>(a.ptd), a.dwAspect, a.lindex,
                         a.tymed) < std::make_tuple(b.cfFormat, reinterpret_cast<uintptr_t>(b.ptd),
                                                    b.dwAspect, b.lindex, b.tymed);
}

bool SameFormat(const FORMATETC& a, const FORMATETC& b) { return !(a < b) && !(b < a); }

class DataObject : public WinUtils::ImplementsCOM<IDataObject, IID_IDataObject> {
 public:
  explicit DataObject(std::shared_ptr<Board> board) : fBoard(std::move(board)) {}

  HRESULT GetData(FORMATETC* request, STGMEDIUM* medium) override {
    if (!request || !medium) return E_INVALIDARG;
    try {
      BuildTables();
      for (auto& [format, provider] : fTable) {
        if (format.cfFormat != request->cfFormat || format.dwAspect != request->dwAspect ||
            format.lindex != request->lindex || !(format.tymed & request->tymed))
          continue;
        if (format.ptd && request->ptd && format.ptd != request->ptd) continue;
        return provider->GetData(*request, *medium);
      }
    } catch (...) {
    }
    return DV_E_FORMATETC;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* request) override {
    if (!request) return S_FALSE;
    try {
      BuildTables();
      for (auto& entry : fTable)
        if (SameFormat(entry.first, *request)) return S_OK;
    } catch (...) {
    }
    return S_FALSE;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
    if (!in || !out) return E_INVALIDARG;
    *out = *in;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    try {
      BuildTables();
      return SHCreateStdEnumFmtEtc(static_cast<UINT>(fOffers.size()), fOffers.data(), out);
    } catch (...) {
      return E_NOTIMPL;
    }
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  void Offer(const FORMATETC& format, std::shared_ptr<DataProvider> provider) {
    auto at =
        std::lower_bound(fTable.begin(), fTable.end(), format,
                         [](const auto& entry, const FORMATETC& f) { return entry.first < f; });
    if (at != fTable.end() && SameFormat(at->first, format)) return;
    fTable.insert(at, {format, std::move(provider)});
    fOffers.push_back(format);
  }

  void BuildTables() {
    if (fBuilt) return;
    fBuilt = true;
    if (!fBoard || fBoard->GetItemCount() == 0) return;
    std::shared_ptr<Item> item = fBoard->GetItem(0);
    for (size_t i = 0; i < item->GetEntryCount(); ++i) {
      const auto& [type, data] = item->GetEntry(i);
      FORMATETC format;
      format.cfFormat = static_cast<CLIPFORMAT>(TypeToClipboardFormat(type));
      if (type == UtxtType()) {
        Offer(format, std::make_shared<StringData>(item));
      } else if (type == FilenamesType()) {
        Offer(format, std::make_shared<FileNamesData>(item));
      } else if (type == PromisedFilesType()) {
        auto provider = std::make_shared<PromisedFilesData>(data);
        format.cfFormat = static_cast<CLIPFORMAT>(FileGroupDescriptorFormat());
        Offer(format, provider);
        size_t count;
        try {
          count = data->GetPromisedFileNames().size();
        } catch (...) {
          count = data->GetPromisedFileTypes().size();
        }
        for (size_t n = 0; n < count; ++n) {
          FORMATETC contents;
          contents.cfFormat = static_cast<CLIPFORMAT>(FileContentsFormat());
          contents.lindex = static_cast<LONG>(n);
          contents.tymed = TYMED_HGLOBAL | TYMED_ISTREAM;
          Offer(contents, provider);
        }
      } else {
        Offer(format, std::make_shared<GenericData>(item, type));
      }
    }
  }

  std::shared_ptr<Board> fBoard;
  bool fBuilt = false;
  std::vector<std::pair<FORMATETC, std::shared_ptr<DataProvider>>> fTable;
  std::vector<FORMATETC> fOffers;
};

}  // namespace unnamed

namespace Pasteboard {

IDataObject* CreateDataObject(const std::shared_ptr<Board>& board) {
  return new unnamed::DataObject(board);
}

}  // namespace Pasteboard
