#pragma once

#include "framework/widgets/dbedit.h"

class QAction;

namespace vexa::framework {

class EditButton;

/// A data-aware line edit with a lookup button at its right end; the button
/// and F6 trigger the lookup action, which asks for the lookup list
/// (lookupRequested), opened by the owner. Read-only hides the button and
/// F6 then does nothing.
class DbLookupEdit : public DbEdit
{
    Q_OBJECT

public:
    explicit DbLookupEdit(QWidget *parent = nullptr);
    ~DbLookupEdit() override;

    QAction *lookupAction() const { return m_lookup; }
    EditButton *button() const { return m_button; }

Q_SIGNALS:
    void lookupRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyReadOnly(bool readOnly) override;

    QAction *m_lookup;
    EditButton *m_button;
};

} // namespace vexa::framework
