#include "qz7/editor/SharedMenus.h"

#include <cmath>
#include <stdexcept>

#include "qz7/definition/NoteValues.h"
#include "qz7/editor/ImageList.h"
#include "qz7/patches/SoundFactory.h"

namespace qz7 {

namespace {

constexpr int32_t kANLG = 0x414E4C47;

// Releases an interface object when the scope ends.
template <class T>
struct Releasing {
  T* p;
  ~Releasing() {
    if (p) p->Release();
  }
};

// Note value of each row of the note-value menu; -1 marks a separator.
constexpr int32_t kNoteValueRows[26] = {0, 3,  6,  9,  12, 15, 18, 21, 22, 23, -1, 1,  4,
                                        7, 10, 13, 16, 19, -1, 2,  5,  8,  11, 14, 17, 20};

}  // namespace

void AddParameterValues(Menu& menu, int32_t id) {
  Releasing<VEXA_QXR_Lumora::ISoundFactory> factory{VEXA_QXR_Lumora::CreateSoundFactoryGlue()};
  VEXA_QXR_Lumora::SoundDefInterface* definition = factory.p->GetSoundDef(kANLG);
  if (!definition) throw std::runtime_error("AddParameterValues");
  Releasing<VEXA_QXR_Lumora::IParameter> parameter{definition->GetParameter(id)};
  const float top = parameter.p->GetMax();
  for (float v = std::ceil(parameter.p->GetMin()); v <= top; v += 1.0f) {
    WideString text, unit;
    parameter.p->GetValueText(v, text, unit);
    if (!unit.empty()) text += u" " + unit;
    menu.AppendItem(text, -1);
  }
}

std::shared_ptr<Menu> MakeParameterValueMenu(int32_t id) {
  auto menu = std::make_shared<Menu>(0);
  AddParameterValues(*menu, id);
  return menu;
}

const std::shared_ptr<Menu>& GetNoteValueMenu() {
  static const std::shared_ptr<Menu> menu = [] {
    auto m = std::make_shared<Menu>(0);
    const auto& names = VEXA_QXR_Lumora::GetShortNoteValueList();
    for (int32_t value : kNoteValueRows) {
      if (value < 0)
        m->AppendSeparator();
      else
        m->AppendItem(names[static_cast<size_t>(value)]->GetText(), value);
    }
    return m;
  }();
  return menu;
}

int32_t NoteValueOfMenuRow(int32_t row) { return row >= 0 && row < 26 ? kNoteValueRows[row] : -1; }

bool IsSpecialModSource(int32_t value) {
  return value == 3 || (value >= 8 && value <= 13) || value == 26;
}

bool IsBipolarModulator(int32_t source, int32_t shaper) {
  return source != -1 && (IsSpecialModSource(source) || IsSpecialModSource(shaper));
}

WideString FillNumberPlaceholder(const WideString& text, const WideString& number) {
  WideString out = text;
  const size_t at = out.find(u'#');
  if (at != WideString::npos) out.replace(at, 1, number);
  return out;
}

bool IconSets::Has(int32_t n) const {
  return n >= 0 && static_cast<size_t>(n) < fSets.size() && fSets[static_cast<size_t>(n)];
}

std::shared_ptr<CGIconSet> IconSets::Find(int32_t n) const {
  if (!Has(n)) LoadBundleImagesIfAny();
  return Has(n) ? fSets[static_cast<size_t>(n)] : nullptr;
}

const std::shared_ptr<CGIconSet>& IconSets::Get(int32_t n) const {
  if (!Has(n)) LoadBundleImagesIfAny();
  if (!Has(n)) throw std::out_of_range("icon set");
  return fSets[static_cast<size_t>(n)];
}

void IconSets::Set(int32_t n, std::shared_ptr<CGIconSet> set) {
  if (n < 0) throw std::out_of_range("icon set");
  if (static_cast<size_t>(n) >= fSets.size()) fSets.resize(static_cast<size_t>(n) + 1);
  fSets[static_cast<size_t>(n)] = std::move(set);
}

IconSets& GetIconSets() {
  static IconSets sets;
  return sets;
}

namespace {

std::shared_ptr<Text::Style> MakeStyle(const char* face, double size, CG::Color color,
                                       double spacing) {
  auto style = std::make_shared<Text::Style>(face, size, color);
  style->SetSpacing(spacing);
  return style;
}

}  // namespace

const std::shared_ptr<Text::Style>& GetLabelStyle7White() {
  static const auto style = MakeStyle("Lucida Grande", 7, {1, 1, 1, 1}, 0);
  return style;
}
const std::shared_ptr<Text::Style>& GetLabelStyle7Black() {
  static const auto style = MakeStyle("Lucida Grande", 7, {0, 0, 0, 1}, 0);
  return style;
}
const std::shared_ptr<Text::Style>& GetTinyStyleWhite() {
  static const auto style = MakeStyle(".TinyX", 6, {1, 1, 1, 1}, 0.25);
  return style;
}
const std::shared_ptr<Text::Style>& GetTinyStyleGreen() {
  static const auto style = MakeStyle(".TinyX", 6, {0, 1, 0, 1}, 0.25);
  return style;
}
const std::shared_ptr<Text::Style>& GetDefaultStyle10White() {
  static const auto style = MakeStyle("Lucida Grande", 10, {1, 1, 1, 1}, 0);
  return style;
}

}  // namespace qz7
