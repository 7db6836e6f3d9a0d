#pragma once
// The rectangles of a product editor's "Layout" bundle resource: named sets of rectangles
// keyed by (set id, rect id). Loaded once, on the first question; a broken entry is skipped
// and a broken file keeps what was read before the break.
#include <functional>
#include <map>
#include <utility>

#include "gui/geometry/QDRect.h"
#include "win/WideString.h"

class LayoutResource {
 public:
  // Finds the file of a resource name (extension "xml"); empty when there is none.
  using Locator = std::function<WideString(const char* name)>;

  // Looks in the plug-in's module bundle.
  LayoutResource();
  explicit LayoutResource(Locator locate);

  // (0, 0, 0, 0) when the rectangle is absent; loads "Layout" on the first call.
  QD::Rect GetRect(int setId, int rectId);
  void Load(const char* name);
  bool IsLoaded() const { return fLoaded; }

 private:
  Locator fLocate;
  std::map<std::pair<int, int>, QD::Rect> fRects;
  bool fLoaded = false;
};

// "top, left, bottom, right" with optional blanks; std::runtime_error "error parsing xml"
// for anything else, including a number outside the 16-bit range of a pane rectangle.
QD::Rect ParseTLBR(const WideString& text);
[[noreturn]] void ThrowXmlParseError();
