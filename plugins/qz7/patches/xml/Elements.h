#pragma once
// Trees of element readers and writers, one object per element name. A reader hands each child
// element to the child reader that matches it and skips the others with their content; a
// writer adds its element, its attributes and content, then its children, each child in a
// guard of its own so that a failing child is left out and its siblings still go out.
#include <memory>
#include <string>
#include <vector>

#include "qz7/patches/xml/Reader.h"

namespace libxml {

class XmlWriterCursor;

class ElementBase {
 public:
  explicit ElementBase(std::string name) : fName(std::move(name)) {}
  virtual ~ElementBase() = default;
  virtual const std::string& GetName() const { return fName; }

 private:
  std::string fName;
};

class ElementReader : public virtual ElementBase {
 public:
  // The reader stands on this element's start; on return it stands on the element's end (or
  // on the empty element itself).
  virtual void Read(Reader& reader) = 0;
  virtual bool Matches(Reader& reader) const;
};

class SimpleElementReaderBase : public ElementReader {
 public:
  void Read(Reader& reader) override;
  virtual void HandleText(const std::string& /*text*/) {}
  virtual void HandleAttribute(const std::string& /*name*/, const std::string& /*value*/) {}
  virtual ElementReader* FindChildReader(Reader& reader) const = 0;
  virtual size_t GetAttributeNameCount() const = 0;
  virtual const std::string& GetAttributeName(size_t index) const = 0;
};

class SimpleElementReader : public SimpleElementReaderBase {
 public:
  explicit SimpleElementReader(const std::string& name) : ElementBase(name) {}
  SimpleElementReader(const std::string& name, std::vector<std::unique_ptr<ElementReader>> children)
      : ElementBase(name), fChildren(std::move(children)) {}

  ElementReader* FindChildReader(Reader& reader) const override;
  size_t GetAttributeNameCount() const override { return fAttributeNames.size(); }
  const std::string& GetAttributeName(size_t index) const override;

 private:
  std::vector<std::unique_ptr<ElementReader>> fChildren;
  std::vector<std::string> fAttributeNames;
};

// An element holding a list of items of one name, each with text: <Keywords><Keyword>a</Keyword>
// <Keyword>b</Keyword></Keywords>.
class RepeatingElementReader : public ElementReader {
 public:
  RepeatingElementReader(const std::string& name, std::string itemName)
      : ElementBase(name), fItemName(std::move(itemName)) {}

  void Read(Reader& reader) override;
  virtual void Begin(Reader& /*reader*/) {}
  virtual void HandleItemText(const std::string& text) = 0;
  virtual void End() {}

 private:
  std::string fItemName;
};

class ElementWriter : public virtual ElementBase {
 public:
  virtual void Write(XmlWriterCursor& cursor) = 0;
};

class SimpleElementWriterBase : public ElementWriter {
 public:
  void Write(XmlWriterCursor& cursor) override;
  virtual void WriteContent(XmlWriterCursor& /*cursor*/) {}
  virtual void WriteAttribute(XmlWriterCursor& /*cursor*/, const std::string& /*name*/) {}
  virtual size_t GetChildCount() const = 0;
  virtual ElementWriter& GetChild(size_t index) const = 0;
  virtual size_t GetAttributeNameCount() const = 0;
  virtual const std::string& GetAttributeName(size_t index) const = 0;
};

class SimpleElementWriter : public SimpleElementWriterBase {
 public:
  explicit SimpleElementWriter(const std::string& name) : ElementBase(name) {}
  SimpleElementWriter(const std::string& name, std::vector<std::unique_ptr<ElementWriter>> children)
      : ElementBase(name), fChildren(std::move(children)) {}

  size_t GetChildCount() const override { return fChildren.size(); }
  ElementWriter& GetChild(size_t index) const override;
  size_t GetAttributeNameCount() const override { return fAttributeNames.size(); }
  const std::string& GetAttributeName(size_t index) const override;

 protected:
  std::vector<std::string> fAttributeNames;

 private:
  std::vector<std::unique_ptr<ElementWriter>> fChildren;
};

}  // namespace libxml
