/*
 * Tests a typed value and answers with an empty string when it passes, or with a sentence to show
 * the user.
 */
#include "ruleeditors/TRV_RuleValueCheck.h"

#include <cctype>

#include "digest/TRV_FileSig.h"
#include "digest/TRV_Signature.h"
#include "text/TRV_Regex.h"
#include "text/TRV_String.h"

std::string TRV_RegexValueProblem(const std::string& expression)
{
    TRV_Regex regex;
    char error[256] = "";
    if (regex.Compile(expression.c_str(), expression.size(), error, sizeof(error)))
        return std::string();
    return TRV_FormatString("The regular expression is not valid: %s.", error);
}

std::string TRV_HashValueProblem(const std::string& signature, uint32_t hashType)
{
    // Each byte takes two digits, so a 16-byte signature needs 32. A length of 0 refuses every
    // text.
    const uint32_t digits = 2 * TRV_GetSignatureLength(hashType);
    bool hex = !signature.empty();
    for (char c : signature)
        hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    if (digits && hex && signature.size() == digits)
        return std::string();
    return TRV_FormatString("A %s hash signature is %u hexadecimal digits (0-9, A-F).",
                            TRV_GetSignatureName(hashType), static_cast<unsigned>(digits));
}
