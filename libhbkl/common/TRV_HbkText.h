// Copies into the fixed text fields of the settings classes. Free
// functions; thread-safe.
#pragma once

#include <cstdint>

// Copies text (null: the empty text) into a field of the capacity
// (terminator included). A text that does not fit is cut before the first
// UTF-8 character that would not fit whole; 1 when it fitted, 0 when cut.
int TRV_HbkCopyText(char* field, uint32_t capacity, const char* text);

// Copies a path into a field of the capacity; a path that does not fit is
// refused and the field keeps its value. 1, or 0 when refused.
int TRV_HbkCopyPath(char* field, uint32_t capacity, const char* path);
