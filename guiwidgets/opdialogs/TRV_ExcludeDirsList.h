// The list of the Exclude page of the options dialogs: one row per directory
// left out of the scan (column 0 a folder icon, the action-folder icon for a
// path macro beginning with '$'; column 1 the path exactly as entered). It
// edits only itself: the operation's exclude object is read by FillList and
// replaced by UpdateList, so a cancelled dialog changes nothing. The adding
// and editing ask for the path with the one-line directory input dialog.
// Owned by its page; GUI thread only.
#pragma once

#include <QTreeWidget>

#include <string>

class TRV_ConfigObj;

class TRV_ExcludeDirsList : public QTreeWidget {
public:
    explicit TRV_ExcludeDirsList(QWidget* parent);

    // Appends a row and scrolls to it. 1.
    int AddExcludeDirectory(const char* path);
    // 1 when a row holds exactly this path (case-sensitive), else 0.
    int IsDirExists(const char* path) const;
    // One row per field of the exclude object, named by its path. 1.
    int FillList(const TRV_ConfigObj* excludeDirs);
    // Empties the exclude object and adds one field per row, top to bottom. 1.
    int UpdateList(TRV_ConfigObj* excludeDirs) const;

    // The page's commands; browse offers the directory chooser in the input
    // dialog. Duplicates are refused with a message.
    void AskAddDirectory(int browse);
    void AskEditCurrent(int browse);
    // Removes the selected rows without asking; the others keep their order.
    void DeleteSelected();

    // The form of the compression dialogs: the selection colours of the
    // lists, the other input dialog with its chooser always, and no empty
    // path (AddExcludeDirectory refuses it with 0). 1.
    int SetCompressionForm();

    static const char* IconOf(const char* path);
    static constexpr const char* kDuplicateMessage = "The specified exclude directory already exists.";

private:
    bool Ask(const char* title, int browse, const char* current, std::string* path);

    bool m_Compression = false;
};
