#include "quotations/tools/amount/tftekliftutar.h"

#include "quotations/document/quotationdocument.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

TfTeklifTutar::TfTeklifTutar(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(u"fTeklifTutar"_s);
    setWindowTitle(u"Teklif Tutar Değişim"_s);
    setFixedSize(470, 170);
    const auto caption = [this](const QString &text, int left, int top, int width) {
        auto *label = new QLabel(text, this);
        label->setGeometry(left, top + 3, width, 17);
        return label;
    };
    const auto edit = [this](const char *name, int left, int top, int decimals) {
        auto *e = new framework::TaCalcEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setDecimals(decimals);
        e->setGeometry(left, top, 110, 23);
        return e;
    };
    lblTutar = caption(QString(), 12, 12, 440);
    lblTutar->setObjectName(u"lblTutar"_s);
    caption(u"Teklif Tutarını %   "_s, 12, 48, 120);
    edtOran = edit("edtOran", 135, 48, 2);
    caption(u"oranında"_s, 252, 48, 60);
    rbDusur = new QRadioButton(u"Düşür"_s, this);
    rbDusur->setObjectName(u"rbDusur"_s);
    rbDusur->setGeometry(315, 50, 70, 20);
    rbDusur->setChecked(true);
    rbYukselt = new QRadioButton(u"Yükselt"_s, this);
    rbYukselt->setObjectName(u"rbYukselt"_s);
    rbYukselt->setGeometry(385, 50, 80, 20);
    caption(u"Teklif Tutarını"_s, 12, 82, 120);
    edtTutar = edit("edtTutar", 135, 82, session.slot<core::Formats>().CarDec);
    caption(u"olarak değiştir"_s, 252, 82, 120);

    btnUygula = new QPushButton(u"Uygula"_s, this);
    btnUygula->setObjectName(u"btnUygula"_s);
    btnUygula->setGeometry(250, 128, 120, 28);
    btnUygula->setDefault(true);
    btnCikis = new QPushButton(u"Çıkış"_s, this);
    btnCikis->setObjectName(u"btnCikis"_s);
    btnCikis->setGeometry(375, 128, 85, 28);
    btnCikis->setAutoDefault(false);
    connect(btnUygula, &QPushButton::clicked, this, &TfTeklifTutar::UygulaClick);
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
}

void TfTeklifTutar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    framework::paintInContentColour(m_session, *this);
    const int decimals = m_session.slot<core::Formats>().CarDec;
    lblTutar->setText(u"Teklif Tutarı :  "_s
                      + platform::DisplayFormatter::formatNumber(FTekTutar, u",0."_s + QString(decimals, u'0')));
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
    Foran = answer.change.rate;
    Fdusur = static_cast<int>(answer.change.direction);
    accept();
}

bool teklifTutarDegistir(core::Session &session, QuotationDocument &document, QWidget *parent)
{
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
