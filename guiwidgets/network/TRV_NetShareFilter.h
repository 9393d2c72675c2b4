// The one-condition share filter of the share browsers (the shares browser
// and the client's shares window): a property of the share (0 server name, 1
// share name, 2 description, 3 total, 4 used, 5 free space in GiB), an
// operator (0-7 text: contains, begins, ends, equals and their negations;
// 8 equals within 0.01, 9 not equal, 10 more than, 11 less than) and an
// upper-cased pattern. Texts compare ignoring letter case; numbers take the
// first word of the pattern. Value object of the GUI thread.
#pragma once

#include <cstdint>
#include <string>

class QComboBox;
class TRV_NetEnumShare;

class TRV_NetShareFilter {
public:
    // Fills a property combo box (item data the code).
    static void FillFields(QComboBox* fields);
    // Fills the operator combo box for a property; 0 (left empty) for an
    // unknown property.
    static int FillOperators(QComboBox* operators, uint32_t field);
    static int IsStringFilter(uint32_t field) { return field < 3 ? 1 : 0; }

    // Takes the condition; the filter is on when the pattern is not empty.
    void Set(uint32_t field, uint32_t op, const char* text);
    void Reset();
    int IsActive() const { return m_Active; }
    const char* GetPattern() const { return m_Pattern.c_str(); }
    // 1 when the share passes.
    int Matches(const TRV_NetEnumShare* share) const;

    // The parts of a "//server/share" path (also "\\server\share").
    static std::string ServerOf(const char* path);
    static std::string ShareOf(const char* path);

private:
    int m_Active = 0;
    uint32_t m_Field = 0;
    uint32_t m_Operator = 0;
    std::string m_Pattern;
};
