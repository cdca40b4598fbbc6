/*
 * Asks for the account codes, the period and the bank of a statement and shows it as a report.
 * bankasekstreAc takes the proposed bank code from the call and runs the dialog; its "Tamam"
 * button turns the fields into a range and previews the pages. That button does not close the
 * dialog, so the user can change the range and show another statement.
 */
#include "treasury/bank/tfbankaekstre.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "platform/db/civiltime.h"
#include "treasury/bank/bankcards.h"
#include "treasury/bank/bankreports.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

Tfbankaekstre::Tfbankaekstre(core::Session &session, const QString &bankCode, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(u"fbankaekstre"_s);
    setWindowTitle(u"Banka Hesap Ekstresi"_s);
    const auto lookup = [&](const QString &name, const QString &table, const QString &key, const QString &text) {
        auto *edit = new framework::TaComboEdit(session, this);
        edit->setObjectName(name);
        edit->setXlTable(table);
        edit->setXlKey(key);
        edit->setXlOrder(key);
        edit->setText(text);
        return edit;
    };
    edFromKod = lookup(u"edFromKod"_s, u"KART"_s, u"KODU"_s, {});
    edToKod = lookup(u"edToKod"_s, u"KART"_s, u"KODU"_s, {});
    // The proposed period is the whole year of the session's day, or of the system date when that
    // day is not valid: 10.05.2024 gives 01.01.2024 to 31.12.2024.
    const int year = (session.Bugun.isValid() ? session.Bugun : QDate::currentDate()).year();
    edTarih1 = new QDateTimeEdit(QDateTime(QDate(year, 1, 1), QTime(0, 0)), this);
    edTarih2 = new QDateTimeEdit(QDateTime(QDate(year, 12, 31), QTime(23, 59, 59)), this);
    for (QDateTimeEdit *edit : {edTarih1, edTarih2}) {
        edit->setDisplayFormat(u"dd.MM.yyyy"_s);
        edit->setCalendarPopup(true);
    }
    edBanka = lookup(u"edBanka"_s, u"BANKA"_s, u"BKODU"_s, bankCode);
    auto *form = new QFormLayout(this);
    auto *accounts = new QHBoxLayout;
    accounts->addWidget(edFromKod);
    accounts->addWidget(edToKod);
    form->addRow(u"Cari Kodu"_s, accounts);
    auto *days = new QHBoxLayout;
    days->addWidget(edTarih1);
    days->addWidget(edTarih2);
    form->addRow(u"Tarih"_s, days);
    form->addRow(u"Banka Kod"_s, edBanka);
    btnTamam = new QPushButton(u"    Tamam    "_s, this);
    btnTamam->setDefault(true);
    btnCikis = new QPushButton(u"Çıkış"_s, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnCikis);
    form->addRow(buttons);
    connect(btnTamam, &QPushButton::clicked, this, [this] { btnTamamClick(); });
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
}

BankStatementRange Tfbankaekstre::range() const
{
    // Only the dates are taken from the editors, whose display format hides the time. The last day
    // runs to 23:59:59.999, so a movement at 18:30 on that day is still within the period.
    return {.cariFrom = edFromKod->text().trimmed(),
            .cariTo = edToKod->text().trimmed(),
            .from = platform::civilDateTime(edTarih1->date()),
            .to = platform::civilDateTime(edTarih2->date(), QTime(23, 59, 59, 999)),
            .bankCode = edBanka->text().trimmed()};
}

void Tfbankaekstre::btnTamamClick()
{
    // The dialog runs in exec(), which blocks input to the application's other windows; a modal
    // preview can still be used on top of it.
    framework::showReportPreview(bankStatementPages(m_session, range()), framework::PreviewMode::Modal);
}

void bankasekstreAc(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    const QString bankCode = a.checked(a.text(u"cBanka_Kodu"_s));
    Tfbankaekstre dialog(call.session, bankCode);
    // exec() returns once the dialog is closed, so the dialog can live on the stack and takes its
    // child widgets with it.
    dialog.exec();
}

} // namespace vexa::treasury
