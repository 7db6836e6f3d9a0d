#pragma once
// A colour: red, green, blue, alpha, each 0..1, not premultiplied.
namespace CG {

struct Color {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  float alpha = 1.0f;
  bool operator==(const Color&) const = default;
};

}  // namespace CG

inline CG::Color MakeColor(float red, float green, float blue, float alpha) {
  return CG::Color{red, green, blue, alpha};
}
