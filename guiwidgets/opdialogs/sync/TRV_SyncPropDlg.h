// "File Sync Action Properties": what one planned synchronization action
// does, and the name, date and size of the file on either side, each
// compared with the other side; opens a file or its directory on either
// side. Changes nothing. The report and action are borrowed. GUI thread
// only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

class QLineEdit;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_SyncReport;
class TRV_ToolButton;
struct tagTRV_SYNC_ACTION;

class TRV_SyncPropDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_SyncPropDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                    TRV_SyncReport* report, tagTRV_SYNC_ACTION* action);

    int FillDialog();
    // The size, with " (Larger)" or " (Smaller)" when compared and unequal.
    static int BuildSizeString(uint64_t size, uint64_t other, int compare, char* buffer);

    static constexpr const char* kNoFile = "File does not exist.";
    static constexpr const char* kNoDirectory = "Directory does not exist.";

    TRV_StatusLabel* GetStatus() const { return m_Status; }
    // Name, date and size: 0-2 source, 3-5 destination.
    QLineEdit* GetField(int index) const { return m_Fields[index]; }
    TRV_ToolButton* GetSourceButton() const { return m_SourceButton; }
    TRV_ToolButton* GetDestButton() const { return m_DestButton; }

public slots:
    void ViewSourceProperties();
    void OpenSourceFile();
    void OpenSourceDir();
    void ViewDestProperties();
    void OpenDestFile();
    void OpenDestDir();

private:
    // The directory of the side; false when the report does not know it.
    bool DirOf(int source, std::string* dir) const;
    // The side's file, joined and normalised; false (after saying so when it
    // does not exist) when there is none.
    bool FileOf(int source, char* path, size_t size);
    void OpenFile(int source);
    void ViewProperties(int source);
    void OpenDir(int source);
    QString DateText(uint64_t time, uint64_t other) const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_SyncReport* m_Report;
    tagTRV_SYNC_ACTION* m_Action;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    QLineEdit* m_Fields[6];
    TRV_ToolButton* m_SourceButton;
    TRV_ToolButton* m_DestButton;
    TRV_ToolButton* m_CloseButton;
};
