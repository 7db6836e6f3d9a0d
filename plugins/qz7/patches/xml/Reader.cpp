#include "qz7/patches/xml/Reader.h"

#include <libxml/xmlreader.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "qz7/patches/xml/QuietErrors.h"

namespace libxml {

namespace {

[[noreturn]] void MoveFailed() {
  throw std::runtime_error("libxml::Reader: error moving to next node");
}

// Copies a string libxml2 handed over and frees it; null gives an empty string.
void Take(xmlChar* text, std::string& out) {
  out.clear();
  if (!text) return;
  out = reinterpret_cast<const char*>(text);
  xmlFree(text);
}

void DropError(void*, const char*, xmlParserSeverities, xmlTextReaderLocatorPtr) {}

}  // namespace

// Patch files come from users and from other machines: never fetch anything from the network
// while reading one.
Reader::Reader(const std::string& path) {
  QuietErrors quiet;
  fReader = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET);
  if (!fReader) throw std::runtime_error("libxml::Reader: can't open file");
  xmlTextReaderSetErrorHandler(fReader, &DropError, nullptr);
  const int result = xmlTextReaderRead(fReader);
  if (result == 1) return;
  xmlFreeTextReader(fReader);
  fReader = nullptr;
  // libxml2 reports an empty file as a parse error; it holds no XML either way.
  std::error_code ec;
  if (result < 0 && std::filesystem::file_size(path, ec) != 0) MoveFailed();
  throw std::runtime_error("libxml::Reader: file not xml");
}

Reader::~Reader() {
  if (fReader) xmlFreeTextReader(fReader);
}

bool Reader::Read() {
  QuietErrors quiet;
  const int result = xmlTextReaderRead(fReader);
  if (result < 0) MoveFailed();
  return result == 1;
}

int Reader::GetNodeType() const { return xmlTextReaderNodeType(fReader); }
int Reader::GetDepth() const { return xmlTextReaderDepth(fReader); }
void Reader::GetName(std::string& name) const { Take(xmlTextReaderName(fReader), name); }
void Reader::GetValue(std::string& value) const { Take(xmlTextReaderValue(fReader), value); }
bool Reader::IsEmptyElement() const { return xmlTextReaderIsEmptyElement(fReader) != 0; }

bool Reader::GetAttribute(const std::string& name, std::string& value) const {
  xmlChar* found =
      xmlTextReaderGetAttribute(fReader, reinterpret_cast<const xmlChar*>(name.c_str()));
  Take(found, value);
  return found != nullptr;
}

bool Reader::MoveToNextAttribute() { return xmlTextReaderMoveToNextAttribute(fReader) == 1; }
void Reader::MoveToElement() { xmlTextReaderMoveToElement(fReader); }

bool Reader::MoveToFirstElement() {
  while (GetNodeType() != kElement)
    if (!Read()) return false;
  return true;
}

bool Reader::SkipElement() {
  if (IsEmptyElement()) return true;
  const int depth = GetDepth();
  while (Read())
    if (GetNodeType() == kEndElement && GetDepth() == depth) return true;
  return false;
}

}  // namespace libxml
