// Patch documents: the codecs, repeated groups, the keywords list, what a read ignores or
// refuses, and the list of stored properties.
#include <gtest/gtest.h>

#include <functional>

#include "PatchFixture.h"
#include "TempDir.h"
#include "core/bundle/PathText.h"
#include "qz7/patches/PatchURI.h"

using namespace patchfixture;

namespace {

const char* kDocument = R"(<?xml version="1.0"?>
<Patch>
  <Other><Settings Level="1"/></Other>
  <TitlePage><Name>N</Name><Name>Second</Name><Keywords/></TitlePage>
  <Settings Level="0.25" Unknown="3" index="9" Wave="Triangle">
    <Depth><skip>9</skip>3.5<more/>8</Depth>
    <LFO index="2" Rate="4"/>
    <LFO Rate="5"><Depth>1</Depth></LFO>
    <LFO index="7" Rate="6"/>
    <LFO index="x" Rate="6"/>
    <Stranger Rate="1"/>
  </Settings>
</Patch>)";

}  // namespace

TEST(ParameterCodecs, TextsBothWays) {
  FixtureDef def;
  auto s = def.NewSettings();
  const EnumParamDesc ab("E", {"A", "B"}, 0);
  const EnumParamDesc based("E", {"Lo", "Hi"}, 2);
  const BinaryParamDesc bits("B", 4);
  const DfltParamDesc number("D");
  const SpecialValuesParamDesc special({{-1.0f, "Off"}, {0.5f, "Half"}}, "S");
  struct Row {
    const ParameterDescriptor* codec;
    float value;
    const char* text;
  } formats[] = {
      {&ab, 1, "B"},
      {&ab, 7, "7"},
      {&based, 3, "Hi"},
      {&based, 0, "0"},
      {&bits, 5, "1010"},
      {&bits, 0, "0000"},
      {&number, 0.5f, "0.5"},
      {&number, -1e7f, "-1e+07"},
      {&special, -1, "Off"},
      {&special, 0.5f, "Half"},
      {&special, 0.25f, "0.25"},
  };
  for (const Row& r : formats) {
    std::string text;
    r.codec->Format(*s, r.value, text);
    EXPECT_EQ(r.text, text) << r.value;
  }
  const Row parses[] = {
      {&ab, 1, "B"},         {&ab, 7, "7"},
      {&ab, 0, "-3"},        {&ab, 0, "x"},
      {&ab, 0, "1x"},        {&based, 2, "1"},
      {&based, 3, "Hi"},     {&bits, 10, "0101"},
      {&bits, 12, "12"},     {&bits, 3, "3abc"},
      {&bits, 0, "x"},       {&number, 0.5f, "0.5"},
      {&number, 0, "abc"},   {&number, 2.5f, "2.5e0"},
      {&special, -1, "Off"}, {&special, 7.5f, "7.5"},
  };
  for (const Row& r : parses) EXPECT_EQ(r.value, r.codec->Parse(*s, r.text)) << r.text;
}

TEST(XMLSettingsTree, RepeatedGroupsAndRefusedNames) {
  GroupNode root("Settings");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(root.AddNode(std::make_unique<GroupNode>("LFO")));
  EXPECT_TRUE(root.AddNode(std::make_unique<GroupNode>("Single")));
  EXPECT_FALSE(root.AddNode(
      std::make_unique<AttributeParameterNode>(1, std::make_unique<DfltParamDesc>("LFO"))))
      << "a parameter may not repeat a group's name";
  ASSERT_EQ(4u, root.GetChildCount());
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<int32_t>(i + 1), root.GetChild(i)->AsGroup()->GetIndex());
  EXPECT_EQ(0, root.GetChild(3)->AsGroup()->GetIndex());
  EXPECT_THROW(root.GetChild(4), std::out_of_range);

  FixtureDef def;
  std::vector<int32_t> ids{42};
  def.GetXMLSettings().GetPropertyIDs(ids);
  EXPECT_EQ((std::vector<int32_t>{1100, 1101, 1102, 1000, 1001, 1002, 1003, 1004, 1005, 1006}),
            ids);
}

TEST(PatchDocument, ReadTakesWhatItKnowsAndSkipsTheRest) {
  vexatest::TempDir dir("qz7doc");
  const auto uri = MakePatchURI(PathToWide(dir.Write("doc", kDocument)));
  FixtureDef def;
  auto s = def.ReadSettings(*uri);
  EXPECT_EQ(u"Second", s->GetName()) << "the last text wins";
  EXPECT_EQ(u"", s->GetTitlePage().keywords);
  EXPECT_EQ(0.25f, s->GetScalarValue(kLevel)) << "an unknown element's content is skipped";
  EXPECT_EQ(2.0f, s->GetScalarValue(kWave));
  EXPECT_EQ(3.5f, s->GetScalarValue(kDepth)) << "the first text; child elements skipped";
  EXPECT_EQ(2.0f, s->GetScalarValue(kRate)) << "no element with index 1";
  EXPECT_EQ(4.0f, s->GetScalarValue(kRate + 1));
  EXPECT_EQ(2.0f, s->GetScalarValue(kRate + 2)) << "an element without index is skipped";

  WideString name;
  EXPECT_TRUE(def.ReadPatchTitle(name, *uri));
  EXPECT_EQ(u"Second", name);
}

TEST(PatchDocument, KeywordsRoundTrip) {
  vexatest::TempDir dir("qz7doc");
  const auto uri = MakePatchURI(PathToWide(dir.Path() / "p"));
  FixtureDef def;
  const struct {
    const char16_t* written;
    const char16_t* read;
  } rows[] = {
      {u"warm;bass", u"warm;bass"}, {u";lead", u""}, {u"a;;b", u"a"}, {u"one", u"one"}, {u"", u""}};
  for (const auto& r : rows) {
    auto s = def.NewSettings();
    s->GetTitlePage().keywords = r.written;
    def.WriteSettings(*s, *uri);
    EXPECT_EQ(WideString(r.read), def.ReadSettings(*uri)->GetTitlePage().keywords)
        << ToUtf8(r.written);
  }
}

// Under a decimal comma locale: patch_files_test.py.
TEST(PatchDocument, RoundTrip) {
  vexatest::TempDir dir("qz7doc");
  const auto uri = MakePatchURI(PathToWide(dir.Path() / "p"));
  FixtureDef def;
  auto s = def.NewSettings();
  FillSample(*s);
  s->SetScalarValue(kReadOnly, 7);   // not written: reads back as its default
  s->SetScalarValue(kWriteOnly, 9);  // not read: stays at its default
  def.WriteSettings(*s, *uri);
  EXPECT_EQ(Dump(*s), Dump(*def.ReadSettings(*uri)));
}

TEST(PatchDocument, RefusedDocuments) {
  vexatest::TempDir dir("qz7doc");
  FixtureDef def;
  const char* files[][2] = {{"root", "<Bank><TitlePage><Name>x</Name></TitlePage></Bank>"},
                            {"text", "not xml at all"},
                            {"empty", ""},
                            {"cut", "<Patch><TitlePage><Name>x</Na"}};
  for (const auto& f : files) {
    const auto uri = MakePatchURI(PathToWide(dir.Write(f[0], f[1])));
    EXPECT_THROW(def.ReadSettings(*uri), SettingsIO::SettingsIOError) << f[0];
    WideString name = u"kept";
    EXPECT_FALSE(def.ReadPatchTitle(name, *uri)) << f[0];
    EXPECT_EQ(u"kept", name);
  }
}
