#pragma once

#include "framework/forms/tfbaseform.h"

class QAction;
class QGridLayout;
class QToolBar;

namespace vexa::framework {
class TaDateEdit;
}

namespace vexa::ledger {

/// The query window of a statutory book: the toolbar's "Liste" (the
/// book's preview) and "Çıkış" (closes), and the option rows starting with
/// "Tarih", 1 January to 31 December of the working year. A tabbed child
/// window that frees itself when closed.
class BookQueryForm : public framework::TfBaseForm
{
public:
    BookQueryForm(core::Session &session, const char *name, const QString &caption, QWidget *parent = nullptr);

    virtual void btnListeClick() = 0;

    QToolBar *ToolBar1 = nullptr;
    QAction *btnListe = nullptr;
    QAction *btnCikis = nullptr;
    framework::TaDateEdit *dtTarih1 = nullptr;
    framework::TaDateEdit *dtTarih2 = nullptr;

protected:
    /// Adds a row of options under those so far.
    void addRow(const QString &caption, QWidget *field);
    void addRow(QWidget *field);

private:
    QGridLayout *m_options = nullptr;
};

} // namespace vexa::ledger
