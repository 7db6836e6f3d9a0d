#pragma once
// A forward pass over an XML file through libxml2's streaming text reader: only the current
// node is held, never a tree. Gzip-compressed files read like plain ones. Every failure is a
// std::runtime_error with one of the texts "libxml::Reader: can't open file",
// "libxml::Reader: error moving to next node", "libxml::Reader: file not xml".
#include <string>

struct _xmlTextReader;

namespace libxml {

class Reader {
 public:
  enum NodeType : int { kElement = 1, kText = 3, kEndElement = 15 };

  // Opens the file and reads its first node.
  explicit Reader(const std::string& path);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // The next node; false at the end of the document.
  bool Read();
  int GetNodeType() const;
  int GetDepth() const;
  void GetName(std::string& name) const;
  // The text of a text node, the value of an attribute.
  void GetValue(std::string& value) const;
  bool IsEmptyElement() const;
  // False and an empty value when the element has no such attribute.
  bool GetAttribute(const std::string& name, std::string& value) const;
  bool MoveToNextAttribute();
  void MoveToElement();
  // Reads on until the current node is an element; false when the document ends first.
  bool MoveToFirstElement();
  // From an element's start to its end node (nothing for an empty element); false when the
  // document ends first.
  bool SkipElement();

 private:
  _xmlTextReader* fReader = nullptr;
};

}  // namespace libxml
