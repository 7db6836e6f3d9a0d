#pragma once
// Drawing rectangles. Width and height may be negative: the rectangle then extends the other
// way from x or y, and users that need edges normalise them.
namespace CG {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Rect() = default;
  Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

  float MinX() const { return width < 0 ? x + width : x; }
  float MaxX() const { return width < 0 ? x : x + width; }
  float MinY() const { return height < 0 ? y + height : y; }
  float MaxY() const { return height < 0 ? y : y + height; }
  bool operator==(const Rect&) const = default;
};

}  // namespace CG
