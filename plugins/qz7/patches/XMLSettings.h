#pragma once
// The mapping between a sound's properties and its patch document: a tree of groups
// (elements) and parameters (attributes of their group's element, or child elements with
// text), each parameter with a codec. XMLSettings owns the tree's root and reads and writes
// "Patch" documents: the title page, then the root group. Documents are saved gzip-compressed
// (level 1); plain ones read as well.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qz7/model/PropertyID.h"
#include "qz7/patches/ParameterDescriptor.h"
#include "qz7/patches/SettingsIO.h"

namespace libxml {
class Reader;
class XmlWriterCursor;
}  // namespace libxml

namespace VEXA_QXR_Lumora::XMLSettingsIO {

struct ReadState {
  SoundSettings& settings;
  libxml::Reader& reader;
};

struct WriteState {
  const SoundSettings& settings;
  libxml::XmlWriterCursor& cursor;
};

class GroupNode;
class ParameterNode;

class Node {
 public:
  virtual ~Node() = default;
  // The reader stands on the node's element (for attributes, on the attribute).
  virtual void Read(ReadState& state) = 0;
  virtual void Write(WriteState& state) = 0;
  virtual std::string GetName() const = 0;
  virtual size_t GetChildCount() const { return 0; }
  virtual void CollectPropertyIDs(std::vector<int32_t>& ids) const = 0;
  virtual Node* GetChild(size_t /*index*/) const { return nullptr; }
  virtual GroupNode* AsGroup() { return nullptr; }
  virtual const GroupNode* AsGroup() const { return nullptr; }
  virtual ParameterNode* AsParameter() { return nullptr; }
  virtual const ParameterNode* AsParameter() const { return nullptr; }
};

class ParameterNode : public Node {
 public:
  ParameterNode(PropertyID id, std::unique_ptr<ParameterDescriptor> codec)
      : fID(id), fCodec(std::move(codec)) {}
  std::string GetName() const override { return fCodec->GetName(); }
  void CollectPropertyIDs(std::vector<int32_t>& ids) const override { ids.push_back(fID); }
  ParameterNode* AsParameter() override { return this; }
  const ParameterNode* AsParameter() const override { return this; }
  virtual bool IsAttribute() const = 0;

 protected:
  // The property's value as text when its flags let it be written; false otherwise.
  bool FormatValue(const WriteState& state, std::string& text) const;
  // Stores a read text when the property's flags let it be read.
  void StoreValue(ReadState& state, const std::string& text) const;

 private:
  PropertyID fID;
  std::unique_ptr<ParameterDescriptor> fCodec;
};

class AttributeParameterNode : public ParameterNode {
 public:
  using ParameterNode::ParameterNode;
  void Read(ReadState& state) override;
  void Write(WriteState& state) override;
  bool IsAttribute() const override { return true; }
};

class EntityParameterNode : public ParameterNode {
 public:
  using ParameterNode::ParameterNode;
  void Read(ReadState& state) override;
  void Write(WriteState& state) override;
  bool IsAttribute() const override { return false; }
};

class GroupNode : public Node {
 public:
  // index 0: a group that is not repeated.
  explicit GroupNode(std::string name, int32_t index = 0) : fName(std::move(name)), fIndex(index) {}

  void Read(ReadState& state) override;
  void Write(WriteState& state) override;
  std::string GetName() const override { return fName; }
  size_t GetChildCount() const override { return fChildren.size(); }
  void CollectPropertyIDs(std::vector<int32_t>& ids) const override;
  // std::out_of_range "invalid vector<T> subscript" past the end.
  Node* GetChild(size_t index) const override;
  GroupNode* AsGroup() override { return this; }
  const GroupNode* AsGroup() const override { return this; }

  // A group whose name repeats the last child group of that name becomes the next of a
  // repeated series ("index" 1, 2, ...). Any other repeated name is refused: the node is
  // destroyed and false answered.
  bool AddNode(std::unique_ptr<Node> node);
  void AddParameter(std::unique_ptr<ParameterNode> parameter);
  int32_t GetIndex() const { return fIndex; }

 private:
  Node* FindChild(const std::string& name, bool lastAdded, int32_t index) const;
  ParameterNode* FindParameter(const std::string& name, bool attribute) const;
  void ReadElement(ReadState& state, const std::string& name);

  std::vector<std::unique_ptr<Node>> fChildren;
  std::vector<std::unique_ptr<ParameterNode>> fParameters;
  std::string fName;
  int32_t fIndex;
};

class XMLSettings : public SettingsIO::SettingsIO {
 public:
  XMLSettings() = default;
  void SetRoot(std::unique_ptr<Node> root) { fRoot = std::move(root); }
  Node* GetRoot() const { return fRoot.get(); }

  bool ReadTitle(const SoundDef& definition, PatchTitlePage& title,
                 const PatchURI& location) override;
  void Read(SoundSettings& settings, const PatchURI& location) override;
  void Write(const SoundSettings& settings, const PatchURI& location) override;
  void GetPropertyIDs(std::vector<int32_t>& ids) override;

 private:
  std::unique_ptr<Node> fRoot;
};

}  // namespace VEXA_QXR_Lumora::XMLSettingsIO
