// Checks of a rule's value that the search engine makes only when a run
// starts, made in the rule dialogs instead: a regular expression must
// compile (with the engine's own compiler) and a hash signature must have
// the digits of its type. Each gives the refusal for the user, or an empty
// text when the value is sound.
#pragma once

#include <cstdint>
#include <string>

std::string TRV_RegexValueProblem(const std::string& expression);
std::string TRV_HashValueProblem(const std::string& signature, uint32_t hashType);
