/*
 * Turns a change type, two values and a percentage into display texts, icons and a colour level,
 * and carries the change to and from a configuration object. SetChangePercent with a report reads
 * the type and both values, so these must be set first and the call repeated when they change; the
 * percent text, percent icon and colour level use only the stored result. New and deleted items
 * have their size in Value1, and their direction follows from the type instead of a comparison of
 * the values.
 */
#include "reportdocs/TRV_SizeChange.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "reportdocs/TRV_SizeChangeReport.h"
#include "text/TRV_String.h"

namespace {

// The values are unsigned, so the smaller is always subtracted from the larger; 3 - 5 would
// otherwise wrap to a huge number.
uint64_t Difference(uint64_t a, uint64_t b)
{
    return a > b ? a - b : b - a;
}

// part / base in per cent; a zero base gives 0.
double Percent(uint64_t part, uint64_t base)
{
    if (base == 0)
        return 0;
    return static_cast<double>(part) / static_cast<double>(base) * 100.0;
}

}  // namespace

TRV_SizeChange::TRV_SizeChange()
{
    SetObjectValid(1);
}

TRV_SizeChange::TRV_SizeChange(const TRV_SizeChange& other) : TRV_Object(other)
{
    *this = other;
}

TRV_SizeChange& TRV_SizeChange::operator=(const TRV_SizeChange& other)
{
    if (this == &other)
        return *this;
    m_ChangeId = other.m_ChangeId;
    m_ChangeType = other.m_ChangeType;
    m_Value1 = other.m_Value1;
    m_Value2 = other.m_Value2;
    m_ChangePercent = other.m_ChangePercent;
    // The name is a heap buffer freed by the destructor, so each object needs its own copy;
    // sharing the pointer would free it twice.
    SetName(other.m_Name);
    SetObjectValid(1);
    return *this;
}

TRV_SizeChange::~TRV_SizeChange()
{
    free(m_Name);
}

int TRV_SizeChange::SetName(const char* name)
{
    // The copy is made before the old name is freed, so the argument may point into the current
    // name.
    char* copy = nullptr;
    if (name && *name) {
        copy = strdup(name);
        if (!copy) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeChange::SetName: cannot alloc memory buffer");
            free(m_Name);
            m_Name = nullptr;
            return 0;
        }
    }
    free(m_Name);
    m_Name = copy;
    return 1;
}

void TRV_SizeChange::SetChangePercent(const TRV_SizeChangeReport* report)
{
    // Without a report there is no base to measure against, and the percentage stays 0.
    m_ChangePercent = 0;
    if (!report)
        return;
    switch (m_ChangeType) {
    case TRV_SIZE_CHANGE_TOTAL_FILES:
        // Going from 200 to 250 files, with 200 files in the first report, gives 50 / 200 = 25 per
        // cent.
        m_ChangePercent = Percent(Difference(m_Value1, m_Value2), report->GetTotalFiles1());
        break;
    // A directory's or a file's change is measured against what it held
    // before (all of it new when it held nothing), never against the whole
    // analysis: each row says its own change.
    case TRV_SIZE_CHANGE_DIR_FILES:
    case TRV_SIZE_CHANGE_DIR_SPACE:
    case TRV_SIZE_CHANGE_FILE_SIZE:
        // Going from 40 to 50 gives 25 per cent and from 40 to 100 gives 150, so the result can
        // exceed 100.
        m_ChangePercent = m_Value1 ? Percent(Difference(m_Value1, m_Value2), m_Value1) : 100.0;
        break;
    case TRV_SIZE_CHANGE_NEW_DIR:
    case TRV_SIZE_CHANGE_NEW_FILE:
        // Everything is new on an empty first report.
        m_ChangePercent = report->GetTotalSpace1() ? Percent(m_Value1, report->GetTotalSpace1()) : 100.0;
        break;
    case TRV_SIZE_CHANGE_DELETED_DIR:
    case TRV_SIZE_CHANGE_DELETED_FILE:
        // The size lost is weighed against the first report's whole space: 300 of 1200 bytes gives
        // 25 per cent. An empty first report gives 0 here, not 100.
        m_ChangePercent = Percent(m_Value1, report->GetTotalSpace1());
        break;
    // The total space change is handled here, together with any unknown type.
    default:
        m_ChangePercent = Percent(Difference(m_Value1, m_Value2), report->GetTotalSpace1());
        break;
    }
}

int TRV_SizeChange::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    // Used only by the types that compare two values; new and deleted items have fixed wording.
    const char* direction = m_Value2 > m_Value1 ? "increased" : "decreased";
    const char* name = m_Name ? m_Name : "";
    switch (m_ChangeType) {
    case TRV_SIZE_CHANGE_TOTAL_SPACE:
        snprintf(buffer, size, "Total disk space %s", direction);
        break;
    case TRV_SIZE_CHANGE_TOTAL_FILES:
        snprintf(buffer, size, "Total file count %s", direction);
        break;
    case TRV_SIZE_CHANGE_DIR_SPACE:
        snprintf(buffer, size, "Directory disk space %s: %s", direction, name);
        break;
    case TRV_SIZE_CHANGE_DIR_FILES:
        snprintf(buffer, size, "Directory file count %s: %s", direction, name);
        break;
    case TRV_SIZE_CHANGE_FILE_SIZE:
        snprintf(buffer, size, "File size %s: %s", direction, name);
        break;
    case TRV_SIZE_CHANGE_NEW_DIR:
        snprintf(buffer, size, "New directory: %s", name);
        break;
    case TRV_SIZE_CHANGE_NEW_FILE:
        snprintf(buffer, size, "New file: %s", name);
        break;
    case TRV_SIZE_CHANGE_DELETED_DIR:
        snprintf(buffer, size, "Directory deleted: %s", name);
        break;
    case TRV_SIZE_CHANGE_DELETED_FILE:
        snprintf(buffer, size, "File deleted: %s", name);
        break;
    default:
        // An unknown type is reported in the text itself, and the call still returns 1.
        snprintf(buffer, size, "Invalid change type (%" PRIu32 ")", m_ChangeType);
        break;
    }
    return 1;
}

int TRV_SizeChange::BuildChangeString(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    // This sign holds for the types that compare two values; the new and deleted cases replace it,
    // because their size is in Value1 whatever Value2 holds.
    const char* sign = m_Value2 > m_Value1 ? "+" : "-";
    char amount[TRV_SIZE_CHANGE_TEXT] = {};
    switch (m_ChangeType) {
    case TRV_SIZE_CHANGE_TOTAL_SPACE:
    case TRV_SIZE_CHANGE_DIR_SPACE:
    case TRV_SIZE_CHANGE_FILE_SIZE:
        TRV_FormatSize(Difference(m_Value1, m_Value2), amount, sizeof(amount));
        break;
    case TRV_SIZE_CHANGE_TOTAL_FILES:
    case TRV_SIZE_CHANGE_DIR_FILES:
    {
        // A drop from 120 to 95 files ends up as "-25 Files" once the sign is put in front.
        snprintf(amount, sizeof(amount), "%" PRIu64 " Files", Difference(m_Value1, m_Value2));
    }
        break;
    case TRV_SIZE_CHANGE_NEW_DIR:
    case TRV_SIZE_CHANGE_NEW_FILE:
        sign = "+";
        TRV_FormatSize(m_Value1, amount, sizeof(amount));
        break;
    case TRV_SIZE_CHANGE_DELETED_DIR:
    case TRV_SIZE_CHANGE_DELETED_FILE:
        sign = "-";
        TRV_FormatSize(m_Value1, amount, sizeof(amount));
        break;
    default:
        snprintf(buffer, size, "Invalid change type (%" PRIu32 ")", m_ChangeType);
        // Returning here keeps the sign from being put in front of the message.
        return 1;
    }
    snprintf(buffer, size, "%s%s", sign, amount);
    return 1;
}

int TRV_SizeChange::IsGrowth() const
{
    switch (m_ChangeType) {
    case TRV_SIZE_CHANGE_NEW_DIR:
    case TRV_SIZE_CHANGE_NEW_FILE:
        return 1;
    case TRV_SIZE_CHANGE_DELETED_DIR:
    case TRV_SIZE_CHANGE_DELETED_FILE:
        return 0;
    default:
        // Equal values do not count as growth.
        return m_Value2 > m_Value1 ? 1 : 0;
    }
}

int TRV_SizeChange::BuildPercentString(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    const char* sign;
    switch (m_ChangeType) {
    case TRV_SIZE_CHANGE_NEW_DIR:
    case TRV_SIZE_CHANGE_NEW_FILE:
        sign = "+";
        break;
    case TRV_SIZE_CHANGE_DELETED_DIR:
    case TRV_SIZE_CHANGE_DELETED_FILE:
        sign = "-";
        break;
    default:
        // Equal values get a space in place of a sign, which keeps the text the same width.
        sign = m_Value2 > m_Value1 ? "+" : (m_Value2 == m_Value1 ? " " : "-");
        break;
    }
    // SetChangePercent with a report stores a magnitude without direction, so the sign has to be
    // added here: 12.5 on a growth reads "+12.50 %".
    snprintf(buffer, size, "%s%.2f %c", sign, m_ChangePercent, '%');
    return 1;
}

tagTRV_SIZE_CHANGE_TEXTS TRV_SizeChange::BuildTexts() const
{
    // One buffer serves all three texts; each assignment copies it into a std::string before the
    // next builder overwrites it.
    char buffer[TRV_SIZE_CHANGE_TEXT];
    tagTRV_SIZE_CHANGE_TEXTS texts;
    BuildDescription(buffer, sizeof(buffer));
    texts.Description = buffer;
    BuildChangeString(buffer, sizeof(buffer));
    texts.Change = buffer;
    BuildPercentString(buffer, sizeof(buffer));
    texts.Percent = buffer;
    return texts;
}

const char* TRV_SizeChange::GetChangeTypeIcon() const
{
    switch (m_ChangeType) {
    case TRV_SIZE_CHANGE_TOTAL_SPACE:
    case TRV_SIZE_CHANGE_DIR_SPACE:
    case TRV_SIZE_CHANGE_FILE_SIZE:
        return ":/images/hard_disk_16px.png";
    case TRV_SIZE_CHANGE_TOTAL_FILES:
    case TRV_SIZE_CHANGE_DIR_FILES:
    case TRV_SIZE_CHANGE_NEW_FILE:
        return ":/images/attr_16px.png";
    case TRV_SIZE_CHANGE_NEW_DIR:
        return ":/images/folder_16px.png";
    case TRV_SIZE_CHANGE_DELETED_DIR:
        return ":/images/no_dir_16px.png";
    case TRV_SIZE_CHANGE_DELETED_FILE:
        return ":/images/no_file_16px.png";
    default:
        return ":/images/ask_16px.png";
    }
}

const char* TRV_SizeChange::GetChangePercentIcon() const
{
    // Zero is tested before the direction, so growth and shrinkage share one icon when nothing
    // measurable changed.
    if (m_ChangePercent == 0)
        return ":/images/grnc_16px.png";
    if (IsGrowth()) {
        // The limits at 5 and 20 are the same as in GetRepStatus and should change together with
        // them. Exactly 5 falls into the middle band and exactly 20 into the top one.
        if (m_ChangePercent < 5)
            return ":/images/bau_16px.png";
        return m_ChangePercent < 20 ? ":/images/yau_16px.png" : ":/images/rau_16px.png";
    }
    if (m_ChangePercent < 5)
        return ":/images/gad_16px.png";
    return m_ChangePercent < 20 ? ":/images/yad_16px.png" : ":/images/rad_16px.png";
}

uint32_t TRV_SizeChange::GetRepStatus() const
{
    // For example, 4.99 gives 3, 5 gives 4 and 20 gives 5. The direction plays no part.
    if (m_ChangePercent < 5)
        return 3;
    return m_ChangePercent < 20 ? 4 : 5;
}

int TRV_SizeChange::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Earlier fields are dropped first. When an AddField fails, the object keeps the fields added
    // up to then.
    object->Clear();
    if (!object->AddField("ChangeId", m_ChangeId, 0) || !object->AddField("ChangeType", m_ChangeType, 0) ||
        !object->AddField("Value1", m_Value1, 0) || !object->AddField("Value2", m_Value2, 0) ||
        !object->AddField("Percent", m_ChangePercent, 0))
        return 0;
    // An absent name is left out altogether instead of being written as empty text.
    if (m_Name && *m_Name && !object->AddField("Name", m_Name, 0))
        return 0;
    return 1;
}

int TRV_SizeChange::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // The keys must match those written by Serialize; renaming one there means renaming it here.
    object->GetField("ChangeId", &m_ChangeId);
    object->GetField("ChangeType", &m_ChangeType);
    object->GetField("Value1", &m_Value1);
    object->GetField("Value2", &m_Value2);
    object->GetField("Percent", &m_ChangePercent);
    const char* name = object->GetField("Name");
    if (name)
        SetName(name);
    return 1;
}

int TRV_SizeChange::Show() const
{
    char description[TRV_SIZE_CHANGE_TEXT];
    char change[TRV_SIZE_CHANGE_TEXT];
    BuildDescription(description, sizeof(description));
    BuildChangeString(change, sizeof(change));
    // The width of 44 right-aligns shorter descriptions and does not cut longer ones.
    printf("%44s - %s\n", description, change);
    return 1;
}
