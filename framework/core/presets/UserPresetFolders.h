#pragma once
// Where a product's user presets live: the user's own folder under the documents folder and
// the folder shared by every user under the public documents folder, each
// ".../ZUN Presets/VEXA/<product>".
#include <string>
#include <vector>

#include "win/WideString.h"

namespace VexaPluginFramework {

struct UserPresetFolders {
  WideString user;    // documents/ZUN Presets/VEXA/<preset-folder name>
  WideString shared;  // public documents/ZUN Presets/VEXA/<product name>
};

UserPresetFolders MakeUserPresetFolders(const WideString& presetFolderName,
                                        const WideString& productName);

// Makes the folder and every missing parent; true when it exists afterwards. A name that
// exists as a file is not a folder: false.
bool CreatePresetFolder(const WideString& folder);

}  // namespace VexaPluginFramework
