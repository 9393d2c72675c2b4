// "Data Export Wizard": stored disk space reports turned into one table -
// a row per server, or per directory at a chosen depth, two values (files,
// space) per report label - previewed, sorted by any column, shown in a
// chosen unit, and written to a CSV file or a table of the ODBC data
// source. The choices live in the current export profile and can be kept
// in named profiles stored on the server. The rows are built on an export
// controller's thread behind a progress window.
//
// The reports browser constructs it over the chosen reports (its list,
// kept alive by the caller), shows it only when FillDialog returned 1 and
// destroys it afterwards. GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "config/TRV_ExportProfile.h"
#include "config/TRV_ExportProfiles.h"
#include "containers/TRV_List.h"
#include "reportdb/TRV_ExportData.h"

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QMenu;
class QSpinBox;
class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReportInfo;
class TRV_PreviewDisplay;
class TRV_ToolButton;

class TRV_SizeExportDlg : public QDialog {
    Q_OBJECT
public:
    TRV_SizeExportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      TRV_HarbrookInterface* server, TRV_List<TRV_HbkReportInfo*>* reports);

    int FillDialog();
    int UpdateData();
    void UpdateView();
    void UpdateColumns();
    void UpdateControls();
    int ApplySort();
    void UpdateProfilesMenu();

    // The space text of a value in the profile's unit and precision.
    static QString FormatSpace(uint64_t bytes, const TRV_ExportProfile* profile);
    // 1 for a plain table name: ASCII letters, digits and underscores,
    // starting with a letter.
    static int IsPlainTableName(const char* name);

    TRV_PreviewDisplay* GetPreview() const { return m_Preview; }
    TRV_ExportProfile* GetProfile() { return &m_Profile; }
    TRV_ExportProfiles* GetProfiles() { return &m_Profiles; }
    TRV_ExportData* GetExportData() { return &m_Data; }
    QMenu* GetProfilesMenu() const { return m_ProfilesMenu; }
    QSpinBox* GetLevelBox() const { return m_Level; }
    QComboBox* GetUnitsBox() const { return m_Units; }
    QSpinBox* GetPrecisionBox() const { return m_Precision; }
    QCheckBox* GetShowUnitsBox() const { return m_ShowUnits; }

public slots:
    void ViewSectionClicked(int section);
    void LevelChanged(int value);
    void UnitsChanged(int index);
    void PrecisionChanged(int value);
    void ShowUnitsClicked();
    void EditLabels();
    void UpdateDisplay();
    void ExportData();
    void SaveData();
    void AddExportProfile();
    void SaveExportProfile();
    void EditExportProfiles();
    void ProfileSelected(QAction* action);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The ids of the selected rows in the preview's order when the current
    // item is selected; else none (every row is written).
    void ChosenRows(TRV_List<uint32_t>* rows) const;
    // Stores the profile list on the server; the method's line on failure.
    int StoreProfiles(const char* method);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_HarbrookInterface* m_Server;
    TRV_List<TRV_HbkReportInfo*>* m_Reports;
    TRV_ExportData m_Data;
    TRV_ExportProfile m_Profile;
    TRV_ExportProfiles m_Profiles;
    TRV_PreviewDisplay* m_Preview;
    QMenu* m_ProfilesMenu;
    QSpinBox* m_Level;
    QComboBox* m_Units;
    QSpinBox* m_Precision;
    QCheckBox* m_ShowUnits;
    // The controls are being set from the profile: their signals store
    // nothing.
    int m_Updating = 0;
};
