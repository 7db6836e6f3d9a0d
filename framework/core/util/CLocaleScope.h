#pragma once
// The "C" locale on this thread for the scope's life: numbers printed or read inside it never
// depend on the locale the process runs in.
#include <locale.h>

class CLocaleScope {
 public:
  CLocaleScope() : fPrevious(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(fPrevious); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
  }
  locale_t fPrevious;
};
