// TRV_HashSigPropDlg: the properties of one hash signature - the signature
// in a read-only field and, below it, the file's properties (names and
// values) as the file system gives them when the dialog opens. A file whose
// signature could not be computed shows the access error text, disabled,
// and no properties. Built, run and destroyed by the hash signatures
// window; it keeps neither the record nor the path. GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "core/TRV_Object.h"

class QLineEdit;
class QResizeEvent;
class QTreeWidget;
class TRV_ToolButton;
struct tagTRV_HASH_SIGNATURE;

class TRV_HashSigPropDlg : public QDialog, public TRV_Object {
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 200;

    TRV_HashSigPropDlg(QWidget* parent, uint32_t signatureType, const tagTRV_HASH_SIGNATURE* signature,
                       const char* path);
    ~TRV_HashSigPropDlg() override;
    TRV_HashSigPropDlg(const TRV_HashSigPropDlg&) = delete;
    TRV_HashSigPropDlg& operator=(const TRV_HashSigPropDlg&) = delete;

    // Fills the property list from the file. 1, or 0 (logged) when the file
    // cannot be examined.
    int UpdateProperties(const char* path);
    // One row. 1, or 0 (logged).
    int AddProperty(const char* name, const char* value);

    QLineEdit* GetSignatureField() const { return m_Signature; }
    QTreeWidget* GetPropertyList() const { return m_Properties; }
    TRV_ToolButton* GetCloseButton() const { return m_CloseButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceWidgets(int width, int height);

    QLineEdit* m_Signature;
    QTreeWidget* m_Properties;
    TRV_ToolButton* m_CloseButton;
};
