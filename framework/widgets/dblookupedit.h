#pragma once

#include "framework/widgets/dbedit.h"

class QAction;

namespace vexa::framework {

/// A data-aware line edit with a lookup button; the button and F6 ask for
/// the lookup list, which the owner opens. Read-only hides the button.
class DbLookupEdit : public DbEdit
{
    Q_OBJECT

public:
    explicit DbLookupEdit(QWidget *parent = nullptr);
    ~DbLookupEdit() override;

    QAction *lookupAction() const { return m_lookup; }

Q_SIGNALS:
    void lookupRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyReadOnly(bool readOnly) override;

    QAction *m_lookup;
};

} // namespace vexa::framework
