/*
 * Lets the user pick a package card from a list and adds its components to the calling document.
 * The constructor fills the list once, the OK button and a double click both lead to
 * btnTamamClick, and paketgirisAc runs the dialog modally. The window position is read when the
 * dialog is shown and written when it ends.
 */
#include "stock/packages/tfpaketgiris.h"

#include "core/session/session.h"
#include "framework/desktop/formpositions.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/query.h"
#include "stock/packages/packagelines.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

Tfpaketgiris::Tfpaketgiris(core::Session &session, DocumentLineSink *sink, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_sink(sink)
{
    setObjectName(u"fpaketgiris"_s);
    setWindowTitle(u"Stok Paket Seçimi"_s);
    auto *layout = new QVBoxLayout(this);
    lstPaket = new QTreeWidget(this);
    lstPaket->setObjectName(u"lstPaket"_s);
    lstPaket->setRootIsDecorated(false);
    lstPaket->setHeaderLabels({u"Paket Kodu"_s, u"Paket Adı"_s});
    lstPaket->header()->setStretchLastSection(true);
    layout->addWidget(lstPaket);
    auto *buttons = new QHBoxLayout;
    btnTamam = new QPushButton(u"     Tamam      "_s, this);
    btnTamam->setObjectName(u"btnTamam"_s);
    btnCikis = new QPushButton(u"Çıkış"_s, this);
    btnCikis->setObjectName(u"btnCikis"_s);
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnCikis);
    layout->addLayout(buttons);
    resize(420, 360);

    platform::Query q(session.DBConn, u"SELECT STOKKOD, CINSI FROM STOK WHERE STOKTIPI = 'P' ORDER BY STOKKOD"_s);
    q.exec();
    while (q.next())
        lstPaket->addTopLevelItem(new QTreeWidgetItem({q.text(u"STOKKOD"_s), q.text(u"CINSI"_s)}));
    // Selecting the first package lets the OK button work at once. With an empty list there is no
    // current item, and the button only closes the dialog.
    if (lstPaket->topLevelItemCount() > 0)
        lstPaket->setCurrentItem(lstPaket->topLevelItem(0));

    connect(btnTamam, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { btnTamamClick(); }); });
    connect(lstPaket, &QTreeWidget::itemDoubleClicked, this,
            [this] { framework::runControlEvent([this] { btnTamamClick(); }); });
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfpaketgiris::btnTamamClick()
{
    const QTreeWidgetItem *chosen = lstPaket->currentItem();
    // An exception from addPackageLines skips accept(), so the picker stays open.
    if (chosen && m_sink)
        addPackageLines(m_session.DBConn, *m_sink, chosen->text(0));
    accept();
}

void Tfpaketgiris::showEvent(QShowEvent *event)
{
    framework::runControlEvent([this] { framework::FormPozisyonOku(m_session, *this, QString()); });
    QDialog::showEvent(event);
}

// QDialog's accept and reject both end here, so the position is written whichever way the user
// closes the picker.
void Tfpaketgiris::done(int result)
{
    framework::runControlEvent(
        [this] { framework::FormPozisyonYaz(m_session, objectName(), QString(), y(), x(), width(), height()); });
    QDialog::done(result);
}

void paketgirisAc(core::Session &session, DocumentLineSink *sink, QWidget *parent)
{
    // exec() returns only when the dialog has closed, so the picker can live on the stack and the
    // sink need only outlast this call.
    Tfpaketgiris picker(session, sink, parent);
    picker.exec();
}

} // namespace vexa::stock
