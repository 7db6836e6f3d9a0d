#pragma once
// The definition's reader and writer of patch documents, and the title page every patch
// carries.
#include <cstdint>
#include <exception>
#include <vector>

#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class PatchURI;
class SoundDef;
class SoundSettings;

struct PatchTitlePage {
  WideString name;
  WideString author;
  WideString copyright;
  WideString comment;
  WideString keywords;  // joined with ';'
};

namespace SettingsIO {

// Any failure of reading or writing a patch document.
class SettingsIOError : public std::exception {
 public:
  const char* what() const noexcept override { return "SettingsIOError"; }
};

class SettingsIO {
 public:
  virtual ~SettingsIO() = default;
  // Only the title page's name; false when the file is not a readable patch document.
  virtual bool ReadTitle(const SoundDef& definition, PatchTitlePage& title,
                         const PatchURI& location) = 0;
  virtual void Read(SoundSettings& settings, const PatchURI& location) = 0;
  virtual void Write(const SoundSettings& settings, const PatchURI& location) = 0;
  virtual void GetPropertyIDs(std::vector<int32_t>& ids) = 0;
};

}  // namespace SettingsIO
}  // namespace VEXA_QXR_Lumora
