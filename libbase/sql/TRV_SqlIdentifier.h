// SQL identifier helpers. Table and column names that the system builds
// from user-supplied texts (a table prefix, a log or report name) pass
// through TRV_SqlReduceIdentifier and are checked with TRV_SqlIsIdentifier
// before they reach a statement: only [a-z0-9_] survives, so such a name can
// never end a statement or open a literal. Lower case keeps the name the same
// whether a database folds unquoted names (PostgreSQL) or compares them
// without case (SQLite). Free functions, no state, any thread.
#pragma once

#include <cstdint>

// Longest identifier the system builds (the common limit of the supported
// database servers).
constexpr uint32_t TRV_SQL_MAX_IDENTIFIER = 64;

// 1 when the name is 1 to 64 characters of [a-z0-9_], else 0.
int TRV_SqlIsIdentifier(const char* name);

// Reduces a name to an identifier: ASCII letters are lower-cased, digits and
// '_' are kept, every run of other bytes (blanks, punctuation, a multi-byte
// character) becomes one '_'; the result is cut to 64 characters and to the
// buffer. Gives the length written, 0 when nothing is left (a missing or
// empty name, or no room) - the caller must then refuse the name.
uint32_t TRV_SqlReduceIdentifier(const char* name, char* buffer, uint32_t capacity);
