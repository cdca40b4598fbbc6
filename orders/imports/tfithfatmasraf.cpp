/*
 * Shows one invoice's distributed import expenses as a single formatted total in a small window.
 * An opener call becomes an InvoiceExpenseOpening, ithfatmasrafAc builds the window from its
 * number, and the constructor queries the sum. The sum is read that one time, so a later
 * distribution shows only in a newly opened window.
 */
#include "orders/imports/tfithfatmasraf.h"

#include "orders/imports/importfiles.h"

#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/displayformats.h"
#include "platform/data/displayformatter.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vexa::orders {

Tfithfatmasraf::Tfithfatmasraf(core::Session &session, double nFisNo, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"fithfatmasraf"_s);
    setWindowTitle(u"İthalat Masraf Bilgileri"_s);
    framework::paintInContentColour(session, *this);
    const core::Formats &formats = session.slot<core::Formats>();
    auto *layout = new QGridLayout(this);
    Label1 = new QLabel(u"Masraf Toplam :"_s, this);
    Label1->setObjectName(u"Label1"_s);
    lblMasraf = new QLabel(platform::DisplayFormatter::formatNumber(invoiceExpenseTotal(session.DBConn, nFisNo),
                                                                   framework::numberFormat(formats.StkMikDec))
                               + u" "_s + formats.DovAd1,
                           this);
    lblMasraf->setObjectName(u"lblMasraf"_s);
    btnTamam = new QPushButton(u"Tamam"_s, this);
    btnTamam->setObjectName(u"btnTamam"_s);
    btnCikis = new QPushButton(u"Çıkış"_s, this);
    btnCikis->setObjectName(u"btnCikis"_s);
    connect(btnCikis, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(Label1, 0, 0);
    // The total spans columns 1 and 2, the two that hold the buttons in the row below.
    layout->addWidget(lblMasraf, 0, 1, 1, 2);
    layout->addWidget(btnTamam, 1, 1);
    layout->addWidget(btnCikis, 1, 2);
}

void Tfithfatmasraf::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget, unlike a QDialog, does not close on Esc by itself; other keys go on to the
    // base class.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

InvoiceExpenseOpening InvoiceExpenseOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(InvoiceExpenseOpening{.nFisNo = a.number<double>(u"nFisNo"_s)});
}

Tfithfatmasraf *ithfatmasrafAc(core::Session &session, const InvoiceExpenseOpening &opening)
{
    // Made without a parent and handed to openChildWindow. The window is freed when closed, so a
    // caller must not keep the returned pointer beyond that.
    auto *window = new Tfithfatmasraf(session, opening.nFisNo);
    framework::openChildWindow(window);
    return window;
}

} // namespace vexa::orders
