#include "gui/text/TextStyle.h"

std::shared_ptr<Text::Style> MakeTextStyle(double size, const CG::Color& color, int weight,
                                           int stretch, int slant) {
  return std::make_shared<Text::Style>("Segoe UI", weight, stretch, slant, size, color);
}

std::shared_ptr<Text::Style> MakePlainTextStyle(double size, const CG::Color& color) {
  return MakeTextStyle(size, color, 0, 0, 0);
}

std::shared_ptr<Text::Style> MakeDefaultTextStyle(double size, const CG::Color& color) {
  auto style = MakeTextStyle(size, color, 2, -1, 0);
  if (size <= 9) style->SetSpacing(0.5);
  return style;
}
