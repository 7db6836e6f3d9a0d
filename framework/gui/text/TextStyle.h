#pragma once
// A text style: face, size in DIPs, colour and the weight, stretch and slant codes.
#include <memory>
#include <string>

#include "gui/graphics/Color.h"

namespace Text {

class Style {
 public:
  Style() = default;
  // weight: -1 light, 0 regular, 1 medium, 2 bold, 3 black; stretch: -1 condensed,
  // 0 normal, 1 expanded; slant: 1 italic, else upright.
  Style(std::string face, int weight, int stretch, int slant, double size, const CG::Color& color)
      : fFace(std::move(face)),
        fSize(size),
        fColor(color),
        fWeight(weight),
        fStretch(stretch),
        fSlant(slant) {}

  // Regular weight, normal stretch, upright, no spacing.
  Style(const char* face, double size, const CG::Color& color)
      : fFace(face), fSize(size), fColor(color) {}

  const std::string& GetFontName() const { return fFace; }
  double GetSize() const { return fSize; }
  void SetSize(double size) { fSize = size; }
  const CG::Color& GetColor() const { return fColor; }
  void SetColor(const CG::Color& c) { fColor = c; }
  int GetWeight() const { return fWeight; }
  void SetWeight(int w) { fWeight = w; }
  int GetStretch() const { return fStretch; }
  void SetStretch(int s) { fStretch = s; }
  int GetSlant() const { return fSlant; }
  void SetSlant(int s) { fSlant = s; }
  double GetSpacing() const { return fSpacing; }
  void SetSpacing(double s) { fSpacing = s; }  // kept; the drawer does not use it

 private:
  std::string fFace = "Helvetica Neue";
  double fSize = 10.0;
  double fSpacing = 0.0;
  CG::Color fColor{0, 0, 0, 1};
  int fWeight = 0;
  int fStretch = 0;
  int fSlant = 0;
};

}  // namespace Text

// A style in the face "Segoe UI".
std::shared_ptr<Text::Style> MakeTextStyle(double size, const CG::Color& color, int weight,
                                           int stretch, int slant);
// Regular weight, stretch and slant, at every size.
std::shared_ptr<Text::Style> MakePlainTextStyle(double size, const CG::Color& color);
// Bold condensed; small sizes (9 or less) get a spacing of 0.5.
std::shared_ptr<Text::Style> MakeDefaultTextStyle(double size, const CG::Color& color);
