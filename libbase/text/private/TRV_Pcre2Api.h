// TRV_Pcre2Api: the functions of PCRE2 (8-bit code units) that regular
// expressions call, taken from the library when the first expression is made
// (TRV_Pcre2) rather than linked: a program start then neither maps the
// library nor binds its symbols (most commands never compile one). For
// libbase's own files; the functions are called through the table, never by
// their own names. The header's names stand for the 8-bit functions
// (pcre2_compile is pcre2_compile_8): the table's members and the names
// looked up are those.
#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#define TRV_PCRE2_FUNCTIONS(X)     \
    X(pcre2_code_free)             \
    X(pcre2_compile)               \
    X(pcre2_get_error_message)     \
    X(pcre2_get_ovector_pointer)   \
    X(pcre2_jit_compile)           \
    X(pcre2_jit_match)             \
    X(pcre2_jit_stack_assign)      \
    X(pcre2_jit_stack_create)      \
    X(pcre2_jit_stack_free)        \
    X(pcre2_match)                 \
    X(pcre2_match_context_create)  \
    X(pcre2_match_context_free)    \
    X(pcre2_match_data_create)     \
    X(pcre2_match_data_free)       \
    X(pcre2_pattern_info)          \
    X(pcre2_set_depth_limit)       \
    X(pcre2_set_match_limit)

// The library's name of a function: the header's macro expanded first.
#define TRV_PCRE2_NAME(name) TRV_PCRE2_TEXT(name)
#define TRV_PCRE2_TEXT(name) #name

struct TRV_Pcre2Api {
#define TRV_PCRE2_SLOT(name) decltype(&::name) name;
    TRV_PCRE2_FUNCTIONS(TRV_PCRE2_SLOT)
#undef TRV_PCRE2_SLOT

    // visit(name, pointer) for every function of the table.
    template <typename V>
    void Each(V&& visit)
    {
#define TRV_PCRE2_VISIT(name) visit(TRV_PCRE2_NAME(name), name);
        TRV_PCRE2_FUNCTIONS(TRV_PCRE2_VISIT)
#undef TRV_PCRE2_VISIT
    }
};

// The table, filled at the first call (the library loaded then; when it
// cannot be, that is reported once and the functions fail: no context, no
// code, no match data, errors from the calls that answer a code).
const TRV_Pcre2Api& TRV_Pcre2();
