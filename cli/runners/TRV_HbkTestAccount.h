// TRV_HbkTestAccount: how the self-test suites that talk to a server read
// their options from the utility's "Params" object - text and number
// options, the server account ("user", default the utility's server
// account name) and secrets. A secret is taken from its option, "-" there
// reading it from the terminal without echo, else from its environment
// variable ($HBK_PASSWORD for the server password, $HBK_DB_PASSWORD for the
// database's), so that it need not stand in the process list; it has no
// built-in value and is never printed. Static functions; main thread.
#pragma once

#include <cstdint>
#include <string>

class TRV_ConfigObj;

constexpr const char* TRV_HBK_TEST_PASSWORD_ENV = "HBK_PASSWORD";
constexpr const char* TRV_HBK_TEST_DB_PASSWORD_ENV = "HBK_DB_PASSWORD";

class TRV_HbkTestAccount {
public:
    // The option's text cut to capacity - 1 bytes; "" when absent.
    static std::string GetText(const TRV_ConfigObj* params, const char* name, uint32_t capacity);
    // The option as an unsigned 32-bit number; *value keeps its default
    // when the option is absent. 0 (printed "Invalid value of option -%s -
    // %s") when it is not a number.
    static int GetNumber(const TRV_ConfigObj* params, const char* name, uint32_t* value);
    // "user", or the utility's server account name.
    static std::string GetUser(const TRV_ConfigObj* params);
    // The secret of the option, else of the environment variable; "" when
    // neither gives one.
    static std::string GetSecret(const TRV_ConfigObj* params, const char* option, const char* variable);
};
