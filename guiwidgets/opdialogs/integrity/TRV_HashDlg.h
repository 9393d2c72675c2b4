// The "Select Signature Type" dialog: the hash algorithm of the file
// signatures the search results window is about to compute. Run it, and
// on acceptance read the chosen code with GetSignatureType. GUI thread
// only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QComboBox;
class QVBoxLayout;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_HashDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_HashDlg(QWidget* parent, TRV_HbkConfigUser* userConfig);
    ~TRV_HashDlg() override;

    // The signature type code of the chosen item (SHA-256 unless changed). 1.
    int GetSignatureType(unsigned long* type) const;

    QComboBox* GetTypeBox() const { return m_Types; }
    TRV_ToolButton* GetOkButton() const { return m_Ok; }
    TRV_ToolButton* GetCancelButton() const { return m_Cancel; }

private:
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    QComboBox* m_Types;
    TRV_ToolButton* m_Ok;
    TRV_ToolButton* m_Cancel;
};
