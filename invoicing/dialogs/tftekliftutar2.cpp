/*
 * Lets the user replace a document's subtotal. araToplamDegistir puts the header's ARATUTAR into
 * the dialog, runs it modally and books the accepted difference as additional SISKONTO before
 * FisHesapla totals the document again. The dialog never touches a dataset: UygulaClick passes the
 * typed amounts to subtotalChange and ends in either a warning or a value in FFark. The input
 * fields have to be set before the dialog is shown, because showEvent writes the labels from them.
 */
#include "invoicing/dialogs/tftekliftutar2.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/tacalcedit.h"
#include "invoicing/adjustments/totaladjustments.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/totals/datasettotals.h"
#include "platform/data/dataset.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

const QString SubtotalCaption = u"Fiş Ara Toplamı :  "_s;

/// Thousands grouped, the amounts' decimals always shown.
QString amountText(double value, int decimals)
{
    // The decimals become a run of zeros in the pattern: 2 decimals give ",0.00".
    return platform::DisplayFormatter::formatNumber(value, u",0."_s + QString(decimals, u'0'));
}

} // namespace

TfTeklifTutar2::TfTeklifTutar2(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(u"fTeklifTutar2"_s);
    setWindowTitle(u"Fiş Ara Toplam Değiştir"_s);
    setFixedSize(470, 170);

    const int decimals = session.slot<core::Formats>().CarDec;
    // edit and label are references to the members, so each call builds a row and also fills the
    // two pointers that showEvent and UygulaClick use later. The dialog is the parent of the
    // widgets and deletes them.
    const auto row = [&](int top, const QString &caption, const char *editName, const char *labelName,
                         framework::TaCalcEdit *&edit, QLabel *&label) {
        auto *title = new QLabel(caption, this);
        title->setGeometry(12, top + 3, 140, 17);
        edit = new framework::TaCalcEdit(this);
        edit->setObjectName(QLatin1String(editName));
        edit->setDecimals(decimals);
        edit->setGeometry(155, top, 130, 23);
        title->setBuddy(edit);
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        label->setGeometry(295, top + 3, 170, 17);
    };
    row(12, u"Yeni Ara Toplam"_s, "edtTutar", "lblTutar", edtTutar, lblTutar);
    row(44, u"Yeni Ara Toplam(USD)"_s, "edtTutar2", "lblTutar2", edtTutar2, lblTutar2);
    row(76, u"Yeni Ara Toplam(€)"_s, "edtTutar3", "lblTutar3", edtTutar3, lblTutar3);

    btnUygula = new QPushButton(u"     &Uygula     "_s, this);
    btnUygula->setObjectName(u"btnUygula"_s);
    btnUygula->setGeometry(250, 128, 120, 28);
    btnUygula->setDefault(true);
    btnCikis = new QPushButton(u"Çıkış"_s, this);
    btnCikis->setObjectName(u"btnCikis"_s);
    btnCikis->setGeometry(375, 128, 85, 28);
    // A push button in a dialog is auto-default and would take Enter while it has the focus; with
    // that off, Enter stays with btnUygula.
    btnCikis->setAutoDefault(false);
    connect(btnUygula, &QPushButton::clicked, this, &TfTeklifTutar2::UygulaClick);
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
}

void TfTeklifTutar2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance a restore after minimising.
    // Going on would move the focus and the selection away from what is being typed.
    if (event->spontaneous())
        return;
    framework::paintInContentColour(m_session, *this);
    const int decimals = m_session.slot<core::Formats>().CarDec;
    // Filled here and not in the constructor, since the caller sets the subtotals after
    // construction.
    lblTutar->setText(SubtotalCaption + amountText(FTekTutar, decimals));
    lblTutar2->setText(SubtotalCaption + amountText(FTekTutar2, decimals));
    lblTutar3->setText(SubtotalCaption + amountText(FTekTutar3, decimals));
    edtTutar->setFocus(Qt::OtherFocusReason);
    edtTutar->selectAll();
}

void TfTeklifTutar2::UygulaClick()
{
    const SubtotalChange change =
        subtotalChange({FTekTutar, FTekTutar2, FTekTutar3, FUSDDovKur, FEuroDovKur},
                       {edtTutar->value(), edtTutar2->value(), edtTutar3->value()}, m_session.slot<core::Formats>().CarDec);
    if (change.refusal) {
        core::UyariGoster(*change.refusal);
        return;
    }
    // Set on this path only; after a refusal or a cancel FFark keeps its earlier value, so it
    // counts only when exec returns Accepted.
    FFark = change.difference;
    core::MesajGoster(messages::SaveAgain, u"Bilgi"_s, core::MesajTipi::Tamam);
    accept();
}

bool araToplamDegistir(core::Session &session, platform::Dataset &header, platform::Dataset &lines, int defaultVat,
                       const QString &typeCode)
{
    TfTeklifTutar2 dialog(session);
    dialog.FTekTutar = header.fieldByName(u"ARATUTAR"_s).asFloat();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!header.isEditing())
        header.edit();
    // The difference is added to the discount already there: with SISKONTO 50 and a subtotal that
    // must fall by 100, the field becomes 150. It has to be written before FisHesapla, which works
    // out the totals anew.
    platform::Field &discount = header.fieldByName(u"SISKONTO"_s);
    discount.setValue(discount.asFloat() + dialog.FFark);
    FisHesapla(session, header, lines, defaultVat, typeCode);
    return true;
}

} // namespace vexa::invoicing
