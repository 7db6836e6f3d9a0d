#pragma once
// The bridge's user-visible texts: one "STRINGS" resource in English, German and Japanese
// compiled into the library, chosen by the user's interface language, read once into a table
// from numbers to texts.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// A text with its encoding flag (1 UTF-8, 0 Mac Roman), and the text reference the caller
// points at it just before handing it to the host.
struct StringRecord {
  std::string fText;
  int32_t fFlag = 0;
  const char* fHostText = nullptr;
  int32_t fHostFlag = 0;

  void Assign(const StringRecord& other) {
    fText = other.fText;
    fFlag = other.fFlag;
  }
  // This text followed by the other's, as UTF-8.
  void Append(const StringRecord& other);
};

namespace BundleResources {

// The text of `number`, flag 1; an empty text with flag 0 when the table lacks it.
StringRecord GetString(int32_t number);

// The table a resource's text gives: every entry "NUMBER" = "TEXT"; (the first text of a
// number stays). Raises std::out_of_range for a number beyond int32.
std::map<int32_t, std::string> ParseStrings(std::string_view text);

// The user's interface language as a language identifier (primary language in bits 0-9):
// LANGUAGE, LC_ALL, LC_MESSAGES or LANG, the first that names one; English (1033) otherwise.
uint16_t UserInterfaceLanguage();

// The resource text chosen for a language: that language, its primary language, then English.
std::string_view FindStringsResource(uint16_t language);

// Records the library's module handle once ("fBundle == nullptr" when it comes twice).
void SetBundle(void* module);
void* Bundle();          // "fBundle != nullptr" when none was recorded
void* RecordedBundle();  // the same without the report

}  // namespace BundleResources

// Hands the host a UTF-8 status text.
void ShowHostStatus(const std::string& text);
// Shows "Gathering info for " and the class name as the host's status text.
void ShowGatheringInfoStatus(const std::string& className);
