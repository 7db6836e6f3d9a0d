#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win/DragDrop.h"
#include "win/Ole.h"
#include "win/Window.h"

using namespace win;

namespace {

std::vector<uint8_t> Bytes(const void* p, size_t n) {
  auto* b = static_cast<const uint8_t*>(p);
  return std::vector<uint8_t>(b, b + n);
}

HGLOBAL Block(const std::vector<uint8_t>& bytes) {
  HGLOBAL h = GlobalAlloc(GHND, bytes.size());
  if (!bytes.empty())
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  else
    GlobalLock(h);
  GlobalUnlock(h);
  return h;
}

TEST(FileLists, RoundTripAndMalformedBlocks) {
  HGLOBAL list = CreateFileListBlock({u"/a/one.txt", u"/b/two"});
  EXPECT_EQ(2u, DragQueryFileW(list, 0xFFFFFFFF, nullptr, 0));
  WideChar buffer[261];
  EXPECT_EQ(6u, DragQueryFileW(list, 1, buffer, 261));
  EXPECT_EQ(WideString(u"/b/two"), WideString(buffer));
  EXPECT_EQ(3u, DragQueryFileW(list, 0, buffer, 4));  // cut to the buffer
  EXPECT_EQ(WideString(u"/a/"), WideString(buffer));
  GlobalFree(list);

  DROPFILES header{20, POINT{}, 0, 1};
  struct Row {
    const char* what;
    std::vector<uint8_t> bytes;
    UINT count;
  };
  auto withTail = [&](DROPFILES h, const std::vector<uint8_t>& tail) {
    std::vector<uint8_t> b(sizeof h + tail.size());
    std::memcpy(b.data(), &h, sizeof h);
    if (!tail.empty()) std::memcpy(b.data() + sizeof h, tail.data(), tail.size());
    return b;
  };
  DROPFILES far = header;
  far.pFiles = 4000;
  DROPFILES inside = header;
  inside.pFiles = 3;
  DROPFILES narrow = header;
  narrow.fWide = 0;
  Row rows[] = {
      {"shorter than the header", {1, 2, 3}, 0},
      {"offset past the end", withTail(far, {'a', 0, 0, 0}), 0},
      {"offset inside the header", withTail(inside, {'a', 0, 0, 0}), 0},
      {"path without its 0", withTail(header, {'a', 0, 'b', 0}), 0},
      {"second path cut", withTail(header, {'a', 0, 0, 0, 'b', 0}), 1},
      {"odd byte at the end", withTail(header, {'a', 0, 0, 0, 0, 0, 7}), 1},
      {"narrow paths", withTail(narrow, {'x', 'y', 0, 'z', 0, 0}), 2},
  };
  for (auto& row : rows) {
    HGLOBAL h = Block(row.bytes);
    EXPECT_EQ(row.count, DragQueryFileW(h, 0xFFFFFFFF, nullptr, 0)) << row.what;
    GlobalFree(h);
  }
  EXPECT_EQ(0, LiveGlobalCount());
}

TEST(ClipboardFormats, RegisteredNamesIgnoreCaseAndComeBack) {
  UINT a = RegisterClipboardFormatW(u"FileGroupDescriptorW");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(a, RegisterClipboardFormatW(u"filegroupdescriptorw"));
  EXPECT_NE(a, RegisterClipboardFormatW(u"FileContents"));
  WideChar name[8];
  EXPECT_EQ(7, GetClipboardFormatNameW(a, name, 8));
  EXPECT_EQ(WideString(u"FileGro"), WideString(name));
  EXPECT_EQ(0, GetClipboardFormatNameW(CF_HDROP, name, 8));
  EXPECT_EQ(0u, RegisterClipboardFormatW(u""));
}

TEST(Clipboard, HoldsItsOwnReference) {
  ResetOle();
  IDataObject* none = nullptr;
  EXPECT_EQ(CLIPBRD_E_CANT_OPEN, OleGetClipboard(&none));
  MemoryDataObject* object = CreateMemoryDataObject();
  const char16_t text[] = u"hi";
  MemoryDataObjectAdd(object, CF_UNICODETEXT, Bytes(text, sizeof text));
  IDataObject* data = AsDataObject(object);
  OleSetClipboard(data);
  EXPECT_EQ(1u, data->Release());  // the clipboard's
  IDataObject* got = nullptr;
  ASSERT_EQ(S_OK, OleGetClipboard(&got));
  FORMATETC f;
  f.cfFormat = CF_UNICODETEXT;
  STGMEDIUM m;
  ASSERT_EQ(S_OK, got->GetData(&f, &m));
  EXPECT_EQ(sizeof text, GlobalSize(m.hGlobal));
  ReleaseStgMedium(&m);
  got->Release();
  ResetOle();
  EXPECT_EQ(0, LiveGlobalCount());
}

struct Target final : IDropTarget {
  int refs = 1;
  DWORD answer = DROPEFFECT_COPY;
  std::vector<std::string> calls;
  HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  HRESULT DragEnter(IDataObject*, DWORD, POINTL p, DWORD* e) override {
    calls.push_back("enter " + std::to_string(p.x));
    *e &= answer;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* e) override {
    calls.push_back("over");
    *e &= answer;
    return S_OK;
  }
  HRESULT DragLeave() override {
    calls.push_back("leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD* e) override {
    calls.push_back("drop");
    *e &= answer;
    return S_OK;
  }
};

struct Source final : IDropSource {
  HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & 1) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

LRESULT Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }
int gToken;

class DragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    ResetDragDrop();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = Plain;
    wc.hInstance = &gToken;
    wc.lpszClassName = u"Drop.Window";
    ASSERT_NE(0, RegisterClassExW(&wc));
    window = CreateWindowExW(0, u"Drop.Window", u"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200,
                             nullptr, nullptr, &gToken, nullptr);
    child = CreateWindowExW(0, u"Drop.Window", u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, window,
                            nullptr, &gToken, nullptr);
    data = CreateMemoryDataObject();
  }
  void TearDown() override {
    AsDataObject(data)->Release();
    ResetDragDrop();
    ResetWindowSystem();
    EXPECT_EQ(1, target.refs);
  }
  HWND window = nullptr, child = nullptr;
  Target target;
  MemoryDataObject* data = nullptr;
};

TEST_F(DragDrop, SessionReachesTheAncestorsTargetAndLeavesWhenMovingOff) {
  ASSERT_EQ(S_OK, RegisterDragDrop(window, &target));
  EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED, RegisterDragDrop(window, &target));
  {
    DragSession s(AsDataObject(data), DROPEFFECT_COPY | DROPEFFECT_MOVE);
    target.answer = DROPEFFECT_MOVE;
    EXPECT_EQ(DROPEFFECT_MOVE, s.Enter(POINT{120, 120}).effect);  // over the child
    s.Over(POINT{150, 150});
    EXPECT_EQ(DROPEFFECT_NONE, s.Over(POINT{900, 900}).effect);
    EXPECT_EQ(DROPEFFECT_MOVE, s.Drop(POINT{130, 130}).effect);
  }
  EXPECT_EQ((std::vector<std::string>{"enter 120", "over", "leave", "enter 130", "drop"}),
            target.calls);
  EXPECT_EQ(S_OK, RevokeDragDrop(window));
  EXPECT_EQ(DRAGDROP_E_NOTREGISTERED, RevokeDragDrop(window));
}

TEST_F(DragDrop, OutgoingDragsFollowTheirScripts) {
  Source source;
  DWORD effect = 99;
  // Escape cancels; the right button alone does not end the drag.
  QueueDragScript({{{false, 1}, {false, 1 | 2}, {true, 1}}, false, POINT{}, DROPEFFECT_COPY});
  EXPECT_EQ(DRAGDROP_S_CANCEL,
            win::DoDragDrop(AsDataObject(data), &source, DROPEFFECT_COPY, &effect));
  EXPECT_EQ(DROPEFFECT_NONE, effect);
  // Released over an outside program that wants to move, but only copy is allowed.
  QueueDragScript({{{false, 1}}, false, POINT{}, DROPEFFECT_MOVE});
  EXPECT_EQ(DRAGDROP_S_DROP,
            win::DoDragDrop(AsDataObject(data), &source, DROPEFFECT_COPY, &effect));
  EXPECT_EQ(DROPEFFECT_NONE, effect);
  // Dropped on a target of this process.
  RegisterDragDrop(window, &target);
  QueueDragScript({{{false, 1}, {false, 1}}, true, POINT{250, 250}, 0});
  EXPECT_EQ(DRAGDROP_S_DROP, win::DoDragDrop(AsDataObject(data), &source,
                                             DROPEFFECT_COPY | DROPEFFECT_LINK, &effect));
  EXPECT_EQ(DROPEFFECT_COPY, effect);
  EXPECT_EQ((std::vector<std::string>{"enter 250", "over", "drop"}), target.calls);
  auto traces = TakeDragTraces();
  ASSERT_EQ(3u, traces.size());
  EXPECT_EQ(3u, traces[0].queries.size());
  EXPECT_EQ(DRAGDROP_S_CANCEL, traces[0].queries.back());
  for (auto& t : traces) t.data->Release();
}

TEST_F(DragDrop, ATargetLeftByADestroyedWindowIsNotCalled) {
  ASSERT_EQ(S_OK, RegisterDragDrop(child, &target));
  DestroyWindow(child);
  DragSession s(AsDataObject(data));
  EXPECT_EQ(DROPEFFECT_NONE, s.Enter(POINT{120, 120}).effect);
  EXPECT_TRUE(target.calls.empty());
}

}  // namespace
