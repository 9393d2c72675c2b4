// Bounded setters for the fixed text fields of records (names, messages,
// paths). Texts arrive from clients, XML files and file systems, so no
// setter ever writes past its field:
//   - a name or message that does not fit is cut (on a UTF-8 character
//     boundary) and the cut is reported at level 4;
//   - a path that does not fit is refused: the field is emptied, the refusal
//     is reported at level 4 with error 100114, and no step acts on a cut
//     path.
// Both give 1 when the whole text was stored and 0 otherwise. A null text
// stores the empty text. Thread-safe (they touch only the caller's field).
#pragma once

#include <cstdint>

// where names the setter in reports, e.g. "TRV_Job::SetJobName".
int TRV_SetTextField(char* field, uint32_t capacity, const char* text, const char* where);
int TRV_SetPathField(char* field, uint32_t capacity, const char* path, const char* where);
