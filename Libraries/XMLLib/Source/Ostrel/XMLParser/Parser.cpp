#include "Ostrel/XMLParser/Parser.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <cstring>

#include "core/text/UtfConvert.h"

namespace Ostrel {
namespace {

// Text the writer uses for content that is a single space (which readers would drop).
constexpr std::string_view kSpaceEncode = "XML_SPACE_ENCODE";

// libxml2 strings the caller must free, freed also when a conversion throws.
struct XmlString {
  xmlChar* text;
  ~XmlString() {
    if (text) xmlFree(text);
  }
};

std::string AsString(const xmlChar* text) {
  return text ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

Parser::Parser(std::istream& input, bool validate) : input_(input), validate_(validate) { Open(); }

Parser::~Parser() {
  if (reader_) xmlFreeTextReader(reader_);
}

void Parser::Fail() { throw kParseError; }

void Parser::Open() {
  // Entities are not substituted by libxml2 itself: with substitution on it loads external
  // entities from any file or URL a document names. Internal entities are expanded by GetText
  // instead. No DTD is loaded or validated for the same reason, whatever `validate_` asks.
  const int options = XML_PARSE_NONET;
  reader_ = xmlReaderForIO(&Parser::ReadStream, nullptr, this, nullptr, nullptr, options);
  if (!reader_) Fail();
  state_ = kDocument;
  depth_ = 0;
  atEnd_ = false;
  keptNode_ = false;
  errorCode_ = -1;
  errorLine_ = 0;
  xmlTextReaderSetErrorHandler(
      reader_,
      [](void* arg, const char* message, xmlParserSeverities severity,
         xmlTextReaderLocatorPtr locator) {
        OnError(arg, message, static_cast<int>(severity), locator);
      },
      this);
}

int Parser::ReadStream(void* context, char* buffer, int n) {
  auto* self = static_cast<Parser*>(context);
  if (n <= 0) return 0;
  self->input_.read(buffer, n);
  return static_cast<int>(self->input_.gcount());
}

void Parser::OnError(void* arg, const char*, int severity, void* locator) {
  auto* self = static_cast<Parser*>(arg);
  int32_t code = -1;
  switch (severity) {
    case XML_PARSER_SEVERITY_VALIDITY_WARNING: code = 4; break;
    case XML_PARSER_SEVERITY_VALIDITY_ERROR: code = 5; break;
    case XML_PARSER_SEVERITY_WARNING: code = 3; break;
    case XML_PARSER_SEVERITY_ERROR: code = 2; break;
    default: break;
  }
  const int line =
      locator ? xmlTextReaderLocatorLineNumber(static_cast<xmlTextReaderLocatorPtr>(locator)) : 0;
  if (code != -1) {
    self->errorCode_ = code;
    self->errorLine_ = line;
  } else if (self->errorCode_ != -1) {
    self->errorLine_ = line;
  }
}

void Parser::CheckError() const {
  if (errorCode_ != -1) Fail();
}

bool Parser::ReadNode(int32_t& type, bool keepProcessingInstructions) {
  for (;;) {
    if (!keptNode_) {
      const int r = xmlTextReaderRead(reader_);
      CheckError();
      if (r == -1) Fail();
      if (r == 0) return false;
    }
    keptNode_ = false;
    const int t = xmlTextReaderNodeType(reader_);
    CheckError();
    if (t == -1) Fail();
    if (t == kProcessingInstruction && !keepProcessingInstructions) continue;
    type = t;
    return true;
  }
}

bool Parser::IsEmptyElement() {
  const int empty = xmlTextReaderIsEmptyElement(reader_);
  CheckError();
  if (empty == -1) Fail();
  return empty != 0;
}

void Parser::FinishElement() {
  --depth_;
  atEnd_ = false;
  state_ = depth_ > 0 ? kContent : kDocument;
}

bool Parser::DoDownToChild() {
  if (atEnd_ || state_ == kEnd) {
    state_ = kEnd;
    return false;
  }
  int32_t type = 0;
  while (ReadNode(type, false)) {
    switch (type) {
      case kElement:
        state_ = kStart;
        ++depth_;
        atEnd_ = IsEmptyElement();
        return true;
      case kText:
      case kCData:
        state_ = kContent;
        keptNode_ = true;
        return false;
      case kEndElement: state_ = kEnd; return false;
      default: break;
    }
  }
  return false;
}

XmlQName Parser::GetElementName() const {
  XmlQName name;
  name.localName = AsString(xmlTextReaderConstLocalName(reader_));
  name.namespaceURI = AsString(xmlTextReaderConstNamespaceUri(reader_));
  return name;
}

void Parser::SetFilter(std::unique_ptr<ElementFilter> filter) { filter_ = std::move(filter); }

bool Parser::FindElement(const XmlQName& name) {
  for (;;) {
    if (!DoDownToChild()) return false;
    XmlQName found = GetElementName();
    if (filter_ && filter_->Skip(found)) {
      LeaveElement();
      continue;
    }
    if (found.namespaceURI == name.namespaceURI && found.localName == name.localName) return true;
    LeaveElement();
  }
}

bool Parser::GetAttribute(const XmlQName& name, WideString& out) {
  const auto* local = reinterpret_cast<const xmlChar*>(name.localName.c_str());
  XmlString value{
      name.namespaceURI.empty()
          ? xmlTextReaderGetAttribute(reader_, local)
          : xmlTextReaderGetAttributeNs(
                reader_, local, reinterpret_cast<const xmlChar*>(name.namespaceURI.c_str()))};
  if (!value.text) return false;
  const char* bytes = reinterpret_cast<const char*>(value.text);
  WideString converted;
  Utf8ToUtf16(bytes, std::strlen(bytes), converted);
  out = std::move(converted);
  return true;
}

void Parser::AppendEntityText(std::string& collected) {
  // The node's content is the entity's replacement text with nested internal entities
  // expanded; an external entity was never loaded and reads as nothing.
  xmlNodePtr node = xmlTextReaderCurrentNode(reader_);
  if (!node) return;
  XmlString content{xmlNodeGetContent(node)};
  if (content.text) collected += reinterpret_cast<const char*>(content.text);
}

WideString Parser::GetText() {
  WideString result;
  if (atEnd_ || state_ == kEnd) {
    state_ = kEnd;
    return result;
  }
  std::string collected;
  bool any = false;
  int32_t type = 0;
  while (ReadNode(type, true)) {
    if (type == kText || type == kCData) {
      state_ = kContent;
      collected += AsString(xmlTextReaderConstValue(reader_));
      any = true;
    } else if (type == kEntityReference) {
      state_ = kContent;
      AppendEntityText(collected);
      any = true;
    } else if (type == kElement) {
      state_ = kContent;
      keptNode_ = true;
      break;
    } else if (type == kEndElement) {
      state_ = kEnd;
      if (collected == kSpaceEncode) collected = " ";
      break;
    } else if (any) {
      break;
    }
  }
  Utf8ToUtf16(collected.data(), collected.size(), result);
  return result;
}

void Parser::LeaveElement() {
  if (atEnd_ || state_ == kEnd) {
    FinishElement();
    return;
  }
  int32_t nesting = 1;
  int32_t type = 0;
  while (ReadNode(type, false)) {
    if (type == kElement) {
      if (!IsEmptyElement()) ++nesting;
    } else if (type == kEndElement) {
      if (--nesting == 0) {
        FinishElement();
        return;
      }
    }
  }
}

}  // namespace Ostrel
