#pragma once
// libxml2 prints its parse and I/O errors to the process's standard error; inside a host that
// is noise. While a QuietErrors lives, this thread's generic error handler drops them (the
// callers report failures through their own results); the previous handler comes back after.
#include <libxml/xmlerror.h>

namespace libxml {

class QuietErrors {
 public:
  QuietErrors() : fHandler(xmlGenericError), fContext(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, &Drop);
  }
  ~QuietErrors() { xmlSetGenericErrorFunc(fContext, fHandler); }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  static void Drop(void*, const char*, ...) {}
  xmlGenericErrorFunc fHandler;
  void* fContext;
};

}  // namespace libxml
