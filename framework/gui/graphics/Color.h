#pragma once
// A colour: red, green, blue, alpha, each 0..1, not premultiplied.
namespace CG {

struct Color {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  float alpha = 1.0f;
  bool operator==(const Color&) const = default;
  // Red, green and blue times the factor, each at most 1; alpha unchanged.
  Color& Scale(float factor) {
    auto scaled = [factor](float c) { return c * factor < 1.0f ? c * factor : 1.0f; };
    red = scaled(red);
    green = scaled(green);
    blue = scaled(blue);
    return *this;
  }
};

}  // namespace CG

inline CG::Color MakeColor(float red, float green, float blue, float alpha) {
  return CG::Color{red, green, blue, alpha};
}
