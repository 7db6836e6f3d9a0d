// The headless common item file dialogs: what a script answers, what a dialog was asked to show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "win/FileDialogs.h"
#include "win/Ole.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

WideString W(const std::string& s) { return WideString(s.begin(), s.end()); }

struct RejectNamesStartingWithX final : IShellItemFilter {
  HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  HRESULT IncludeItem(IShellItem* item) override {
    WideChar* name = nullptr;
    HRESULT hr = item->GetDisplayName(SIGDN_FILESYSPATH, &name);
    if (FAILED(hr)) return hr;
    WideString path(name);
    CoTaskMemFree(name);
    return path.find(u"/x") == WideString::npos ? S_OK : S_FALSE;
  }
  HRESULT GetEnumFlagsForItem(IShellItem*, DWORD*) override { return S_FALSE; }
  int refs = 1;
};

class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFileDialogs();
    dir = fs::temp_directory_path() / ("vexa-dialogs-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    for (auto n : {"a.vexapreset", "b.txt", "x.vexapreset", ".hidden.vexapreset"})
      std::ofstream(dir / n) << "1";
  }
  void TearDown() override {
    fs::remove_all(dir);
    EXPECT_EQ(0, LiveShellObjectCount());
  }
  IFileOpenDialog* Open() {
    IFileOpenDialog* d = nullptr;
    EXPECT_EQ(S_OK, CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IFileOpenDialog, reinterpret_cast<void**>(&d)));
    return d;
  }
  fs::path dir;
};

TEST_F(FileDialogs, BrowsingShowsWhatTypesAndFilterLetThrough) {
  IFileOpenDialog* d = Open();
  ASSERT_TRUE(d);
  COMDLG_FILTERSPEC spec{u"*.vexapreset", u"*.vexapreset"};
  d->SetFileTypes(1, &spec);
  RejectNamesStartingWithX filter;
  d->SetFilter(&filter);
  WideString a = W((dir / "a.vexapreset").string());
  QueueFileDialogScript({false, {a}, W(dir.string())});
  EXPECT_EQ(S_OK, d->Show(nullptr));
  IShellItemArray* items = nullptr;
  ASSERT_EQ(S_OK, d->GetResults(&items));
  DWORD count = 0;
  items->GetCount(&count);
  EXPECT_EQ(1u, count);
  items->Release();
  d->Release();
  EXPECT_EQ(1, filter.refs);
  auto traces = TakeFileDialogTraces();
  ASSERT_EQ(1u, traces.size());
  EXPECT_EQ((std::vector<WideString>{a, W((dir / "sub").string())}), traces[0].shown);
}

TEST_F(FileDialogs, CancelAndPicksOutsideWhatIsShown) {
  IFileOpenDialog* d = Open();
  QueueFileDialogScript({true, {}, {}});
  EXPECT_EQ(HRESULT_ERROR_CANCELLED, d->Show(nullptr));
  QueueFileDialogScript({false, {W((dir / "b.txt").string())}, W(dir.string())});
  COMDLG_FILTERSPEC spec{u"*.vexapreset", u"*.vexapreset"};
  d->SetFileTypes(1, &spec);
  EXPECT_EQ(HRESULT_ERROR_CANCELLED, d->Show(nullptr));  // b.txt is not listed
  EXPECT_EQ(HRESULT_ERROR_CANCELLED, d->Show(nullptr));  // no script: cancelled
  d->Release();
  IUnknown* other = nullptr;
  EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(IID_IShellItem, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IUnknown, reinterpret_cast<void**>(&other)));
}

}  // namespace
