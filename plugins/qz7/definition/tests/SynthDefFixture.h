#pragma once
// One synth definition for all tests of a binary, and its default patch document on disk.
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "DefinitionFixture.h"
#include "core/bundle/PathText.h"
#include "qz7/definition/AnalogSynthDef.h"
#include "qz7/patches/PatchURI.h"
#include "qz7/patches/SoundSettings.h"

namespace deftest {

inline AnalogSynth::Def& SynthDef() {
  static AppDataScope scope;
  return AnalogSynth::Def::Register(FSBundle());
}

// Writes `settings` as a patch document named `stem` and answers the file written.
inline std::filesystem::path WritePatch(const SoundSettings& settings, const std::string& stem) {
  static vexatest::TempDir folder{"qz7synthdef"};
  const auto uri = MakePatchURI(PathToWide(folder.Path() / stem));
  SynthDef().WriteSettings(settings, *uri);
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (entry.path().stem() == stem) return entry.path();
  }
  return {};
}

// The standard output of a shell command (xmllint).
inline std::string RunTool(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (pclose(pipe) != 0) out += "<failed>";
  }
  return out;
}

inline std::string XPath(const std::filesystem::path& file, const std::string& expression) {
  auto out = RunTool("xmllint --xpath '" + expression + "' '" + file.string() + "' 2>&1");
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The element names of the first `count` children of `parent`, each followed by ",".
inline std::string ChildNames(const std::filesystem::path& file, const std::string& parent,
                              int count) {
  std::string names;
  for (int i = 1; i <= count; ++i) {
    names += XPath(file, "name(" + parent + "/*[" + std::to_string(i) + "])") + ",";
  }
  return names;
}

// Reads the patch document back and compares the values of `ids` with `written`.
inline void ExpectReadBack(const std::filesystem::path& file, const SoundSettings& written,
                           std::initializer_list<PropertyID> ids) {
  const auto read = SynthDef().ReadSettings(*MakePatchURI(PathToWide(file)));
  for (const PropertyID id : ids) {
    EXPECT_EQ(read->GetScalarValue(id), written.GetScalarValue(id)) << id;
  }
}

// One changed value per patch document: the text at `group` + path, and the value read back.
struct ElementCase {
  PropertyID id;
  float value;
  std::string path;
  std::string text;
};

inline void ExpectElements(const std::string& group, const std::string& stem,
                           std::initializer_list<ElementCase> cases) {
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + c.text);
    std::unique_ptr<SoundSettings> settings(SynthDef().CreateSettings(1));
    settings->SetScalarValue(c.id, c.value);
    const auto file = WritePatch(*settings, stem + std::to_string(count++));
    EXPECT_EQ(XPath(file, "string(" + group + c.path + ")"), c.text);
    ExpectReadBack(file, *settings, {c.id});
  }
}

}  // namespace deftest
