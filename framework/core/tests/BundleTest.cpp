#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>

#include "TempDir.h"
#include "core/bundle/FSBundle.h"
#include "core/bundle/Folders.h"
#include "core/bundle/LocaleCode.h"
#include "core/bundle/PathText.h"
#include "core/module/ModuleGlobals.h"

namespace fs = std::filesystem;
using namespace VexaPluginFramework;

namespace {

LocaleCode Code(const char* name) {
  LocaleCode c;
  c.Parse(name);
  return c;
}

// The search order as folder names relative to the root ("" for the root itself).
std::vector<std::string> Order(const FSBundle& bundle) {
  std::vector<std::string> names;
  const fs::path root = WideToPath(bundle.GetRootPath());
  for (const WideString& f : bundle.GetImpl().searchOrder) {
    const fs::path p = WideToPath(f);
    names.push_back(p == root ? std::string() : p.filename().string());
  }
  return names;
}

}  // namespace

TEST(LocaleCode, ParseAndText) {
  struct Case {
    const char* name;
    const char* text;
    bool region;
  };
  const Case cases[] = {
      {"en", "en", false},   {"en_US", "en_US", true}, {"EN", "", false},
      {"en-US", "", false},  {"en_us", "", false},     {"eng", "", false},
      {"", "", false},       {"fr_FR", "fr_FR", true}, {"e", "", false},
      {"en_USA", "", false}, {"English", "", false},
  };
  for (const Case& c : cases) {
    const LocaleCode code = Code(c.name);
    EXPECT_EQ(c.text, code.ToString()) << c.name;
    EXPECT_EQ(c.region, code.HasRegion()) << c.name;
  }
  EXPECT_EQ("en", LocaleCode("english").ToString());
  EXPECT_EQ("de_CH", LocaleCode("de", "CHE").ToString());
  EXPECT_EQ("de", LocaleCode("de", "").ToString());
  EXPECT_TRUE(LocaleCode().IsEmpty());
}

TEST(LocaleCode, Ordering) {
  const char* sorted[] = {"", "de_CH", "de_DE", "en", "en_US", "fr"};
  for (size_t i = 0; i + 1 < std::size(sorted); ++i) {
    EXPECT_TRUE(Code(sorted[i]) < Code(sorted[i + 1])) << sorted[i];
    EXPECT_FALSE(Code(sorted[i + 1]) < Code(sorted[i])) << sorted[i];
  }
  EXPECT_FALSE(Code("en") < Code("en"));
}

TEST(LocaleCode, FromPosixLocaleNames) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"fr_FR.UTF-8", "fr_FR"},
      {"de_AT@euro", "de_AT"},
      {"en_US.ISO-8859-1@x", "en_US"},
      {"fr", "fr"},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", ""},
      {"fil_PH.UTF-8", ""},
      {"en_USA", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, LocaleCode::FromLocaleName(c.name).ToString()) << c.name;
}

TEST(LocaleCode, UserLocaleFromEnvironment) {
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(vars[i]);
    had[i] = v != nullptr;
    if (v) saved[i] = v;
    unsetenv(vars[i]);
  }
  EXPECT_TRUE(LocaleCode::GetUserUILocale().IsEmpty());
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ("de_DE", LocaleCode::GetUserUILocale().ToString());
  setenv("LC_MESSAGES", "fr_CA.UTF-8", 1);
  EXPECT_EQ("fr_CA", LocaleCode::GetUserUILocale().ToString());
  setenv("LC_ALL", "it_IT", 1);
  EXPECT_EQ("it_IT", LocaleCode::GetUserUILocale().ToString());
  for (int i = 0; i < 3; ++i) {
    if (had[i])
      setenv(vars[i], saved[i].c_str(), 1);
    else
      unsetenv(vars[i]);
  }
}

TEST(FSBundle, SearchOrder) {
  struct Case {
    std::vector<std::string> folders;
    const char* user;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{"en.lproj", "de.lproj", "fr_FR.lproj"},
       "fr_FR",
       {"fr_FR.lproj", "", "en.lproj", "de.lproj", "en.lproj", "fr_FR.lproj"}},
      {{"de.lproj", "en_US.lproj"},
       "de_AT",
       {"de.lproj", "", "en_US.lproj", "de.lproj", "en_US.lproj"}},
      {{"fr.lproj", "fr_FR.lproj", "en_US.lproj", "en.lproj"},
       "fr_FR",
       {"fr_FR.lproj", "fr.lproj", "", "en.lproj", "en_US.lproj", "en.lproj", "en_US.lproj",
        "fr.lproj", "fr_FR.lproj"}},
      {{"English.lproj"}, "en_US", {"", ".lproj"}},
      {{}, "fr_FR", {""}},
      {{"ja.lproj"}, "", {"", "ja.lproj"}},
      {{"English.lproj", "ja.lproj"}, "", {".lproj", "", ".lproj", "ja.lproj"}},
  };
  for (const Case& c : cases) {
    vexatest::TempDir root("bundle");
    for (const auto& f : c.folders) fs::create_directories(root.Path() / f);
    root.Write("notafolder.lproj", "x");  // files are not localizations
    const FSBundle bundle = FSBundle::FromPath(PathToWide(root.Path()), Code(c.user));
    EXPECT_EQ(c.order, Order(bundle)) << c.user;
  }
}

TEST(FSBundle, FindResourceTakesTheFirstFolderThatHasIt) {
  vexatest::TempDir root("bundle");
  root.Write("Strings.xml", "root");
  root.Write("en.lproj/Strings.xml", "en");
  root.Write("fr.lproj/Images/background.png", "fr");
  root.Write("Images/knob.png", "root");
  root.Write("en.lproj/Layout.", "no extension");
  fs::create_directories(root.Path() / "fr.lproj/Strings.xml");  // a folder is not a resource
  const WideString rootW = PathToWide(root.Path());

  const FSBundle fr = FSBundle::FromPath(rootW, Code("fr_FR"));
  EXPECT_EQ(PathToWide(root.Path() / "Strings.xml"), fr.FindResource("Strings", "xml", ""));
  EXPECT_EQ(PathToWide(root.Path() / "fr.lproj/Images/background.png"),
            fr.FindResource("background", "png", "Images"));
  EXPECT_EQ(PathToWide(root.Path() / "Images/knob.png"), fr.FindResource("knob", "png", "Images"));
  EXPECT_EQ(PathToWide(root.Path() / "en.lproj/Layout."), fr.FindResource("Layout", "", nullptr));
  EXPECT_EQ(u"", fr.FindResource("missing", "xml", ""));

  // A name or sub-folder that starts with '/' is still looked for inside the bundle.
  vexatest::TempDir outside("outside");
  outside.Write("Strings.xml", "outside");
  outside.Write("Images/knob.png", "outside");
  const std::string outsideText = outside.Path().string();
  root.Write(outsideText.substr(1) + "/Images/knob.png", "inside");
  EXPECT_EQ(u"", fr.FindResource((outsideText + "/Strings").c_str(), "xml", ""));
  EXPECT_EQ(u"", fr.FindResource("Strings", "xml", outsideText.c_str()));
  EXPECT_EQ(PathToWide(root.Path()) + FromUtf8(outsideText + "/Images/knob.png"),
            fr.FindResource("knob", "png", (outsideText + "/Images").c_str()));

  fs::remove(root.Path() / "Strings.xml");
  const FSBundle again = FSBundle::FromPath(rootW, Code("fr_FR"));
  EXPECT_EQ(PathToWide(root.Path() / "en.lproj/Strings.xml"),
            again.FindResource("Strings", "xml", ""));
}

TEST(FSBundle, EmptyAndMissingRoots) {
  vexatest::TempDir cwd("cwd");
  const fs::path saved = fs::current_path();
  fs::current_path(cwd.Path());
  cwd.Write("Strings.xml", "in the working folder");
  const FSBundle empty = FSBundle::FromPath(u"");
  EXPECT_EQ(u"", empty.FindResource("Strings", "xml", ""));  // never relative to the working folder
  EXPECT_EQ(u"", FSBundle().FindResource("Strings", "xml", ""));
  fs::current_path(saved);
  EXPECT_THROW(FSBundle::FromPath(PathToWide(cwd.Path() / "missing")), fs::filesystem_error);
}

TEST(Folders, PresetFolders) {
  vexatest::TempDir known("known");
  setenv("VEXA_PROGRAMDATA", (known.Path() / "pd").c_str(), 1);
  setenv("VEXA_APPDATA", (known.Path() / "app").c_str(), 1);
  setenv("VEXA_DOCUMENTS", (known.Path() / "docs").c_str(), 1);
  setenv("VEXA_PUBLIC_DOCUMENTS", (known.Path() / "pub").c_str(), 1);
  struct Case {
    int32_t domain, kind;
    const char* relative;  // null: empty path
  };
  const Case cases[] = {
      {0, 3, "docs/ZUN Presets"},
      {2, 3, "pub/ZUN Presets"},
      {0, 1, "app/VEXA"},
      {1, 1, "pd/VEXA"},
      {3, 2, "pd"},
      {0, 2, "app"},
      {0, 0, "docs"},
      {1, 4, "pub"},
      {5, 3, nullptr},
      {0, 7, nullptr},
      {-1, 3, nullptr},
      {0, 5, nullptr},
  };
  for (const Case& c : cases) {
    const WideString got = GetPresetFolder(c.domain, c.kind);
    if (!c.relative)
      EXPECT_EQ(u"", got) << c.domain << "," << c.kind;
    else
      EXPECT_EQ(PathToWide(known.Path() / c.relative), got) << c.domain << "," << c.kind;
  }
  EXPECT_FALSE(fs::exists(known.Path() / "docs"));  // nothing is created
  for (const char* v :
       {"VEXA_PROGRAMDATA", "VEXA_APPDATA", "VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS"})
    unsetenv(v);
}

TEST(Folders, GuidNamesTempFoldersAndFiles) {
  std::set<WideString> names;
  for (int i = 0; i < 200; ++i) {
    const WideString g = MakeGuidName();
    ASSERT_EQ(32u, g.size());
    for (char16_t c : g) ASSERT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
    names.insert(g);
  }
  EXPECT_EQ(200u, names.size());

  vexatest::TempDir tmp("tmpdir");
  const char* savedTmp = std::getenv("TMPDIR");
  const std::string saved = savedTmp ? savedTmp : "";
  setenv("TMPDIR", tmp.Path().c_str(), 1);
  EXPECT_EQ(PathToWide(tmp.Path()), GetTempDirectory());

  const WideString a = CreateUniqueTempFolder(), b = CreateUniqueTempFolder();
  ASSERT_NE(u"", a);
  EXPECT_NE(a, b);
  EXPECT_TRUE(fs::is_directory(WideToPath(a)));
  EXPECT_TRUE(fs::is_empty(WideToPath(a)));
  struct stat st {};
  ASSERT_EQ(0, stat(WideToPath(a).c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);

  errno = 1234;
  TempFile f = CreateTempFile();
  ASSERT_GE(f.fd, 0);
  EXPECT_EQ(1234, errno);
  EXPECT_EQ("tmp", WideToPath(f.path).filename().string().substr(0, 3));
  EXPECT_EQ(9u, WideToPath(f.path).filename().string().size());
  EXPECT_EQ(3, write(f.fd, "abc", 3));
  close(f.fd);
  EXPECT_EQ(3u, fs::file_size(WideToPath(f.path)));
  TempFile g = CreateTempFile();
  EXPECT_NE(f.path, g.path);
  close(g.fd);

  setenv("TMPDIR", (tmp.Path() / "missing").c_str(), 1);
  TempFile bad = CreateTempFile();
  EXPECT_EQ(-1, bad.fd);
  EXPECT_EQ(EEXIST, errno);
  EXPECT_EQ(u"", CreateUniqueTempFolder());

  if (savedTmp)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST(ModulePaths, JoinAndConvert) {
  // Expected values are boost::filesystem's (version 3) path append on POSIX.
  const struct {
    const char16_t* path;
    const char16_t* component;
    const char16_t* joined;
  } joins[] = {
      {u"a", u"b", u"a/b"},
      {u"a/", u"b", u"a/b"},
      {u"/base", u"/etc/passwd", u"/base/etc/passwd"},  // an absolute component stays below
      {u"a/", u"/b", u"a//b"},
      {u"/base", u"", u"/base"},
      {u"", u"b", u"b"},
      {u"", u"/b", u"/b"},
      {u"a", u"../b", u"a/../b"},
  };
  for (const auto& j : joins)
    EXPECT_EQ(WideString(j.joined), AppendPathComponent(j.path, j.component))
        << ToUtf8(j.path) << " + " << ToUtf8(j.component);
  EXPECT_EQ(u"Preset 1", FileSystemNameToWString(u"Preset 1"));
  EXPECT_EQ(u"caf\u00E9 \U0001F3B5", FileSystemNameToWString(u"caf\u00E9 \U0001F3B5"));
  EXPECT_EQ(u"caf\u00E9", MakeNarrowPathWString("caf\xC3\xA9"));
  EXPECT_EQ("caf\xC3\xA9", ToFileSystemNarrow(u"caf\u00E9"));
  // Narrowing never fails: a lone surrogate becomes U+FFFD.
  EXPECT_EQ("x\xEF\xBF\xBDy", ToFileSystemNarrow(WideString{u'x', char16_t(0xDC00), u'y'}));
  EXPECT_EQ(u"x\uFFFDy", FileSystemNameToWString(WideString{u'x', char16_t(0xD800), u'y'}));
  EXPECT_THROW(MakeNarrowPathWString("\xFF"), std::system_error);
}
