/*
 * Fills the two combo boxes of a filter and tests shares against its one condition. The codes
 * travel as item data from FillFields and FillOperators into Set, and Matches lets no share pass
 * when the operator does not suit the property. Pattern and text value go through the same Upper,
 * which makes the comparison ignore case. Matches does not look at IsActive, so callers check that
 * first.
 */
#include "network/TRV_NetShareFilter.h"

#include <QComboBox>

#include <cmath>
#include <cstdlib>

#include "net/TRV_NetEnumShare.h"
#include "text/TRV_String.h"

namespace {

// Bytes in one GiB. Sizes are divided by it before comparing, so 536870912000 bytes are tested as
// 500.
constexpr double kGiB = 1073741824.0;

// The non-empty parts of a path split at '/' or '\'.
std::string PathPart(const char* path, int index)
{
    std::string text = path ? path : "";
    int found = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = text.size();
        // Empty parts are not counted, which skips the leading separators. For "//nas/data" the
        // parts at 0 and 1 are empty, "nas" becomes index 0 and "data" index 1.
        if (end > start) {
            if (found == index)
                return text.substr(start, end - start);
            ++found;
        }
        start = end + 1;
    }
    return std::string();
}

// The buffer has room for 259 bytes and the terminator; Matches cuts its value to that length
// first.
std::string Upper(const std::string& text)
{
    char buffer[260];
    TRV_StrCopyToUpper(text.c_str(), buffer, sizeof(buffer));
    return buffer;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test must come first, as the unsigned subtraction would wrap for a tail longer than
    // the text.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void TRV_NetShareFilter::FillFields(QComboBox* fields)
{
    static const char* const kFields[] = {"Server Name", "Share Name", "Description", "Total Space", "Used Space",
                                          "Free Space"};
    fields->clear();
    for (int i = 0; i < 6; ++i)
        fields->addItem(kFields[i], i);
}

int TRV_NetShareFilter::FillOperators(QComboBox* operators, uint32_t field)
{
    operators->clear();
    if (field < 3) {
        static const char* const kText[] = {"Contains", "Begins With", "Ends With", "Equals",
                                            "Not Contain", "Not Begin", "Not End", "Not Equal"};
        for (int i = 0; i < 8; ++i)
            operators->addItem(kText[i], i);
    } else if (field < 6) {
        // The order shown differs from the codes: index 0 carries 10. Read the operator from the
        // item data, never from the index.
        operators->addItem("More Than", 10);
        operators->addItem("Less Than", 11);
        operators->addItem("Equals", 8);
        operators->addItem("Not Equal", 9);
    } else {
        return 0;
    }
    operators->setCurrentIndex(0);
    return 1;
}

void TRV_NetShareFilter::Set(uint32_t field, uint32_t op, const char* text)
{
    m_Field = field;
    m_Operator = op;
    // Null text counts as empty and leaves the filter off.
    m_Pattern = Upper(text ? text : "");
    m_Active = m_Pattern.empty() ? 0 : 1;
}

void TRV_NetShareFilter::Reset()
{
    m_Active = 0;
    m_Pattern.clear();
}

std::string TRV_NetShareFilter::ServerOf(const char* path)
{
    return PathPart(path, 0);
}

std::string TRV_NetShareFilter::ShareOf(const char* path)
{
    return PathPart(path, 1);
}

int TRV_NetShareFilter::Matches(const TRV_NetEnumShare* share) const
{
    if (!share || m_Field > 5 || m_Operator > 11)
        return 0;
    if (m_Field < 3) {
        if (m_Operator > 7)
            return 0;
        std::string value = m_Field == 0   ? ServerOf(share->GetPath())
                            : m_Field == 1 ? ShareOf(share->GetPath())
                                           : std::string(*share->GetComment() ? share->GetComment() : "NA");
        value = Upper(value.substr(0, 259));
        bool pass = false;
        // Each negation lies four above its plain operator. Operator 6 gives 6 % 4 = 2, the
        // ends-with test, and the return line inverts the result because 6 is not below 4.
        switch (m_Operator % 4) {
        case 0: pass = value.find(m_Pattern) != std::string::npos; break;
        case 1: pass = value.compare(0, m_Pattern.size(), m_Pattern) == 0; break;
        case 2: pass = EndsWith(value, m_Pattern); break;
        default: pass = value == m_Pattern; break;
        }
        return (m_Operator < 4 ? pass : !pass) ? 1 : 0;
    }
    if (m_Operator < 8)
        return 0;
    const double value = static_cast<double>(m_Field == 3   ? share->GetTotalDiskSpace()
                                             : m_Field == 4 ? share->GetUsedDiskSpace()
                                                            : share->GetFreeDiskSpace()) /
                         kGiB;
    char word[260];
    // Without a word in the pattern, number stays 0; atof also gives 0 for a word that is no
    // number.
    uint32_t position = 0;
    double number = 0;
    if (TRV_GetToken1(m_Pattern.c_str(), &position, word, sizeof(word)))
        number = atof(word);
    switch (m_Operator) {
    // With pattern 500, a share of 499.995 GiB counts as equal. More and less than have no
    // tolerance, so 500.005 both equals 500 and exceeds it.
    case 8: return std::fabs(value - number) < 0.01 ? 1 : 0;
    case 9: return std::fabs(value - number) >= 0.01 ? 1 : 0;
    case 10: return value > number ? 1 : 0;
    default: return value < number ? 1 : 0;
    }
}
