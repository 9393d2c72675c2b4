#include "process/TRV_CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int Fail(char* errorText, uint32_t capacity, const char* reason, size_t offset)
{
    if (errorText && capacity > 0)
        snprintf(errorText, capacity, "%s at offset %zu", reason, offset);
    return 0;
}

bool IsSafeWordChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           strchr("%+,-./:=@_", c) != nullptr;
}

}  // namespace

int TRV_SplitCommandLine(const char* commandLine, std::vector<std::string>* words, char* errorText,
                         uint32_t capacity)
{
    if (errorText && capacity > 0)
        errorText[0] = '\0';
    if (!words)
        return 0;
    words->clear();
    if (!commandLine)
        return 1;

    const char* p = commandLine;
    std::string word;
    bool inWord = false;  // a word has started (it may still be empty: "")
    while (*p) {
        char c = *p;
        if (IsBlank(c)) {
            if (inWord) {
                words->push_back(word);
                word.clear();
                inWord = false;
            }
            ++p;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const char* close = strchr(p + 1, '\'');
            if (!close) {
                words->clear();
                return Fail(errorText, capacity, "unterminated single quote", static_cast<size_t>(p - commandLine));
            }
            word.append(p + 1, static_cast<size_t>(close - p - 1));
            p = close + 1;
        } else if (c == '"') {
            const char* start = p;
            ++p;
            while (*p && *p != '"') {
                if (*p == '\\' && p[1] && strchr("$`\"\\\n", p[1])) {
                    if (p[1] != '\n')
                        word.push_back(p[1]);
                    p += 2;
                } else {
                    word.push_back(*p++);
                }
            }
            if (*p != '"') {
                words->clear();
                return Fail(errorText, capacity, "unterminated double quote", static_cast<size_t>(start - commandLine));
            }
            ++p;
        } else if (c == '\\') {
            if (!p[1]) {
                words->clear();
                return Fail(errorText, capacity, "backslash at the end", static_cast<size_t>(p - commandLine));
            }
            if (p[1] == '\n') {
                if (word.empty())
                    inWord = false;
            } else {
                word.push_back(p[1]);
            }
            p += 2;
        } else {
            word.push_back(c);
            ++p;
        }
    }
    if (inWord)
        words->push_back(word);
    return 1;
}

std::string TRV_JoinCommandLine(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty())
            line.push_back(' ');
        bool safe = !word.empty();
        for (unsigned char c : word) {
            if (!IsSafeWordChar(c)) {
                safe = false;
                break;
            }
        }
        if (safe) {
            line += word;
            continue;
        }
        line.push_back('\'');
        for (char c : word) {
            if (c == '\'')
                line += "'\\''";
            else
                line.push_back(c);
        }
        line.push_back('\'');
    }
    return line;
}

int TRV_WipeArgumentValues(int argc, char** argv, const std::vector<std::string>& names)
{
    int found = 0;
    bool wiping = false;
    for (int i = 1; i < argc; ++i) {
        char* argument = argv[i];
        if (!argument)
            continue;
        if (argument[0] == '-') {
            wiping = std::find(names.begin(), names.end(), argument + 1) != names.end();
            found |= wiping ? 1 : 0;
            continue;
        }
        if (wiping)
            memset(argument, 'x', strlen(argument));
    }
    return found;
}
