#pragma once
// A small forward-only XML reader over libxml2's text reader. The caller walks a document
// element by element: find the next child with a name, read an attribute or the text, leave
// the element. Every failure (the reader cannot be made, a read fails, libxml2 reported a
// warning or an error) throws the int32_t kParseError; a missing element or attribute is not
// a failure.
//
// External entities, external DTD subsets and the network are never touched: internal
// general entities are expanded by the reader itself, external ones read as nothing.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "win/WideString.h"

struct _xmlTextReader;

namespace Ostrel {

// A name to match: local name and namespace URI (empty when the element has none).
struct XmlQName {
  std::string localName;
  std::string namespaceURI;
};

inline XmlQName XmlName(std::string_view localName) { return XmlQName{std::string(localName), {}}; }

// Decides whether FindElement passes over an element without looking at its name.
class ElementFilter {
 public:
  virtual ~ElementFilter() = default;
  virtual bool Skip(const XmlQName& element) = 0;
};

class Parser {
 public:
  static constexpr int32_t kParseError = -50;

  // Cursor states.
  enum State : int32_t {
    kDocument = 0,  // at document level
    kStart = 1,     // on the start of an element just entered
    kContent = 2,   // inside an element's content
    kEnd = 3,       // at the end of the current element
  };

  // Node types of the text reader that the walk distinguishes.
  enum NodeType : int32_t {
    kElement = 1,
    kText = 3,
    kCData = 4,
    kEntityReference = 5,
    kProcessingInstruction = 7,
    kEndElement = 15,
  };

  // The stream must stay open while the parser lives.
  explicit Parser(std::istream& input, bool validate = false);
  ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // Positions the cursor on the start of the next child element with that name, skipping
  // earlier siblings with their whole content. False when the current element has no more
  // children.
  bool FindElement(const XmlQName& name);
  // The attribute of the element at the cursor; false (and `out` untouched) when absent.
  bool GetAttribute(const XmlQName& name, WideString& out);
  // The element's text and CDATA up to its first child element or its end; exactly
  // "XML_SPACE_ENCODE" reads as a single space.
  WideString GetText();
  // Moves past the end of the current element.
  void LeaveElement();

  bool DoDownToChild();
  // Advances to the next node (or reuses a kept one). False at the end of the document.
  bool ReadNode(int32_t& type, bool keepProcessingInstructions);
  // The name of the node at the reader's position.
  XmlQName GetElementName() const;

  void SetFilter(std::unique_ptr<ElementFilter> filter);

  State GetState() const { return state_; }
  int32_t GetDepth() const { return depth_; }
  int32_t GetErrorCode() const { return errorCode_; }
  int32_t GetErrorLine() const { return errorLine_; }

 private:
  void Open();
  [[noreturn]] static void Fail();
  void CheckError() const;
  bool IsEmptyElement();
  void FinishElement();
  void AppendEntityText(std::string& collected);

  static int ReadStream(void* context, char* buffer, int n);
  static void OnError(void* arg, const char* message, int severity, void* locator);

  std::istream& input_;
  std::unique_ptr<std::istream> ownedInput_;  // unused by this system's readers
  _xmlTextReader* reader_ = nullptr;
  bool validate_ = false;
  State state_ = kDocument;
  int32_t depth_ = 0;
  bool atEnd_ = false;
  bool keptNode_ = false;
  int32_t errorCode_ = -1;
  int32_t errorLine_ = 0;
  std::unique_ptr<ElementFilter> filter_;
};

}  // namespace Ostrel
