#pragma once
// The engine-facing interface object a definition owns. Its operations come with the sound
// factory; so far it only knows its definition.
namespace VEXA_QXR_Lumora {

class SoundDef;

class SoundDefGlue {
 public:
  explicit SoundDefGlue(SoundDef& definition) : fDefinition(definition) {}
  virtual ~SoundDefGlue() = default;
  SoundDefGlue(const SoundDefGlue&) = delete;
  SoundDefGlue& operator=(const SoundDefGlue&) = delete;

  SoundDef& GetDefinition() const { return fDefinition; }

 private:
  SoundDef& fDefinition;
};

}  // namespace VEXA_QXR_Lumora
