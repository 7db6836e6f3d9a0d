#include "gui/layout/LayoutResource.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "Ostrel/XMLParser/Parser.h"
#include "core/bundle/PathText.h"
#include "core/module/ModuleGlobals.h"
#include "core/text/UtfConvert.h"

using Ostrel::XmlName;

namespace {

long ToLong(const std::string& text) {
  errno = 0;
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE) ThrowXmlParseError();
  return value;
}

int16_t ToEdge(const std::string& text) {
  long value = ToLong(text);
  // Stored in 16 bits: a value that would wrap is as wrong as a malformed one.
  if (value < INT16_MIN || value > INT16_MAX) ThrowXmlParseError();
  return static_cast<int16_t>(value);
}

int ReadIntAttribute(Ostrel::Parser& parser, const char* name) {
  WideString text;
  if (!parser.GetAttribute(XmlName(name), text)) ThrowXmlParseError();
  long value = ToLong(ToUtf8(text));
  if (value < INT_MIN || value > INT_MAX) ThrowXmlParseError();
  return static_cast<int>(value);
}

}  // namespace

void ThrowXmlParseError() { throw std::runtime_error("error parsing xml"); }

// Four integers separated by commas, white space allowed around each. Read by hand: the
// standard library's regular expressions recurse once per character, and a long number in a
// damaged file would run the stack out.
QD::Rect ParseTLBR(const WideString& text) {
  const std::string narrow = ToUtf8(text);
  const char* p = narrow.data();
  const char* const end = p + narrow.size();
  auto skipBlanks = [&] {
    while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  };
  int16_t edges[4];
  for (int i = 0; i < 4; ++i) {
    skipBlanks();
    if (i > 0) {
      if (p == end || *p != ',') ThrowXmlParseError();
      ++p;
      skipBlanks();
    }
    const char* const start = p;
    if (p != end && *p == '-') ++p;
    const char* const digits = p;
    while (p != end && *p >= '0' && *p <= '9') ++p;
    if (p == digits) ThrowXmlParseError();
    edges[i] = ToEdge(std::string(start, p));
  }
  skipBlanks();
  if (p != end) ThrowXmlParseError();
  QD::Rect r;
  r.top = edges[0];
  r.left = edges[1];
  r.bottom = edges[2];
  r.right = edges[3];
  return r;
}

LayoutResource::LayoutResource()
    : LayoutResource([](const char* name) {
        return VexaPluginFramework::GetBundleResourcePath(name, "xml", "");
      }) {}

LayoutResource::LayoutResource(Locator locate) : fLocate(std::move(locate)) {}

QD::Rect LayoutResource::GetRect(int setId, int rectId) {
  if (!fLoaded) Load("Layout");
  auto it = fRects.find({setId, rectId});
  return it == fRects.end() ? QD::Rect() : it->second;
}

void LayoutResource::Load(const char* name) {
  fLoaded = false;
  fRects.clear();
  try {
    const WideString path = fLocate ? fLocate(name) : WideString();
    if (path.empty()) throw std::runtime_error("NULL resource error");
    std::ifstream input(WideToPath(path), std::ios::binary);
    if (!input) throw std::runtime_error("OS error");
    Ostrel::Parser parser(input, false);
    while (parser.FindElement(XmlName("Layout"))) {
      while (parser.FindElement(XmlName("RectSet"))) {
        int setId = 0;
        try {
          setId = ReadIntAttribute(parser, "id");
        } catch (const std::runtime_error&) {
          parser.LeaveElement();  // a set without a usable id contributes nothing
          continue;
        }
        while (parser.FindElement(XmlName("TLBR"))) {
          try {
            const int rectId = ReadIntAttribute(parser, "id");
            const QD::Rect rect = ParseTLBR(parser.GetText());
            fRects.emplace(std::make_pair(setId, rectId), rect);  // the first one stays
          } catch (const std::runtime_error&) {
          }
          parser.LeaveElement();
        }
        parser.LeaveElement();
      }
      parser.LeaveElement();
    }
  } catch (...) {
    // Missing or malformed file: what was read so far stays, and nothing is retried.
  }
  fLoaded = true;
}
