/*
 * Writes a disk space report as plain text to a file, a zip file or a caller's string list. Each
 * entry point chooses the target and hands the sink a lambda, and that lambda runs one of two
 * bodies, tree or flat. Both bodies meet in ExportLayout, which writes the header and then starts
 * a walk over the report with a Lines visitor. The visitor formats directories and entries and
 * writes them back through the exporter, so header, categories and entries all reach the same
 * sink. A body therefore has to run inside the sink's call, while its target is set.
 */
#include "size/export/TRV_SizeExporterText.h"

#include <cstdarg>
#include <cstdio>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "engine/TRV_ExportHeader.h"
#include "size/export/TRV_SizeExportCategories.h"
#include "size/export/TRV_SizeExportEntry.h"
#include "size/export/TRV_SizeExporterCsv.h"
#include "size/export/TRV_SizeExportWalk.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kClass = "TRV_SizeExporterText";
constexpr const char* kSeparator =
    "------------------------------------------------------------------------------------------";

}  // namespace

// The lines of both layouts: one line per exported entry; in the tree
// layout a section heading per directory and the category block first.
class TRV_SizeExporterText::Lines : public TRV_SizeExportWalk::Visitor {
public:
    Lines(TRV_SizeExporterText* writer, TRV_SizeReport* report, int flat, int detailed)
        : m_Writer(writer), m_Report(report), m_Flat(flat), m_Detailed(detailed)
    {
    }

    int BeginDirectory(TRV_SizeTree* /*node*/, const tagTRV_SIZE_LIST_ITEM* /*parentItem*/, uint32_t /*depth*/,
                       const char* path) override
    {
        // Read before the flat return below, because entries need the date format in both layouts.
        // Without a reporter or user configuration the format is 0.
        TRV_HbkConfigUser* user = m_Writer->m_Reporter ? m_Writer->m_Reporter->GetUserConfig() : nullptr;
        m_DateFormat = user ? user->GetReportsDateFormat() : 0;
        // The flat list gets neither section headings nor the category block.
        if (m_Flat)
            return 1;
        // The category block's result does not end the export.
        if (IsFirstDirectory() && TRV_SizeExportCategories::HasCategories(m_Writer->m_Reporter))
            m_Writer->ExportCategories(m_Report);
        // The chain stops at the first failed write and returns 0. An empty path gets a fixed
        // title instead of a blank heading; path itself must not be null, since it is dereferenced
        // here.
        return m_Writer->WriteString("") && m_Writer->WriteString(kSeparator) && m_Writer->WriteString("") &&
               m_Writer->WriteString(*path ? Plain(path) : std::string("Disk Space Usage")) &&
               m_Writer->WriteString("");
    }

    int ExportEntry(const tagTRV_SIZE_EXPORT_ENTRY& entry, const char* directoryPath, uint32_t /*depth*/) override
    {
        const tagTRV_SIZE_LIST_ITEM* item = entry.Item;
        // The widths are minimums: a longer value is not cut but pushes the rest of the line to
        // the right. A directory with 3 directories and 12 files starts "Dir  - 3     12    Size:
        // ". The casts make the counters match %lu.
        std::string line =
            TRV_FormatString("%-4s - %-6lu%-6luSize: %-12s%-8s", entry.IsDir ? "Dir" : "File",
                   static_cast<unsigned long>(entry.Dirs), static_cast<unsigned long>(entry.Files),
                   TRV_SizeExportEntry::FormatSize(entry.Space).c_str(),
                   TRV_SizeExportEntry::FormatPercent(entry.Percent).c_str());
        // The compact modes show one date; the detailed ones show three and, if the report shows
        // users, the owner.
        if (!m_Detailed) {
            line += TRV_FormatString(" Modified: %s", Date(item->ModificationDate).c_str());
        } else {
            line += TRV_FormatString(" Created: %-22s", Date(item->CreationDate).c_str());
            line += TRV_FormatString(" Last Modified: %-22s", Date(item->ModificationDate).c_str());
            line += TRV_FormatString(" Last Accessed: %-22s", Date(item->LastAccessDate).c_str());
            if (m_Report->GetShowUsers()) {
                const char* owner = TRV_SizeExportEntry::GetOwnerName(m_Report, item->UserId, TRV_SIZE_OWNER_NA);
                line += TRV_FormatString(" Owner: %-16s", Plain(owner).c_str());
            }
        }
        // A flat line has no heading above it to tell the directory, so it carries the whole path.
        // In the tree the name is enough, and a null name becomes empty because std::string must
        // not be built from null.
        const std::string name = m_Flat ? TRV_SizeExportEntry::BuildEntryPath(directoryPath, item->Name)
                                        : std::string(item->Name ? item->Name : "");
        // The name comes last because its length varies, which keeps the columns before it
        // aligned.
        line += " - " + Plain(name.c_str());
        return m_Writer->WriteString(line);
    }

    // A directory's list cut by the entries per directory says so below
    // it (the flat list mixes directories: it has no list to say it of).
    int EntriesCut(TRV_SizeTree* /*node*/, const char* /*path*/, uint32_t /*depth*/, uint32_t shown,
                   uint32_t total) override
    {
        if (m_Flat)
            return 1;
        // With 20 of 135 entries written, the line reads "20 of 135 entries".
        return m_Writer->WriteString(TRV_FormatString("%lu of %lu entries", static_cast<unsigned long>(shown),
                                                      static_cast<unsigned long>(total)));
    }

private:
    // Relies on BeginDirectory having run before the first entry, as that is where m_DateFormat is
    // set.
    std::string Date(uint64_t time) const { return TRV_SizeExportEntry::FormatDate(time, m_DateFormat); }

    // Used without a null check; ExportLayout passes itself, and the visitor is a local there, so
    // it never outlives the exporter.
    TRV_SizeExporterText* m_Writer;
    TRV_SizeReport* m_Report;
    int m_Flat;
    int m_Detailed;
    uint32_t m_DateFormat = 0;
};

// A null reporter is accepted: the code here tests it before calling it and falls back to no
// compression, file flags 0, no UTF-8 header and report mode 0.
TRV_SizeExporterText::TRV_SizeExporterText(TRV_SizeReporter* reporter) : m_Reporter(reporter)
{
    m_Valid = 1;
    m_Sink.SetEscapeBytes(1);
}

TRV_SizeExporterText::~TRV_SizeExporterText() = default;

int TRV_SizeExporterText::WriteFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The result is held so that va_end runs before the return.
    int result = m_Sink.WriteFormatV(format, args);
    va_end(args);
    return result;
}

std::string TRV_SizeExporterText::Plain(const char* text)
{
    return TRV_ExportHeader::Plain(text);
}

// Shares the CSV option. Only the two plain file exports ask for it; the zip and string list
// exports do not.
int TRV_SizeExporterText::UseUtf8Header() const
{
    TRV_HbkConfigUser* user = m_Reporter ? m_Reporter->GetUserConfig() : nullptr;
    return user && user->GetAdvancedOption(TRV_CSV_UTF8_OPTION) ? 1 : 0;
}

// ---- entry points

int TRV_SizeExporterText::DoExport(TRV_SizeReport* report, const char* path)
{
    // The && binds tighter than the ?:, so without a reporter the plain file is written.
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_SizeExporterText::DoExportFlat(TRV_SizeReport* report, const char* path)
{
    return m_Reporter && m_Reporter->GetCompress() ? DoExportFlatZip(report, path) : DoExportFlatPlain(report, path);
}

int TRV_SizeExporterText::DoExport(TRV_SizeReport* report, TRV_StringList* list)
{
    // The compression setting plays no part for a string list.
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_SizeExporterText::DoExportFlat(TRV_SizeReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReportFlat(report); });
}

// The tree layout's creation message names "DoExportPlainl", as the
// product always has.
int TRV_SizeExporterText::DoExportPlain(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, UseUtf8Header(), kClass,
                              "DoExportPlainl", [&] { return ExportReport(report); });
}

int TRV_SizeExporterText::DoExportZip(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

int TRV_SizeExporterText::DoExportFlatPlain(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, UseUtf8Header(), kClass,
                              "DoExportFlatPlain", [&] { return ExportReportFlat(report); });
}

int TRV_SizeExporterText::DoExportFlatZip(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportFlatZip", [&] { return ExportReportFlat(report); });
}

// ---- bodies

int TRV_SizeExporterText::ExportHeader(TRV_SizeReport* report)
{
    // The first lambda cleans single texts, the second lays out a name and value pair. Names are
    // padded to 16 characters, so values start in column 18 unless a name is longer.
    return TRV_ExportHeader::WriteSummaryBlock(
        &m_Sink, m_Reporter ? m_Reporter->GetConfig() : nullptr, report, m_Reporter && m_Reporter->IsFilterActive(),
        [](const char* text) { return Plain(text); },
        [](const char* name, const char* value) {
            return TRV_FormatString("%-16s %s", Plain(name).c_str(), Plain(value).c_str());
        });
}

int TRV_SizeExporterText::ExportCategories(TRV_SizeReport* /*report*/)
{
    TRV_SizeExportCategories categories(m_Reporter);
    // Gathered before anything is written, so a failure leaves no heading without rows.
    if (!categories.Gather(TRV_CAT_SORT_SPACE, "Cannot alloc category list"))
        return 0;
    if (!WriteString("") || !WriteString(kSeparator) || !WriteString("") ||
        !WriteString(Plain(categories.GetCaption())) || !WriteString(""))
        return 0;
    for (auto* node = categories.GetList()->GetHead(); node; node = node->m_Next) {
        tagTRV_CLS_CATEGORY* category = node->m_Item;
        // The marker is two characters wide either way, so names line up whether selected or not.
        // With 2 + 44 + 1 characters before it, the files column starts at column 48 for names of
        // up to 44 characters.
        if (!WriteFormat("%s%-44s %-18s %-14s %s", category->Selected ? "* " : "  ", Plain(category->Name).c_str(),
                         TRV_SizeExportCategories::FilesText(category).c_str(),
                         TRV_SizeExportCategories::SpaceText(category).c_str(),
                         categories.PercentText(category).c_str()))
            return 0;
    }
    return 1;
}

int TRV_SizeExporterText::ExportLayout(TRV_SizeReport* report, int flat)
{
    if (!report || !ExportHeader(report))
        return 0;
    uint32_t mode = m_Reporter ? m_Reporter->GetReportMode() : 0;
    // Each layout compares against its own compact mode only: a flat export run with
    // TRV_SIZE_MODE_COMPACT_TREE comes out detailed.
    int detailed = flat ? mode != TRV_SIZE_MODE_COMPACT_FLAT : mode != TRV_SIZE_MODE_COMPACT_TREE;
    if (flat) {
        // The flat layout names its roots once here, in place of the headings per directory; with
        // no roots text the title stands alone.
        std::string root = TRV_SizeExportWalk::GetLevelRootsText(report);
        std::string usage = root.empty() ? std::string("Disk Space Usage:") : "Disk Space Usage: " + Plain(root.c_str());
        if (!WriteString(usage) || !WriteString(""))
            return 0;
    }
    Lines lines(this, report, flat, detailed);
    // Declared after lines, and so destroyed before it, because the walk is given a pointer to the
    // visitor.
    TRV_SizeExportWalk walk(m_Reporter, report, &lines, TRV_SIZE_WALK_COUNT_EXAMINED);
    return walk.Run();
}

int TRV_SizeExporterText::ExportReport(TRV_SizeReport* report)
{
    return ExportLayout(report, 0);
}

int TRV_SizeExporterText::ExportReportFlat(TRV_SizeReport* report)
{
    return ExportLayout(report, 1);
}
