#pragma once
// The plug-in's description in this framework generation: a manager of variants (one per
// channel format) sorted by key, the class identity, and the parameter maps the class object
// answers from.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "qz7/parameters/ParameterMgr.h"
#include "win/WideString.h"

namespace qz7 {

// Maker and product codes, each a four-character code.
struct ClassKey {
  int32_t maker = 0;
  int32_t product = 0;
};

// A category type and, when not empty, the category indices the class lists instead.
struct CategoryRecord {
  int32_t type = 0;
  std::vector<int32_t> indices;
};

// The class's category names: the type's name alone when the record lists no indices, else
// one name per listed index, in list order.
std::vector<WideString> CategoryNames(const CategoryRecord& category);

class VariantInfoMgr {
 public:
  VariantInfoMgr(ClassKey key, CategoryRecord category, WideString name,
                 std::optional<int32_t> bypassID = std::nullopt);
  virtual ~VariantInfoMgr() = default;
  VariantInfoMgr(const VariantInfoMgr&) = delete;
  VariantInfoMgr& operator=(const VariantInfoMgr&) = delete;

  // Inserts at the key's sorted place and calls the add hook; a variant whose key is already
  // present is dropped.
  void AddVariant(std::unique_ptr<VariantInfo> variant);
  // Throws std::out_of_range for a key that names no variant.
  VariantInfo& FindByKey(int32_t key) const;
  VariantInfo* FindVariant(int32_t key) const;
  int32_t CountVariants() const { return static_cast<int32_t>(fVariants.size()); }
  // Throws std::out_of_range past the end.
  int32_t GetVariantKey(int32_t index) const;

  int32_t GetMakerCode() const { return fKey.maker; }
  int32_t GetProductCode() const { return fKey.product; }
  const CategoryRecord& GetCategory() const { return fCategory; }
  const WideString& GetName() const { return fName; }
  const std::optional<int32_t>& GetBypassID() const { return fBypassID; }

 protected:
  virtual void VariantAdded(VariantInfo& variant) { (void)variant; }

 private:
  std::vector<std::unique_ptr<VariantInfo>> fVariants;  // sorted by key
  ClassKey fKey;
  CategoryRecord fCategory;
  WideString fName;
  std::optional<int32_t> fBypassID;
};

// Adds the class's parameter list and the maps of every parameter the variants define.
class ZunVariantInfoMgr : public VariantInfoMgr {
 public:
  ZunVariantInfoMgr(ClassKey key, CategoryRecord category, WideString name, int32_t managerInteger,
                    std::vector<int32_t> parameterIDs);

  int32_t CountParameters() const { return static_cast<int32_t>(fParameterIDs.size()); }
  // Throws std::out_of_range past the end.
  int32_t GetParameterID(int32_t index) const;
  const std::vector<int32_t>& GetParameterIDs() const { return fParameterIDs; }
  int32_t GetManagerInteger() const { return fManagerInteger; }

  // Null for an identifier the map does not hold.
  ParameterDef* FindPublic(int32_t id) const;
  ParameterDef* FindAny(int32_t id) const;
  bool ParameterBelongs(int32_t variantKey, int32_t id) const;
  // Identifiers pass unchanged in this product.
  virtual int32_t TranslateID(int32_t id) const { return id; }

 protected:
  void VariantAdded(VariantInfo& variant) override;

 private:
  using Map = std::vector<std::pair<int32_t, ParameterDef*>>;
  static void InsertSorted(Map& map, int32_t id, ParameterDef* definition);
  static ParameterDef* Find(const Map& map, int32_t id);

  std::vector<int32_t> fParameterIDs;
  Map fAll;
  Map fPublic;
  int32_t fManagerInteger;
  bool fUntranslated = true;
};

class EffectVariantInfoMgr : public ZunVariantInfoMgr {
 public:
  using ZunVariantInfoMgr::ZunVariantInfoMgr;
};

}  // namespace qz7
