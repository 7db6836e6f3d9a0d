// The value-texts row: the texts a host shows for a parameter's values, and the values it gets
// back for typed texts.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Battery.h"
#include "core/com/InterfaceIDs.h"

namespace battery {

using vexahost::ParamInfo;
using vexahost::Ref;

namespace {

struct TextBuffer {
  char buffer[1024] = {};
  HostTextRecord record{buffer, 1, sizeof buffer};
};

// The text quoted for a message: at most 80 bytes, bytes outside printable ASCII as \xNN.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < 80; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += char(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + (text.size() > 80 ? "...\"" : "\"");
}

// Empty when the text is well-formed UTF-8 without control characters and shows no
// "nan" or "inf" among its words; else what is wrong.
std::string Garbage(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return "a control character at byte " + std::to_string(i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const int n = c >= 0xC2 && c <= 0xDF   ? 1
                  : c >= 0xE0 && c <= 0xEF ? 2
                  : c >= 0xF0 && c <= 0xF4 ? 3
                                           : -1;
    if (n < 0 || i + size_t(n) >= text.size()) return "invalid UTF-8 at byte " + std::to_string(i);
    uint32_t cp = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
      const unsigned char d = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((d & 0xC0) != 0x80) return "invalid UTF-8 at byte " + std::to_string(i);
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return "invalid UTF-8 at byte " + std::to_string(i);
    i += size_t(n) + 1;
  }
  std::string word;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += char(std::tolower(static_cast<unsigned char>(c)));
      continue;
    }
    if (word == "nan" || word == "inf" || word == "infinity") return "\"" + word + "\" in it";
    word.clear();
  }
  return "";
}

// What a road writes into a buffer of `capacity` bytes: a NUL within the capacity, else
// nothing readable.
std::string Bounded(const std::function<void(char*, int32_t)>& write, int32_t capacity,
                    bool& terminated) {
  std::vector<char> buffer(size_t(capacity) + 8, 'x');
  write(buffer.data(), capacity);
  const size_t n = strnlen(buffer.data(), size_t(capacity));
  terminated = n < size_t(capacity);
  return std::string(buffer.data(), n);
}

struct Parsed {
  bool answered = false;
  bool valid = false;
  float value = 0;
};

// Typed query 16: the text typed for the parameter.
Parsed Parse(IZunEffectClass* cls, int32_t id, const std::string& text) {
  std::vector<char> bytes(text.begin(), text.end());
  bytes.push_back('\0');
  HostTextRecord record{bytes.data(), 1, int32_t(bytes.size())};
  ZunParamTextQuery query{&record, id, -12345.0f, 0};
  Parsed p;
  p.answered = cls->TypedQuery(ZunClassQuery::kParamValueFromText, &query, &query);
  p.valid = query.valid != 0;
  p.value = query.value;
  return p;
}

// The values whose texts are looked at: the ends, the default, whole steps of a stepped
// parameter (evenly spread when there are many) and seeded random values.
std::vector<std::pair<std::string, double>> Values(const Target& t, const ParamInfo& p,
                                                   std::mt19937& rng) {
  std::vector<std::pair<std::string, double>> values = {
      {"its minimum", p.minimum}, {"its maximum", p.maximum}, {"its default", p.def}};
  if (p.TakesWholeNumbers()) {
    const double span = std::floor(p.maximum) - std::ceil(p.minimum);
    const double most = t.options->extended ? 1000 : 16;
    const double step = span <= most ? 1.0 : std::ceil(span / most);
    for (double v = std::ceil(p.minimum) + 1; v < p.maximum; v += step)
      values.emplace_back("step", v);
  }
  std::uniform_real_distribution<double> d(0.0, 1.0);
  const int randoms = t.options->extended ? 24 : 3;
  for (int k = 0; k < randoms; ++k) {
    double v = p.minimum + (p.maximum - p.minimum) * d(rng);
    if (p.TakesWholeNumbers()) v = std::clamp(std::round(v), p.minimum, p.maximum);
    values.emplace_back("random value " + std::to_string(k + 1), v);
  }
  return values;
}

}  // namespace

// For every value looked at, the host's three text roads (the class, the effect and its
// public settings) give the same clean text (the effect's road leaves the bypass empty), and a
// buffer too small for it gets a clean start of it; a parameter with texts has one at every
// value. Where the product reads typed text, a value's text typed back gives a value with the
// same text, inside the range (a stepped end gives that end itself); bad texts typed are
// refused or read as a number, never as NaN or an infinity.
void RowValueTexts(const Target& t, Report& r) {
  const std::string where = t.Where("value-texts");
  IZunEffectClass* cls = t.cls->Class();
  vexahost::EffectSession effect(*t.cls, t.variant.id);
  Ref<IZunEffectPublicSettingsAPI> pub = vexahost::Query<IZunEffectPublicSettingsAPI>(
      effect.Effect(), VexaCOM::uuidtext::kZunEffectPublicSettingsAPI);
  std::mt19937 rng(uint32_t(t.classIndex * 7919 + t.variant.id * 104729) ^ 0x5EED7E47u);
  const std::string longDigits(4000, '9'), longLetters(5000, 'x');
  const std::vector<std::string> bad = {"",     "abc",  "1e999",    "-1e999",   "-",    "nan",
                                        "-nan", "inf",  "1e300",    " ",        "%s%n", "\xFF\xFE",
                                        "1,5",  "0x1p", longDigits, longLetters};
  bool readsText = false;
  // Reading a text may search the parameter's display: texts are typed for a fixed sample of a
  // large parameter set, and for at most 24 of a parameter's values.
  std::vector<const ParamInfo*> typedFor;
  for (const ParamInfo& p : t.params) typedFor.push_back(&p);
  const size_t sample = t.options->extended ? 600 : 48;
  if (typedFor.size() > sample) {
    std::shuffle(typedFor.begin(), typedFor.end(), rng);
    typedFor.resize(sample);
  }
  for (const ParamInfo& p : t.params) {
    const std::string name = "parameter " + std::to_string(p.id) + " \"" + p.name + "\"";
    const bool bypass = p.id == t.bypassId;
    bool parses = false, cutChecked = false;
    const bool types = std::find(typedFor.begin(), typedFor.end(), &p) != typedFor.end();
    int failures = 0;
    std::vector<std::string> emptyAt, shownAt;
    auto fail = [&](const std::string& what) {
      // One parameter's fault is named a few times, not at every value.
      if (++failures <= 4) r.Fail(where + ": " + name + " " + what);
    };
    const std::vector<std::pair<std::string, double>> values = Values(t, p, rng);
    const size_t stride = std::max<size_t>(1, (values.size() - 3) / 21);
    for (size_t i = 0; i < values.size(); ++i) {
      const auto& [label, value] = values[i];
      const std::string at = "at " + label + " " + Number(value);
      r.Step(where + ": " + name + " " + at + ": the texts");
      const std::string text = t.cls->ValueText(p.id, value);
      TextBuffer effectText;
      effect.Effect()->GetParameterText(p.id, value, &effectText.record);
      char publicText[1024] = {};
      int32_t publicStatus = 0;
      if (pub)
        publicStatus = pub->GetParameterValueText(p.id, value, publicText, sizeof publicText);
      (text.empty() ? emptyAt : shownAt).push_back(at);
      const std::pair<const char*, std::string> roads[] = {
          {"the class's text", text}, {"the effect's text", effectText.buffer}};
      for (const auto& [what, shown] : roads)
        if (const std::string g = Garbage(shown); !g.empty())
          fail(at + ": " + what + " " + Quoted(shown) + " has " + g);
      if (pub && publicStatus != 0)
        fail(at + ": the public settings give no text (status " + std::to_string(publicStatus) +
             ")");
      else if (pub && text != publicText)
        fail(at + ": the public settings' text " + Quoted(publicText) +
             " is not the class's text " + Quoted(text));
      if (!bypass && effectText.buffer != text)
        fail(at + ": the effect's text " + Quoted(effectText.buffer) + " is not the class's text " +
             Quoted(text));
      if (!text.empty() && types && !cutChecked &&
          std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; })) {
        // A buffer too small for the text gets its start, never cut inside a character.
        cutChecked = true;
        r.Step(where + ": " + name + " " + at + ": its text into small buffers");
        std::vector<std::pair<const char*, std::function<void(char*, int32_t)>>> writers = {
            {"the class's text", [&](char* b, int32_t n) {
               HostTextRecord record{b, 1, n};
               cls->GetValueText(p.id, value, &record);
             }}};
        if (pub)
          writers.emplace_back("the public settings' text", [&](char* b, int32_t n) {
            pub->GetParameterValueText(p.id, value, b, n);
          });
        for (const auto& [what, write] : writers)
          for (int32_t capacity = 1; capacity <= int32_t(text.size()) + 1; ++capacity) {
            bool terminated = false;
            const std::string got = Bounded(write, capacity, terminated);
            const std::string in = " in " + std::to_string(capacity) + " bytes";
            if (!terminated)
              fail(at + ": " + what + in + " has no NUL");
            else if (text.compare(0, got.size(), got) != 0 || !Garbage(got).empty())
              fail(at + ": " + what + in + " is " + Quoted(got) + ", not a clean start of " +
                   Quoted(text));
            else if (capacity == int32_t(text.size()) + 1 && got != text)
              fail(at + ": " + what + in + " is " + Quoted(got) + ", not the whole text");
          }
      }
      if (text.empty() || !types || (i >= 3 && (i - 3) % stride != 0)) continue;

      r.Step(where + ": " + name + " " + at + ": its text " + Quoted(text) + " typed back");
      const Parsed back = Parse(cls, p.id, text);
      if (!back.answered) continue;
      parses = true;
      if (!back.valid) {
        fail(at + ": its own text " + Quoted(text) + " typed back is refused");
        continue;
      }
      if (!std::isfinite(back.value)) {
        fail(at + ": its own text " + Quoted(text) + " typed back gives " + Number(back.value));
        continue;
      }
      if (back.value < float(p.minimum) || back.value > float(p.maximum))
        fail(at + ": its own text " + Quoted(text) + " typed back gives " + Number(back.value) +
             ", outside the range " + Number(p.minimum) + " to " + Number(p.maximum));
      const std::string again = t.cls->ValueText(p.id, back.value);
      if (again != text)
        fail(at + ": its own text " + Quoted(text) + " typed back gives " + Number(back.value) +
             ", whose text is " + Quoted(again));
      // A stepped parameter's text shows its value exactly.
      if (p.TakesWholeNumbers() && (value == p.minimum || value == p.maximum) &&
          back.value != float(value))
        fail(at + ": its own text " + Quoted(text) + " typed back gives " + Number(back.value) +
             ", not that end");
    }
    for (const std::string& typed : types ? bad : std::vector<std::string>()) {
      r.Step(where + ": " + name + ": the bad text " + Quoted(typed) + " typed");
      const Parsed got = Parse(cls, p.id, typed);
      if (got.answered) parses = true;
      if (got.answered && got.valid && !std::isfinite(got.value))
        fail("the bad text " + Quoted(typed) + " typed gives " + Number(got.value));
    }
    // A parameter without value texts of its own shows none at any value; one that shows
    // texts must show one at every value.
    if (!shownAt.empty() && !emptyAt.empty())
      r.Fail(where + ": " + name + " " + emptyAt.front() + ": the text is empty, where " +
             shownAt.front() + " has one" +
             (emptyAt.size() > 1 ? " (" + std::to_string(emptyAt.size()) + " values without one)"
                                 : ""));
    readsText = readsText || parses;
  }
  if (readsText) r.Info(where + ": the class reads typed texts");
}

}  // namespace battery
