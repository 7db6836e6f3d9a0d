#include "qz7/patches/XMLSettings.h"

#include <cstdio>
#include <stdexcept>

#include "core/text/UtfConvert.h"
#include "qz7/patches/PatchURI.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/SoundSettings.h"
#include "qz7/patches/xml/Elements.h"
#include "qz7/patches/xml/Reader.h"
#include "qz7/patches/xml/XmlWriter.h"

namespace VEXA_QXR_Lumora::XMLSettingsIO {

using libxml::Reader;
using libxml::XmlWriterCursor;
using SettingsIO::SettingsIOError;

// ---- parameters ----

bool ParameterNode::FormatValue(const WriteState& state, std::string& text) const {
  const float value = state.settings.GetScalarValue(fID);
  if (!state.settings.GetDefinition().GetScalarPropertyInfo(fID)->IsWritten()) return false;
  fCodec->Format(state.settings, value, text);
  return true;
}

void ParameterNode::StoreValue(ReadState& state, const std::string& text) const {
  if (!state.settings.GetDefinition().GetScalarPropertyInfo(fID)->IsRead()) return;
  state.settings.SetScalarValue(fID, fCodec->Parse(state.settings, text));
}

void AttributeParameterNode::Read(ReadState& state) {
  try {
    std::string text;
    state.reader.GetValue(text);
    StoreValue(state, text);
  } catch (...) {
    // A value that cannot be stored keeps what the settings had.
  }
}

void AttributeParameterNode::Write(WriteState& state) {
  try {
    std::string text;
    if (FormatValue(state, text)) state.cursor.SetAttribute(GetName(), text);
  } catch (...) {
    throw SettingsIOError();
  }
}

void EntityParameterNode::Read(ReadState& state) {
  Reader& reader = state.reader;
  if (reader.IsEmptyElement()) return;
  const int depth = reader.GetDepth();
  bool stored = false;
  std::string text;
  // The first text is the value; the rest of the element is passed over.
  while (reader.Read()) {
    const int type = reader.GetNodeType();
    if (type == Reader::kEndElement && reader.GetDepth() == depth) return;
    if (type == Reader::kElement) {
      reader.SkipElement();
    } else if (type == Reader::kText && !stored) {
      stored = true;
      reader.GetValue(text);
      try {
        StoreValue(state, text);
      } catch (...) {
      }
    }
  }
}

void EntityParameterNode::Write(WriteState& state) {
  try {
    std::string text;
    if (FormatValue(state, text)) state.cursor.AddTextElement(GetName(), text);
  } catch (...) {
    throw SettingsIOError();
  }
}

// ---- groups ----

Node* GroupNode::GetChild(size_t index) const {
  if (index >= fChildren.size()) throw std::out_of_range("invalid vector<T> subscript");
  return fChildren[index].get();
}

void GroupNode::CollectPropertyIDs(std::vector<int32_t>& ids) const {
  for (const auto& child : fChildren) child->CollectPropertyIDs(ids);
  for (const auto& parameter : fParameters) parameter->CollectPropertyIDs(ids);
}

bool GroupNode::AddNode(std::unique_ptr<Node> node) {
  if (!node) return false;
  const std::string name = node->GetName();
  if (Node* same = FindChild(name, true, 0)) {
    GroupNode* previous = same->AsGroup();
    GroupNode* group = node->AsGroup();
    if (!previous || !group) return false;
    if (previous->fIndex == 0) previous->fIndex = 1;
    group->fIndex = previous->fIndex + 1;
  }
  fChildren.push_back(std::move(node));
  return true;
}

void GroupNode::AddParameter(std::unique_ptr<ParameterNode> parameter) {
  if (parameter) fParameters.push_back(std::move(parameter));
}

// The most recently added child of that name, or (lastAdded false) the first whose group
// index is `index`.
Node* GroupNode::FindChild(const std::string& name, bool lastAdded, int32_t index) const {
  if (lastAdded) {
    for (auto it = fChildren.rbegin(); it != fChildren.rend(); ++it)
      if ((*it)->GetName() == name) return it->get();
    return nullptr;
  }
  for (const auto& child : fChildren) {
    const GroupNode* group = child->AsGroup();
    if (group && group->fName == name && group->fIndex == index) return child.get();
  }
  return nullptr;
}

ParameterNode* GroupNode::FindParameter(const std::string& name, bool attribute) const {
  for (const auto& parameter : fParameters)
    if (parameter->IsAttribute() == attribute && parameter->GetName() == name)
      return parameter.get();
  return nullptr;
}

void GroupNode::Write(WriteState& state) {
  try {
    XmlWriterCursor& cursor = state.cursor;
    XmlWriterCursor::Guard element(cursor);
    cursor.AddChild(fName);
    if (fIndex != 0) cursor.SetAttribute("index", std::to_string(fIndex));
    // A part that fails is left out; the others still go out.
    auto guarded = [&](Node& node) {
      XmlWriterCursor::Guard part(cursor);
      try {
        node.Write(state);
        part.Keep();
      } catch (...) {
      }
    };
    for (const auto& parameter : fParameters) guarded(*parameter);
    for (const auto& child : fChildren) guarded(*child);
    cursor.MoveToParent();
    element.Keep();
  } catch (...) {
    throw SettingsIOError();
  }
}

void GroupNode::Read(ReadState& state) {
  Reader& reader = state.reader;
  std::string name;
  while (reader.MoveToNextAttribute()) {
    reader.GetName(name);
    if (name == "index") continue;
    if (ParameterNode* parameter = FindParameter(name, true)) parameter->Read(state);
  }
  reader.MoveToElement();
  if (reader.IsEmptyElement()) return;
  const int depth = reader.GetDepth();
  while (reader.Read()) {
    const int type = reader.GetNodeType();
    if (type == Reader::kEndElement && reader.GetDepth() == depth) return;
    if (type != Reader::kElement) continue;
    reader.GetName(name);
    ReadElement(state, name);
  }
}

void GroupNode::ReadElement(ReadState& state, const std::string& name) {
  Reader& reader = state.reader;
  Node* child = FindChild(name, true, 0);
  if (!child) {
    // Values kept as elements of their own.
    if (ParameterNode* parameter = FindParameter(name, false))
      parameter->Read(state);
    else
      reader.SkipElement();
    return;
  }
  const GroupNode* group = child->AsGroup();
  if (!group || group->fIndex == 0) {
    child->Read(state);
    return;
  }
  std::string text;
  int index = 0;
  Node* indexed = nullptr;
  if (reader.GetAttribute("index", text) && std::sscanf(text.c_str(), "%d", &index) == 1)
    indexed = FindChild(name, false, index);
  if (indexed)
    indexed->Read(state);
  else
    reader.SkipElement();
}

// ---- the title page ----

namespace {

class TitleTextReader : public libxml::SimpleElementReader {
 public:
  TitleTextReader(const std::string& name, WideString& target)
      : ElementBase(name), SimpleElementReader(name), fTarget(target) {}
  void HandleText(const std::string& text) override { fTarget = FromUtf8(text); }

 private:
  WideString& fTarget;
};

class KeywordsReader : public libxml::RepeatingElementReader {
 public:
  explicit KeywordsReader(WideString& target)
      : ElementBase("Keywords"), RepeatingElementReader("Keywords", "Keyword"), fTarget(target) {}
  void Begin(Reader&) override {
    fBuffer.clear();
    fItems = 0;
  }
  void HandleItemText(const std::string& text) override {
    if (fItems++ > 0) fBuffer += ';';
    fBuffer += text;
  }
  void End() override {
    if (fItems > 0) fTarget = FromUtf8(fBuffer);
  }

 private:
  WideString& fTarget;
  std::string fBuffer;
  int fItems = 0;
};

// Hands the settings element to the root group.
class SettingsReader : public libxml::ElementReader {
 public:
  SettingsReader(const std::string& name, Node& root, SoundSettings& settings)
      : ElementBase(name), fRoot(root), fSettings(settings) {}
  void Read(Reader& reader) override {
    ReadState state{fSettings, reader};
    fRoot.Read(state);
  }

 private:
  Node& fRoot;
  SoundSettings& fSettings;
};

class TitleTextWriter : public libxml::SimpleElementWriter {
 public:
  TitleTextWriter(const std::string& name, const WideString& text)
      : ElementBase(name), SimpleElementWriter(name), fText(text) {}
  void WriteContent(XmlWriterCursor& cursor) override { cursor.AddText(ToUtf8(fText)); }

 private:
  const WideString& fText;
};

// One "Keyword" per part of the ';'-joined text, up to the first empty part.
class KeywordsWriter : public libxml::SimpleElementWriter {
 public:
  explicit KeywordsWriter(const WideString& keywords)
      : ElementBase("Keywords"), SimpleElementWriter("Keywords"), fKeywords(keywords) {}
  void WriteContent(XmlWriterCursor& cursor) override {
    const std::string text = ToUtf8(fKeywords);
    size_t start = 0;
    while (start <= text.size()) {
      const size_t end = std::min(text.find(';', start), text.size());
      if (end == start) break;
      cursor.AddTextElement("Keyword", text.substr(start, end - start));
      start = end + 1;
    }
  }

 private:
  const WideString& fKeywords;
};

std::unique_ptr<libxml::ElementReader> TitlePageReader(PatchTitlePage& title, bool nameOnly) {
  std::vector<std::unique_ptr<libxml::ElementReader>> readers;
  readers.push_back(std::make_unique<TitleTextReader>("Name", title.name));
  if (!nameOnly) {
    readers.push_back(std::make_unique<TitleTextReader>("Author", title.author));
    readers.push_back(std::make_unique<TitleTextReader>("Copyright", title.copyright));
    readers.push_back(std::make_unique<TitleTextReader>("Comment", title.comment));
    readers.push_back(std::make_unique<KeywordsReader>(title.keywords));
  }
  return std::make_unique<libxml::SimpleElementReader>("TitlePage", std::move(readers));
}

// Opens the document and reads it with a "Patch" reader over `children`; false when the
// document's first node is not "Patch". Reader errors pass through.
bool ReadPatch(const PatchURI& location,
               std::vector<std::unique_ptr<libxml::ElementReader>> children) {
  Reader reader(location.GetPath());
  std::string name;
  reader.GetName(name);
  if (name != "Patch") return false;
  if (!reader.MoveToFirstElement()) return false;
  libxml::SimpleElementReader patch("Patch", std::move(children));
  patch.Read(reader);
  return true;
}

}  // namespace

// ---- documents ----

void XMLSettings::Write(const SoundSettings& settings, const PatchURI& location) {
  try {
    XmlWriterCursor cursor("Patch");
    const PatchTitlePage& title = settings.GetTitlePage();
    std::vector<std::unique_ptr<libxml::ElementWriter>> writers;
    writers.push_back(std::make_unique<TitleTextWriter>("Name", title.name));
    writers.push_back(std::make_unique<TitleTextWriter>("Author", title.author));
    writers.push_back(std::make_unique<TitleTextWriter>("Copyright", title.copyright));
    writers.push_back(std::make_unique<TitleTextWriter>("Comment", title.comment));
    writers.push_back(std::make_unique<KeywordsWriter>(title.keywords));
    libxml::SimpleElementWriter titlePage("TitlePage", std::move(writers));
    titlePage.Write(cursor);
    if (fRoot) {
      WriteState state{settings, cursor};
      fRoot->Write(state);
    }
    libxml::XmlDocument document(cursor.Release());
    document.SetCompressionMode(1);
    if (document.Save(location.GetPath()) < 0) throw SettingsIOError();
  } catch (...) {
    throw SettingsIOError();
  }
}

void XMLSettings::Read(SoundSettings& settings, const PatchURI& location) {
  try {
    std::vector<std::unique_ptr<libxml::ElementReader>> children;
    children.push_back(TitlePageReader(settings.GetTitlePage(), false));
    if (fRoot)
      children.push_back(std::make_unique<SettingsReader>(fRoot->GetName(), *fRoot, settings));
    if (!ReadPatch(location, std::move(children))) throw SettingsIOError();
  } catch (...) {
    throw SettingsIOError();
  }
}

bool XMLSettings::ReadTitle(const SoundDef&, PatchTitlePage& title, const PatchURI& location) {
  try {
    std::vector<std::unique_ptr<libxml::ElementReader>> children;
    children.push_back(TitlePageReader(title, true));
    return ReadPatch(location, std::move(children));
  } catch (...) {
    return false;
  }
}

void XMLSettings::GetPropertyIDs(std::vector<int32_t>& ids) {
  ids.clear();
  if (fRoot) fRoot->CollectPropertyIDs(ids);
}

}  // namespace VEXA_QXR_Lumora::XMLSettingsIO
