#pragma once
// Building an XML tree element by element (XmlWriterCursor) and saving it (XmlDocument). Texts
// are UTF-8; characters that XML 1.0 cannot hold (control characters other than tab, line feed
// and carriage return, U+FFFE and U+FFFF) are left out, so that what is written can always be
// read back.
#include <string>

struct _xmlNode;
struct _xmlDoc;

namespace libxml {

class XmlWriterCursor {
 public:
  XmlWriterCursor() = default;
  explicit XmlWriterCursor(const std::string& rootName) { AddChild(rootName); }
  ~XmlWriterCursor();  // frees a tree that was not released
  XmlWriterCursor(const XmlWriterCursor&) = delete;
  XmlWriterCursor& operator=(const XmlWriterCursor&) = delete;

  // The first element becomes the root; later ones are children of the current element. The
  // new element becomes current.
  _xmlNode* AddChild(const std::string& name);
  void MoveToParent();
  void SetAttribute(const std::string& name, const std::string& value);
  // A child element holding the text; the current element stays current.
  _xmlNode* AddTextElement(const std::string& name, const std::string& text);
  // Sets the current element's text.
  void AddText(const std::string& text);
  // Hands the tree over and empties the cursor.
  _xmlNode* Release();
  _xmlNode* GetCurrent() const { return fCurrent; }

  // Everything added while a guard lives is taken back when it ends without Keep(), and the
  // cursor returns to where it stood: a failing writer leaves nothing half written.
  class Guard {
   public:
    explicit Guard(XmlWriterCursor& cursor);
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    void Keep() { fKept = true; }

   private:
    XmlWriterCursor& fCursor;
    _xmlNode* fCurrent;
    _xmlNode* fLastChild;
    bool fHadRoot;
    bool fKept = false;
  };

 private:
  _xmlNode* fRoot = nullptr;
  _xmlNode* fCurrent = nullptr;
};

class XmlDocument {
 public:
  // Version "1.0", UTF-8, indented; takes ownership of the root.
  explicit XmlDocument(_xmlNode* root);
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // A document type declaration before the root element.
  void AddDocumentType(const std::string& name, const std::string& publicID,
                       const std::string& systemID);
  // 1: the file is saved gzip-compressed at level 1.
  void SetCompressionMode(int mode);
  // Written under a temporary name beside the file and renamed over it only when complete, so
  // an earlier file survives a failed save. Answers the bytes written, or -1 on failure.
  int Save(const std::string& path);

 private:
  _xmlDoc* fDocument;
  int fFormat = 1;
};

}  // namespace libxml
