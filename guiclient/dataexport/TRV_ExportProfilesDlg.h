// "Edit Export Profiles": the stored export profiles, opened for editing
// (TRV_ExportProfileDlg), reordered and deleted on the dialog's own copy of
// the list, which the caller takes back after Save. GUI thread only.
#pragma once

#include <QDialog>

#include "config/TRV_ExportProfiles.h"
#include "core/TRV_Object.h"

class QPoint;
class QTreeWidgetItem;
class TRV_ExportProfilesView;

class TRV_ExportProfilesDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    explicit TRV_ExportProfilesDlg(QWidget* parent);

    int FillDialog(const TRV_ExportProfiles* profiles);
    int GetData(TRV_ExportProfiles* profiles);
    int UpdateList();
    int SelectProfile(uint32_t profileId);
    int ShowContextMenu(const QPoint& position);

    TRV_ExportProfilesView* GetProfilesView() const { return m_View; }
    TRV_ExportProfiles* GetProfiles() { return &m_Profiles; }

public slots:
    void ProfileClicked(QTreeWidgetItem* item, int column);
    void EditProfile();
    void DeleteProfile();
    void MoveProfileUp();
    void MoveProfileDown();

private:
    // The id of the selected current item; 0 when there is none.
    int CurrentId(uint32_t* id) const;
    void Move(int up);

    TRV_ExportProfiles m_Profiles;
    TRV_ExportProfilesView* m_View;
};
