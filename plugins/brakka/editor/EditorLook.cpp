#include "EditorLook.h"

#include <exception>
#include <mutex>

#include "core/module/ModuleGlobals.h"
#include "gui/graphics/Image.h"

namespace brakka {

std::shared_ptr<CGIconSet> GetEditorIcons(int id) {
  static std::once_flag loaded;
  static CGIconSetMap icons;
  std::call_once(loaded, [] {
    struct Spec {
      int id;
      const char* image;
      int columns, frames;  // 0 columns: one picture
    };
    const Spec specs[] = {{kBackgroundIcon, "background_no_scratches", 0, 1},
                          {kSwitchIcon, "switch-v_horz", 2, 2},
                          {kKnobIcon, "knob_horz", 8, kKnobFrames}};
    for (const Spec& spec : specs) {
      std::shared_ptr<CG::Image> image;
      try {
        const WideString path =
            VexaPluginFramework::GetBundleResourcePath(spec.image, "png", "Images");
        if (!path.empty()) image = CG::ImageWin::CreateFromFile(path);
      } catch (const std::exception&) {
        image.reset();  // a missing or broken image leaves its set empty
      }
      if (!image) continue;
      if (spec.columns > 0)
        icons.AddGrid(spec.id, image, spec.columns, spec.frames);
      else
        icons.Add(spec.id, image);
    }
  });
  return icons.Get(id);
}

Text::TextDrawer::Settings MakeLabelSettings(std::shared_ptr<Text::Style> style,
                                             int verticalAlignment) {
  Text::TextDrawer::Settings s;
  s.style = std::move(style);
  s.justification = 2;
  s.verticalAlignment = verticalAlignment;
  s.metricsMode = 1;
  s.truncationMode = 1;
  s.verticalOffset = 0.0f;
  return s;
}

}  // namespace brakka
