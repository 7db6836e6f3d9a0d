#include "qz7/patches/xml/XmlWriter.h"

#include <libxml/entities.h>
#include <libxml/tree.h>

#include <new>

#include "qz7/patches/ReplaceFile.h"
#include "qz7/patches/xml/QuietErrors.h"

namespace libxml {

namespace {

const xmlChar* X(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// U+FFFE and U+FFFF are no XML characters either: one of them in an attribute makes the whole
// file unreadable.
bool IsNonCharacter(const std::string& text, size_t at) {
  return text.compare(at, 2, "\xEF\xBF") == 0 && at + 2 < text.size() &&
         (text[at + 2] == '\xBE' || text[at + 2] == '\xBF');
}

std::string XmlChars(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (IsNonCharacter(text, i))
      i += 2;
    else if (u >= 0x20 || u == '\t' || u == '\n' || u == '\r')
      out += text[i];
  }
  return out;
}

void SetEncodedContent(xmlNodePtr node, const std::string& text) {
  xmlChar* encoded = xmlEncodeEntitiesReentrant(node->doc, X(XmlChars(text)));
  if (!encoded) throw std::bad_alloc();
  xmlNodeSetContent(node, encoded);
  xmlFree(encoded);
}

}  // namespace

XmlWriterCursor::~XmlWriterCursor() {
  if (fRoot) xmlFreeNode(fRoot);
}

xmlNodePtr XmlWriterCursor::AddChild(const std::string& name) {
  xmlNodePtr node =
      fRoot ? xmlNewChild(fCurrent, nullptr, X(name), nullptr) : xmlNewNode(nullptr, X(name));
  if (!node) throw std::bad_alloc();
  if (!fRoot) fRoot = node;
  fCurrent = node;
  return node;
}

void XmlWriterCursor::MoveToParent() {
  if (fCurrent && fCurrent->parent && fCurrent->parent->type == XML_ELEMENT_NODE)
    fCurrent = fCurrent->parent;
}

void XmlWriterCursor::SetAttribute(const std::string& name, const std::string& value) {
  if (!xmlSetProp(fCurrent, X(name), X(XmlChars(value)))) throw std::bad_alloc();
}

xmlNodePtr XmlWriterCursor::AddTextElement(const std::string& name, const std::string& text) {
  xmlNodePtr element = AddChild(name);
  MoveToParent();
  SetEncodedContent(element, text);
  return element;
}

void XmlWriterCursor::AddText(const std::string& text) { SetEncodedContent(fCurrent, text); }

xmlNodePtr XmlWriterCursor::Release() {
  xmlNodePtr root = fRoot;
  fRoot = fCurrent = nullptr;
  return root;
}

XmlWriterCursor::Guard::Guard(XmlWriterCursor& cursor)
    : fCursor(cursor),
      fCurrent(cursor.fCurrent),
      fLastChild(cursor.fCurrent ? cursor.fCurrent->last : nullptr),
      fHadRoot(cursor.fRoot != nullptr) {}

XmlWriterCursor::Guard::~Guard() {
  if (fKept) return;
  if (!fHadRoot) {
    if (fCursor.fRoot) xmlFreeNode(fCursor.fRoot);
    fCursor.fRoot = fCursor.fCurrent = nullptr;
    return;
  }
  xmlNodePtr added = fLastChild ? fLastChild->next : fCurrent->children;
  while (added) {
    xmlNodePtr next = added->next;
    xmlUnlinkNode(added);
    xmlFreeNode(added);
    added = next;
  }
  fCursor.fCurrent = fCurrent;
}

XmlDocument::XmlDocument(xmlNodePtr root) : fDocument(xmlNewDoc(X("1.0"))) {
  if (!fDocument) {
    xmlFreeNode(root);
    throw std::bad_alloc();
  }
  fDocument->encoding = xmlStrdup(X("UTF-8"));
  if (root) xmlDocSetRootElement(fDocument, root);
}

XmlDocument::~XmlDocument() { xmlFreeDoc(fDocument); }

void XmlDocument::AddDocumentType(const std::string& name, const std::string& publicID,
                                  const std::string& systemID) {
  xmlDtdPtr dtd = xmlCreateIntSubset(fDocument, X(name), publicID.empty() ? nullptr : X(publicID),
                                     systemID.empty() ? nullptr : X(systemID));
  if (!dtd) throw std::bad_alloc();
  // xmlCreateIntSubset already places the declaration first among the document's children.
}

void XmlDocument::SetCompressionMode(int mode) { xmlSetDocCompressMode(fDocument, mode); }

int XmlDocument::Save(const std::string& path) {
  const std::string partial = VEXA_QXR_Lumora::PartialFileName(path);
  QuietErrors quiet;
  const int written = xmlSaveFormatFileEnc(partial.c_str(), fDocument, "UTF-8", fFormat);
  return VEXA_QXR_Lumora::ReplaceFile(partial, path, written >= 0) ? written : -1;
}

}  // namespace libxml
