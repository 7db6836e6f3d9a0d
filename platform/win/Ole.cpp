#include "win/Ole.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "win/CodePage.h"
#include "win/RefCounted.h"

struct HGLOBAL__ {
  std::vector<uint8_t> bytes;
  int locks = 0;
};

namespace win {
namespace {

using Lock = std::unique_lock<std::mutex>;

struct OleState {
  std::mutex mutex;
  std::set<HGLOBAL> blocks;
  std::vector<WideString> formatNames;  // index i names format 0xC000 + i
  IDataObject* clipboard = nullptr;
};

OleState& State() {
  static OleState* state = new OleState;
  return *state;
}

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool SameIgnoringCase(const WideString& a, const WideString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::filesystem::path ToPath(const WideChar* p) {
  std::string narrow;
  WideToNarrow(p, -1, narrow, CP_UTF8);
  return std::filesystem::path(narrow);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
  (void)flags;  // always zeroed
  if (bytes > (size_t{1} << 31)) return nullptr;
  auto* block = new HGLOBAL__;
  block->bytes.assign(bytes, 0);
  Lock lock(State().mutex);
  State().blocks.insert(block);
  return block;
}

void* GlobalLock(HGLOBAL block) {
  Lock lock(State().mutex);
  if (!State().blocks.count(block)) return nullptr;
  ++block->locks;
  // A zero-length block still has an address.
  static uint8_t empty;
  return block->bytes.empty() ? &empty : block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
  Lock lock(State().mutex);
  if (!State().blocks.count(block) || block->locks == 0) return 0;
  return --block->locks > 0 ? 1 : 0;
}

size_t GlobalSize(HGLOBAL block) {
  Lock lock(State().mutex);
  return State().blocks.count(block) ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  Lock lock(State().mutex);
  if (!State().blocks.erase(block)) return block;
  delete block;
  return nullptr;
}

int LiveGlobalCount() {
  Lock lock(State().mutex);
  return static_cast<int>(State().blocks.size());
}

void* CoTaskMemAlloc(size_t bytes) { return std::malloc(bytes ? bytes : 1); }
void CoTaskMemFree(void* p) { std::free(p); }

UINT RegisterClipboardFormatW(const WideChar* name) {
  if (!name || !*name) return 0;
  WideString n(name);
  Lock lock(State().mutex);
  auto& names = State().formatNames;
  for (size_t i = 0; i < names.size(); ++i)
    if (SameIgnoringCase(names[i], n)) return static_cast<UINT>(0xC000 + i);
  if (names.size() >= 0x3FFF) return 0;
  names.push_back(n);
  return static_cast<UINT>(0xC000 + names.size() - 1);
}

int GetClipboardFormatNameW(UINT format, WideChar* buffer, int max) {
  if (!buffer || max <= 0) return 0;
  Lock lock(State().mutex);
  auto& names = State().formatNames;
  if (format < 0xC000 || format - 0xC000 >= names.size()) {
    buffer[0] = 0;
    return 0;
  }
  const WideString& n = names[format - 0xC000];
  size_t count = std::min(n.size(), static_cast<size_t>(max - 1));
  std::copy_n(n.begin(), count, buffer);
  buffer[count] = 0;
  return static_cast<int>(count);
}

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else {
    switch (medium->tymed) {
      case TYMED_HGLOBAL:
        if (medium->hGlobal) GlobalFree(medium->hGlobal);
        break;
      case TYMED_FILE: CoTaskMemFree(medium->lpszFileName); break;
      case TYMED_ISTREAM:
        if (medium->pstm) medium->pstm->Release();
        break;
      default: break;
    }
  }
  medium->tymed = TYMED_NULL;
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
}

namespace {

class MemoryStream final : public RefCounted<IStream> {
 public:
  explicit MemoryStream(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}
  bool Answers(const IID& iid) const override { return iid == IID_IStream; }

  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    size_t n = fPos < fBytes.size() ? std::min<size_t>(count, fBytes.size() - fPos) : 0;
    if (n) std::memcpy(buffer, fBytes.data() + fPos, n);
    fPos += n;
    if (read) *read = static_cast<ULONG>(n);
    return n < count ? S_FALSE : S_OK;
  }
  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    if (fPos + count > fBytes.size()) fBytes.resize(fPos + count);
    if (count) std::memcpy(fBytes.data() + fPos, buffer, count);
    fPos += count;
    if (written) *written = count;
    return S_OK;
  }
  HRESULT Seek(int64_t move, DWORD origin, uint64_t* newPosition) override {
    int64_t base = origin == STREAM_SEEK_SET   ? 0
                   : origin == STREAM_SEEK_CUR ? static_cast<int64_t>(fPos)
                   : origin == STREAM_SEEK_END ? static_cast<int64_t>(fBytes.size())
                                               : -1;
    if (base < 0 || base + move < 0) return STG_E_INVALIDFUNCTION;
    fPos = static_cast<size_t>(base + move);
    if (newPosition) *newPosition = fPos;
    return S_OK;
  }
  HRESULT SetSize(uint64_t size) override {
    fBytes.resize(static_cast<size_t>(size));
    return S_OK;
  }
  HRESULT CopyTo(IStream*, uint64_t, uint64_t*, uint64_t*) override { return E_NOTIMPL; }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT LockRegion(uint64_t, uint64_t, DWORD) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(uint64_t, uint64_t, DWORD) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return E_POINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize = fBytes.size();
    return S_OK;
  }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

 private:
  std::vector<uint8_t> fBytes;
  size_t fPos = 0;
};

class StdEnumFormats final : public RefCounted<IEnumFORMATETC> {
 public:
  StdEnumFormats(std::vector<FORMATETC> formats, size_t pos)
      : fFormats(std::move(formats)), fPos(pos) {}
  bool Answers(const IID& iid) const override { return iid == IID_IEnumFORMATETC; }
  HRESULT Next(ULONG count, FORMATETC* out, ULONG* fetched) override {
    if (!out) return E_POINTER;
    ULONG n = 0;
    while (n < count && fPos < fFormats.size()) out[n++] = fFormats[fPos++];
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    fPos = std::min(fFormats.size(), fPos + count);
    return fPos < fFormats.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    fPos = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    *out = new StdEnumFormats(fFormats, fPos);
    return S_OK;
  }

 private:
  std::vector<FORMATETC> fFormats;
  size_t fPos;
};

}  // namespace

IStream* CreateMemoryStream(const std::vector<uint8_t>& bytes) { return new MemoryStream(bytes); }

HRESULT SHCreateStdEnumFmtEtc(UINT count, const FORMATETC* formats, IEnumFORMATETC** out) {
  if (!out || (count && !formats)) return E_INVALIDARG;
  *out = new StdEnumFormats(std::vector<FORMATETC>(formats, formats + count), 0);
  return S_OK;
}

HRESULT OleSetClipboard(IDataObject* data) {
  if (data) data->AddRef();
  IDataObject* old;
  {
    Lock lock(State().mutex);
    old = std::exchange(State().clipboard, data);
  }
  if (old) old->Release();
  return S_OK;
}

HRESULT OleGetClipboard(IDataObject** out) {
  if (!out) return E_INVALIDARG;
  Lock lock(State().mutex);
  *out = State().clipboard;
  if (!*out) return CLIPBRD_E_CANT_OPEN;
  (*out)->AddRef();
  return S_OK;
}

UINT DragQueryFileW(HDROP drop, UINT index, WideChar* buffer, UINT size) {
  std::vector<WideString> paths;
  {
    Lock lock(State().mutex);
    if (!State().blocks.count(drop)) return 0;
    const auto& b = drop->bytes;
    if (b.size() < sizeof(DROPFILES)) return 0;
    DROPFILES header;
    std::memcpy(&header, b.data(), sizeof header);
    size_t pos = header.pFiles;
    if (pos < sizeof(DROPFILES) || pos > b.size()) return 0;
    if (header.fWide) {
      // Each path must end with a 0 inside the block; an empty path ends the list.
      while (pos + 2 <= b.size()) {
        WideString p;
        bool ended = false;
        for (; pos + 2 <= b.size(); pos += 2) {
          char16_t c;
          std::memcpy(&c, b.data() + pos, 2);
          if (c == 0) {
            pos += 2;
            ended = true;
            break;
          }
          p.push_back(c);
        }
        if (!ended || p.empty()) break;
        paths.push_back(std::move(p));
      }
    } else {
      while (pos < b.size()) {
        const char* start = reinterpret_cast<const char*>(b.data() + pos);
        const void* nul = std::memchr(start, 0, b.size() - pos);
        if (!nul) break;
        size_t len = static_cast<size_t>(static_cast<const char*>(nul) - start);
        if (len == 0) break;
        WideString p;
        NarrowToWide(start, static_cast<int>(len), p, CP_UTF8);
        paths.push_back(std::move(p));
        pos += len + 1;
      }
    }
  }
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(paths.size());
  if (index >= paths.size()) return 0;
  const WideString& p = paths[index];
  if (!buffer) return static_cast<UINT>(p.size());
  if (size == 0) return 0;
  size_t n = std::min<size_t>(p.size(), size - 1);
  std::copy_n(p.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<UINT>(n);
}

HGLOBAL CreateFileListBlock(const std::vector<WideString>& paths) {
  size_t chars = 1;
  for (auto& p : paths) chars += p.size() + 1;
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + 2 * chars);
  auto* base = static_cast<uint8_t*>(GlobalLock(block));
  DROPFILES header{sizeof(DROPFILES), POINT{}, 0, 1};
  std::memcpy(base, &header, sizeof header);
  size_t pos = sizeof header;
  for (auto& p : paths) {
    std::memcpy(base + pos, p.data(), 2 * p.size());
    pos += 2 * (p.size() + 1);
  }
  GlobalUnlock(block);
  return block;
}

BOOL CopyFileW(const WideChar* from, const WideChar* to, BOOL failIfExists) {
  if (!from || !to) return 0;
  std::error_code ec;
  auto options = failIfExists ? std::filesystem::copy_options::none
                              : std::filesystem::copy_options::overwrite_existing;
  return std::filesystem::copy_file(ToPath(from), ToPath(to), options, ec) && !ec ? 1 : 0;
}

class MemoryDataObject final : public RefCounted<IDataObject> {
 public:
  struct Entry {
    FORMATETC format;
    std::vector<uint8_t> bytes;
  };
  std::vector<Entry> entries;
  bool writesFiles = false;
  std::map<CLIPFORMAT, int> requests;

  bool Answers(const IID& iid) const override { return iid == IID_IDataObject; }

  const Entry* Find(const FORMATETC* f, DWORD tymed) const {
    for (auto& e : entries)
      if (e.format.cfFormat == f->cfFormat && e.format.lindex == f->lindex &&
          e.format.dwAspect == f->dwAspect && (e.format.tymed & tymed))
        return &e;
    return nullptr;
  }

  HRESULT GetData(FORMATETC* f, STGMEDIUM* medium) override {
    if (!f || !medium) return E_INVALIDARG;
    ++requests[f->cfFormat];
    const Entry* e = Find(f, f->tymed);
    if (!e) return DV_E_FORMATETC;
    medium->pUnkForRelease = nullptr;
    if ((e->format.tymed & f->tymed & TYMED_HGLOBAL)) {
      HGLOBAL block = GlobalAlloc(GHND, e->bytes.size());
      if (!e->bytes.empty())
        std::memcpy(GlobalLock(block), e->bytes.data(), e->bytes.size());
      else
        GlobalLock(block);
      GlobalUnlock(block);
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = block;
      return S_OK;
    }
    if ((e->format.tymed & f->tymed & TYMED_ISTREAM)) {
      medium->tymed = TYMED_ISTREAM;
      medium->pstm = CreateMemoryStream(e->bytes);
      return S_OK;
    }
    return DV_E_TYMED;
  }
  HRESULT GetDataHere(FORMATETC* f, STGMEDIUM* medium) override {
    if (!f || !medium) return E_INVALIDARG;
    ++requests[f->cfFormat];
    if (!writesFiles || f->tymed != TYMED_FILE || medium->tymed != TYMED_FILE ||
        !medium->lpszFileName)
      return DV_E_TYMED;
    const Entry* e = Find(f, TYMED_HGLOBAL | TYMED_ISTREAM);
    if (!e) return DV_E_FORMATETC;
    std::ofstream out(ToPath(medium->lpszFileName), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(e->bytes.data()),
              static_cast<std::streamsize>(e->bytes.size()));
    return out ? S_OK : STG_E_WRITEFAULT;
  }
  HRESULT QueryGetData(FORMATETC* f) override { return f && Find(f, f->tymed) ? S_OK : S_FALSE; }
  HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
    if (!in || !out) return E_INVALIDARG;
    *out = *in;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    // Per-index entries are offered once, as the shell does for file contents.
    std::vector<FORMATETC> list;
    for (auto& e : entries) {
      if (e.format.lindex > 0) continue;
      FORMATETC f = e.format;
      list.push_back(f);
    }
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), out);
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

MemoryDataObject* CreateMemoryDataObject() { return new MemoryDataObject; }

void MemoryDataObjectAdd(MemoryDataObject* object, CLIPFORMAT format,
                         const std::vector<uint8_t>& bytes, LONG lindex, DWORD tymed) {
  FORMATETC f;
  f.cfFormat = format;
  f.lindex = lindex;
  f.tymed = tymed;
  object->entries.push_back({f, bytes});
}

void MemoryDataObjectSetWritesFiles(MemoryDataObject* object, bool on) { object->writesFiles = on; }

IDataObject* AsDataObject(MemoryDataObject* object) { return object; }

int MemoryDataObjectRequestCount(MemoryDataObject* object, CLIPFORMAT format) {
  auto it = object->requests.find(format);
  return it == object->requests.end() ? 0 : it->second;
}

void ResetOle() { OleSetClipboard(nullptr); }

}  // namespace win
