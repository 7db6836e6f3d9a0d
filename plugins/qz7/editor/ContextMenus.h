#pragma once
// Context menus of the editor's panes: a handler builds its items into one shared menu,
// each item tagged, and performs the tag the user chose. The copy and randomize handlers act
// on the sound through its editor interface.
#include <cstdint>
#include <memory>

#include "core/strings/LocalStr.h"
#include "gui/menumodel/Menu.h"
#include "gui/pane/PaneSupport.h"

namespace LocalizedStrings {
#define QZ7_PopupStrings(S)                                                         \
  S(kEnable, "Enable the current modulation source")                                \
  S(kDisable, "Disable the current modulation source")                              \
  S(kDisableAll, "Disable all modulation sources")                                  \
  S(kSwap, "Swap current modulation range")                                         \
  S(kInvert, "Invert current modulation range")                                     \
  S(kInvertAll, "Invert all modulation ranges")                                     \
  S(kRandomizeBase, "Randomize base value")                                         \
  S(kRandomizeAll, "Randomize base and modulations")                                \
  S(kLearnCC, "Learn controller mapping")                                           \
  S(kForgetCC, "Forget controller mapping")                                         \
  S(kCopyParam, "Copy this value to the other sections")                            \
  S(kCopyParamAndMods, "Copy this value and its modulations to the other sections") \
  S(kCopySection, "Copy this section to the other sections")                        \
  S(kRandomizeSection, "Randomize base values")                                     \
  S(kRandomizeSectionAll, "Randomize base values and modulations")                  \
  S(kDisableAllDestinations, "Disable all modulation destinations")                 \
  S(kDisableOneDestination, "…")
VEXA_LOCAL_INDEXED_TABLE(kPopupStrings, "Popup Strings", QZ7_PopupStrings)
}  // namespace LocalizedStrings

namespace VEXA_QXR_Lumora::AnalogSynth {
class SndInterface;
}

namespace qz7 {

using SoundEditing = VEXA_QXR_Lumora::AnalogSynth::SndInterface;

// A handler with a menu that it fills anew each time it is asked, into one menu it keeps.
// The pane's chosen item reaches Perform as the item's tag.
class ContextMenuHandler : public ::ContextMenuHandler {
 public:
  ContextMenuHandler() : fMenu(std::make_shared<Menu>(0)) {}
  // Clears the kept menu, fills it and hands it out.
  void GetMenu(std::shared_ptr<Menu>& out) override;
  virtual void Perform(int32_t tag) = 0;

  bool HasItems() override { return true; }
  bool IncludesParentItems() override { return true; }
  void DoCommand(int, int, int tag) override { Perform(tag); }
  bool WantsSeparator() override { return true; }

 protected:
  virtual void Fill(Menu& menu) = 0;

 private:
  std::shared_ptr<Menu> fMenu;
};

// Tag 0 copies the property's base value to the sibling sections, tag 1 with its modulations.
class CopyParamCMHandler final : public ContextMenuHandler {
 public:
  CopyParamCMHandler(int32_t section, int32_t id, SoundEditing* sound)
      : fSection(section), fID(id), fSound(sound) {}
  void Perform(int32_t tag) override;

 protected:
  void Fill(Menu& menu) override;

 private:
  int32_t fSection;
  int32_t fID;
  SoundEditing* fSound;
};

// Tag 0 copies the whole section to its siblings.
class CopySectionCMHandler final : public ContextMenuHandler {
 public:
  CopySectionCMHandler(int32_t section, SoundEditing* sound) : fSection(section), fSound(sound) {}
  void Perform(int32_t tag) override;

 protected:
  void Fill(Menu& menu) override;

 private:
  int32_t fSection;
  SoundEditing* fSound;
};

// Tag 0 randomizes the section's base values, tag 1 also their modulations; under a header
// with the section's title.
class RandomizeSectionCMHandler final : public ContextMenuHandler {
 public:
  RandomizeSectionCMHandler(const LocalizedStrings::LocalStr* title, int32_t section,
                            SoundEditing* sound)
      : fTitle(title), fSection(section), fSound(sound) {}
  // With the two items' own texts (null: the shared ones).
  RandomizeSectionCMHandler(const LocalizedStrings::LocalStr* title, int32_t section,
                            SoundEditing* sound, const LocalizedStrings::LocalStr* baseText,
                            const LocalizedStrings::LocalStr* allText)
      : fTitle(title), fBaseText(baseText), fAllText(allText), fSection(section), fSound(sound) {}
  void Perform(int32_t tag) override;

 protected:
  void Fill(Menu& menu) override;

 private:
  const LocalizedStrings::LocalStr* fTitle;
  const LocalizedStrings::LocalStr* fBaseText = nullptr;
  const LocalizedStrings::LocalStr* fAllText = nullptr;
  int32_t fSection;
  SoundEditing* fSound;
};

// A disabled header item: the text and a colon.
void AppendMenuHeader(Menu& menu, const WideString& text);

}  // namespace qz7
