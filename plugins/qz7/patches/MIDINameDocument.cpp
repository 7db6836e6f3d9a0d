#include "qz7/patches/MIDINameDocument.h"

#include <filesystem>
#include <system_error>

#include "core/text/UtfConvert.h"
#include "host/VexaPublicObjects.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/SoundPatchMgr.h"
#include "qz7/patches/xml/XmlWriter.h"

namespace VEXA_QXR_Lumora {

namespace {

constexpr const char* kMaker = "VEXA";
constexpr const char* kPublicID = "-//MIDI Manufacturers Association//DTD MIDINameDocument 1.0//EN";
constexpr const char* kSystemID = "http://www.midi.org/dtds/MIDINameDocument10.dtd";

}  // namespace

bool WriteMIDINameDocument(const SoundPatchMgr& manager, const WideString& path) {
  const std::string target = ToUtf8(path);
  try {
    libxml::XmlWriterCursor cursor("MIDINameDocument");
    cursor.AddTextElement("Author", kMaker);
    cursor.AddChild("MasterDeviceNames");
    cursor.AddTextElement("Manufacturer", kMaker);
    cursor.AddTextElement("Model", ToUtf8(manager.GetDefinition().GetName()));
    manager.WriteDeviceMode(cursor);
    libxml::XmlDocument document(cursor.Release());
    document.AddDocumentType("MIDINameDocument", kPublicID, kSystemID);
    // The product's own folder: a store without the user's copy has not made it yet.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    if (document.Save(target) >= 0) return true;
  } catch (const std::exception&) {
  }
  const std::string message = "the MIDI Name Document \"" + target + "\" was not written";
  x_Vexa_DebugMessage("VEXA_QXR_Lumora::SoundDef", message.c_str());
  return false;
}

}  // namespace VEXA_QXR_Lumora
