// Writes the factory patch folder from a plain description on standard input, through the
// definition itself, and prints the values of a written patch for the bank's check.
//
//   qz7_factory_bank write DATA   description lines on stdin:
//                                   bank N NAME / program N NAME / set ID VALUE /
//                                   author TEXT / comment TEXT / keywords TEXT
//   qz7_factory_bank dump DATA FILE   "name NAME", then "ID VALUE MIN MAX" of every property
//
// DATA is the synth's data folder: its "Wavetables" name the wavetable values, and the
// patches go to its "QZ7.patches" folder.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "core/bundle/PathText.h"
#include "qz7/definition/AnalogSynthDef.h"
#include "qz7/patches/PatchBundle.h"
#include "qz7/patches/PatchURI.h"
#include "qz7/patches/SoundPatchMgr.h"

namespace {

using namespace VEXA_QXR_Lumora;

struct Program {
  int32_t bank = -1;
  int32_t number = -1;
  std::unique_ptr<SoundSettings> settings;
};

void Store(AnalogSynth::Def& def, Program& program) {
  if (!program.settings) return;
  auto location = def.GetPatchMgr().GetBundle().CreateProgram(
      program.bank, program.number, program.settings->GetTitlePage().name);
  def.WriteSettings(*program.settings, *location);
  program.settings.reset();
}

int Write(AnalogSynth::Def& def) {
  Program program;
  int32_t bank = -1;
  std::string line;
  for (int lineNumber = 1; std::getline(std::cin, line); ++lineNumber) {
    std::istringstream in(line);
    std::string word, rest;
    in >> word;
    const auto text = [&in, &rest] {
      std::getline(in >> std::ws, rest);
      return FromUtf8(rest);
    };
    const auto fail = [&](const std::string& why) {
      std::cerr << "line " << lineNumber << ": " << why << ": " << line << "\n";
      return 1;
    };
    if (word.empty() || word[0] == '#') continue;
    if (word == "bank") {
      in >> bank;
      def.GetPatchMgr().CreateBank(bank, text());
    } else if (word == "program") {
      Store(def, program);
      if (bank < 0) return fail("a program before its bank");
      program.bank = bank;
      in >> program.number;
      program.settings.reset(def.CreateSettings(1));
      program.settings->GetTitlePage().name = text();
    } else if (!program.settings) {
      return fail("a setting before its program");
    } else if (word == "set") {
      PropertyID id = 0;
      float value = 0;
      if (!(in >> id >> value) || !def.HasProperty(id)) return fail("no such property");
      const float stored = program.settings->SetScalarValue(id, value);
      // The description must name values in range; the value grid moves them by less than a
      // millionth of the range.
      const auto* info = def.GetScalarPropertyInfo(id);
      if (std::fabs(stored - value) > 1e-6f * (info->GetMax() - info->GetMin()))
        return fail("value off its grid or range (kept as " + std::to_string(stored) + ")");
    } else if (word == "author") {
      program.settings->GetTitlePage().author = text();
    } else if (word == "comment") {
      program.settings->GetTitlePage().comment = text();
    } else if (word == "keywords") {
      program.settings->GetTitlePage().keywords = text();
    } else {
      return fail("unknown line");
    }
  }
  Store(def, program);
  return 0;
}

int Dump(AnalogSynth::Def& def, const std::string& file) {
  const auto settings = def.ReadSettings(*MakePatchURI(FromUtf8(file)));
  std::printf("name %s\n", ToUtf8(settings->GetTitlePage().name).c_str());
  for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
    const auto* info = def.GetScalarPropertyInfoByIndex(i);
    std::printf("%d %.9g %.9g %.9g\n", info->GetID(),
                static_cast<double>(settings->GetScalarValue(info->GetID())),
                static_cast<double>(info->GetMin()), static_cast<double>(info->GetMax()));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "write" && argc == 3) || (mode == "dump" && argc == 4))) {
    std::cerr << "usage: qz7_factory_bank write DATA < description | dump DATA FILE\n";
    return 2;
  }
  try {
    AnalogSynth::Def def(FSBundle::FromPath(FromUtf8(argv[2])), false);
    return mode == "write" ? Write(def) : Dump(def, argv[3]);
  } catch (const std::exception& e) {
    std::cerr << "qz7_factory_bank: " << e.what() << "\n";
    return 1;
  }
}
