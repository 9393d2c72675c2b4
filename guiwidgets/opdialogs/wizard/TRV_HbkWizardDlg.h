// The "Select Wizard" dialog: a ready-made command chosen in two steps, an
// operation (the wizard type: disk space analysis, classification,
// duplicates, rule-based search, disk change monitoring) and a preset
// target of it (the wizard mode: a file category, a time window, old large
// files, long names, the files of one owner ...). Run it, read the choice
// with GetSelectedWizard, then turn it into a command name
// (BuildCommandName) and a description with its file-matching rules
// (SetupRules). The dialog holds the configurations it was given without
// owning them and lives for one modal run; GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "core/TRV_Object.h"

class QHBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRuleList;
class TRV_StatusLabel;
class TRV_ToolButton;

// The wizard types, in list order.
constexpr uint32_t TRV_WIZARD_ANALYZE = 0;
constexpr uint32_t TRV_WIZARD_CLASSIFY = 1;
constexpr uint32_t TRV_WIZARD_DUPLICATES = 2;
constexpr uint32_t TRV_WIZARD_SEARCH = 3;
constexpr uint32_t TRV_WIZARD_MONITOR = 4;

// The wizard mode that asks for a user name (the files of one owner), and
// the monitor's mode over the system's own files.
constexpr uint32_t TRV_WIZARD_MODE_OWNER = 21;
constexpr uint32_t TRV_WIZARD_MODE_SYSTEM_FILES = 22;

// One row of a mode list: the mode, its own text (null: the type's name
// prefix followed by the mode's description) and its own icon (null: the
// mode's icon).
struct tagTRV_WIZARD_MODE_ROW {
    uint32_t Mode;
    const char* Text;
    const char* Icon;
};

class TRV_HbkWizardDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    // Builds the window and the type list; the mode list stays empty.
    TRV_HbkWizardDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);
    ~TRV_HbkWizardDlg() override;
    TRV_HbkWizardDlg(const TRV_HbkWizardDlg&) = delete;
    TRV_HbkWizardDlg& operator=(const TRV_HbkWizardDlg&) = delete;

    // Makes the first type current and selected and lists its modes. 1.
    int InitDialog();
    // The codes of the current type row and of the current mode row when
    // that mode row is selected (1); otherwise "Select a wizard to
    // execute." and 0.
    int GetSelectedWizard(uint32_t* type, uint32_t* mode);
    // The type's name prefix followed by the mode's name text (mode 21:
    // "Files Owned By - %s" with the user name), cut to the buffer at a
    // character boundary. 1.
    int BuildCommandName(uint32_t type, uint32_t mode, const char* userName, char* buffer, uint32_t size);
    // Writes the mode's description (cut to the buffer) and appends its
    // rules to the list, each at the end with the next id; the type is not
    // used. 1, also for a mode without rules (the buffer then untouched);
    // 0 (logged) when a rule cannot be added: the rules added before stay.
    int SetupRules(uint32_t type, uint32_t mode, const char* userName, TRV_SearchRuleList* rules, char* description,
                   uint32_t size);
    // The list text and the icon resource of a mode ("All Types Of Files"
    // and the product icon for a code without its own).
    static const char* GetWizardDescription(uint32_t mode);
    static const char* GetWizardIconName(uint32_t mode);
    // The mode's name text ("" when it adds none); mode 21 gives its format.
    static const char* GetWizardNameText(uint32_t mode);

    TRV_StatusLabel* GetHeading() const { return m_Heading; }
    QTreeWidget* GetTypeView() const { return m_TypeView; }
    QTreeWidget* GetModeView() const { return m_ModeView; }
    TRV_ToolButton* GetStartButton() const { return m_Start; }
    TRV_ToolButton* GetCancelButton() const { return m_Cancel; }

public slots:
    void TypeSelected(QTreeWidgetItem* item, int column);
    void TypeClicked(QTreeWidgetItem* item, int column);
    void ModeSelected(QTreeWidgetItem* item, int column);
    void ModeClicked(QTreeWidgetItem* item, int column);
    void Accept();

protected:
    int CreateTypeView();
    int CreateModeView();
    int AddWizardType(const char* icon, const char* text, uint32_t type);
    // A row of the prefix and the mode's description, with the mode's icon
    // unless one is given.
    int AddWizardMode(const char* prefix, uint32_t mode, const char* icon);
    int AddWizardModeItem(const char* icon, const char* text, uint32_t mode);
    // Refills the mode list for the current type: 1 when a type row is
    // current and selected, else 0 with the list left empty.
    int UpdateModeView();
    int UpdateModeViewAnalyze();
    int UpdateModeViewClassify();
    int UpdateModeViewDuplicates();
    int UpdateModeViewSearch();
    int UpdateModeViewMonitor();

private:
    void FitTexts();
    int AddModeRows(uint32_t type);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QVBoxLayout* m_Layout = nullptr;
    QHBoxLayout* m_ListsLayout = nullptr;
    QHBoxLayout* m_ButtonsLayout = nullptr;
    TRV_StatusLabel* m_Heading = nullptr;
    QTreeWidget* m_TypeView = nullptr;
    QTreeWidget* m_ModeView = nullptr;
    TRV_ToolButton* m_Start = nullptr;
    TRV_ToolButton* m_Cancel = nullptr;
};
