// TRV_ClsExportFrame: what the writers of a full classification report
// share - the counters they show (the filter counters while the reporter's
// filter is active, else the totals; anything whose count is 0 is left
// out), the walk of the result tree into tables, the classes whose files
// are listed, the file lists, the full path and owner of a file, the UTF-8
// header option, the category section and the stop request. One writer
// builds one frame over its reporter and report for one export, on the
// reporter's thread; the report must not change meanwhile (the walk sorts
// its lists in place).
//
// The walk (WalkReport): the report's export group when it has one (its
// table at level 0, with the category section first when asked), else the
// module: the category section, the table of the top-level groups and,
// when the export levels are more than 1, the table of each top-level
// group at level 0. A group's table (level below the export levels, group
// with files and with sub-groups or classes) holds its sub-groups, then its
// classes, each sorted by the report's sorting mode; every class written
// joins the exported classes; then the tables of its sub-groups follow at
// level + 1. A stop request ends the walk with 0, so that a stopped export
// is reported as canceled and leaves no file.
//
// File lists (ForEachExportedClass, ForEachFile): the exported classes
// sorted by the sorting mode, each with files; per class at most the
// reporter's files per class of its files, largest first, only the
// selected ones while the filter is active.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "engine/TRV_ExportCategories.h"

class TRV_ClsReport;
class TRV_ClsReporter;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;
class TRV_ClsResultsModule;
struct tagTRV_HBK_FILE_EX;

// A row answer: the table is full; its other rows are left out.
constexpr int TRV_CLS_WALK_FULL = 2;

// One row of a table: a sub-group (Group set) or a class (Class set).
struct tagTRV_CLS_EXPORT_ROW {
    const char* Name;
    uint32_t Files;
    uint64_t Space;
    uint64_t Base;  // the space of the table's group or module
    TRV_ClsResultsGroup* Group;
    TRV_ClsResultsClass* Class;
    uint32_t Index;  // rows of this table written before
    double Percent;  // its share of the table (TRV_ExportValueSection::Shares)
};

class TRV_ClsExportFrame {
public:
    class Visitor {
    public:
        virtual ~Visitor() = default;
        // The category section; a 0 ends the walk (a writer whose section
        // may fail without harm answers 1).
        virtual int Categories(int underModule) = 0;
        // A table of the module (group null) or of a group.
        virtual int BeginTable(TRV_ClsResultsGroup* group, uint32_t level) = 0;
        virtual int Row(const tagTRV_CLS_EXPORT_ROW& row, uint32_t level) = 0;
        virtual int EndTable(TRV_ClsResultsGroup* group, uint32_t level) = 0;
        // 0 leaves out the table at the level (and what follows it): a
        // writer's row or page limit.
        virtual int MayContinue() { return 1; }
    };

    TRV_ClsExportFrame(TRV_ClsReporter* reporter, TRV_ClsReport* report);

    TRV_ClsReporter* GetReporter() const { return m_Reporter; }
    TRV_ClsReport* GetReport() const { return m_Report; }
    int IsFilterActive() const { return m_Filter; }
    uint32_t GetSortingMode() const;
    uint32_t GetExportLevels() const;
    uint32_t GetFilesPerClass() const;
    uint32_t GetReportMode() const;
    int IsStopRequested() const;

    uint32_t Files(const TRV_ClsResultsGroup* group) const;
    uint64_t Space(const TRV_ClsResultsGroup* group) const;
    uint32_t Files(const TRV_ClsResultsClass* cls) const;
    uint64_t Space(const TRV_ClsResultsClass* cls) const;
    uint32_t Files(const TRV_ClsResultsModule* module) const;
    uint64_t Space(const TRV_ClsResultsModule* module) const;
    // 1 when the group's table would be written: files, and sub-groups or
    // classes.
    int HasTable(const TRV_ClsResultsGroup* group) const;

    // "%ld File%s" ("s" from two files on).
    static std::string FilesText(uint64_t files);
    static std::string SizeText(uint64_t bytes);
    static std::string PercentText(double percent);
    // value / base x 100; 0 when either is 0.
    static double Share(uint64_t value, uint64_t base);
    // A row's share of its table, rounded so that the shares of the table's
    // rows add up to 100.00 (TRV_ExportValueSection::Shares).
    static double RowShare(const tagTRV_CLS_EXPORT_ROW& row) { return row.Percent; }
    // A file time in a date format code ("NA" for an unknown time).
    static std::string TimeText(uint64_t absTime, uint32_t dateFormat);

    // The file's directory and name joined by one separator; 0 (and the
    // message "<writer>::<method>: Invalid path id - %lu for file - %s")
    // when the report's path hash does not hold its directory.
    int FullName(const tagTRV_HBK_FILE_EX* file, std::string* path, const char* where) const;
    // The owner's name, or null (no owner - TRV_HBK_NO_OWNER - or an id not
    // in the user list).
    const char* OwnerName(const tagTRV_HBK_FILE_EX* file) const;

    int UseUtf8Header() const;
    int HasCategories() const;
    std::unique_ptr<TRV_ExportCategories> NewCategories() const;

    // The walk (above); groupCategories: the category section before the
    // export group's table. 1, or 0 when a visitor call failed or a stop
    // was asked.
    int WalkReport(Visitor* visitor, int groupCategories);
    int WalkGroup(Visitor* visitor, TRV_ClsResultsGroup* group, uint32_t level, int withCategories);
    TRV_List<TRV_ClsResultsClass*>* GetExportedClasses() { return &m_Exported; }

    // The number of files a class lists: the smaller of its available
    // files (the selected files while the filter is active, else the files
    // its pool holds) and the limit.
    uint32_t GetAvailable(const TRV_ClsResultsClass* cls) const;
    uint32_t GetToList(const TRV_ClsResultsClass* cls, uint32_t limit) const;

    // Each exported class with files in sorted order, then the progress
    // (classes done / classes x 100). 1 at once without exported classes
    // or with 0 files per class; 0 when the visitor failed or a stop was
    // asked.
    int ForEachExportedClass(const std::function<int(TRV_ClsResultsClass*)>& visitor);
    // At most count files of the class, largest first, only the selected
    // ones while the filter is active; the visitor gets each with its
    // number. 0 when the visitor failed or a stop was asked.
    int ForEachFile(TRV_ClsResultsClass* cls, uint32_t count,
                    const std::function<int(tagTRV_HBK_FILE_EX*, uint32_t)>& visitor) const;

private:
    int WalkModule(Visitor* visitor);
    int Rows(Visitor* visitor, TRV_List<TRV_ClsResultsGroup*>* groups, TRV_List<TRV_ClsResultsClass*>* classes,
             uint64_t base, uint32_t level, int collect);

    TRV_ClsReporter* m_Reporter;
    TRV_ClsReport* m_Report;
    int m_Filter;
    TRV_List<TRV_ClsResultsClass*> m_Exported;
};
