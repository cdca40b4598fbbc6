/*
 * Edits one statement template in a modal dialog. The template object holds copies of the header
 * and rows; opening loads them into the widgets, and only saving moves them back and stores them.
 * One column table drives both row grids, tying each grid column to a member of TemplateRow. The
 * kind decides which grids and whether the footnote get a page, and a widget without a page has no
 * parent, which other methods use as the sign that it is not shown. Both grids are filled and read
 * back in either case.
 */
#include "ledger/statements/tfmhmalitablo.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

namespace {

/// The shown columns of a row, in grid order, with their fixed lists (none:
/// a text).
struct RowColumn
{
    QString field;
    QString caption;
    QStringList list;
    // Points to the member the column shows, so one loop can copy cells to and from a row without
    // naming the fields.
    QString TemplateRow::*member;
};

// The grid's columns, captions, delegates and copying all follow this list, so an entry added here
// is shown, read and written without further code. SATIRTURU must stay first, because the grid's
// constructor recognises it by index 0. SIRA has no column, as it follows from the order of the
// rows.
const QList<RowColumn> &rowColumns()
{
    static const QList<RowColumn> columns{
        {u"SATIRTURU"_s,
         u"Satır Türü"_s,
         {u"Açıklama"_s, u"Grup"_s, u"Hesap"_s, u"Ara Toplam"_s, u"Genel Toplam"_s, u"Formül"_s},
         &TemplateRow::SATIRTURU},
        {u"RAPORKODU"_s, u"Rapor Kodu"_s, {}, &TemplateRow::RAPORKODU},
        {u"ACIKLAMA"_s, u"Acıklama"_s, {}, &TemplateRow::ACIKLAMA},
        {u"HESAPKODU1"_s, u"Hesap Kodu 1"_s, {}, &TemplateRow::HESAPKODU1},
        {u"HESAPKODU2"_s, u"Hesap Kodu 2"_s, {}, &TemplateRow::HESAPKODU2},
        {u"ISLEMTURU"_s, u"İşlem Türü"_s, {u"Eklenecek"_s, u"Çıkarılacak"_s, u"İşlem Yok"_s}, &TemplateRow::ISLEMTURU},
        {u"HESKARAKTER"_s, u"Hesap Karakter"_s, {u"Borç"_s, u"Alacak"_s}, &TemplateRow::HESKARAKTER},
        {u"TUTARTURU"_s,
         u"Tutar Türü"_s,
         {u"Bakiye"_s, u"Borç"_s, u"Alacak"_s, u"Borç Bakiyesi"_s, u"Alacak Bakiyesi"_s},
         &TemplateRow::TUTARTURU},
        {u"GOSTERIM"_s,
         u"Gösterim"_s,
         {u"1.Sütun"_s, u"2.Sütun"_s, u"3.Sütun"_s, u"Gösterilmesin"_s},
         &TemplateRow::GOSTERIM},
        {u"FORMUL"_s, u"Formül"_s, {}, &TemplateRow::FORMUL},
    };
    return columns;
}

/// A fixed-list cell's editor. A stored value outside the list is offered
/// first, so that it stays until another is picked.
class FixedListDelegate final : public QStyledItemDelegate
{
public:
    // With typed set, the user may also enter a text that is not in the list.
    FixedListDelegate(const QStringList &list, bool typed, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_list(list)
        , m_typed(typed)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->setEditable(m_typed);
        box->setFrame(false);
        return box;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        const QString value = index.data(Qt::EditRole).toString();
        // Qt may load the same editor more than once, so the entries are rebuilt each time.
        box->clear();
        // For a stored "Toplam" in the first column the box offers "Toplam" and then "Açıklama",
        // "Grup" and the others. An empty value likewise gives an empty first entry.
        if (!m_list.contains(value))
            box->addItem(value);
        box->addItems(m_list);
        box->setCurrentText(value);
        // The value is among the entries by now, so the search finds it. Selecting the index keeps
        // the arrow keys starting from the stored entry in an editable box too.
        box->setCurrentIndex(box->findText(value));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Takes the text and not the selected entry, since a typed value need not match any entry.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList m_list;
    bool m_typed;
};

} // namespace

TemplateRowsGrid::TemplateRowsGrid(bool typedKinds, QWidget *parent)
    : QTableWidget(0, int(rowColumns().size()), parent)
{
    QStringList captions;
    for (int c = 0; c < rowColumns().size(); ++c) {
        const RowColumn &column = rowColumns()[c];
        captions << column.caption;
        // The view does not take ownership of a column delegate, so the grid is made its parent.
        // Only the first column can accept typed values.
        if (!column.list.isEmpty())
            setItemDelegateForColumn(c, new FixedListDelegate(column.list, typedKinds && c == 0, this));
    }
    setHorizontalHeaderLabels(captions);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Selecting a cell is enough to start editing it, which is why the key handling below has to
    // tell an open editor from a merely current cell.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setDefaultSectionSize(110);
    setColumnWidth(column(u"ACIKLAMA"_s), 260);
    setColumnWidth(column(u"FORMUL"_s), 200);
}

// Takes the field name, not the caption. Gives -1 for a field without a column, such as SIRA.
int TemplateRowsGrid::column(const QString &name)
{
    for (int c = 0; c < rowColumns().size(); ++c)
        if (rowColumns()[c].field == name)
            return c;
    return -1;
}

void TemplateRowsGrid::setRows(const QList<TemplateRow> &rows)
{
    // Dropping all rows also deletes their items, so nothing of the previous content remains.
    setRowCount(0);
    for (const TemplateRow &row : rows) {
        const int r = rowCount();
        insertRow(r);
        for (int c = 0; c < rowColumns().size(); ++c)
            setItem(r, c, new QTableWidgetItem(row.*(rowColumns()[c].member)));
    }
    if (rowCount() > 0)
        setCurrentCell(0, 0);
}

// Reads the cells as committed: text still in an open editor is missing until finishEditing has
// run. The rows come in grid order with SIRA left at 0, because saving counts it from that order.
// A cell without an item leaves its member empty.
QList<TemplateRow> TemplateRowsGrid::rows() const
{
    QList<TemplateRow> out;
    for (int r = 0; r < rowCount(); ++r) {
        TemplateRow row;
        for (int c = 0; c < rowColumns().size(); ++c)
            if (const QTableWidgetItem *cell = item(r, c))
                row.*(rowColumns()[c].member) = cell->text();
        out << row;
    }
    return out;
}

void TemplateRowsGrid::insertTemplateRow(int row)
{
    // A row past the end is appended: with five rows, 9 becomes 5. Otherwise the rows from this
    // position on move down by one.
    row = std::clamp(row, 0, rowCount());
    insertRow(row);
    const TemplateRow fresh = newTemplateRow();
    for (int c = 0; c < rowColumns().size(); ++c)
        setItem(row, c, new QTableWidgetItem(fresh.*(rowColumns()[c].member)));
    setCurrentCell(row, 0);
}

// Brings a cell still being edited into the table. A click on a toolbar button need not take the
// focus away from the editor, so its text could otherwise be left out of a save.
void TemplateRowsGrid::finishEditing()
{
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        // The text is written before the editor closes, since closing alone would discard it.
        // NoHint leaves the current cell where it is.
        commitData(editor);
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TemplateRowsGrid::moveToNextColumn()
{
    const int row = std::max(currentRow(), 0);
    if (rowCount() == 0)
        return;
    // Stays in the same row and wraps at its end: of the ten columns, 8 leads to 9 and 9 back to
    // 0. With no current cell the column is -1, which leads to 0.
    setCurrentCell(row, (currentColumn() + 1) % columnCount());
}

void TemplateRowsGrid::keyPressEvent(QKeyEvent *event)
{
    // While a cell is being edited, Enter belongs to the editor and arrives through closeEditor
    // instead.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        moveToNextColumn();
        return;
    }
    // Down on the last row adds a row below it. This also holds for an empty grid, where the
    // current row is -1 and equals 0 - 1, so the key creates the first row.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && currentRow() == rowCount() - 1) {
        // Remembered beforehand because insertTemplateRow moves to column 0; the cursor should go
        // straight down instead.
        const int c = std::max(currentColumn(), 0);
        insertTemplateRow(rowCount());
        setCurrentCell(rowCount() - 1, c);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TemplateRowsGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in a cell editor writes the cell and goes on to the next column.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        // The delegate has already committed the text when it sends this hint, so closing is all
        // that is left before moving on.
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        moveToNextColumn();
        return;
    }
    // Other ways of leaving the editor, such as Tab or Escape, keep Qt's own behaviour.
    QTableWidget::closeEditor(editor, hint);
}

TfmhMaliTablo::TfmhMaliTablo(core::Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_tablo(session)
{
    setObjectName(u"fmhMaliTablo"_s);
    resize(1100, 640);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolBar *bar = framework::newFormToolBar(this, 50);
    const QSize size(96, 47);
    tbVazgec = framework::addFormButton(bar, session, "tbVazgec", u"     Vazgeç     "_s, 5, size);
    tbKaydet = framework::addFormButton(bar, session, "tbKaydet", u"Kaydet"_s, 4, size);
    bar->addSeparator();
    tbCikis = framework::addFormButton(bar, session, "tbCikis", u"Çıkış"_s, 0, size);
    framework::onTriggered(tbVazgec, this, &TfmhMaliTablo::tbVazgecClick);
    framework::onTriggered(tbKaydet, this, &TfmhMaliTablo::tbKaydetClick);
    framework::onTriggered(tbCikis, this, &TfmhMaliTablo::tbCikisClick);
    layout->addWidget(bar);

    auto *heading = new QGroupBox(u"Tablo Başlığı"_s, this);
    auto *fields = new QFormLayout(heading);
    edtRaporAdi = new QLineEdit(heading);
    edtRaporAdi->setObjectName(u"edtRaporAdi"_s);
    edtRaporAdi->setMaxLength(100);
    edtAciklama = new QLineEdit(heading);
    edtAciklama->setObjectName(u"edtAciklama"_s);
    edtAciklama->setMaxLength(255);
    fields->addRow(u"Rapor Adı"_s, edtRaporAdi);
    fields->addRow(u"Açıklama"_s, edtAciklama);
    layout->addWidget(heading);

    auto *body = new QHBoxLayout;
    auto *buttons = new QVBoxLayout;
    btnSatirEkle = new QPushButton(u"Satır Ekle"_s, this);
    btnSatirEkle->setObjectName(u"btnSatirEkle"_s);
    btnSatirSil = new QPushButton(u"Satır Sil"_s, this);
    btnSatirSil->setObjectName(u"btnSatirSil"_s);
    framework::connectHandler(btnSatirEkle, &QPushButton::clicked, this, &TfmhMaliTablo::btnSatirEkleClick);
    framework::connectHandler(btnSatirSil, &QPushButton::clicked, this, &TfmhMaliTablo::btnSatirSilClick);
    buttons->addWidget(btnSatirEkle);
    buttons->addWidget(btnSatirSil);
    buttons->addStretch(1);
    body->addLayout(buttons);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    body->addWidget(PageControl1, 1);
    layout->addLayout(body, 1);

    // These three are created without a parent, since the kind is not known yet. arrangePages
    // gives a parent to those it places, and the destructor deletes the rest.
    aktifler = new TemplateRowsGrid(false);
    aktifler->setObjectName(u"aktifler"_s);
    // Only this grid accepts row kinds that are not in the fixed list.
    pasifler = new TemplateRowsGrid(true);
    pasifler->setObjectName(u"pasifler"_s);
    memDipnot = new QPlainTextEdit;
    memDipnot->setObjectName(u"memDipnot"_s);
    memDipnot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    framework::paintInContentColour(session, *this);
}

TfmhMaliTablo::~TfmhMaliTablo()
{
    // The widgets a kind leaves off its pages have no parent.
    for (QWidget *w : std::initializer_list<QWidget *>{aktifler, pasifler, memDipnot})
        if (!w->parent())
            delete w;
}

// Adds pages without removing earlier ones, so it is meant to run once per dialog. For "GL" the
// first grid and the footnote get pages, while pasifler stays without a parent. A kind that is
// neither "BL" nor "GL" gets the single cost of sales page.
void TfmhMaliTablo::arrangePages(const QString &kind)
{
    const auto page = [this](const QString &caption, const QString &box, QWidget *content) {
        auto *frame = new QGroupBox(box);
        auto *inner = new QVBoxLayout(frame);
        inner->setContentsMargins(2, 2, 2, 2);
        // Adding the widget to the layout makes the frame its parent, which marks it as shown.
        inner->addWidget(content);
        PageControl1->addTab(frame, caption);
    };
    const auto footnote = [this] {
        auto *frame = new QWidget;
        auto *inner = new QVBoxLayout(frame);
        inner->setContentsMargins(2, 2, 2, 2);
        inner->addWidget(memDipnot);
        PageControl1->addTab(frame, u"Dipnot"_s);
    };
    if (kind == u"BL"_s) {
        setWindowTitle(u"Bilanço Tablosu Raporu"_s);
        page(u"Aktif"_s, u"Aktif Varlıklar"_s, aktifler);
        page(u"Pasif"_s, u"Pasif Varlıklar"_s, pasifler);
        footnote();
    } else if (kind == u"GL"_s) {
        setWindowTitle(u"Gelir Tablosu Raporu"_s);
        page(u"Gelir"_s, QString(), aktifler);
        footnote();
    } else {
        setWindowTitle(u"Satışların Maliyeti Tablosu Raporu"_s);
        page(u"Satışların Maliyeti"_s, QString(), aktifler);
    }
    PageControl1->setCurrentIndex(0);
}

bool TfmhMaliTablo::open(const QString &kind, double fisno)
{
    // The template comes first, because its stored kind is needed when the caller gives none. On
    // failure no page has been built, and the dialog should not be run.
    if (!m_tablo.open(fisno))
        return false;
    arrangePages(kind.isEmpty() ? m_tablo.FISTURU : kind);
    TabloYukle();
    return true;
}

void TfmhMaliTablo::TabloYukle()
{
    aktifler->setRows(m_tablo.aktifler);
    pasifler->setRows(m_tablo.pasifler);
    edtRaporAdi->setText(m_tablo.RAPORADI);
    edtAciklama->setText(m_tablo.ACIKLAMA);
    // The template keeps lines separated by CR LF while the text widget works with LF, so "a\r\nb"
    // is shown as "a\nb". The replacement works on a copy, leaving the template's text as stored.
    memDipnot->setPlainText(QString(m_tablo.DIPNOT).replace(u"\r\n"_s, u"\n"_s));
}

// Null when the kind has no page for that side. A name other than "Pasif" means the first grid.
TemplateRowsGrid *TfmhMaliTablo::grid(const QString &side) const
{
    TemplateRowsGrid *g = side == u"Pasif"_s ? pasifler : aktifler;
    return g->parent() ? g : nullptr;
}

// Null on the footnote page, where the row buttons then do nothing.
TemplateRowsGrid *TfmhMaliTablo::shownGrid() const
{
    QWidget *page = PageControl1->currentWidget();
    for (TemplateRowsGrid *g : {aktifler, pasifler})
        if (page && page->isAncestorOf(g))
            return g;
    return nullptr;
}

void TfmhMaliTablo::btnSatirEkleClick()
{
    // The new row takes the place of the current one, which moves down; in an empty grid it
    // becomes row 0.
    if (TemplateRowsGrid *g = shownGrid())
        g->insertTemplateRow(std::max(g->currentRow(), 0));
}

void TfmhMaliTablo::btnSatirSilClick()
{
    TemplateRowsGrid *g = shownGrid();
    if (!g || g->currentRow() < 0)
        return;
    if (core::MesajGoster(u"Satır iptal edecek misiniz?"_s, u"Dikkat"_s, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    // Removes the row from the grid only; the stored rows change when the template is saved.
    g->removeRow(g->currentRow());
}

void TfmhMaliTablo::tbKaydetClick()
{
    // Has to come before the grids are read, or the cell being edited would contribute its old
    // text.
    for (TemplateRowsGrid *g : {aktifler, pasifler})
        g->finishEditing();
    m_tablo.aktifler = aktifler->rows();
    m_tablo.pasifler = pasifler->rows();
    m_tablo.RAPORADI = edtRaporAdi->text();
    m_tablo.ACIKLAMA = edtAciklama->text();
    // Reverses the conversion made on loading, so that an unchanged footnote goes back with the
    // same line ends.
    m_tablo.DIPNOT = memDipnot->toPlainText().replace(u'\n', u"\r\n"_s);
    // A successful save has read the template again, so the widgets are refilled with what is
    // stored. After a refused one they keep what the user entered.
    if (m_tablo.save())
        TabloYukle();
}

// Drops the edits without asking and leaves the dialog open on the stored template.
void TfmhMaliTablo::tbVazgecClick()
{
    m_tablo.reload();
    TabloYukle();
}

void TfmhMaliTablo::tbCikisClick()
{
    // The question comes even when nothing was changed, and leaving does not save.
    if (core::MesajGoster(u"Çıkmak İstediğinize Emin misiniz?"_s, u"Dikkat"_s, core::MesajTipi::EvetHayir)
        == core::mesajSonucu::Evet)
        accept();
}

void mhMaliTabloAc(core::Session &session, const QString &kind, double fisno)
{
    // The dialog lives for this call only, so the template's record lock is released on return,
    // after exec or after a failed open.
    TfmhMaliTablo form(session);
    if (!form.open(kind, fisno))
        return;
    form.exec();
}

} // namespace vexa::ledger::statements
