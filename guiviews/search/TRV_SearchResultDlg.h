// "<name> - Search Result Properties": one file search result as property
// rows (type, name, directory, size, dates, owner, attributes, name length,
// the matching rule), with opening the file and its directory. The search
// results window runs it for its current row; the report and the result
// are borrowed and only read. GUI thread only.
#pragma once

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;
class TRV_HbkConfigUser;
class TRV_SearchReport;
class TRV_ToolButton;
struct tagTRV_FILE_FIND_RESULT;

class TRV_SearchResultDlg : public QDialog {
    Q_OBJECT
public:
    TRV_SearchResultDlg(QWidget* parent, TRV_HbkConfigUser* userConfig, TRV_SearchReport* report,
                        tagTRV_FILE_FIND_RESULT* result);

    // The property rows. 1.
    int FillDialog();
    // One row; 0 (logged) when it cannot be made.
    int AddProperty(const char* icon, const char* name, const char* value, QTreeWidgetItem** item);

    QTreeWidget* GetTree() const { return m_Tree; }
    TRV_ToolButton* GetOpenFileButton() const { return m_OpenFile; }

public slots:
    void OpenFile();
    void OpenDirectory();

private:
    std::string DirectoryPath() const;
    std::string DateText(uint64_t time) const;

    TRV_HbkConfigUser* m_UserConfig;
    TRV_SearchReport* m_Report;
    tagTRV_FILE_FIND_RESULT* m_Result;
    QTreeWidget* m_Tree;
    TRV_ToolButton* m_OpenFile = nullptr;
};
