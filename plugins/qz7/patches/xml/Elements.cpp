#include "qz7/patches/xml/Elements.h"

#include <stdexcept>

#include "qz7/patches/xml/XmlWriter.h"

namespace libxml {

namespace {

template <typename T>
const T& At(const std::vector<T>& list, size_t index) {
  if (index >= list.size()) throw std::out_of_range("invalid vector<T> subscript");
  return list[index];
}

}  // namespace

bool ElementReader::Matches(Reader& reader) const {
  std::string name;
  reader.GetName(name);
  return name == GetName();
}

void SimpleElementReaderBase::Read(Reader& reader) {
  std::string text;
  for (size_t i = 0; i < GetAttributeNameCount(); ++i) {
    const std::string& name = GetAttributeName(i);
    if (reader.GetAttribute(name, text)) HandleAttribute(name, text);
  }
  if (reader.IsEmptyElement()) return;
  const int depth = reader.GetDepth();
  while (reader.Read()) {
    const int type = reader.GetNodeType();
    if (type == Reader::kEndElement && reader.GetDepth() == depth) return;
    if (type == Reader::kText) {
      reader.GetValue(text);
      HandleText(text);
    } else if (type == Reader::kElement) {
      if (ElementReader* child = FindChildReader(reader))
        child->Read(reader);
      else
        reader.SkipElement();
    }
  }
}

ElementReader* SimpleElementReader::FindChildReader(Reader& reader) const {
  for (const auto& child : fChildren)
    if (child->Matches(reader)) return child.get();
  return nullptr;
}

const std::string& SimpleElementReader::GetAttributeName(size_t index) const {
  return At(fAttributeNames, index);
}

void RepeatingElementReader::Read(Reader& reader) {
  if (reader.IsEmptyElement()) return;
  Begin(reader);
  const int depth = reader.GetDepth();
  bool inItem = false;
  std::string text;
  while (reader.Read()) {
    const int type = reader.GetNodeType();
    if (type == Reader::kEndElement) {
      if (reader.GetDepth() == depth) break;
      inItem = false;
    } else if (type == Reader::kElement) {
      // An empty item has no end node that would clear the mark.
      if (reader.GetDepth() == depth + 1 && !reader.IsEmptyElement()) {
        reader.GetName(text);
        if (text == fItemName) inItem = true;
      }
    } else if (type == Reader::kText && inItem) {
      reader.GetValue(text);
      HandleItemText(text);
    }
  }
  End();
}

ElementWriter& SimpleElementWriter::GetChild(size_t index) const { return *At(fChildren, index); }

const std::string& SimpleElementWriter::GetAttributeName(size_t index) const {
  return At(fAttributeNames, index);
}

void SimpleElementWriterBase::Write(XmlWriterCursor& cursor) {
  XmlWriterCursor::Guard element(cursor);
  cursor.AddChild(GetName());
  for (size_t i = 0; i < GetAttributeNameCount(); ++i) WriteAttribute(cursor, GetAttributeName(i));
  WriteContent(cursor);
  for (size_t i = 0; i < GetChildCount(); ++i) {
    XmlWriterCursor::Guard child(cursor);
    try {
      GetChild(i).Write(cursor);
      child.Keep();
    } catch (...) {
      // Left out; the guard takes back what the child had added.
    }
  }
  cursor.MoveToParent();
  element.Keep();
}

}  // namespace libxml
