#pragma once
// Printing a number with a printf format, the way every value text of the model does it: in
// the "C" locale whatever the process uses, into a buffer of a fixed size (the text is cut to
// fit), read back as UTF-8.
//
// Formats may come from the string tables of a translation, so only a format with at most one
// conversion, of a floating kind (f F e E g G a A, with flags, width and precision, no '*' and
// no length other than 'l'), is handed to the C library; any other format prints "%g".
#include <cstddef>
#include <string>

#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

bool IsNumberFormat(const char* format);

// The printed text, at most bufferSize - 1 bytes.
std::string PrintNumber(const char* format, double value, size_t bufferSize = 1024);
WideString PrintNumberText(const char* format, double value, size_t bufferSize = 1024);

}  // namespace VEXA_QXR_Lumora
