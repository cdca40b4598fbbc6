/*
 * Shows and edits the component rows of a package card in a grid. The rows in m_rows are the data
 * and the grid is only a picture of them: an edit changes a row, the shares and totals are
 * computed again, and showRows fills the whole grid anew. Buttons, keys and cell edits run through
 * framework::runControlEvent. Nothing here writes to the database; the owner of the page reads the
 * rows through rows().
 */
#include "stock/packages/packagepage.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/lookups/listedensec.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/database.h"
#include "platform/db/sqlcondition.h"
#include "stock/cards/tfstok.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

// The values are the grid's column numbers, so their order must match the header labels in the
// constructor and the texts array in showRows.
enum Column { ColCode, ColName, ColQuantity, ColPrice, ColShare, ColPurchase, ColPurchaseShare };

// Formats with the default locale, the same one cellEdited parses with. Only the display is
// rounded: a price of 2.345 stays 2.345 in its row.
QString amount(double value) { return QLocale().toString(value, 'f', 2); }

} // namespace

PackagePage::PackagePage(core::Session &session, std::function<QString()> currency, bool salesPrices, bool purchasePrices,
                         QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_currency(std::move(currency))
{
    setObjectName(u"PackagePage"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    top = new QWidget(this);
    top->setObjectName(u"pnlPaket"_s);
    top->setMinimumHeight(40);
    layout->addWidget(top);

    gridPaketEleman = new QTableWidget(0, 7, this);
    gridPaketEleman->setObjectName(u"gridPaketEleman"_s);
    gridPaketEleman->setHorizontalHeaderLabels(
        {u"Stok Kodu"_s, u"Cinsi"_s, u"Miktar"_s, u"Fiyat"_s, u"Oran"_s, u"Alış Fiyatı"_s, u"Alış Oranı"_s});
    gridPaketEleman->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    gridPaketEleman->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Columns without a price right are hidden, not left out, so the Column numbers hold for every
    // combination of rights. showRows still fills them.
    gridPaketEleman->setColumnHidden(ColPrice, !salesPrices);
    gridPaketEleman->setColumnHidden(ColShare, !salesPrices);
    gridPaketEleman->setColumnHidden(ColPurchase, !purchasePrices);
    gridPaketEleman->setColumnHidden(ColPurchaseShare, !purchasePrices);
    gridPaketEleman->installEventFilter(this);
    layout->addWidget(gridPaketEleman, 1);

    auto *bottom = new QHBoxLayout;
    // The click handler is captured by value because it runs long after this helper has returned.
    const auto button = [this, bottom](const char *name, const QString &caption, std::function<void()> click) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [click] { framework::runControlEvent(click); });
        bottom->addWidget(b);
        return b;
    };
    btnSatirIptal = button("btnSatirIptal", u"Satır İptal"_s, [this] { SatirIptalClick(); });
    btnStokKartAc = button("btnStokKartAc", u"Stok Kart Aç"_s, [this] { StokKartAcClick(); });
    btnYukari = button("btnYukari", u"Bir satır yukarı (Ctrl+Yukarı)"_s, [this] { KayitTasi(RowMove::Up); });
    btnAsagi = button("btnAsagi", u"Bir satır aşağı (Ctrl+Aşağı)"_s, [this] { KayitTasi(RowMove::Down); });
    bottom->addStretch(1);
    lblToplamFiyat = new QLabel(this);
    lblToplamFiyat->setObjectName(u"lblToplamFiyat"_s);
    lblToplamFiyat->setVisible(salesPrices);
    lblToplamAlisFiyat = new QLabel(this);
    lblToplamAlisFiyat->setObjectName(u"lblToplamAlisFiyat"_s);
    lblToplamAlisFiyat->setVisible(purchasePrices);
    bottom->addWidget(lblToplamFiyat);
    bottom->addWidget(lblToplamAlisFiyat);
    layout->addLayout(bottom);

    // Filling the grid fires cellChanged too. Without the m_noChange test, showRows would call
    // cellEdited, which calls showRows again.
    connect(gridPaketEleman, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!m_noChange)
            framework::runControlEvent([this, row, column] { cellEdited(row, column); });
    });
    setEditable(false);
}

// An empty code gives an empty list without a query. showRows(0) then asks for row -1, which
// focusRow ignores.
void PackagePage::load(const QString &package)
{
    m_package = package;
    m_rows = package.isEmpty() ? QList<PackageRow>() : loadPackage(m_session, package);
    PaketOranlari();
    showRows(0);
}

// Only the rows in memory get the new code. The grid has no column for it and needs no refresh.
void PackagePage::setPackage(const QString &package)
{
    m_package = package;
    for (PackageRow &row : m_rows)
        row.STOKKOD = package;
}

void PackagePage::setEditable(bool editable)
{
    m_editable = editable;
    gridPaketEleman->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // btnStokKartAc is not in this list: opening a component's card changes no row, so it works on
    // a read-only page as well.
    for (QPushButton *b : {btnSatirIptal, btnYukari, btnAsagi})
        b->setEnabled(editable);
}

void PackagePage::focusRow(int row)
{
    if (row >= 0 && row < gridPaketEleman->rowCount())
        gridPaketEleman->setCurrentCell(row, ColCode);
}

void PackagePage::PaketOranlari()
{
    // The stock:: qualifier is needed because this member hides the free function of the same
    // name. Only the labels are updated here, so callers run showRows afterwards to bring the new
    // shares into the grid.
    const PackageTotals totals = stock::PaketOranlari(m_rows);
    lblToplamFiyat->setText(u"Toplam Fiyatı: "_s + amount(totals.sales));
    lblToplamAlisFiyat->setText(u"Toplam Alış Fiyatı: "_s + amount(totals.purchase));
}

void PackagePage::showRows(int current)
{
    m_noChange = true;
    gridPaketEleman->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const PackageRow &row = m_rows[r];
        const QString texts[] = {row.ALTSTOKKOD,   row.STOKADI,        amount(row.MIKTAR),   amount(row.FIYAT),
                                 amount(row.ORAN), amount(row.ALISFIYAT), amount(row.ALISORAN)};
        for (int c = 0; c < 7; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            // The name and the two shares are derived from other values, so their cells cannot be
            // edited.
            if (c == ColName || c == ColShare || c == ColPurchaseShare)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c >= ColQuantity)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid owns the item and deletes the one it replaces, so no item pointer may be
            // kept across a call of showRows.
            gridPaketEleman->setItem(r, c, item);
        }
    }
    m_noChange = false;
    // Keeps the current row inside the list: after the last of three rows (index 2) is removed,
    // min(2, 1) selects index 1.
    focusRow(std::min(current, int(m_rows.size()) - 1));
}

void PackagePage::cellEdited(int row, int column)
{
    if (row < 0 || row >= m_rows.size())
        return;
    PackageRow &edited = m_rows[row];
    const QString text = gridPaketEleman->item(row, column)->text().trimmed();
    bool ok = true;
    // A text that is no number leaves the row's value alone, and showRows then puts the old amount
    // back in the cell. For the code column the result is not used.
    const double number = QLocale().toDouble(text, &ok);
    try {
        switch (column) {
        case ColCode:
            // The currency is asked for at each edit, so the prices are converted into the one the
            // card has at that moment.
            takeComponent(m_session, edited, text, m_currency());
            break;
        case ColQuantity:
            edited.MIKTAR = ok ? number : edited.MIKTAR;
            break;
        case ColPrice:
            edited.FIYAT = ok ? number : edited.FIYAT;
            break;
        case ColPurchase:
            edited.ALISFIYAT = ok ? number : edited.ALISFIYAT;
            break;
        default:
            break;
        }
    } catch (...) {
        showRows(row); // the change is refused: the row shows what it had
        throw;
    }
    PaketOranlari();
    showRows(row);
}

void PackagePage::newRow()
{
    if (!m_editable)
        return;
    // newPackageRow refuses a card without a code before anything is appended. The totals need no
    // new calculation, as a row with prices of 0 adds nothing to them.
    m_rows.append(newPackageRow(m_session, m_package));
    showRows(int(m_rows.size()) - 1);
}

void PackagePage::SatirIptalClick()
{
    // The tests run from left to right, so the question is asked only on an editable page with a
    // current row.
    const int row = gridPaketEleman->currentRow();
    if (!m_editable || row < 0 || row >= m_rows.size()
        || core::MesajGoster(u"Satır iptal edecek misiniz?"_s, u"Dikkat"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    m_rows.removeAt(row);
    PaketOranlari();
    showRows(row);
}

void PackagePage::StokKartAcClick()
{
    const int row = gridPaketEleman->currentRow();
    if (row < 0 || row >= m_rows.size() || m_rows[row].ALTSTOKKOD.isEmpty())
        return;
    stokKartAc(m_session, m_rows[row].ALTSTOKKOD);
}

void PackagePage::KayitTasi(RowMove move)
{
    if (!m_editable)
        return;
    // The order of the rows affects neither totals nor shares, so only the grid is shown again,
    // with the moved row current.
    showRows(stock::KayitTasi(m_rows, gridPaketEleman->currentRow(), move));
}

void PackagePage::chooseComponent()
{
    const int row = gridPaketEleman->currentRow();
    if (!m_editable || row < 0 || row >= m_rows.size())
        return;
    framework::LookupRequest request;
    request.table = u"STOK"_s;
    request.keyField = u"STOKKOD"_s;
    request.order = u"STOKKOD"_s;
    request.searchText = m_rows[row].ALTSTOKKOD;
    const framework::LookupResult chosen = framework::ListedenSec(m_session, request);
    // The choice goes into the cell and not into m_rows, so that cellChanged leads to cellEdited
    // and the component's prices are taken just as for a typed code.
    if (chosen && !chosen->isEmpty())
        gridPaketEleman->item(row, ColCode)->setText(chosen->front());
}

bool PackagePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gridPaketEleman && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // In an empty grid this is -1, which equals rowCount() - 1, so the Down key adds the first
        // row there. The Ctrl combinations are tested first: Ctrl+Down on the last row is a move
        // and never adds a row.
        const int row = gridPaketEleman->currentRow();
        std::function<void()> action;
        if (ctrl && key->key() == Qt::Key_Up)
            action = [this] { KayitTasi(RowMove::Up); };
        else if (ctrl && key->key() == Qt::Key_Down)
            action = [this] { KayitTasi(RowMove::Down); };
        else if (ctrl && key->key() == Qt::Key_Delete)
            action = [this] { SatirIptalClick(); };
        else if (key->key() == Qt::Key_F6 && gridPaketEleman->currentColumn() == ColCode)
            action = [this] { chooseComponent(); };
        else if (key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Down && row == gridPaketEleman->rowCount() - 1))
            action = [this] { newRow(); };
        // A key with an action is kept from the grid even when the action does nothing, as newRow
        // does on a read-only page.
        if (action) {
            framework::runControlEvent(action);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vexa::stock
