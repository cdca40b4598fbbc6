/*
 * Lets the user enter which fraction of a document's VAT is collected and shows the withheld rest
 * at once. The caller sets FdSet before the dialog opens; showing it loads the six stored values
 * from that header. Each edit of the fraction then recomputes the four derived fields through
 * withholdingPreview. Tamam validates the fraction and writes all six values back, while
 * cancelling leaves the header untouched. The header is never posted here, so saving it is up to
 * the caller.
 */
#include "invoicing/dialogs/tfkdvtevkifat.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/tacalcedit.h"
#include "invoicing/adjustments/totaladjustments.h"
#include "invoicing/invoicingmessages.h"
#include "platform/data/dataset.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

// A field the dataset lacks counts as 0, so the dialog also opens on a header without the
// withholding fields.
double headerNumber(const platform::Dataset &header, const QString &name)
{
    const platform::Field *field = header.findField(name);
    return field ? field->asFloat() : 0;
}

} // namespace

Tfkdvtevkifat::Tfkdvtevkifat(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(u"fkdvtevkifat"_s);
    setWindowTitle(u"KDV Tevkifatı"_s);
    setFixedSize(400, 160);

    lblKdvTutar = new QLabel(this);
    lblKdvTutar->setObjectName(u"lblKdvTutar"_s);
    lblKdvTutar->setGeometry(12, 12, 376, 17);

    const int decimals = session.slot<core::Formats>().CarDec;
    // Derived fields are read-only and take no focus, so the Tab key passes from the two typed
    // parts straight to the buttons.
    const auto edit = [this](const char *name, int left, int top, int width, int decimals, bool editable) {
        auto *e = new framework::TaCalcEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setDecimals(decimals);
        e->setGeometry(left, top, width, 23);
        e->setReadOnly(!editable);
        if (!editable)
            e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    const auto caption = [this](const QString &text, int left, int top, int width) {
        auto *label = new QLabel(text, this);
        label->setGeometry(left, top + 3, width, 17);
        return label;
    };
    caption(u"Tahsil Edilecek KDV :"_s, 12, 44, 140);
    edtTahKdvPay = edit("edtTahKdvPay", 155, 44, 40, 0, true);
    caption(u"/"_s, 200, 44, 10);
    edtTahKdvPayda = edit("edtTahKdvPayda", 212, 44, 40, 0, true);
    edtTahKdvTutar = edit("edtTahKdvTutar", 262, 44, 126, decimals, false);
    caption(u"Tevkif Edilecek KDV :"_s, 12, 78, 140);
    edtTevKdvPay = edit("edtTevKdvPay", 155, 78, 40, 0, false);
    caption(u"/"_s, 200, 78, 10);
    edtTevKdvPayda = edit("edtTevKdvPayda", 212, 78, 40, 0, false);
    edtTevKdvTutar = edit("edtTevKdvTutar", 262, 78, 126, decimals, false);
    // Whole numbers of at most two digits.
    for (framework::TaCalcEdit *typed : {edtTahKdvPay, edtTahKdvPayda}) {
        typed->setMaxLength(2);
        // This signal also fires when code changes the text, which is why loading has to raise
        // m_loading.
        connect(typed, &QLineEdit::textChanged, this, &Tfkdvtevkifat::OranChange);
    }

    btnTamam = new QPushButton(u"     Tamam     "_s, this);
    btnTamam->setObjectName(u"btnTamam"_s);
    btnTamam->setGeometry(180, 120, 120, 28);
    btnTamam->setDefault(true);
    btnVazgec = new QPushButton(u"Vazgeç"_s, this);
    btnVazgec->setObjectName(u"btnVazgec"_s);
    btnVazgec->setGeometry(305, 120, 85, 28);
    // An auto-default button would become the default one on gaining focus; without this, Enter
    // could cancel instead of confirm.
    btnVazgec->setAutoDefault(false);
    connect(btnTamam, &QPushButton::clicked, this, &Tfkdvtevkifat::TamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

double Tfkdvtevkifat::firstRateVat() const
{
    return FdSet ? headerNumber(*FdSet, u"KDVTOP_1"_s) : 0;
}

void Tfkdvtevkifat::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window;
    // loading again would discard what was typed.
    if (event->spontaneous())
        return;
    framework::paintInContentColour(m_session, *this);
    const int decimals = m_session.slot<core::Formats>().CarDec;
    // The cast drops decimals, so a rate of 20.0 reads "%20" in the label.
    const QString rate = FdSet ? QString::number(qint64(headerNumber(*FdSet, u"FKDV"_s))) : u"0"_s;
    // The pattern gets one zero per decimal: two decimals give ",0.00".
    lblKdvTutar->setText(u"%"_s + rate + u" KDV Tutarı : "_s
                         + platform::DisplayFormatter::formatNumber(firstRateVat(), u",0."_s + QString(decimals, u'0')));
    if (FdSet) {
        // Without the flag, setting the numerator would recompute from a half-loaded fraction.
        // With it, the stored amounts appear as the header holds them until the user edits.
        m_loading = true;
        edtTahKdvPay->setValue(headerNumber(*FdSet, u"TAHKDVPAY"_s));
        edtTahKdvPayda->setValue(headerNumber(*FdSet, u"TAHKDVPAYDA"_s));
        edtTahKdvTutar->setValue(headerNumber(*FdSet, u"TAHKDVTUTAR"_s));
        edtTevKdvPay->setValue(headerNumber(*FdSet, u"TEVKDVPAY"_s));
        edtTevKdvPayda->setValue(headerNumber(*FdSet, u"TEVKDVPAYDA"_s));
        edtTevKdvTutar->setValue(headerNumber(*FdSet, u"TEVKDVTUTAR"_s));
        m_loading = false;
    }
    edtTahKdvPay->setFocus(Qt::OtherFocusReason);
    // Selected so that the first digit typed replaces the old numerator.
    edtTahKdvPay->selectAll();
}

void Tfkdvtevkifat::OranChange()
{
    if (m_loading)
        return;
    // With a VAT of 200, typing 2 / 10 shows 40 collected and 8 / 10 with 160 withheld. The fields
    // set below are not connected to this slot, so it does not call itself.
    const Withholding w = withholdingPreview(edtTahKdvPay->value(), edtTahKdvPayda->value(), firstRateVat(),
                                             m_session.slot<core::Formats>().CarDec);
    edtTahKdvTutar->setValue(w.TAHKDVTUTAR);
    edtTevKdvPay->setValue(w.TEVKDVPAY);
    edtTevKdvPayda->setValue(w.TEVKDVPAYDA);
    edtTevKdvTutar->setValue(w.TEVKDVTUTAR);
}

void Tfkdvtevkifat::TamamClick()
{
    // On refusal the dialog stays open with the typed values and the header is not yet in edit.
    if (!withholdingAccepted(edtTahKdvPay->value(), edtTahKdvPayda->value())) {
        core::UyariGoster(messages::BadFraction);
        return;
    }
    if (FdSet) {
        if (!FdSet->isEditing())
            FdSet->edit();
        // The amounts are taken from the screen, not computed again, so an untouched fraction
        // stores the amounts that were loaded.
        const std::pair<const char *, framework::TaCalcEdit *> values[] = {
            {"TAHKDVPAY", edtTahKdvPay}, {"TAHKDVPAYDA", edtTahKdvPayda}, {"TAHKDVTUTAR", edtTahKdvTutar},
            {"TEVKDVPAY", edtTevKdvPay}, {"TEVKDVPAYDA", edtTevKdvPayda}, {"TEVKDVTUTAR", edtTevKdvTutar},
        };
        // Fields the header does not have are passed over, matching how headerNumber reads them as
        // 0.
        for (const auto &[name, edit] : values)
            if (platform::Field *field = FdSet->findField(QLatin1String(name)))
                field->setValue(edit->value());
    }
    accept();
}

bool kdvtevkifatAc(core::Session &session, platform::Dataset &header)
{
    // The dialog lives only for this modal call, so its pointer to `header` cannot outlast the
    // caller's dataset. A true result means the values are in the header, still unposted.
    Tfkdvtevkifat dialog(session);
    dialog.FdSet = &header;
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vexa::invoicing
