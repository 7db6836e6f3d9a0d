#include "gui/graphics/BundleIconSets.h"

#include <exception>

#include "core/module/ModuleGlobals.h"
#include "gui/graphics/Image.h"

CGIconSetMap LoadBundleIconSets(const BundleImage* images, size_t count) {
  CGIconSetMap map;
  for (size_t i = 0; i < count; ++i) {
    const BundleImage& spec = images[i];
    std::shared_ptr<CG::Image> image;
    try {
      const WideString path =
          VexaPluginFramework::GetBundleResourcePath(spec.name, "png", "Images");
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
  return map;
}
