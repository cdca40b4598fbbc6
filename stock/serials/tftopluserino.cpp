/*
 * Edits the serials of one document line in a modal dialog. The two opening functions turn the
 * current line into a SerialEntryLine, and without one no dialog appears. The rows belong to a
 * BulkSerialEntry: the grid edits them in place, while generating, picking and the start field's
 * Enter key change them through it. Saving accepts the dialog, which is what makes the opening
 * functions return true; leaving by the exit button rejects it without calling save().
 */
#include "stock/serials/tftopluserino.h"

#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "framework/desktop/formpositions.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/listedensec.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "stock/serials/bulkserials.h"
#include "stock/serials/bulkserialsmessages.h"
#include "stock/serials/tfbarkodbas_serino.h"
#include "stock/serials/tftopluserino3.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

const QString SerialColumn = u"SERINO"_s;

/// The serial list of `statement` in the lookup list; the chosen serial.
QString chooseSerial(core::Session &session, const SerialListStatement &statement)
{
    // Shared by the start serial's list and the in-stock picker, which differ only in the
    // statement they pass.
    framework::LookupRequest request;
    request.table = u"STOKHAR_SNO"_s;
    request.keyField = SerialColumn;
    request.listCode = u"L_TMPSERINO"_s;
    request.caption = u"Serino Bilgileri"_s;
    request.selectText = statement.sql;
    // The condition's text is empty because the statement is already complete; it only carries the
    // parameters along.
    request.condition = platform::SqlCondition(QString(), statement.params);
    const framework::LookupResult chosen = framework::ListedenSec(session, request);
    // No result and an empty result both come back as an empty string, which callers take as
    // "nothing chosen".
    return chosen && !chosen->isEmpty() ? chosen->first() : QString();
}

} // namespace

// The level is built on entry.rows(), so entry must stay declared before it. The session is held
// by reference and has to outlive the dialog.
struct Tftopluserino::Private
{
    Private(core::Session &session, platform::Dataset &memory, const SerialEntryLine &line)
        : session(session)
        , entry(session, memory, line)
        , level(u"cxGrid1DBTableView1"_s, entry.rows())
    {
    }

    core::Session &session;
    BulkSerialEntry entry;
    framework::GridLevel level;
    // May stay null when the grid gives no view for the level, hence the tests before its use.
    QTableView *view = nullptr;
};

Tftopluserino::Tftopluserino(core::Session &session, platform::Dataset &memory, const SerialEntryLine &line,
                             QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>(session, memory, line))
{
    const bool count = line.document == SerialDocument::Count;
    // The object name is also passed to the position store in done(), so count lines and movement
    // lines are stored under different names.
    setObjectName(count ? u"ftopluserino2"_s : u"ftopluserino"_s);
    setWindowTitle(u"Toplu Seri Numara Girişi"_s);
    setModal(true);
    resize(520, 460);
    framework::paintInContentColour(session, *this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    btnKaydet = framework::addFormButton(ToolBar1, session, "btnKaydet", u"Kaydet"_s, 3, QSize(80, 47));
    btnBarkod = framework::addFormButton(ToolBar1, session, "btnBarkod", u"Barkod Basımı"_s, 5, QSize(90, 47));
    btnCikis = framework::addFormButton(ToolBar1, session, "btnCikis", u"Çıkış"_s, 6, QSize(80, 47));
    // Hidden rather than left out, so the member pointer is valid in both variants.
    btnBarkod->setVisible(!count);
    connect(btnKaydet, &QAction::triggered, this, [this] { framework::runControlEvent([this] { KaydetClick(); }); });
    connect(btnBarkod, &QAction::triggered, this, [this] { framework::runControlEvent([this] { btnBarkodClick(); }); });
    connect(btnCikis, &QAction::triggered, this, &QDialog::reject);
    layout->addWidget(ToolBar1);

    auto *top = new QGridLayout;
    top->setContentsMargins(10, 8, 10, 8);
    top->addWidget(new QLabel(u"Stok Kodu :"_s, this), 0, 0);
    lblStokKod = new QLabel(this);
    lblStokKod->setObjectName(u"lblStokKod"_s);
    top->addWidget(lblStokKod, 0, 1, 1, 3);
    top->addWidget(new QLabel(u"Miktar :"_s, this), 1, 0);
    lblMiktar = new QLabel(this);
    lblMiktar->setObjectName(u"lblMiktar"_s);
    top->addWidget(lblMiktar, 1, 1, 1, 3);
    top->addWidget(new QLabel(u"Baş.Seri No :"_s, this), 2, 0);
    edtSeriNo = new QLineEdit(this);
    edtSeriNo->setObjectName(u"edtSeriNo"_s);
    // The filter sees Enter before the field does, which lets it add a row instead of reaching the
    // dialog's default handling.
    edtSeriNo->installEventFilter(this);
    top->addWidget(edtSeriNo, 2, 1);
    btnOlustur = new QPushButton(u"&Oluştur"_s, this);
    btnOlustur->setObjectName(u"btnOlustur"_s);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one while serials are being typed.
    btnOlustur->setAutoDefault(false);
    connect(btnOlustur, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { btnOlusturClick(); }); });
    top->addWidget(btnOlustur, 2, 2);
    BitBtn1 = new QPushButton(u"Serino Liste"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { BitBtn1Click(); }); });
    top->addWidget(BitBtn1, 2, 3);
    layout->addLayout(top);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 0, 10, 10);
    // The serial must remain the first column, because the F6 shortcut recognises it by column
    // index 0.
    d->level.addColumn(SerialColumn, u"Seri No"_s, 220);
    d->level.addColumn(u"ACIKLAMA"_s, u"Açıklama"_s, 200);
    d->level.options().allowEdit = true;
    d->level.options().autoEdit = true;
    d->level.options().allowAppend = true;
    d->level.options().allowInsert = true;
    d->level.options().indicator = true;
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    cxGrid1->setLevel(&d->level);
    framework::GridRenkAyarla(session, cxGrid1);
    d->view = cxGrid1->view(d->level);
    // Lets eventFilter() take Ctrl+Delete and Enter before the table view handles them.
    if (d->view)
        d->view->installEventFilter(this);
    body->addWidget(cxGrid1, 1);
    auto *side = new QVBoxLayout;
    sbSil = new QToolButton(this);
    sbSil->setObjectName(u"sbSil"_s);
    sbSil->setText(u"Satır iptal"_s);
    connect(sbSil, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { sbSilClick(); }); });
    side->addWidget(sbSil);
    sbTopluSec = new QToolButton(this);
    sbTopluSec->setObjectName(u"sbTopluSec"_s);
    sbTopluSec->setText(u"Çoklu Seçim"_s);
    sbTopluSec->setVisible(line.hasMultiPick());
    connect(sbTopluSec, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { sbTopluSecClick(); }); });
    side->addWidget(sbTopluSec);
    if (line.hasPicker()) {
        // F6 in the serial column, its cell being edited too.
        auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), cxGrid1, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        // Without a current cell Qt reports column -1, so F6 then does nothing.
        connect(f6, &QShortcut::activated, this, [this] {
            if (d->view && d->view->currentIndex().column() == 0)
                framework::runControlEvent([this] { pickSerial(); });
        });
        auto *picker = new QToolButton(this);
        picker->setObjectName(u"sbSeriSec"_s);
        picker->setText(u"..."_s);
        picker->setToolTip(u"Stoktaki seri numaraları (F6)"_s);
        connect(picker, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { pickSerial(); }); });
        side->addWidget(picker);
    }
    side->addStretch();
    body->addLayout(side);
    layout->addLayout(body, 1);

    lblStokKod->setText(line.stockCode);
    lblMiktar->setText(QString::number(line.quantity));
}

Tftopluserino::~Tftopluserino() = default;

BulkSerialEntry &Tftopluserino::entry() const
{
    return d->entry;
}

void Tftopluserino::SatirEkle(const QString &serial)
{
    d->entry.SatirEkle(serial);
}

// The question appears only when rows already exist, and any answer but Evet leaves both the rows
// and the start serial as they were. The blank test trims, but generate() receives the text as
// typed.
void Tftopluserino::btnOlusturClick()
{
    if (edtSeriNo->text().trimmed().isEmpty())
        core::refuse(d->session, messages::NoStartSerial);
    if (!d->entry.rows().isEmpty()
        && core::MesajGoster(messages::ReplaceSerials, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    d->entry.generate(edtSeriNo->text());
}

// Fills only the start field; the rows change once the user generates or presses Enter there.
// Choosing nothing keeps the text already present.
void Tftopluserino::BitBtn1Click()
{
    const QString serial = chooseSerial(d->session, d->entry.lastSerials());
    if (!serial.isEmpty())
        edtSeriNo->setText(serial);
}

// Confirmation comes first, even when there turns out to be no row to remove.
void Tftopluserino::sbSilClick()
{
    platform::Dataset &rows = d->entry.rows();
    if (core::MesajGoster(messages::CancelSerialRow, u"Dikkat"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    // A row still being inserted has not been posted, so there is no record to delete; cancelling
    // drops it. In other states the current record is deleted, and an empty list is left alone.
    if (rows.state() == platform::Dataset::State::Insert) {
        rows.cancel();
        return;
    }
    if (!rows.isEmpty())
        rows.deleteRecord(platform::Dataset::RowWrite::AlreadyStored);
}

// Each pick goes through SatirEkle, so it is added to the rows instead of replacing the current
// one.
void Tftopluserino::sbTopluSecClick()
{
    for (const QString &serial : topluserino3Ac(d->session, d->entry, this))
        SatirEkle(serial);
}

void Tftopluserino::pickSerial()
{
    // The method is public, so the condition that guards its button and shortcut is tested again
    // here.
    if (!d->entry.line().hasPicker())
        return;
    // A cell being typed in writes its text first, so it cannot overwrite the pick.
    if (d->view)
        d->view->setFocus();
    // The focus change above has to come before this list opens, so that a typed cell value is not
    // written after the pick.
    const QString serial = chooseSerial(d->session, d->entry.serialsInStock());
    if (serial.isEmpty())
        return;
    platform::Dataset &rows = d->entry.rows();
    // Setting a field needs a row in edit or insert state. With A1 and A2 listed and the cursor on
    // A2, picking B7 edits that row and it becomes B7; an empty list gets a new row. A row already
    // being edited or inserted is used as it is, so its other fields are kept.
    if (rows.state() == platform::Dataset::State::Browse) {
        if (rows.isEmpty())
            rows.append();
        else
            rows.edit();
    }
    rows.fieldByName(SerialColumn).setValue(serial);
    // Posted at once, so the pick does not wait for the user to leave the row.
    rows.post(platform::Dataset::RowWrite::AlreadyStored);
}

// Posts a row still being edited first, so that its serial is among the labels. The dialog gets
// the entry's own dataset, and the item comes from the line, not from the rows.
void Tftopluserino::btnBarkodClick()
{
    platform::MemoryDataset &rows = d->entry.rows();
    if (rows.isEditing())
        rows.post();
    barkodbas_serinoAc(d->session, rows, d->entry.line().stockCode, this);
}

// accept() is reached only if save() returns; an exception from it leaves the dialog open with its
// rows.
void Tftopluserino::KaydetClick()
{
    d->entry.save();
    accept();
}

// Returning true consumes the key. Events that are not key presses, and keys not handled here, go
// on to QDialog.
bool Tftopluserino::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == edtSeriNo && enter) {
        // Enter on a blank field adds nothing but is still consumed below, so it cannot trigger a
        // dialog button.
        if (!edtSeriNo->text().trimmed().isEmpty()) {
            framework::runControlEvent([this] {
                d->entry.SatirEkle(edtSeriNo->text());
                // Cleared only after the row was added: if SatirEkle throws, the typed serial
                // stays for correction. Otherwise the field is ready for the next one.
                edtSeriNo->clear();
            });
        }
        return true;
    }
    if (watched == d->view) {
        // Delete without Ctrl is left to the view, so it keeps its usual meaning while a cell is
        // in use.
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
            framework::runControlEvent([this] { sbSilClick(); });
            return true;
        }
        if (enter) {
            // The next row, as the dialog's users type one serial a line.
            platform::Dataset &rows = d->entry.rows();
            framework::runControlEvent([&rows] {
                // A changed row is posted before moving on; if the post throws, next() is skipped
                // and the cursor stays there. With A1 and A2 listed, Enter on A1 moves to A2.
                if (rows.state() != platform::Dataset::State::Browse)
                    rows.post(platform::Dataset::RowWrite::AlreadyStored);
                rows.next();
            });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tftopluserino::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reads back the position that done() writes, each time the dialog is shown.
    framework::runControlEvent([this] { framework::FormPozisyonOku(d->session, *this, QString()); });
}

// Both accept() and reject() end here, so the position is kept whether or not the serials were
// saved. It must be taken before QDialog::done() hides the window, since the visibility test would
// fail afterwards. The values go in the order top, left, width, height.
void Tftopluserino::done(int result)
{
    if (isVisible())
        framework::runControlEvent(
            [this] { framework::FormPozisyonYaz(d->session, objectName(), QString(), y(), x(), width(), height()); });
    QDialog::done(result);
}

// False means either that no dialog opened or that it was left without saving; the caller cannot
// tell which from the result.
bool topluserinoAc(core::Session &session, const QString &cRefField, platform::Dataset &memory,
                   platform::Dataset &lines)
{
    const std::optional<SerialEntryLine> line = movementSerialLine(lines, cRefField);
    if (!line) {
        core::UyariGoster(messages::SerialLineTooSmall);
        return false;
    }
    // The dialog lives on the stack after the line, so it is destroyed first and neither the line
    // nor the memory has to outlive this call.
    Tftopluserino dialog(session, memory, *line);
    return dialog.exec() == QDialog::Accepted;
}

// Uses the same dialog class; the constructor picks the count variant from the line's document,
// not from which function was called.
bool topluserino2Ac(core::Session &session, platform::Dataset &memory, platform::Dataset &lines)
{
    const std::optional<SerialEntryLine> line = countSerialLine(lines);
    if (!line)
        return false;
    Tftopluserino dialog(session, memory, *line);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vexa::stock
