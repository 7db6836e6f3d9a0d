#include "gfx/DialogImage.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include "win/Dialogs.h"

namespace gfx {
namespace {

constexpr int kCaptionHeight = 22;

PangoLayout* Layout(cairo_t* cr, const std::string& text, int width, bool wrap, int pointSize) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font =
      pango_font_description_from_string("Liberation Sans, IPAPGothic, Sans");
  // Dialog fonts are given in points at 96 pixels per inch; the face is the one on this
  // system closest in width to the templates' font.
  pango_font_description_set_absolute_size(font, pointSize * 96.0 / 72.0 * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.c_str(), -1);
  if (wrap) {
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  return layout;
}

bool Wraps(const win::DialogControlState& c) {
  return (c.style & win::SS_LEFTNOWORDWRAP) != win::SS_LEFTNOWORDWRAP;
}

void DrawText(cairo_t* cr, const std::string& text, const win::RECT& r, bool wrap, bool centre,
              int pointSize) {
  const int width = r.right - r.left;
  PangoLayout* layout = Layout(cr, text, width, wrap, pointSize);
  int tw = 0, th = 0;
  pango_layout_get_pixel_size(layout, &tw, &th);
  const double x = centre ? r.left + (width - tw) / 2.0 : r.left;
  const double y = centre ? r.top + (r.bottom - r.top - th) / 2.0 : r.top;
  cairo_save(cr);
  cairo_rectangle(cr, r.left, r.top, width, r.bottom - r.top);
  cairo_clip(cr);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

}  // namespace

bool WriteDialogPng(win::HWND dialog, const std::string& path) {
  win::DialogState state;
  if (!win::GetDialogState(dialog, state)) return false;
  const bool caption = (state.tmpl->style & win::WS_CAPTION) != 0;
  const int top = caption ? kCaptionHeight : 0;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, state.width + 2, state.height + top + 2);
  cairo_t* cr = cairo_create(surface);
  const int point = state.tmpl->pointSize;
  // Frame, caption bar and face.
  cairo_set_source_rgb(cr, 0.40, 0.40, 0.40);
  cairo_paint(cr);
  cairo_translate(cr, 1, 1);
  if (caption) {
    cairo_set_source_rgb(cr, 0.16, 0.33, 0.60);
    cairo_rectangle(cr, 0, 0, state.width, top);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    DrawText(cr, state.caption, {6, 3, state.width - 6, top}, false, false, point + 1);
  }
  cairo_translate(cr, 0, top);
  cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
  cairo_rectangle(cr, 0, 0, state.width, state.height);
  cairo_fill(cr);
  for (const win::DialogControlState& c : state.controls) {
    const win::RECT& r = c.rect;
    const double w = r.right - r.left, h = r.bottom - r.top;
    switch (c.kind) {
      case win::DialogControl::Static:
        cairo_set_source_rgb(cr, 0, 0, 0);
        DrawText(cr, c.text, r, Wraps(c), false, point);
        break;
      case win::DialogControl::Button: {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, w - 1, h - 1);
        cairo_fill_preserve(cr);
        const bool def = (c.style & win::BS_DEFPUSHBUTTON) != 0;
        cairo_set_source_rgb(cr, def ? 0.0 : 0.55, def ? 0.47 : 0.55, def ? 0.84 : 0.55);
        cairo_set_line_width(cr, def ? 2 : 1);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        DrawText(cr, c.text, r, false, true, point);
        break;
      }
      case win::DialogControl::Progress: {
        cairo_set_source_rgb(cr, 0.90, 0.90, 0.90);
        cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, w - 1, h - 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.74, 0.74, 0.74);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        const int span = c.rangeMax - c.rangeMin;
        const double fraction = span > 0 ? double(c.position - c.rangeMin) / span : 0.0;
        cairo_set_source_rgb(cr, 0.02, 0.69, 0.15);
        cairo_rectangle(cr, r.left + 2, r.top + 2, (w - 4) * fraction, h - 4);
        cairo_fill(cr);
        break;
      }
    }
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace gfx

namespace gfx {

std::vector<int> ClippedControls(win::HWND dialog) {
  std::vector<int> clipped;
  win::DialogState state;
  if (!win::GetDialogState(dialog, state)) return clipped;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(surface);
  for (const win::DialogControlState& c : state.controls) {
    if (c.kind == win::DialogControl::Progress || c.text.empty()) continue;
    const int width = c.rect.right - c.rect.left;
    PangoLayout* layout = Layout(
        cr, c.text, width, c.kind == win::DialogControl::Static && Wraps(c), state.tmpl->pointSize);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Letters may reach into the line's spacing below the control; the text must fit across
    // and its ink must end inside.
    if (logical.width > width || ink.y + ink.height > c.rect.bottom - c.rect.top)
      clipped.push_back(c.id);
    g_object_unref(layout);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return clipped;
}

}  // namespace gfx
