#include "gui/graphics/BundleIcons.h"

#include <exception>
#include <memory>

#include "core/module/ModuleGlobals.h"
#include "gui/graphics/Image.h"

void AddBundleIcons(CGIconSetMap& map, const BundleIconSpec* specs, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const BundleIconSpec& spec = specs[i];
    std::shared_ptr<CG::Image> image;
    try {
      const WideString path =
          VexaPluginFramework::GetBundleResourcePath(spec.image, "png", "Images");
      if (!path.empty()) image = CG::ImageWin::CreateFromFile(path);
    } catch (const std::exception&) {
      image.reset();
    }
    if (!image) continue;
    if (spec.columns > 0)
      map.AddGrid(spec.id, image, spec.columns, spec.frames);
    else
      map.Add(spec.id, image);
  }
}
