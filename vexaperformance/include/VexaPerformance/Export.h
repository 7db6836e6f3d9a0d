#pragma once

// Marks what libVexaPerformance.so exports; everything else in the library is hidden.
#define VEXAPERFORMANCE_API __attribute__((visibility("default")))
