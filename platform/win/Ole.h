#pragma once
// Data transfer, headless: global memory blocks, clipboard format numbers and names,
// storage media, streams, the data-object and format-enumerator interfaces, the
// clipboard, and the file-list and file-group layouts that travel in them. Layouts and
// numbers follow the original platform's public documentation.
#include <cstdint>
#include <vector>

#include "win/Types.h"
#include "win/Unknown.h"

struct HGLOBAL__;

namespace win {

using HGLOBAL = HGLOBAL__*;
using HDROP = HGLOBAL;  // a global block holding a DROPFILES record
using CLIPFORMAT = uint16_t;

// HRESULTs of data transfer.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069u);
constexpr HRESULT DV_E_LINDEX = static_cast<HRESULT>(0x80040068u);
constexpr HRESULT DATA_S_SAMEFORMATETC = static_cast<HRESULT>(0x00040130u);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003u);
constexpr HRESULT CLIPBRD_E_CANT_OPEN = static_cast<HRESULT>(0x800401D0u);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);
constexpr HRESULT STG_E_FILEALREADYEXISTS = static_cast<HRESULT>(0x80030050u);
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);

// Global memory. The handle is locked and unlocked around every access; the block stays
// where it is, so GMEM_MOVEABLE and GMEM_FIXED behave alike.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);  // null when the size cannot be had
void* GlobalLock(HGLOBAL block);                // null for a bad handle
BOOL GlobalUnlock(HGLOBAL block);               // whether it is still locked
size_t GlobalSize(HGLOBAL block);               // 0 for a bad handle
HGLOBAL GlobalFree(HGLOBAL block);              // null on success, else the handle
int LiveGlobalCount();                          // blocks not yet freed, for leak checks

void* CoTaskMemAlloc(size_t bytes);
void CoTaskMemFree(void* p);

// Clipboard formats. Registered formats count from 0xC000; the same name (ignoring case)
// always gives the same number.
constexpr CLIPFORMAT CF_TEXT = 1;
constexpr CLIPFORMAT CF_BITMAP = 2;
constexpr CLIPFORMAT CF_DIB = 8;
constexpr CLIPFORMAT CF_UNICODETEXT = 13;
constexpr CLIPFORMAT CF_HDROP = 15;
constexpr CLIPFORMAT CF_PRIVATEFIRST = 0x0200;
UINT RegisterClipboardFormatW(const WideChar* name);
// Copies the registered name (at most max - 1 characters and a 0); answers the length
// copied, 0 for a format that has no name.
int GetClipboardFormatNameW(UINT format, WideChar* buffer, int max);

struct DVTARGETDEVICE {
  DWORD tdSize;
};

constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_NULL = 0;
constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD TYMED_FILE = 2;
constexpr DWORD TYMED_ISTREAM = 4;

struct FORMATETC {
  CLIPFORMAT cfFormat = 0;
  DVTARGETDEVICE* ptd = nullptr;
  DWORD dwAspect = DVASPECT_CONTENT;
  LONG lindex = -1;
  DWORD tymed = TYMED_HGLOBAL;
};

struct IStream;

struct STGMEDIUM {
  DWORD tymed = TYMED_NULL;
  union {
    HGLOBAL hGlobal;
    WideChar* lpszFileName;  // from CoTaskMemAlloc
    IStream* pstm;
  };
  IUnknown* pUnkForRelease = nullptr;
  STGMEDIUM() : hGlobal(nullptr) {}
};

// Frees what the medium holds (or releases pUnkForRelease instead) and empties it. A file
// medium frees only the name; the file stays.
void ReleaseStgMedium(STGMEDIUM* medium);

// Streams.
constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;
constexpr DWORD STGTY_STREAM = 2;
constexpr DWORD STATFLAG_NONAME = 1;

struct STATSTG {
  WideChar* pwcsName = nullptr;
  DWORD type = 0;
  uint64_t cbSize = 0;
  uint64_t mtime = 0, ctime = 0, atime = 0;
  DWORD grfMode = 0;
  DWORD grfLocksSupported = 0;
  GUID clsid{};
  DWORD grfStateBits = 0;
  DWORD reserved = 0;
};

// {0000000C-0000-0000-C000-000000000046}
inline constexpr IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
struct IStream : IUnknown {
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;
  virtual HRESULT Seek(int64_t move, DWORD origin, uint64_t* newPosition) = 0;
  virtual HRESULT SetSize(uint64_t size) = 0;
  virtual HRESULT CopyTo(IStream* to, uint64_t count, uint64_t* read, uint64_t* written) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(uint64_t offset, uint64_t count, DWORD type) = 0;
  virtual HRESULT UnlockRegion(uint64_t offset, uint64_t count, DWORD type) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
  virtual HRESULT Clone(IStream** out) = 0;

 protected:
  ~IStream() = default;
};

// A read-write stream over a copy of the bytes (reference count 1).
IStream* CreateMemoryStream(const std::vector<uint8_t>& bytes);

// {00000103-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumFORMATETC = {
    0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
struct IEnumFORMATETC : IUnknown {
  virtual HRESULT Next(ULONG count, FORMATETC* out, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** out) = 0;

 protected:
  ~IEnumFORMATETC() = default;
};

// A standard enumerator over a copy of the formats (reference count 1).
HRESULT SHCreateStdEnumFmtEtc(UINT count, const FORMATETC* formats, IEnumFORMATETC** out);

constexpr DWORD DATADIR_GET = 1;
constexpr DWORD DATADIR_SET = 2;

struct IAdviseSink;
struct IEnumSTATDATA;

// {0000010E-0000-0000-C000-000000000046}
inline constexpr IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
struct IDataObject : IUnknown {
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) = 0;
  virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** out) = 0;

 protected:
  ~IDataObject() = default;
};

// The clipboard holds one data object and its own reference to it; null empties it.
HRESULT OleSetClipboard(IDataObject* data);
// A new reference to the clipboard's data object; CLIPBRD_E_CANT_OPEN when it is empty.
HRESULT OleGetClipboard(IDataObject** out);

// File lists (CF_HDROP): a 20-byte header, then the paths, each ended by a 0, then one more 0.
struct DROPFILES {
  DWORD pFiles;  // offset of the first path from the start of the block
  POINT pt;
  BOOL fNC;
  BOOL fWide;  // UTF-16 paths; otherwise narrow (UTF-8)
};
static_assert(sizeof(DROPFILES) == 20);
// index 0xFFFFFFFF answers the number of paths. Otherwise copies path `index` (at most
// size - 1 characters and a 0) and answers its length; a null buffer answers the length
// alone. A block whose offsets or paths run past its end yields only the paths wholly
// inside it.
UINT DragQueryFileW(HDROP drop, UINT index, WideChar* buffer, UINT size);
// A CF_HDROP block with these paths.
HGLOBAL CreateFileListBlock(const std::vector<WideString>& paths);

// File groups ("FileGroupDescriptorW"): a 32-bit count, then the records.
constexpr DWORD FD_UNICODE = 0x80000000u;
constexpr DWORD FD_FILESIZE = 0x00000040u;
constexpr int MAX_PATH = 260;
#pragma pack(push, 4)
struct FILEDESCRIPTORW {
  DWORD dwFlags;
  GUID clsid;
  int32_t sizel[2];
  int32_t pointl[2];
  DWORD dwFileAttributes;
  DWORD ftCreationTime[2];
  DWORD ftLastAccessTime[2];
  DWORD ftLastWriteTime[2];
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  WideChar cFileName[MAX_PATH];
};
#pragma pack(pop)
static_assert(sizeof(FILEDESCRIPTORW) == 592);

// Copies a file. FALSE when the source cannot be read, or the target exists and
// `failIfExists` is set, or the target cannot be written.
BOOL CopyFileW(const WideChar* from, const WideChar* to, BOOL failIfExists);

// A data object that another program might offer, for tests and the host tool: entries of
// (format, bytes) served as a global block or a stream, optionally per index (lindex), and
// files it can write itself (GetDataHere with TYMED_FILE) when `writesFiles` is set.
class MemoryDataObject;
MemoryDataObject* CreateMemoryDataObject();
void MemoryDataObjectAdd(MemoryDataObject* object, CLIPFORMAT format,
                         const std::vector<uint8_t>& bytes, LONG lindex = -1,
                         DWORD tymed = TYMED_HGLOBAL);
void MemoryDataObjectSetWritesFiles(MemoryDataObject* object, bool on);
IDataObject* AsDataObject(MemoryDataObject* object);
// Calls to GetData and GetDataHere so far, by format, for tests.
int MemoryDataObjectRequestCount(MemoryDataObject* object, CLIPFORMAT format);

}  // namespace win

namespace win {
// Tests: empties the clipboard (registered format numbers stay).
void ResetOle();
}  // namespace win

// Drop targets and drags come with the data they carry.
#include "win/DragDrop.h"  // IWYU pragma: export
