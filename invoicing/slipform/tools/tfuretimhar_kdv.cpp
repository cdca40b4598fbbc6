/*
 * Asks whether the VAT-inclusive conversion covers all lines or the current one, and passes the
 * answer to the form that opened the dialog. Nothing is computed here: furetimhar_kdvAc runs the
 * dialog modally, and UygulaClick confirms and calls the target. The target is held by reference,
 * so it must outlive the dialog.
 */
#include "invoicing/slipform/tools/tfuretimhar_kdv.h"

#include "invoicing/invoicingmessages.h"

#include "core/messages/messageservice.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

Tfuretimhar_kdv::Tfuretimhar_kdv(VatInclusiveTarget &target, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_target(target)
{
    setObjectName(u"furetimhar_kdv"_s);
    setWindowTitle(u"Kdv Dahil İşlemi"_s);
    setFixedSize(300, 150);
    auto *group = new QGroupBox(u"Kdv dahil işlemi"_s, this);
    group->setGeometry(12, 8, 276, 80);
    auto *choices = new QVBoxLayout(group);
    rbTumu = new QRadioButton(u"Tüm satırlarda uygulansın"_s, group);
    rbAktif = new QRadioButton(u"Aktif satırda uygulansın"_s, group);
    // One of the two choices is preset, so UygulaClick can read rbAktif alone: unchecked means all
    // lines.
    rbTumu->setChecked(true);
    choices->addWidget(rbTumu);
    choices->addWidget(rbAktif);
    btnUygula = new QPushButton(u"&Uygula"_s, this);
    btnUygula->setObjectName(u"btnUygula"_s);
    btnUygula->setGeometry(60, 100, 100, 30);
    btnCikis = new QPushButton(u"Çıkış"_s, this);
    btnCikis->setObjectName(u"btnCikis"_s);
    btnCikis->setGeometry(170, 100, 100, 30);
    connect(btnUygula, &QPushButton::clicked, this, &Tfuretimhar_kdv::UygulaClick);
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfuretimhar_kdv::UygulaClick()
{
    // An answer other than yes returns to the open dialog, with the choice kept and the target not
    // called.
    if (core::MesajGoster(messages::VatInclusiveQuestion, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    m_target.KdvGuncelle(rbAktif->isChecked() ? 1 : 0);
    accept();
}

void furetimhar_kdvAc(VatInclusiveTarget &target, QWidget *parent)
{
    Tfuretimhar_kdv dialog(target, parent);
    dialog.exec();
}

} // namespace vexa::invoicing
