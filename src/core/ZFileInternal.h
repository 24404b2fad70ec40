#pragma once

// Ends the run for a broken invariant of the calling code; the text names the
// condition that failed.
[[noreturn]] void ZFileInternalError(const char* condition, const char* function);
