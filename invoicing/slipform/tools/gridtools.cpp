/*
 * Gives a slip's lines grid its buttons, keys, menu items and code lists, which work on the
 * current line of the document's dataset. The constructor builds the widgets; install must wait
 * until the grid has its view, and followState has to run when the header's state changes. The
 * actions that write into a line put it into edit first, and the document's re-total then brings
 * the sums in step. The copy is the exception: it reads this document and writes into a newly
 * opened one.
 */
#include "invoicing/slipform/tools/gridtools.h"

#include "framework/forms/menuitems.h"
#include "invoicing/addlines/documentcopy.h"
#include "invoicing/addlines/satirekle.h"
#include "invoicing/documents/slipcodecolumns.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/tools/currentcell.h"
#include "invoicing/slipform/tools/gridtoolsmessages.h"
#include "invoicing/slipform/tools/linedescription.h"
#include "invoicing/slipform/turetimhar.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/linepanelbutton.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookuprequest.h"
#include "framework/widgets/controlevent.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "stock/cards/alternates.h"
#include "stock/depots/tfkonteylist.h"
#include "stock/serials/tftopluserino.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;
using platform::SqlCondition;

namespace {

// The order matters: isEmpty is asked only of an open dataset.
bool hasLine(const Dataset &lines)
{
    return lines.isActive() && !lines.isEmpty();
}

} // namespace

SlipGridTools::SlipGridTools(framework::Tfmastdet2 &form, StockDocument &document)
    : QObject(&form)
    , m_form(form)
    , m_document(document)
{
    // A refused line check selects the column it points to.
    document.selectColumn = [&form](const QString &field) {
        // View and column are looked up at each call, since the hook is set before the grid is
        // laid out. Without a view, the column or a current row the cursor stays. The hook refers
        // to the form, so the document must not call it after the form is gone.
        QTableView *view = form.DBGrid2->view(form.detailLevel());
        const int column = framework::CxGridKolonBul(form.detailLevel(), field);
        if (view && column >= 0 && view->currentIndex().isValid())
            view->setCurrentIndex(view->model()->index(view->currentIndex().row(), column));
    };
    QWidget *panel = form.Panel2;
    btnAciklama = framework::addLinePanelButton(*panel, u"btnAciklama"_s, u"A"_s, u"Açıklama ekle"_s);
    btnYukari = framework::addLinePanelButton(*panel, u"btnYukari"_s, u"▲"_s, u"Bir satır yukarı (Ctrl+Yukarı)"_s);
    btnAsagi = framework::addLinePanelButton(*panel, u"btnAsagi"_s, u"▼"_s, u"Bir satır aşağı (Ctrl+Aşağı)"_s);
    btnSeriNo = framework::addLinePanelButton(*panel, u"btnSeriNo"_s, u"S"_s, u"Seri No Girişi (Ctrl+N)"_s);
    sbMuadil = framework::addLinePanelButton(*panel, u"sbMuadil"_s, u"M"_s, u"Alternatif Stok"_s);
    // Decided once, from the object code the document has now; a later change of that code would
    // not show or hide the button.
    sbMuadil->setVisible(!document.isWaybill()
                         && QStringList({u"0042"_s, u"0043"_s, u"0048"_s, u"0051"_s}).contains(document.objectCode()));

    btnAciklama->setVisible(!document.isWaybill());
    AciklamaMenu = lineDescriptionMenu(form, [this](const QString &field) {
        // The stock code is read when an entry is picked, so the text comes from the line current
        // at that moment.
        const Dataset &lines = m_document.lines;
        if (hasLine(lines))
            AciklamaEkle(field, lines.fieldByName(u"STOKKOD"_s).asString());
    });
    connect(btnAciklama, &QToolButton::clicked, this, [this] {
        // The point (0, height) is the button's lower left corner, so the menu opens right beneath
        // it.
        AciklamaMenu->popup(btnAciklama->mapToGlobal(QPoint(0, btnAciklama->height())));
    });
    connect(btnYukari, &QToolButton::clicked, this,
            [this] { framework::runControlEvent([this] { KayitTasi(LineMove::tyYukari); }); });
    connect(btnAsagi, &QToolButton::clicked, this,
            [this] { framework::runControlEvent([this] { KayitTasi(LineMove::tyAsagi); }); });
    connect(btnSeriNo, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { SeriNoGirisi(); }); });
    connect(sbMuadil, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { MuadilSec(); }); });

    framework::addMenuItem(form, *form.PpMenuMD, u"Stok Fiyat Bilgi"_s, u"StokFiyatBilgi1"_s,
                           QKeySequence(Qt::SHIFT | Qt::Key_F8), [this] { StokFiyatBilgi(); });
    if (!document.isWaybill())
        framework::addMenuItem(form, *form.PpMenuMD, u"Kopyasını Oluştur"_s, u"KopyasiniOlustur1"_s,
                               QKeySequence(Qt::Key_F3), [this] { KopyasiniOlustur(); });

    // The long description of a line, edited over its cell.
    m_description = new LineDescriptionEditor(form, document.lines);
    // These are second pointers to the editor's widgets, which stay in the form's widget tree and
    // must not be deleted here.
    richpanel = m_description->richpanel;
    dbRichEdit = m_description->dbRichEdit;
    richbuton = m_description->richbuton;
}

// The description editor is a child of the form and is destroyed with it, so there is nothing to
// delete here.
SlipGridTools::~SlipGridTools() = default;

void SlipGridTools::install()
{
    m_description->install();
}

void SlipGridTools::followState()
{
    // The base fills the header in edit while it loads a slip.
    const bool editing = m_document.header.isEditing() && !m_form.TempWorking();
    for (QToolButton *button : {btnAciklama, btnYukari, btnAsagi, btnSeriNo, sbMuadil})
        button->setEnabled(editing);
    // The panel is hidden without posting, unlike in close, because the header is no longer open
    // for changes.
    if (!editing)
        m_description->hide();
}

void SlipGridTools::keyDown(QKeyEvent &key, bool &consumed)
{
    if (!m_form.linesEditable())
        return;
    // Keys of the numeric pad, and arrow keys on some platforms, carry KeypadModifier. Without
    // masking it, Ctrl+Up from there would not equal ControlModifier.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        if (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) {
            // Set before the move, so the key counts as taken even when the line cannot be moved.
            consumed = true;
            KayitTasi(key.key() == Qt::Key_Up ? LineMove::tyYukari : LineMove::tyAsagi);
        } else if (key.key() == Qt::Key_N) {
            consumed = true;
            SeriNoGirisi();
        }
        // Other Ctrl combinations end here unconsumed and cause no re-total.
        return;
    }
    // Once the grid has taken the key: the cell editor's text is in its line
    // and the cursor has moved.
    if (modifiers == Qt::NoModifier
        && QList<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}.contains(key.key()))
        QTimer::singleShot(0, this, [this] { framework::runControlEvent([this] { retotal(); }); });
}

void SlipGridTools::retotal()
{
    StockDocument &doc = m_document;
    // NoChange means the document is filling its lines itself; a re-total in the middle of that
    // would work on unfinished lines.
    if (doc.lines.isActive() && !doc.NoChange)
        doc.retotal();
}

void SlipGridTools::AciklamaEkle(const QString &field, const QString &stockCode)
{
    Dataset &lines = m_document.lines;
    // The card is read before the line goes into edit, so a lookup that throws leaves the line as
    // it was.
    const QString text = core::DegerAl(m_form.session(), u"STOK"_s, field, SqlCondition::equals(u"STOKKOD"_s, stockCode));
    if (!lines.isEditing())
        lines.edit();
    // The text replaces what STOKACIK held and is not appended to it. The line is left in edit, to
    // be posted later.
    lines.fieldByName(u"STOKACIK"_s).setValue(text);
}

void SlipGridTools::KayitTasi(LineMove direction)
{
    StockDocument &doc = m_document;
    // The qualified name reaches the free function that moves the line; inside this class the
    // plain name would mean this method.
    if (!m_form.linesEditable() || !invoicing::KayitTasi(doc.lines, doc.NoChange, direction))
        return;
    // The grid's rows were rewritten: the cursor's line is the current row.
    if (QTableView *view = m_form.DBGrid2->view(m_form.detailLevel())) {
        const int column = view->currentIndex().isValid() ? view->currentIndex().column() : 0;
        // recNo counts from 1 and the model's rows from 0, so record 3 is row 2. The column stays
        // the same, or becomes 0 when no cell was current.
        view->setCurrentIndex(view->model()->index(doc.lines.recNo() - 1, column));
    }
}

void SlipGridTools::SeriNoGirisi()
{
    StockDocument &doc = m_document;
    Dataset &lines = doc.lines;
    Dataset &header = doc.header;
    if (!hasLine(lines) || !m_form.linesEditable())
        return;
    // A slip of type 13 is turned away before anything is written to its header or line.
    if (doc.typeCode() == QLatin1String("13")) {
        core::UyariGoster(messages::CountSlip);
        return;
    }
    const QString gc = doc.direction();
    // The header goes into edit only when its GC differs from the document's direction, so a
    // matching header is not touched.
    if (header.fieldByName(u"GC"_s).asString() != gc) {
        if (!header.isEditing())
            header.edit();
        header.fieldByName(u"GC"_s).setValue(gc);
    }
    if (!lines.isEditing())
        lines.edit();
    // Direction and date are overwritten from the header each time, whatever the line held before.
    lines.fieldByName(u"GC"_s).setValue(gc);
    lines.fieldByName(u"TARIH"_s).setValue(header.fieldByName(u"TARIH"_s).value());
    for (const char *depot : {"DEPOKOD", "DEPOKODK"}) {
        platform::Field &own = lines.fieldByName(QLatin1String(depot));
        // Only a blank depot is filled. With "01" in the header, a blank line gets "01" while a
        // line with "02" keeps its own.
        if (own.asString().trimmed().isEmpty())
            own.setValue(header.fieldByName(QLatin1String(depot)).value());
    }
    // Posted before the serial window opens, because that window is handed this same dataset and
    // should meet the finished line.
    lines.post();
    stock::topluserinoAc(m_form.session(), u"REFNO"_s, doc.serials, lines);
}

void SlipGridTools::followCells(QTableView &view, std::function<void(int column)> followed)
{
    StockDocument &doc = m_document;
    // The tools own the connection, so it ends with them and the hooks' reference to the document
    // is not used afterwards. `quiet` is a function because NoChange has to be read at each move.
    followLineCells(*this, m_form, view,
                    {.quiet = [&doc] { return doc.NoChange; },
                     .left = [&doc](const QString &field) { doc.columnLeft(field); },
                     .entered = [&doc](const QString &field) { doc.columnEntered(field); }},
                    std::move(followed));
}

void SlipGridTools::pickLineCode()
{
    const QTableView *view = m_form.DBGrid2->view(m_form.detailLevel());
    // The column comes from the current cell. Without a view, a current cell or a field behind the
    // column, `field` is null and nothing is offered.
    const platform::Field *field =
        view && view->currentIndex().isValid() ? m_form.detailLevel().fieldOf(view->currentIndex().column()) : nullptr;
    StockDocument &doc = m_document;
    if (!field || !m_form.linesEditable())
        return;
    const QString column = field->name();
    Dataset &lines = doc.lines;
    // An empty grid does not end the pick: the list is then asked for with an empty stock code and
    // search text.
    const bool line = hasLine(lines);
    QString chosen;
    if (column == QLatin1String("KONTEYNO")) {
        // A container is picked with its balance.
        chosen = stock::konteylistAc(m_form.session(), &m_form);
    } else {
        // The list depends on the column, the document's object code, the line's item and the
        // header's account. A column without a code list gives no value and the pick ends.
        const std::optional<core::CodeLookup> lookup = slipLineLookup(
            m_form.session(), column, doc.objectCode(), line ? lines.fieldByName(u"STOKKOD"_s).asString() : QString(),
            doc.header.fieldByName(u"KODU"_s).asString(), doc.codeColumns());
        if (!lookup)
            return;
        framework::LookupRequest request;
        request.table = lookup->table;
        request.condition = lookup->filter;
        request.order = lookup->order;
        request.keyField = lookup->key;
        request.searchText = line ? lines.fieldByName(column).asString() : QString();
        const framework::LookupResult picked = framework::ListedenSec(m_form.session(), request);
        if (picked && !picked->isEmpty())
            chosen = picked->first();
    }
    // Closing the list without a choice must not put the line into edit or clear its code.
    if (chosen.isEmpty())
        return;
    // An Abort raised as the line takes the code ends the pick quietly; other errors go on to the
    // caller.
    try {
        if (!lines.isEditing())
            lines.edit();
        lines.fieldByName(column).setValue(chosen);
    } catch (const platform::Abort &) {
    }
}

void SlipGridTools::MuadilSec()
{
    Dataset &lines = m_document.lines;
    if (!hasLine(lines) || !m_form.linesEditable())
        return;
    const QString stockCode = lines.fieldByName(u"STOKKOD"_s).asString();
    if (stockCode.trimmed().isEmpty())
        return;
    // The codes are gathered as variants because the condition on STOKKOD takes a list of values.
    QVariantList alternates;
    for (const QString &code : stock::alternateStockCodes(m_form.session().DBConn, stockCode))
        alternates << code;
    framework::LookupRequest request;
    request.table = u"STOK"_s;
    request.condition = platform::SqlCondition::in(u"STOKKOD"_s, alternates);
    request.order = u"STOKKOD"_s;
    request.keyField = u"STOKKOD"_s;
    const framework::LookupResult chosen = framework::ListedenSec(m_form.session(), request);
    // A cancelled list or a blank code leaves the line's item as it is.
    if (!chosen || chosen->isEmpty() || chosen->first().trimmed().isEmpty())
        return;
    try {
        if (!lines.isEditing())
            lines.edit();
        // This is the same write pickLineCode makes for the STOKKOD column, so whatever follows a
        // change of that field follows here too. Nothing else in the line is set by this method.
        lines.fieldByName(u"STOKKOD"_s).setValue(chosen->first());
    } catch (const platform::Abort &) {
    }
}

void SlipGridTools::StokFiyatBilgi()
{
    StockDocument &doc = m_document;
    Dataset &lines = doc.lines;
    if (!hasLine(lines) || !m_form.linesEditable())
        return;
    core::Session &s = m_form.session();
    // GC decides both the right and the price list: "G" asks for STOK_AFIYAT and lists entries of
    // FCINS "A", and other values ask for STOK_SFIYAT and list "S". Both must be switched
    // together, or a user could see prices of the kind the right does not cover.
    const bool purchase = doc.header.fieldByName(u"GC"_s).asString() == QLatin1String("G");
    // Without the right the method ends before the list is opened.
    if (!core::IslemYetkisi(s, u"M_STOK_KARTLARI"_s, purchase ? u"STOK_AFIYAT"_s : u"STOK_SFIYAT"_s, core::Notify::Silent))
        return;
    framework::LookupRequest request;
    request.table = u"STOKF"_s;
    request.condition = SqlCondition::equals(u"STOKKOD"_s, lines.fieldByName(u"STOKKOD"_s).asString())
                        && SqlCondition::equals(u"FCINS"_s, purchase ? u"A"_s : u"S"_s);
    request.order = u"KODU"_s;
    request.keyField = u"STOKFNO"_s;
    const framework::LookupResult chosen = framework::ListedenSec(s, request);
    if (!chosen || chosen->isEmpty())
        return;
    // The list returns just the key STOKFNO, so the price and its DOVKOD are read by it. If the
    // entry is gone by then, the line is not touched.
    platform::Query entry(s.DBConn, u"SELECT FIYAT, DOVKOD FROM STOKF WHERE STOKFNO = :STOKFNO"_s);
    entry.exec({{u"STOKFNO"_s, chosen->first()}});
    if (!entry.next())
        return;
    if (!lines.isEditing())
        lines.edit();
    lines.fieldByName(u"FIYAT"_s).setValue(entry.value(0));
    lines.fieldByName(u"DOVKOD"_s).setValue(entry.value(1));
    // Posted first, so that the re-total finds both new values in the dataset.
    lines.post();
    doc.retotal();
}

void SlipGridTools::KopyasiniOlustur()
{
    StockDocument &source = m_document;
    // The copy reads the datasets as they stand, so a slip still in edit would pass on values that
    // are not saved.
    if (source.header.isEditing()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    if (!source.header.isActive() || source.header.isEmpty())
        return;
    core::UyariGoster(messages::CopyNotSavedYet);
    SlipFormOpening opening;
    // Type, object code and fisTuru2 are taken from the source, so the copy opens as the same kind
    // of slip.
    opening.cno = source.typeCode();
    opening.cObjKod = source.objectCode();
    opening.cFisturu2 = source.opening().fisTuru2;
    opening.lyeni = true;
    opening.SenderForm = &m_form;
    Turetimhar *copy = furetimharAc(m_form.session(), opening);
    if (!copy)
        return;
    copy->show();
    StockDocument &target = copy->document();
    // The header values are read once, before the walk, and the same ones go with each line.
    const SlipHeaderValues header = copiedHeader(source.header);
    // This is the dataset forEachLine walks, so copiedLine reads the line the walk stands on.
    const Dataset &lines = source.lines;
    // A line the new slip refuses stops the copy there, the new slip open.
    forEachLine(source.lines, [&] { SatirEkleFatura(m_form.session(), target, header, copiedLine(lines)); });
    // A number left uncompleted is not saved: the new slip stays for the user.
    if (target.header.fieldByName(u"EVRAKNO"_s).asString().trimmed().endsWith(u'-'))
        return;
    // Reached with a number such as "A-15"; "A-" has returned above. The re-total comes before the
    // save, so the saved sums cover the copied lines.
    target.retotal();
    copy->btnpostClick();
}

void SlipGridTools::closeDescriptionEditor()
{
    m_description->close();
}

} // namespace vexa::invoicing
