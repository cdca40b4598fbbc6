/*
 * Asks how the quotation's grand total should change and carries the answer to the line prices.
 * teklifTutarDegistir fills FTekTutar from GENTOP, runs the dialog modally and reads Foran and
 * Fdusur back once it was accepted. UygulaClick sets those two from the answer of priceChange, so
 * they are meaningful only after OK.
 */
#include "quotations/tools/amount/tftekliftutar.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/tools/applybuttons.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/displayformats.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

TfTeklifTutar::TfTeklifTutar(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(u"fTeklifTutar"_s);
    setWindowTitle(u"Teklif Tutar Değişim"_s);
    auto *layout = new QVBoxLayout(this);
    lblTutar = new QLabel(this);
    lblTutar->setObjectName(u"lblTutar"_s);
    layout->addWidget(lblTutar);
    auto *entries = new QGridLayout;
    const auto edit = [this](const char *name, int decimals) {
        auto *e = new framework::TaCalcEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setDecimals(decimals);
        return e;
    };
    edtOran = edit("edtOran", 2);
    // Both radio buttons have the dialog as parent, which makes them exclude each other without a
    // button group. One is checked from the start, so there is always a direction.
    rbDusur = new QRadioButton(u"Düşür"_s, this);
    rbDusur->setObjectName(u"rbDusur"_s);
    rbDusur->setChecked(true);
    rbYukselt = new QRadioButton(u"Yükselt"_s, this);
    rbYukselt->setObjectName(u"rbYukselt"_s);
    edtTutar = edit("edtTutar", session.slot<core::Formats>().CarDec);
    entries->addWidget(new QLabel(u"Teklif Tutarını %   "_s, this), 0, 0);
    entries->addWidget(edtOran, 0, 1);
    entries->addWidget(new QLabel(u"oranında"_s, this), 0, 2);
    entries->addWidget(rbDusur, 0, 3);
    entries->addWidget(rbYukselt, 0, 4);
    entries->addWidget(new QLabel(u"Teklif Tutarını"_s, this), 1, 0);
    entries->addWidget(edtTutar, 1, 1);
    entries->addWidget(new QLabel(u"olarak değiştir"_s, this), 1, 2, 1, 3);
    layout->addLayout(entries);
    const ApplyButtons buttons = addApplyButtons(*this, *layout, [this] { UygulaClick(); });
    btnUygula = buttons.apply;
    // Set after addApplyButtons, which switches autoDefault off for both buttons; this makes Enter
    // in an entry field press "Uygula".
    btnUygula->setDefault(true);
    btnCikis = buttons.exit;
}

void TfTeklifTutar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Handling them would move the focus and selection away from what the user was
    // typing.
    if (event->spontaneous())
        return;
    framework::paintInContentColour(m_session, *this);
    // Filled here and not in the constructor, because the caller sets FTekTutar only after
    // construction.
    lblTutar->setText(u"Teklif Tutarı :  "_s
                      + platform::DisplayFormatter::formatNumber(
                          FTekTutar, framework::numberFormat(m_session.slot<core::Formats>().CarDec)));
    edtOran->setFocus(Qt::OtherFocusReason);
    edtOran->selectAll();
}

void TfTeklifTutar::UygulaClick()
{
    const PriceChange typed{edtOran->value(), rbYukselt->isChecked() ? PriceDirection::Raise : PriceDirection::Lower};
    const PriceChangeAnswer answer = priceChange(FTekTutar, typed, edtTutar->value());
    if (answer.refusal) {
        core::UyariGoster(*answer.refusal);
        return;
    }
    // Taken from the answer, not from the entries, as a target overrides both rate and direction.
    // With a total of 1000, 5 typed with "Düşür" and a target of 1100, Foran becomes 10 and Fdusur
    // 1.
    Foran = answer.change.rate;
    Fdusur = static_cast<int>(answer.change.direction);
    accept();
}

bool teklifTutarDegistir(core::Session &session, QuotationDocument &document, QWidget *parent)
{
    // Without a header record there is no GENTOP to read, so the dialog is not shown.
    if (!document.teklif.isActive() || document.teklif.isEmpty())
        return false;
    TfTeklifTutar dialog(session, parent);
    dialog.FTekTutar = document.teklif.fieldByName(u"GENTOP"_s).asFloat();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    changeLinePrices(session, document, {dialog.Foran, static_cast<PriceDirection>(dialog.Fdusur)});
    return true;
}

} // namespace vexa::quotations
