#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/dnd/WinDrop.h"
#include "gui/pasteboard/Pasteboard.h"
#include "gui/pasteboard/PasteboardWin.h"
#include "gui/util/com_ptr.h"
#include "win/Ole.h"

using namespace win;
using namespace Pasteboard;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const void* p, size_t n) {
  auto* b = static_cast<const uint8_t*>(p);
  return std::vector<uint8_t>(b, b + n);
}

std::vector<uint8_t> Fetch(IDataObject* d, UINT format, LONG lindex = -1,
                           DWORD tymed = TYMED_HGLOBAL, HRESULT* result = nullptr) {
  FORMATETC f;
  f.cfFormat = static_cast<CLIPFORMAT>(format);
  f.lindex = lindex;
  f.tymed = tymed;
  STGMEDIUM m;
  HRESULT hr = d->GetData(&f, &m);
  if (result) *result = hr;
  std::vector<uint8_t> out;
  if (hr != S_OK) return out;
  if (m.tymed == TYMED_HGLOBAL) {
    out = Bytes(GlobalLock(m.hGlobal), GlobalSize(m.hGlobal));
    GlobalUnlock(m.hGlobal);
  } else if (m.tymed == TYMED_ISTREAM) {
    uint8_t buffer[7];
    ULONG n;
    while (m.pstm->Read(buffer, sizeof buffer, &n) == S_OK && n)
      out.insert(out.end(), buffer, buffer + n);
  } else if (m.tymed == TYMED_FILE) {
    std::u16string path(m.lpszFileName);
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), {});
  }
  ReleaseStgMedium(&m);
  return out;
}

std::vector<CLIPFORMAT> Offered(IDataObject* d) {
  WinUtils::com_ptr<IEnumFORMATETC> e;
  std::vector<CLIPFORMAT> out;
  if (FAILED(d->EnumFormatEtc(DATADIR_GET, e.put()))) return out;
  FORMATETC f;
  while (e->Next(1, &f, nullptr) == S_OK) out.push_back(f.cfFormat);
  return out;
}

TEST(PasteboardTypes, NamesAndClipboardFormats) {
  EXPECT_EQ(u"com.vexasystems.utxt", UtxtType());
  EXPECT_EQ(u"com.vexasystems.promisedfiles", PromisedFilesType());
  EXPECT_EQ(CF_HDROP, TypeToClipboardFormat(FileUrlType()));
  EXPECT_EQ(CF_HDROP, TypeToClipboardFormat(FilenamesType()));
  EXPECT_EQ(FilenamesType(), ClipboardFormatToType(CF_HDROP));
  EXPECT_EQ(u"8", ClipboardFormatToType(CF_DIB));
  EXPECT_EQ(u"512", ClipboardFormatToType(0x200));
  UINT custom = TypeToClipboardFormat(u"org.example.thing");
  EXPECT_EQ(u"org.example.thing", ClipboardFormatToType(custom));
  EXPECT_EQ(u"", ClipboardFormatToType(0xBFFF));
  Item item;
  EXPECT_THROW(item.GetData(UtxtType()), std::out_of_range);
  EXPECT_THROW(item.GetEntry(0), std::out_of_range);
  EXPECT_THROW(Data().GetFilePaths(), std::runtime_error);
}

std::shared_ptr<Board> BoardOf(std::vector<std::pair<WideString, std::shared_ptr<Data>>> entries) {
  auto item = std::make_shared<Item>();
  for (auto& [type, data] : entries) item->AddData(data, type);
  auto board = std::make_shared<Board>();
  board->AddItem(item);
  return board;
}

TEST(OutgoingBoard, OffersTheFirstItemInItsFormats) {
  auto board = BoardOf(
      {{UtxtType(), ByteData::FromText(u"hey")},
       {FilenamesType(), std::make_shared<FilePathsData>(std::vector<WideString>{u"/a", u"/bc"})},
       {u"org.example.raw", std::make_shared<ByteData>(std::vector<uint8_t>{1, 2, 3})}});
  auto second = std::make_shared<Item>();
  second->AddData(ByteData::FromText(u"ignored"), u"org.example.second");
  board->AddItem(second);
  WinUtils::com_ptr<IDataObject> d(CreateDataObject(board));
  UINT raw = TypeToClipboardFormat(u"org.example.raw");
  EXPECT_EQ((std::vector<CLIPFORMAT>{CF_UNICODETEXT, CF_HDROP, static_cast<CLIPFORMAT>(raw)}),
            Offered(d.get()));
  EXPECT_EQ(Bytes(u"hey", 8), Fetch(d.get(), CF_UNICODETEXT));  // with the 16-bit 0
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), Fetch(d.get(), raw));
  std::vector<uint8_t> drop = Fetch(d.get(), CF_HDROP);
  EXPECT_EQ(20u + 2 * ((2 + 1) + (3 + 1) + 1), drop.size());
  HRESULT hr;
  Fetch(d.get(), TypeToClipboardFormat(u"org.example.second"), -1, TYMED_HGLOBAL, &hr);
  EXPECT_EQ(DV_E_FORMATETC, hr);
  Fetch(d.get(), CF_UNICODETEXT, -1, TYMED_ISTREAM, &hr);  // no shared medium
  EXPECT_EQ(DV_E_FORMATETC, hr);
  FORMATETC q;
  q.cfFormat = CF_UNICODETEXT;
  EXPECT_EQ(S_OK, d->QueryGetData(&q));
  q.lindex = 0;
  EXPECT_EQ(S_FALSE, d->QueryGetData(&q));

  auto url = BoardOf({{FileUrlType(), std::make_shared<ByteData>(std::vector<uint8_t>{9, 8})}});
  WinUtils::com_ptr<IDataObject> u(CreateDataObject(url));
  EXPECT_EQ((std::vector<uint8_t>{9, 8}), Fetch(u.get(), CF_HDROP));
  WinUtils::com_ptr<IDataObject> empty(CreateDataObject(std::make_shared<Board>()));
  EXPECT_TRUE(Offered(empty.get()).empty());
}

TEST(Clipboard, ABoardComesBackAsProxies) {
  ResetOle();
  EXPECT_EQ(0u, GetClipboardBoard().GetItemCount());
  PutBoardOnClipboard(BoardOf({{UtxtType(), ByteData::FromText(u"ab")},
                               {FilenamesType(), std::make_shared<FilePathsData>(
                                                     std::vector<WideString>{u"/x/1", u"/y/2"})}}));
  ProxyBoard board = GetClipboardBoard();
  ASSERT_EQ(1u, board.GetItemCount());
  const ProxyItem& item = board.GetItem(0);
  ASSERT_TRUE(item.HasType(UtxtType()));
  auto text = item.GetData(UtxtType());
  ASSERT_EQ(6u, text->GetSize());
  EXPECT_EQ(0, std::memcmp(u"ab", text->GetBytes(), 6));
  EXPECT_EQ((std::vector<WideString>{u"/x/1", u"/y/2"}), item.GetFilePaths());
  ResetOle();
}

// A program offering promised files: a descriptor and the contents per index, as a stream.
struct PromisingSource {
  MemoryDataObject* object = CreateMemoryDataObject();
  ~PromisingSource() { AsDataObject(object)->Release(); }
  void Promise(const std::vector<WideString>& names, uint32_t claimedCount = 0xFFFFFFFF) {
    std::vector<uint8_t> block(4 + sizeof(FILEDESCRIPTORW) * names.size());
    uint32_t count =
        claimedCount == 0xFFFFFFFF ? static_cast<uint32_t>(names.size()) : claimedCount;
    std::memcpy(block.data(), &count, 4);
    for (size_t i = 0; i < names.size(); ++i) {
      FILEDESCRIPTORW d{};
      d.dwFlags = FD_UNICODE;
      std::copy_n(names[i].begin(), std::min<size_t>(names[i].size(), 259), d.cFileName);
      std::memcpy(block.data() + 4 + i * sizeof d, &d, sizeof d);
      std::string body = "content " + std::to_string(i);
      MemoryDataObjectAdd(object, static_cast<CLIPFORMAT>(FileContentsFormat()),
                          Bytes(body.data(), body.size()), static_cast<LONG>(i), TYMED_ISTREAM);
    }
    MemoryDataObjectAdd(object, static_cast<CLIPFORMAT>(FileGroupDescriptorFormat()), block);
  }
  ProxyBoard Read() {
    ProxyBoard board;
    AsDataObject(object)->AddRef();
    board.ReadDataObject(AsDataObject(object));
    return board;
  }
};

class PromisedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("vexa-promised-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "target");
  }
  void TearDown() override { fs::remove_all(root); }
  WideString Target() const {
    std::string s = (root / "target").string();
    return WideString(s.begin(), s.end());
  }
  fs::path root;
};

TEST_F(PromisedFiles, UnsafeNamesAreRefusedAndExistingFilesKept) {
  std::ofstream(root / "target" / "taken.txt") << "mine";
  PromisingSource source;
  source.Promise({u"../x", u"ok.vexapreset", u"/abs", u"a\\b", u"C:drive", u"..", u"", u"taken.txt",
                  u"plain"});
  ProxyBoard board = source.Read();
  auto data = board.GetItem(0).GetData(PromisedFilesType());
  EXPECT_EQ(9u, data->GetPromisedFileTypes().size());
  EXPECT_EQ(u".vexapreset", data->GetPromisedFileTypes()[1]);
  EXPECT_EQ(u"", data->GetPromisedFileTypes()[8]);
  auto received = data->ReceivePromisedFiles(Target());
  ASSERT_EQ(2u, received.size());
  EXPECT_EQ(Target() + u"/ok.vexapreset", received[0]);
  EXPECT_EQ(Target() + u"/plain", received[1]);
  std::ifstream in(root / "target" / "ok.vexapreset");
  std::string body((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ("content 1", body);
  std::ifstream kept(root / "target" / "taken.txt");
  EXPECT_EQ("mine", std::string((std::istreambuf_iterator<char>(kept)), {}));
  // Nothing outside the target folder.
  EXPECT_FALSE(fs::exists(root / "x"));
  size_t entries = 0;
  for (auto& e : fs::recursive_directory_iterator(root)) (void)e, ++entries;
  EXPECT_EQ(4u, entries);  // target, taken.txt, ok.vexapreset, plain
  EXPECT_EQ(received, data->ReceivePromisedFiles(Target()));  // computed once
}

TEST_F(PromisedFiles, DescriptorCountIsCheckedAgainstItsBlock) {
  PromisingSource source;
  source.Promise({u"one.txt", u"two.txt"}, 100000);
  ProxyBoard board = source.Read();
  auto data = board.GetItem(0).GetData(PromisedFilesType());
  EXPECT_EQ(2u, data->GetPromisedFileTypes().size());
  EXPECT_EQ(2u, data->ReceivePromisedFiles(Target()).size());
}

TEST(IncomingBoard, FormatsOfOtherProgramsBecomeTypes) {
  MemoryDataObject* object = CreateMemoryDataObject();
  const char16_t text[] = u"dropped";
  MemoryDataObjectAdd(object, CF_UNICODETEXT, Bytes(text, sizeof text));
  MemoryDataObjectAdd(object, CF_DIB, {1});
  MemoryDataObjectAdd(object, 0x200, {2});
  MemoryDataObjectAdd(object, CF_UNICODETEXT, Bytes(u"again", 12));  // first of a type wins
  MemoryDataObjectAdd(object, CF_BITMAP, {3}, -1, TYMED_ISTREAM);    // no global block: skipped
  ProxyBoard board;
  board.ReadDataObject(AsDataObject(object));  // takes the reference
  const ProxyItem& item = board.GetItem(0);
  EXPECT_EQ(3u, item.GetEntryCount());
  EXPECT_EQ(u"8", item.GetEntry(1).first);
  EXPECT_EQ(u"512", item.GetEntry(2).first);
  auto t = item.GetData(UtxtType());
  EXPECT_EQ(sizeof text, t->GetSize());  // the source's terminator comes along
  EXPECT_EQ(0, std::memcmp(text, t->GetBytes(), sizeof text));
}

// Outgoing promised files: from streams the data opens, or, when it cannot name them,
// received into a temporary folder first.
class StringStream : public ByteStream {
 public:
  explicit StringStream(std::string s) : fData(std::move(s)) {}
  int64_t Tell() override { return fPos; }
  int64_t Seek(int64_t offset, int32_t origin) override {
    int64_t base = origin == 0 ? 0 : origin == 1 ? fPos : static_cast<int64_t>(fData.size());
    fPos = std::clamp<int64_t>(base + offset, 0, static_cast<int64_t>(fData.size()));
    return fPos;
  }
  int64_t Read(void* buffer, int64_t count) override {
    int64_t n = std::min<int64_t>(count, static_cast<int64_t>(fData.size()) - fPos);
    std::memcpy(buffer, fData.data() + fPos, static_cast<size_t>(n));
    fPos += n;
    return n;
  }
  int64_t Write(const void*, int64_t) override { return 0; }

 private:
  std::string fData;
  int64_t fPos = 0;
};

class StreamPromises : public Data {
 public:
  std::vector<WideString> GetPromisedFileNames() override { return {u"first.bin", u"second.bin"}; }
  std::unique_ptr<ByteStream> OpenPromisedFile(int index) override {
    return std::make_unique<StringStream>("payload " + std::to_string(index));
  }
};

class ReceivedPromises : public Data {
 public:
  std::vector<WideString> GetPromisedFileTypes() override { return {u".txt"}; }
  std::vector<WideString> ReceivePromisedFiles(const WideString& folder) override {
    std::string f(folder.begin(), folder.end());
    std::ofstream(f + "/made.txt") << "made";
    ++received;
    return {folder + u"/made.txt"};
  }
  int received = 0;
};

std::vector<WideString> DescriptorNames(IDataObject* d) {
  std::vector<uint8_t> block = Fetch(d, FileGroupDescriptorFormat());
  HGLOBAL h = GlobalAlloc(GHND, block.size());
  std::memcpy(GlobalLock(h), block.data(), block.size());
  GlobalUnlock(h);
  auto names = ReadFileGroupDescriptor(h);
  GlobalFree(h);
  return names;
}

TEST(OutgoingPromisedFiles, ServedAsStreamsBlocksAndFiles) {
  WinUtils::com_ptr<IDataObject> d(
      CreateDataObject(BoardOf({{PromisedFilesType(), std::make_shared<StreamPromises>()}})));
  EXPECT_EQ((std::vector<WideString>{u"first.bin", u"second.bin"}), DescriptorNames(d.get()));
  const UINT contents = FileContentsFormat();
  std::string want = "payload 1";
  EXPECT_EQ(Bytes(want.data(), want.size()), Fetch(d.get(), contents, 1, TYMED_ISTREAM));
  EXPECT_EQ(Bytes(want.data(), want.size()),
            Fetch(d.get(), contents, 1, TYMED_ISTREAM));  // read again from the start
  EXPECT_EQ(Bytes(want.data(), want.size()), Fetch(d.get(), contents, 1, TYMED_HGLOBAL));
  HRESULT hr;
  Fetch(d.get(), contents, 2, TYMED_ISTREAM, &hr);
  EXPECT_EQ(DV_E_FORMATETC, hr);

  auto data = std::make_shared<ReceivedPromises>();
  WinUtils::com_ptr<IDataObject> r(CreateDataObject(BoardOf({{PromisedFilesType(), data}})));
  EXPECT_EQ((std::vector<WideString>{u"made.txt"}), DescriptorNames(r.get()));
  EXPECT_EQ(1, data->received);
  EXPECT_EQ(Bytes("made", 4), Fetch(r.get(), contents, 0, TYMED_HGLOBAL | TYMED_ISTREAM));
}

}  // namespace

namespace {

// A drop asks its source for the promised names itself, in the descriptor's order; a source
// without a descriptor promises nothing.
TEST(DropPromisedNames, ComeFromTheSourcesDescriptor) {
  PromisingSource source;
  source.Promise({u"one.txt", u"two.vexapreset"});
  DnD::WinDrop drop(AsDataObject(source.object));
  EXPECT_EQ((std::vector<WideString>{u"one.txt", u"two.vexapreset"}), drop.GetPromisedFileNames());
  EXPECT_TRUE(drop.board.GetItem(0).HasType(PromisedFilesType()));

  MemoryDataObject* plain = CreateMemoryDataObject();
  MemoryDataObjectAdd(plain, CF_UNICODETEXT, Bytes(u"x", 4));
  {
    DnD::WinDrop textDrop(AsDataObject(plain));
    EXPECT_TRUE(textDrop.GetPromisedFileNames().empty());
  }
  AsDataObject(plain)->Release();
}

// The stream a receiver gets for a promised file: its size without moving it, the three
// seek origins, and no writing.
TEST(OutgoingPromisedFiles, StreamsReportTheirSizeAndStayReadOnly) {
  WinUtils::com_ptr<IDataObject> d(
      CreateDataObject(BoardOf({{PromisedFilesType(), std::make_shared<StreamPromises>()}})));
  FORMATETC f;
  f.cfFormat = static_cast<CLIPFORMAT>(FileContentsFormat());
  f.lindex = 0;
  f.tymed = TYMED_ISTREAM;
  STGMEDIUM m;
  ASSERT_EQ(S_OK, d->GetData(&f, &m));
  ASSERT_EQ(static_cast<DWORD>(TYMED_ISTREAM), m.tymed);
  uint8_t buffer[4];
  ULONG read = 0;
  ASSERT_EQ(S_OK, m.pstm->Read(buffer, 3, &read));
  EXPECT_EQ(3u, read);
  STATSTG stat;
  ASSERT_EQ(S_OK, m.pstm->Stat(&stat, 0));
  EXPECT_EQ(static_cast<DWORD>(STGTY_STREAM), stat.type);
  EXPECT_EQ(std::string("payload 0").size(), stat.cbSize);
  struct Row {
    int64_t move;
    DWORD origin;
    uint64_t at;
  } rows[] = {{0, 1, 3}, {-2, 2, 7}, {1, 1, 8}, {2, 0, 2}};
  for (const Row& row : rows) {
    uint64_t at = 99;
    EXPECT_EQ(S_OK, m.pstm->Seek(row.move, row.origin, &at));
    EXPECT_EQ(row.at, at) << row.move << " from " << row.origin;
  }
  ASSERT_EQ(S_OK, m.pstm->Read(buffer, 4, &read));
  EXPECT_EQ(0, std::memcmp("yloa", buffer, 4));
  EXPECT_EQ(STG_E_WRITEFAULT, m.pstm->Write("x", 1, nullptr));
  ReleaseStgMedium(&m);
}

}  // namespace
