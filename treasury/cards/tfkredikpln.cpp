/*
 * Asks for the total, number and first due date of an instalment plan and hands them to the slip.
 * The slip is changed directly and checks the values itself; the dialog closes as accepted only
 * once the plan has been appended.
 */
#include "treasury/cards/tfkredikpln.h"

#include "platform/abort.h"
#include "treasury/cards/cardslip.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

// Reads a decimal comma or point, "1250,50" giving 1250.5. Empty or unreadable text gives 0, which
// appendPlan() refuses as a missing total.
double typedNumber(const QLineEdit &edit)
{
    bool ok = false;
    const double n = edit.text().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? n : 0;
}

} // namespace

Tfkredikpln::Tfkredikpln(CardSlip &slip, QWidget *parent)
    : QDialog(parent)
    , m_slip(slip)
{
    setObjectName(u"fkredikpln"_s);
    setWindowTitle(u"Ödeme/Tahsilat Planı Oluştur"_s);
    edTutar = new QLineEdit(QString::number(slip.header.TUTAR), this);
    edTutar->setObjectName(u"edTutar"_s);
    edTaksit = new QLineEdit(u"1"_s, this);
    edTaksit->setObjectName(u"edTaksit"_s);
    edTaksit->setMaxLength(2);
    // Up to 99 instalments can be typed; an empty field becomes 0 in btnTamamClick(), which
    // appendPlan() refuses.
    edTaksit->setValidator(new QIntValidator(0, 99, edTaksit));
    edVade = new QDateEdit(slip.proposedFirstDue(), this);
    edVade->setObjectName(u"edVade"_s);
    edVade->setDisplayFormat(u"dd.MM.yyyy"_s);
    edVade->setCalendarPopup(true);
    auto *form = new QFormLayout(this);
    form->addRow(u"Toplam Tutar"_s, edTutar);
    form->addRow(u"Taksit Sayısı"_s, edTaksit);
    form->addRow(u"İlk Vade"_s, edVade);
    btnTamam = new QPushButton(u"  &Tamam  "_s, this);
    btnTamam->setDefault(true);
    btnCikis = new QPushButton(u"Çı&kış"_s, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnCikis);
    form->addRow(buttons);
    connect(btnTamam, &QPushButton::clicked, this, [this] { btnTamamClick(); });
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
}

// Accepted tells the caller that the slip has new lines to show, so accept() must not be reached
// after a refusal.
void Tfkredikpln::btnTamamClick()
{
    try {
        m_slip.appendPlan(typedNumber(*edTutar), edTaksit->text().trimmed().toInt(), edVade->date());
    } catch (const platform::Abort &) {
        return; // told; the dialog stays
    }
    accept();
}

} // namespace vexa::treasury
