#include "Ostrel/XMLParser/Parser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using Ostrel::Parser;
using Ostrel::XmlName;

namespace {

// Reads every node of a document; throws what the parser throws.
void ReadAll(Parser& p) {
  int32_t type = 0;
  while (p.ReadNode(type, true)) {
  }
}

int32_t ThrownCode(const std::string& xml) {
  std::istringstream in(xml);
  try {
    Parser p(in);
    ReadAll(p);
  } catch (int32_t code) {
    return code;
  }
  return 0;
}

}  // namespace

TEST(OstrelParser, FindElementSkipsEarlierSiblingsWithTheirContent) {
  std::istringstream in("<r><a><b>x</b><c/></a><b><deep><b/></deep></b><c>found</c><d/></r>");
  Parser p(in);
  ASSERT_TRUE(p.FindElement(XmlName("r")));
  ASSERT_TRUE(p.FindElement(XmlName("c")));  // skips a (with its inner c) and b
  EXPECT_EQ(u"found", p.GetText());
  p.LeaveElement();
  EXPECT_FALSE(p.FindElement(XmlName("b")));  // an earlier sibling is never revisited
  p.LeaveElement();
  EXPECT_EQ(0, p.GetDepth());
  EXPECT_EQ(Parser::kDocument, p.GetState());
}

TEST(OstrelParser, EmptyElementHasNoTextAndLeavingItKeepsTheNextSibling) {
  std::istringstream in("<r><e a='1'/><n>next</n></r>");
  Parser p(in);
  ASSERT_TRUE(p.FindElement(XmlName("r")));
  ASSERT_TRUE(p.FindElement(XmlName("e")));
  EXPECT_EQ(u"", p.GetText());
  EXPECT_EQ(Parser::kEnd, p.GetState());
  p.LeaveElement();
  EXPECT_EQ(1, p.GetDepth());
  ASSERT_TRUE(p.FindElement(XmlName("n")));
  EXPECT_EQ(u"next", p.GetText());
}

TEST(OstrelParser, TextRules) {
  struct Case {
    const char* xml;
    const char16_t* text;
  };
  const Case cases[] = {
      {"<t>one<!--c-->two</t>", u"one"},                     // stops at the comment
      {"<t>a<![CDATA[<b>]]>c</t>", u"a<b>c"},                // text and CDATA pieces
      {"<t>XML_SPACE_ENCODE</t>", u" "},                     // encoded single space
      {"<t>XML_SPACE_ENCODE<x/></t>", u"XML_SPACE_ENCODE"},  // only at the element's end
      {"<t>caf\xC3\xA9 \xF0\x9F\x8E\xB5</t>", u"caf\u00E9 \U0001F3B5"},
      {"<t>a&amp;b&#x41;</t>", u"a&bA"},
      {"<!DOCTYPE t [<!ENTITY e 'in&amp;ner'>]><t>x&e;y</t>", u"xin&nery"},
      {"<t><!--only a comment-->later</t>", u"later"},
      {"<t></t>", u""},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.xml);
    Parser p(in);
    ASSERT_TRUE(p.FindElement(XmlName("t"))) << c.xml;
    EXPECT_EQ(std::u16string(c.text), p.GetText()) << c.xml;
  }
}

TEST(OstrelParser, TextThenChildLeavesTheChildToFind) {
  std::istringstream in("<t>before<k>child</k>after</t>");
  Parser p(in);
  ASSERT_TRUE(p.FindElement(XmlName("t")));
  EXPECT_EQ(u"before", p.GetText());
  ASSERT_TRUE(p.FindElement(XmlName("k")));
  EXPECT_EQ(u"child", p.GetText());
  p.LeaveElement();
  EXPECT_FALSE(p.FindElement(XmlName("k")));
}

TEST(OstrelParser, Attributes) {
  std::istringstream in("<r xmlns:q='urn:q' id='caf\xC3\xA9' q:id='ns'><c/></r>");
  Parser p(in);
  ASSERT_TRUE(p.FindElement(XmlName("r")));
  WideString out = u"untouched";
  EXPECT_FALSE(p.GetAttribute(XmlName("missing"), out));
  EXPECT_EQ(u"untouched", out);
  ASSERT_TRUE(p.GetAttribute(XmlName("id"), out));
  EXPECT_EQ(u"caf\u00E9", out);
  ASSERT_TRUE(p.GetAttribute(Ostrel::XmlQName{"id", "urn:q"}, out));
  EXPECT_EQ(u"ns", out);
}

TEST(OstrelParser, NamespacedElementsMatchOnlyWithTheirURI) {
  std::istringstream in("<r xmlns:q='urn:q'><q:a>ns</q:a><a>plain</a></r>");
  Parser p(in);
  ASSERT_TRUE(p.FindElement(XmlName("r")));
  ASSERT_TRUE(p.FindElement(XmlName("a")));
  EXPECT_EQ(u"plain", p.GetText());

  std::istringstream in2("<r xmlns:q='urn:q'><q:a>ns</q:a><a>plain</a></r>");
  Parser p2(in2);
  ASSERT_TRUE(p2.FindElement(XmlName("r")));
  ASSERT_TRUE(p2.FindElement(Ostrel::XmlQName{"a", "urn:q"}));
  EXPECT_EQ(u"ns", p2.GetText());
}

TEST(OstrelParser, ProcessingInstructionsOnlyWhenAsked) {
  std::istringstream in("<?pi data?><r/>");
  Parser p(in);
  int32_t type = 0;
  ASSERT_TRUE(p.ReadNode(type, true));
  EXPECT_EQ(Parser::kProcessingInstruction, type);
  std::istringstream in2("<?pi data?><r/>");
  Parser p2(in2);
  ASSERT_TRUE(p2.ReadNode(type, false));
  EXPECT_EQ(Parser::kElement, type);
}

TEST(OstrelParser, FilterPassesOverElements) {
  struct SkipX : Ostrel::ElementFilter {
    bool Skip(const Ostrel::XmlQName& e) override { return e.localName == "x"; }
  };
  std::istringstream in("<r><x><a>hidden</a></x><a>seen</a></r>");
  Parser p(in);
  p.SetFilter(std::make_unique<SkipX>());
  ASSERT_TRUE(p.FindElement(XmlName("r")));
  ASSERT_TRUE(p.FindElement(XmlName("a")));
  EXPECT_EQ(u"seen", p.GetText());
}

TEST(OstrelParser, ErrorThrowsOnTheFirstReadAfterIt) {
  std::istringstream in("<r><a>ok</a><b></c></r>");
  Parser p(in);
  try {
    ASSERT_TRUE(p.FindElement(XmlName("r")));
    p.FindElement(XmlName("b"));
    p.LeaveElement();
    FAIL() << "no error";
  } catch (int32_t code) {
    EXPECT_EQ(-50, code);
    EXPECT_EQ(2, p.GetErrorCode());
    EXPECT_EQ(1, p.GetErrorLine());
  }
}

TEST(OstrelParser, ExternalEntitiesAndDtdsAreNeverLoaded) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("ostrel-xxe-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto secret = dir / "secret.txt";
  std::ofstream(secret) << "TOPSECRET";
  const auto dtd = dir / "ext.dtd";
  std::ofstream(dtd) << "<!ENTITY leak 'TOPSECRET'>";
  const std::string url = "file://" + secret.string();
  const std::string docs[] = {
      "<!DOCTYPE t [<!ENTITY e SYSTEM '" + url + "'>]><t>a&e;b</t>",
      "<!DOCTYPE t [<!ENTITY % p SYSTEM 'file://" + dtd.string() + "'> %p;]><t>a</t>",
      "<!DOCTYPE t SYSTEM 'file://" + dtd.string() + "'><t>a</t>",
      "<!DOCTYPE t [<!ENTITY e SYSTEM 'http://127.0.0.1:9/x'>]><t>a&e;b</t>",
  };
  for (const std::string& doc : docs) {
    std::istringstream in(doc);
    WideString text;
    try {
      Parser p(in);
      if (p.FindElement(XmlName("t"))) text = p.GetText();
    } catch (int32_t code) {
      EXPECT_EQ(-50, code);
    }
    EXPECT_EQ(std::u16string::npos, text.find(u"TOPSECRET")) << doc;
  }
  std::filesystem::remove_all(dir);
}

TEST(OstrelParser, EntityExpansionBombFails) {
  std::string doc = "<!DOCTYPE t [<!ENTITY l0 'lollollollollollollollollollol'>";
  for (int i = 1; i < 10; ++i) {
    doc += "<!ENTITY l" + std::to_string(i) + " '";
    for (int k = 0; k < 10; ++k) doc += "&l" + std::to_string(i - 1) + ";";
    doc += "'>";
  }
  doc += "]><t>&l9;</t>";
  EXPECT_EQ(-50, ThrownCode(doc));
}

// Every fixture that xmllint rejects makes the parser fail.
TEST(OstrelParser, MalformedFixturesFailLikeXmllint) {
  const std::string fixtures[] = {
      "",
      "<r>",
      "<r></s>",
      "<r><a></r></a>",
      "<r a='1' a='2'/>",
      "<r>&undefined;</r>",
      "<r>\xFF\xFE</r>",
      "<r/><second/>",
      "text only",
      "<r><![CDATA[open</r>",
      "<r a=unquoted/>",
      "<r><!-- -- --></r>",
      "<?xml version='1.0' encoding='bogus-enc'?><r/>",
      "<r>\x01</r>",
      "<1r/>",
  };
  const auto dir =
      std::filesystem::temp_directory_path() / ("ostrel-bad-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (size_t i = 0; i < std::size(fixtures); ++i) {
    const auto path = dir / std::string("f").append(std::to_string(i)).append(".xml");
    std::ofstream(path, std::ios::binary) << fixtures[i];
    const std::string cmd = "xmllint --noout --nonet '" + path.string() + "' >/dev/null 2>&1";
    ASSERT_NE(0, std::system(cmd.c_str())) << "xmllint accepts fixture " << i;
    EXPECT_EQ(-50, ThrownCode(fixtures[i])) << "fixture " << i;
  }
  std::filesystem::remove_all(dir);
}

TEST(OstrelParser, WellFormedDocumentReadsToTheEnd) {
  EXPECT_EQ(
      0,
      ThrownCode(
          "<?xml version='1.0' encoding='UTF-8'?>\n<!-- c --><r a='1'><x/>t<![CDATA[c]]></r>\n"));
}
