/*
 * Shows the working day's rates of the four session currencies for editing and hands them to the
 * form that opened the dialog. The constructor fills one row per currency from the session's
 * formats; UygulaClick, after a confirmation, reads the rows back in the same order and calls the
 * target.
 */
#include "invoicing/slipform/tools/tfuretimhar_kur.h"

#include "invoicing/invoicingmessages.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/widgets/tacalcedit.h"
#include "treasury/rates/rates.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

Tfuretimhar_kur::Tfuretimhar_kur(core::Session &session, RateUpdateTarget &target, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_target(target)
{
    setObjectName(u"furetimhar_kur"_s);
    setWindowTitle(u"Kur Güncelle"_s);
    setFixedSize(300, 190);
    const core::Formats &f = session.slot<core::Formats>();
    const std::array<QString, 4> codes{f.DovKod1, f.DovKod2, f.DovKod3, f.DovKod4};
    const std::array<QString, 4> names{f.DovAd1, f.DovAd2, f.DovAd3, f.DovAd4};
    bool localFound = false;
    for (std::size_t n = 0; n < codes.size(); ++n) {
        // The rows stand 30 apart, at 12, 42, 72 and 102, so the last one ends at 125, above the
        // buttons at 140.
        const int top = 12 + int(n) * 30;
        lblDoviz[n] = new QLabel(names[n], this);
        lblDoviz[n]->setGeometry(12, top + 3, 120, 17);
        auto *edit = new framework::TaCalcEdit(this);
        edit->setObjectName(u"edtKur"_s + QString::number(n + 1));
        edit->setDecimals(f.CarDovDec);
        edit->setGeometry(140, top, 140, 23);
        // A blank currency code gets 0 without a rate lookup, and 0 is also what tells the target
        // to skip a currency.
        edit->setValue(codes[n].trimmed().isEmpty() ? 0 : treasury::KurAl(session, codes[n], session.Bugun));
        // The local currency's rate is 1 and is not updated.
        if (!localFound && !codes[n].trimmed().isEmpty() && codes[n].trimmed() == f.DovKod1.trimmed()) {
            edit->setEnabled(false);
            // Just the first match is disabled; a later row that repeats the code stays editable.
            localFound = true;
        }
        edtKur[n] = edit;
    }
    btnUygula = new QPushButton(u"&Uygula"_s, this);
    btnUygula->setObjectName(u"btnUygula"_s);
    btnUygula->setGeometry(60, 140, 100, 30);
    btnCikis = new QPushButton(u"Çıkış"_s, this);
    btnCikis->setObjectName(u"btnCikis"_s);
    btnCikis->setGeometry(170, 140, 100, 30);
    connect(btnUygula, &QPushButton::clicked, this, &Tfuretimhar_kur::UygulaClick);
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfuretimhar_kur::UygulaClick()
{
    if (core::MesajGoster(messages::RateUpdateQuestion, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    // A disabled edit shows its rate but hands on 0: rows showing 1, 32.5, 35 and 0 with the first
    // disabled arrive as 0, 32.5, 35 and 0.
    const auto rate = [this](std::size_t n) { return edtKur[n]->isEnabled() ? edtKur[n]->value() : 0.0; };
    m_target.KurGuncelle(rate(0), rate(1), rate(2), rate(3));
    accept();
}

void furetimhar_kurAc(core::Session &session, RateUpdateTarget &target, QWidget *parent)
{
    Tfuretimhar_kur dialog(session, target, parent);
    dialog.exec();
}

} // namespace vexa::invoicing
