// The XML layer: the reader's errors, element readers and writers, escaping, the guard that
// leaves a failing writer out, saving.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "TempDir.h"
#include "qz7/patches/xml/Elements.h"
#include "qz7/patches/xml/Reader.h"
#include "qz7/patches/xml/XmlWriter.h"

namespace fs = std::filesystem;
using namespace libxml;

namespace {

std::string ReaderError(const std::string& path, bool readAll) {
  try {
    Reader reader(path);
    while (readAll && reader.Read()) {
    }
    return "";
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// Collects the texts of its own element and, through one child reader, of "keep" children.
class TextsReader : public SimpleElementReader {
 public:
  TextsReader(const std::string& name, std::vector<std::unique_ptr<ElementReader>> children,
              std::vector<std::string>& texts)
      : ElementBase(name), SimpleElementReader(name, std::move(children)), fTexts(texts) {}
  TextsReader(const std::string& name, std::vector<std::string>& texts)
      : ElementBase(name), SimpleElementReader(name), fTexts(texts) {}
  void HandleText(const std::string& text) override { fTexts.push_back(GetName() + ":" + text); }

 private:
  std::vector<std::string>& fTexts;
};

class Failing : public SimpleElementWriter {
 public:
  Failing() : ElementBase("bad"), SimpleElementWriter("bad") {}
  void WriteContent(XmlWriterCursor& cursor) override {
    cursor.AddTextElement("half", "written");
    throw std::runtime_error("refused");
  }
};

class Attributed : public SimpleElementWriter {
 public:
  Attributed(const std::string& name, std::string value)
      : ElementBase(name), SimpleElementWriter(name), fValue(std::move(value)) {
    fAttributeNames = {"v"};
  }
  void WriteAttribute(XmlWriterCursor& cursor, const std::string& name) override {
    cursor.SetAttribute(name, fValue);
  }
  void WriteContent(XmlWriterCursor& cursor) override { cursor.AddText(fValue); }

 private:
  std::string fValue;
};

}  // namespace

TEST(XmlReader, ErrorTexts) {
  vexatest::TempDir dir("qz7xml");
  dir.Write("empty", "");
  dir.Write("broken", "<a><b></a>");
  struct Row {
    std::string file;
    bool readAll;
    std::string error;
  } rows[] = {
      {"missing", false, "libxml::Reader: can't open file"},
      {"empty", false, "libxml::Reader: file not xml"},
      {"broken", true, "libxml::Reader: error moving to next node"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.error, ReaderError(dir.File(r.file), r.readAll)) << r.file;
}

TEST(XmlReader, UnknownChildrenAreSkippedWithTheirContent) {
  vexatest::TempDir dir("qz7xml");
  dir.Write("doc",
            "<r>one<x>skip<keep>no</keep></x><!-- c --><keep>yes<y>deep</y></keep>two<e/></r>");
  std::vector<std::string> texts;
  std::vector<std::unique_ptr<ElementReader>> children;
  children.push_back(std::make_unique<TextsReader>("keep", texts));
  TextsReader root("r", std::move(children), texts);
  Reader reader(dir.File("doc"));
  root.Read(reader);
  EXPECT_EQ((std::vector<std::string>{"r:one", "keep:yes", "r:two"}), texts);
  EXPECT_EQ(Reader::kEndElement, reader.GetNodeType());
  EXPECT_FALSE(reader.Read()) << "the root's end was the last node";
}

TEST(XmlWriter, EscapingFailingChildrenAndDocumentType) {
  vexatest::TempDir dir("qz7xml");
  const std::string tricky = "a \"quoted\" & 'single' <tag> \x01\x1f end";
  std::vector<std::unique_ptr<ElementWriter>> children;
  children.push_back(std::make_unique<Attributed>("first", tricky));
  children.push_back(std::make_unique<Failing>());
  children.push_back(std::make_unique<Attributed>("last", "ok"));
  SimpleElementWriter root("root", std::move(children));
  XmlWriterCursor cursor;
  root.Write(cursor);
  XmlDocument document(cursor.Release());
  document.AddDocumentType("root", "-//Vexa//Test", "test.dtd");
  const std::string path = dir.File("out.xml");
  ASSERT_GT(document.Save(path), 0);

  const std::string text = vexatest::TempDir::ReadAt(path);
  EXPECT_LT(text.find("<!DOCTYPE root PUBLIC \"-//Vexa//Test\" \"test.dtd\">"), text.find("<root"));
  EXPECT_EQ(std::string::npos, text.find("bad")) << text;
  EXPECT_EQ(std::string::npos, text.find("half")) << text;

  Reader reader(path);
  ASSERT_TRUE(reader.MoveToFirstElement());
  std::vector<std::string> names, values;
  std::string s;
  while (reader.Read()) {
    if (reader.GetNodeType() == Reader::kElement) {
      reader.GetName(s);
      names.push_back(s);
      reader.GetAttribute("v", s);
      values.push_back(s);
    } else if (reader.GetNodeType() == Reader::kText) {
      reader.GetValue(s);
      values.push_back(s);
    }
  }
  const std::string clean = "a \"quoted\" & 'single' <tag>  end";
  EXPECT_EQ((std::vector<std::string>{"first", "last"}), names);
  EXPECT_EQ((std::vector<std::string>{clean, clean, "ok", "ok"}), values);
}

TEST(XmlWriter, FailedSaveLeavesTheOldFile) {
  vexatest::TempDir dir("qz7xml");
  XmlWriterCursor cursor("root");
  XmlDocument document(cursor.Release());
  EXPECT_EQ(-1, document.Save(dir.File("no/such/folder/file.xml")));
  fs::create_directory(dir.Path() / "taken");
  EXPECT_EQ(-1, document.Save(dir.File("taken")));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "taken"));
  EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()));
}

// U+FFFE and U+FFFF, as attribute values and as text: xmllint must take the file and our reader
// must give back the rest of the text; every other character stays.
TEST(XmlWriter, NonCharactersAreLeftOut) {
  vexatest::TempDir dir("qz7xml");
  const struct {
    std::string written, read;
  } rows[] = {
      {"a\xEF\xBF\xBE-z", "a-z"},
      {"\xEF\xBF\xBF", ""},
      {"x\xEF\xBF\xBF\xEF\xBF\xBEy", "xy"},
      {"kept \xEF\xBF\xBD \xEF\xBE\xBF \xF0\x9F\x98\x80",
       "kept \xEF\xBF\xBD \xEF\xBE\xBF \xF0\x9F\x98\x80"},
  };
  for (const auto& r : rows) {
    std::vector<std::unique_ptr<ElementWriter>> children;
    children.push_back(std::make_unique<Attributed>("item", r.written));
    SimpleElementWriter root("root", std::move(children));
    XmlWriterCursor cursor;
    root.Write(cursor);
    XmlDocument document(cursor.Release());
    const std::string path = dir.File("out.xml");
    ASSERT_GT(document.Save(path), 0);
    EXPECT_EQ(0, std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str())) << r.read;

    std::vector<std::string> values;
    try {
      Reader reader(path);
      std::string s;
      while (reader.Read()) {
        if (reader.GetNodeType() == Reader::kElement) {
          reader.GetAttribute("v", s);
          values.push_back(s);
        } else if (reader.GetNodeType() == Reader::kText) {
          reader.GetValue(s);
          values.push_back(s);
        }
      }
    } catch (const std::runtime_error& e) {
      values.push_back(e.what());
    }
    const std::vector<std::string> expected =
        r.read.empty() ? std::vector<std::string>{""} : std::vector<std::string>{r.read, r.read};
    EXPECT_EQ(expected, values);
  }
}
