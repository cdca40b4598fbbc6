/*
 * Shows an InvoiceEntry as an editable grid; the entry is built on the calling form's voucher and
 * owns the rows. A typed cell goes to the entry as text, then the whole row is redrawn from it, so
 * values it changed in other columns appear too. m_showing tells the dialog's own cell writes from
 * the user's. Tamam has the entry write its lines, Çıkış closes without that.
 */
#include "ledger/vouchers/tfmhfaturagiris.h"

#include "ledger/vouchers/invoiceentry.h"
#include "ledger/vouchers/journalvoucher.h"
#include "ledger/vouchers/tfmhfisgririsi.h"
#include "platform/abort.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

struct InvoiceColumn
{
    InvoiceField field;
    const char16_t *caption;
    // Right-aligns the cell and lets its number be typed with a decimal comma.
    bool amount;
};
// An entry's position is its grid column: captions, showRow() and cellEdited() all index by it.
const InvoiceColumn InvoiceColumns[] = {
    {InvoiceField::KDV, u"KDV %", true},          {InvoiceField::HESAP, u"HESAP", false},
    {InvoiceField::KDVTUTAR, u"KDV'li Tutar", true}, {InvoiceField::HESAP2, u"Hesap", false},
    {InvoiceField::KDVSTUTAR, u"KDV'siz Tutar", true}, {InvoiceField::HESAP3, u"Hesap", false},
    {InvoiceField::KDVTUTARI, u"KDV Tutarı", true},
};

QString invoiceCellText(const InvoiceEntryRow &row, InvoiceField field)
{
    // Two decimals with a point, so 118.5 shows as 118.50; KDV below keeps the short form, 18
    // rather than 18.00.
    const auto number = [](double v) { return QString::number(v, 'f', 2); };
    switch (field) {
    case InvoiceField::KDV:
        return QString::number(row.KDV);
    case InvoiceField::HESAP:
        return row.HESAP;
    case InvoiceField::KDVTUTAR:
        return number(row.KDVTUTAR);
    case InvoiceField::HESAP2:
        return row.HESAP2;
    case InvoiceField::KDVSTUTAR:
        return number(row.KDVSTUTAR);
    case InvoiceField::HESAP3:
        return row.HESAP3;
    case InvoiceField::KDVTUTARI:
        return number(row.KDVTUTARI);
    }
    return {};
}

} // namespace

TfmhFaturaGiris::TfmhFaturaGiris(core::Session &session, TfmhFisGririsi &voucherForm)
    : QDialog(&voucherForm)
    , m_entry(std::make_unique<InvoiceEntry>(session, voucherForm.voucher()))
{
    setObjectName(u"fmhFaturaGiris"_s);
    setWindowTitle(u"Fatura Girişi"_s);
    resize(820, 360);
    m_grid = new QTableWidget(0, int(std::size(InvoiceColumns)), this);
    m_grid->setObjectName(u"cxGrid1"_s);
    QStringList captions;
    for (const InvoiceColumn &c : InvoiceColumns)
        captions << QString::fromUtf16(c.caption);
    m_grid->setHorizontalHeaderLabels(captions);
    connect(m_grid, &QTableWidget::cellChanged, this, &TfmhFaturaGiris::cellEdited);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &caption, const QString &name, auto handler) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default, so Enter in the grid could otherwise press
        // one.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    };
    button(u"Yeni Satır"_s, u"btnYeniSatir"_s, [this] { appendRow(); });
    buttons->addStretch();
    button(u"Tamam"_s, u"btnTamam"_s, [this] { btnTamamClick(); });
    button(u"Çıkış"_s, u"btnCikis"_s, [this] { reject(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    appendRow();
}

TfmhFaturaGiris::~TfmhFaturaGiris() = default;

InvoiceEntry &TfmhFaturaGiris::entry() const
{
    return *m_entry;
}

void TfmhFaturaGiris::appendRow()
{
    // The entry grows first: the grid takes its row count from it and showRow() reads the new row
    // there.
    m_entry->appendRow();
    m_showing = true;
    m_grid->setRowCount(int(m_entry->rows.size()));
    m_showing = false;
    showRow(m_grid->rowCount() - 1);
    m_grid->setCurrentCell(m_grid->rowCount() - 1, 0);
}

void TfmhFaturaGiris::showRow(int row)
{
    // setItem() emits cellChanged, which would re-enter cellEdited(). The former flag is put back
    // rather than cleared, so a caller that had set it keeps it.
    const bool showing = std::exchange(m_showing, true);
    for (int column = 0; column < int(std::size(InvoiceColumns)); ++column) {
        auto *item = new QTableWidgetItem(invoiceCellText(m_entry->rows.at(row), InvoiceColumns[column].field));
        if (InvoiceColumns[column].amount)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(row, column, item);
    }
    m_showing = showing;
}

void TfmhFaturaGiris::cellEdited(int row, int column)
{
    if (m_showing || row >= m_entry->rows.size())
        return;
    const InvoiceColumn &c = InvoiceColumns[column];
    QString text = m_grid->item(row, column)->text().trimmed();
    // An amount typed as 12,5 goes on as 12.5; account texts keep their commas.
    if (c.amount)
        text.replace(u',', u'.');
    try {
        m_entry->setValue(row, c.field, text);
    } catch (const platform::Abort &) {
        // Told by the entry; the row shows as the refusal left it.
    }
    showRow(row);
}

void TfmhFaturaGiris::btnTamamClick()
{
    try {
        m_entry->writeLines();
    } catch (const platform::Abort &) {
        // A line the voucher refused was told; the lines written so far stay.
    }
    // Closes after a refusal too, so these rows cannot be written a second time from this dialog.
    accept();
}

// Blocks until the dialog closes. The result of exec() is not needed, as btnTamamClick() has
// written by then; the typed rows end with the dialog.
void mhFaturaGirisiAc(TfmhFisGririsi &voucherForm)
{
    TfmhFaturaGiris dialog(voucherForm.session(), voucherForm);
    dialog.exec();
}

} // namespace vexa::ledger
