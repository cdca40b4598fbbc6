/*
 * Asks for an account code and a subject in a modal dialog. docbilgiAc puts the starting values in
 * the form's fields, MasterShow copies them to the edits and blocks, and tbGonderAlClick copies
 * them back. The caller gets the values together with nCikis, which is 2 after the cancel button
 * and 0 after a confirmation.
 */
#include "framework/documents/tfdocbilgi.h"

#include "framework/documents/codereference.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/controlevent.h"

#include "core/session/session.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::framework {

Tfdocbilgi::Tfdocbilgi(core::Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("fdocbilgi"));
    setWindowTitle(QStringLiteral("Döküman Bilgi"));
    resize(420, 170);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = newFormToolBar(this, 50);
    tbGonderAl = addFormButton(ToolBar1, session, "tbGonderAl", QStringLiteral("    &Tamam    "), 2, QSize(80, 47));
    tbCikis = addFormButton(ToolBar1, session, "tbCikis", QStringLiteral("&Vazgeç"), 0, QSize(80, 47));
    connect(tbGonderAl, &QAction::triggered, this, [this] { runControlEvent([this] { tbGonderAlClick(); }); });
    connect(tbCikis, &QAction::triggered, this, [this] { runControlEvent([this] { tbCikisClick(); }); });
    layout->addWidget(ToolBar1);

    auto *fields = new QFormLayout;
    fields->setContentsMargins(10, 10, 10, 10);
    Edit1 = new TaComboEdit(session, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Table and column for the lookup come from the code reference of BELGE.KODU instead of being
    // fixed here; the same column serves as key and as order.
    const CodeReference accounts = codeReference(session.DBConn, QStringLiteral("BELGE"), QStringLiteral("KODU"));
    Edit1->setXlTable(accounts.table);
    Edit1->setXlKey(accounts.column);
    Edit1->setXlOrder(accounts.column);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Never shown and not in the layout: this edit only carries cYetser through the dialog and
    // back.
    Edit2->setVisible(false);
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    fields->addRow(QStringLiteral("Cari Kodu"), Edit1);
    fields->addRow(QStringLiteral("Belge Konusu"), Edit3);
    layout->addLayout(fields);
}

void Tfdocbilgi::MasterShow()
{
    paintInContentColour(m_session, *this);
    Edit1->setText(cKodu);
    Edit2->setText(cYetser);
    Edit3->setText(cKonu);
    // Blocks until the dialog is accepted or rejected, so docbilgiAc can read the results as soon
    // as this returns.
    exec();
}

void Tfdocbilgi::tbGonderAlClick()
{
    cKodu = Edit1->text();
    cYetser = Edit2->text();
    cKonu = Edit3->text();
    // Both values are required, and blanks alone do not count. Otherwise the dialog stays open,
    // with the fields already holding the typed text.
    if (!cKodu.trimmed().isEmpty() && !cKonu.trimmed().isEmpty())
        accept();
}

void Tfdocbilgi::tbCikisClick()
{
    // Set before the dialog ends, because docbilgiAc reads it right after. The edits are not
    // copied back on this path.
    nCikis = 2;
    reject();
}

DocumentInfo docbilgiAc(core::Session &session, const QString &cKodu, const QString &cKonu, QWidget *senderForm)
{
    auto *form = new Tfdocbilgi(session, senderForm);
    form->cKodu = cKodu;
    form->cKonu = cKonu;
    form->SenderForm = senderForm;
    form->nCikis = 0;
    form->MasterShow();
    // The values are copied out here, so the result does not depend on how long the form lives.
    const DocumentInfo info{form->nCikis, form->cKodu, form->cKonu};
    // Freed once the caller's handler has finished, as the mail centre reads it afterwards.
    form->deleteLater();
    return info;
}

} // namespace vexa::framework
