#pragma once

#include <string>

// Diagnostics that repeat word for word are printed the first time only:
// damaged data can make one fault repeat for every element that meets it.

// Writes the text to standard error unless this run has written it before.
void PrintToStderrOnce(const std::string& text);
// A new run starts: what was printed before is forgotten.
void ForgetPrintedTexts();
