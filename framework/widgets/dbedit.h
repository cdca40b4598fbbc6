#pragma once

#include "framework/widgets/datacontrol.h"

#include <QLineEdit>

namespace vexa::framework {

/// The data-aware line edit. Number fields are right-aligned and shown with
/// the field's display format, or with fixed decimals when set (a whole
/// number keeps none, see DisplayFormatter); while the edit has the focus
/// and may change the field it shows the field's edit text (EditText). The
/// text is written to the field when editing finishes; a text the field
/// refuses stays, with the focus, until it is corrected. Esc takes back a
/// text not yet written (the field's value shows again); without one, Esc is
/// left to the form.
class DbEdit : public QLineEdit, public DataControl
{
public:
    explicit DbEdit(QWidget *parent = nullptr);
    ~DbEdit() override;

    /// Decimals of a number field's text; -1 (the default): the field's format.
    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }

    bool hasPendingEdit() const override { return m_dirty; }

protected:
    void applyReadOnly(bool readOnly) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showValue(const QVariant &value) override;

private:
    void storePending() override;

    int m_decimals = -1;
    bool m_dirty = false;
    bool m_focused = false;
};

} // namespace vexa::framework
