/*
 * Runs the window for received documents, one code path serving both invoices and waybills through
 * a table of service operations, database names and wording picked by kind. The user lists what
 * the integrator reports, reads a row into a draft shown on two grids, saves that draft, and then
 * sends a receipt or, for invoices, an answer. Handlers act on the current row of a list, whose
 * key stays null until a document is stored under the row's UUID. Each action that reaches the
 * integrator opens its own transfer session. The draft grids have no content until mastershow has
 * run.
 */
#include "edocuments/incoming/tfefgelen.h"

#include "core/messages/messageservice.h"
#include "core/parameters/parameters.h"
#include "core/session/session.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/services/servicemessages.h"
#include "edocuments/services/transfersession.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/widgets/controlevent.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/usererror.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

using services::ITransferDocumentService;
using services::TransferSession;

// Names of the list fields. Fisno also names the database column in the condition that opens a
// saved waybill, so its text has to stay equal to that column.
const QString Guid = u"GUID"_s;
const QString Fisno = u"FISNO"_s;
const QString Kodu = u"KODU"_s;
const QString Tarih = u"TARIH"_s;

const QString NoRow = u"Listede kayıt yok"_s;
const QString Listed = u"Listeleme işlemi tamamlandı."_s;
const QString LineBreak = u"\r\n"_s;

/// Where the two windows differ: the integrator's operations, the table
/// their documents are stored in, and the wording.
struct Side
{
    QString objectName;
    QString title;
    QString table;
    QString uuidColumn;
    QStringList kinds;
    // Member functions of the service, called on the service of an open session. Where an
    // operation takes two texts the document's UUID comes first and the session's id second.
    QStringList (ITransferDocumentService::*unread)(const QString &) const;
    std::optional<services::XmlContent> (ITransferDocumentService::*content)(const QString &, const QString &) const;
    bool (ITransferDocumentService::*contentDone)(const QString &, const QString &) const;
    QStringList (ITransferDocumentService::*waiting)(const QString &) const;
    QString unreadPage, waitingPage, unreadButton, waitingButton, referenceColumn, referenceLabel, typeLabel,
        viewButton, note, viewFailed, notSaved, receiptQuestion, receiptFailed;
};

const Side &sideOf(ReceivedKind kind)
{
    // Built on the first call and kept until the program ends, which is what lets Private hold a
    // plain reference to it.
    static const Side invoice{
        .objectName = u"fEFGelen"_s,
        .title = u"Gelen Fatura İşlemleri (Alış Faturaları)  "_s,
        .table = InvoiceTable,
        .uuidColumn = u"EFATUUID"_s,
        .kinds = {u"Alış"_s, u"İade alınan"_s, u"Gider Faturası"_s},
        .unread = &ITransferDocumentService::GetUnReadInvoiceUUIdList,
        .content = &ITransferDocumentService::ReceiveInvoiceContent,
        .contentDone = &ITransferDocumentService::ReceiveInvoiceContentDone,
        .waiting = &ITransferDocumentService::GetWaitApproveInvoiceUUIdList,
        .unreadPage = u"Okunmayan Faturalar"_s,
        .waitingPage = u"Onay Bekleyen Faturalar"_s,
        .unreadButton = u"Okunmayan Fat."_s,
        .waitingButton = u"Onay Bekleyener"_s,
        .referenceColumn = u"Fatura Referans No"_s,
        .referenceLabel = u"Fat.Referans"_s,
        .typeLabel = u"Fatura Türü"_s,
        .viewButton = u"Fatura İncele"_s,
        .note = u"ÖNEMLİ NOT: Gelen faturaları \"Kaydet\" işlemi yapıldıktan sonra entegrator site üzerinden "
                "doğrulama kontrolünü yapınız. Ayrıca Vexa üzerinden ilgili faturaya seçip \"Kaydet\" işlemini "
                "yapınız. Farklı şablon tipleri ve yorumlamalardan kaynaklı vergi veya indirim hesaplarında "
                "problemler olabilir."_s,
        .viewFailed = u"Fatura inceleme işleminde hata oluştu."_s,
        .notSaved = u"Fatura kaydedilmemiştir. Devam?"_s,
        .receiptQuestion = u"Referans numaralı fatura için okundu onayı gönderilecektir. Devam?"_s,
        .receiptFailed = u"Fatura okundu onayı işleminde hata oluştu."_s,
    };
    static const Side waybill{
        .objectName = u"fEIGelen"_s,
        .title = u"Gelen İrsaliye İşlemleri (Alış İrsaliyeleri)  "_s,
        .table = WaybillTable,
        .uuidColumn = u"EIRSUUID"_s,
        .kinds = {u"Alış"_s, u"İade alınan"_s},
        .unread = &ITransferDocumentService::GetUnReadDespatchUUIdList,
        .content = &ITransferDocumentService::ReceiveDespatchContent,
        .contentDone = &ITransferDocumentService::ReceiveDespatchContentDone,
        .waiting = &ITransferDocumentService::GetWaitApproveDespatchUUIdList,
        .unreadPage = u"Okunmayan İrsaliyeler"_s,
        .waitingPage = u"Onay Bekleyen İrsaliyeler"_s,
        .unreadButton = u"Okunmayan İrs."_s,
        .waitingButton = u"Onay Bekleyenler"_s,
        .referenceColumn = u"İrsaliye Referans No"_s,
        .referenceLabel = u"İrs.Referans"_s,
        .typeLabel = u"İrsaliye Türü"_s,
        .viewButton = u"İrsaliye İncele"_s,
        .note = u"ÖNEMLİ NOT: Gelen irsaliyeleriı \"Kaydet\" işlemi yapıldıktan sonra entegrator site üzerinden "
                "doğrulama kontrolünü yapınız. Ayrıca Vexa üzerinden ilgili irsaliye seçip \"Kaydet\" işlemini "
                "yapınız. Farklı şablon tipleri ve yorumlamalardan kaynaklı problemler olabilir."_s,
        .viewFailed = u"İrsaliye inceleme işleminde hata oluştu."_s,
        .notSaved = u"İrsaliye kaydedilmemiştir. Devam?"_s,
        .receiptQuestion = u"Referans numaralı irsaliye için okundu onayı gönderilecektir. Devam?"_s,
        .receiptFailed = u"İrsaliye okundu onayı işleminde hata oluştu."_s,
    };
    return kind == ReceivedKind::Invoice ? invoice : waybill;
}

bool confirmed(const QString &question)
{
    // Only an explicit Evet lets the action go on; any other result of the message box counts as a
    // refusal.
    return core::MesajGoster(question, u"Dikkat"_s, core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet;
}

/// What the user reads of an error an action reports in its own words.
template <class Work>
std::optional<QString> failureOf(Work &&work)
{
    // Only these two error types become text; any other exception passes on to the caller. The
    // result is empty only when `work` ran to its end, so an error with an empty text still counts
    // as a failure. What `work` did before it threw is not undone here.
    try {
        work();
        return std::nullopt;
    } catch (const platform::UserError &e) {
        return e.text();
    } catch (const platform::DbError &e) {
        return e.text();
    }
}

/// A list row's key; 0 when no document is stored with its UUID.
double keyOf(const platform::MemoryDataset &list)
{
    // Reads the row under the cursor, so the handlers test for an empty list before they call it.
    // They take a result above 0 to mean that the document is stored.
    const platform::Field &key = list.fieldByName(Fisno);
    return key.isNull() ? 0 : key.asFloat();
}

} // namespace

// The order of the members matters. Members are built from first to last and destroyed in reverse,
// so each list stands before the level made over it, and the draft before `header` and `lines`,
// whose rows it holds.
struct TfEFGelen::Private
{
    explicit Private(ReceivedKind kind)
        : side(sideOf(kind))
        , kind(kind)
        , unread(u"cxGrid1DBTableView1"_s, dxFt)
        , waiting(u"cxGrid4DBTableView1"_s, dxOnay)
    {
    }

    const Side &side;
    ReceivedKind kind;
    platform::MemoryDataset dxFt;
    platform::MemoryDataset dxOnay;
    framework::GridLevel unread;
    framework::GridLevel waiting;
    IncomingDraft draft;
    // Levels over the draft's qStkfis and qStokHar, replaced together with the draft. Both are
    // null until showDraft first runs.
    std::unique_ptr<framework::GridLevel> header;
    std::unique_ptr<framework::GridLevel> lines;

    // The widgets are set by the form's constructor and belong to their Qt parents, so nothing
    // here deletes them.
    QTabWidget *pages = nullptr;
    framework::DataGrid *unreadGrid = nullptr;
    framework::DataGrid *headerGrid = nullptr;
    framework::DataGrid *lineGrid = nullptr;
    framework::DataGrid *waitingGrid = nullptr;
    QLabel *uuid = nullptr;
    QLabel *accountState = nullptr;
    QLineEdit *account = nullptr;
    QLineEdit *taxNumber = nullptr;
    QLineEdit *depot = nullptr;
    QComboBox *documentKind = nullptr;
    QPlainTextEdit *documentLines = nullptr;
    QPlainTextEdit *note = nullptr;
};

namespace {

// Without `withDate` the list has no TARIH field at all, and fillList goes by the presence of the
// field to decide whether it copies the date. The fields are defined before the dataset is opened.
void addListFields(platform::MemoryDataset &list, bool withDate)
{
    list.addField(Guid, platform::FieldType::Text, 100);
    list.addField(Fisno, platform::FieldType::Float);
    list.addField(Kodu, platform::FieldType::Text, 20);
    if (withDate)
        list.addField(Tarih, platform::FieldType::DateTime);
    list.open();
}

// The rows come from the integrator and the database through fillList, so the view refuses every
// kind of editing. TARIH is kept in the unread list's data but gets no column here.
void setListColumns(framework::GridLevel &level, const Side &side)
{
    level.addColumn(Guid, side.referenceColumn, 260);
    level.addColumn(Fisno, u"Fiş No"_s, 70);
    level.addColumn(Kodu, u"C.H.Kodu"_s, 90);
    framework::GridViewOptions &options = level.options();
    options.indicator = true;
    options.allowEdit = false;
    options.allowInsert = false;
    options.allowAppend = false;
    options.allowDelete = false;
}

/// A draft grid's level over `rows`, with the columns of the list design
/// `code`; nothing in it is edited.
std::unique_ptr<framework::GridLevel> draftLevel(core::Session &session, const QString &name,
                                                 platform::MemoryDataset &rows, const QString &code)
{
    auto level = std::make_unique<framework::GridLevel>(name, rows);
    framework::CxGridListeAyarla(session, level.get(), nullptr, code);
    // Set after the list design has been applied, so that the read-only options hold whatever the
    // design brings with it.
    framework::GridViewOptions &options = level->options();
    options.autoEdit = false;
    options.allowEdit = false;
    options.allowInsert = false;
    options.allowAppend = false;
    options.allowDelete = false;
    return level;
}

// The limit also cuts text set from code, not only typed text: an account code of 22 characters
// put into edKodu, whose limit is 20, shows its first 20.
QLineEdit *lineEdit(QWidget *parent, const char *name, int length)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(length);
    return edit;
}

} // namespace

// Widgets come first, then the fields of the lists, then the columns, and only then do the levels
// go on the two list grids, since a column needs its field and a grid its finished level. The two
// draft grids get no level here; showDraft gives them theirs.
TfEFGelen::TfEFGelen(core::Session &session, ReceivedKind kind, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(kind))
{
    const Side &side = d->side;
    setObjectName(side.objectName);
    setWindowTitle(side.title);
    resize(1280, 700);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->pages = new QTabWidget(this);
    d->pages->setObjectName(u"cxPg"_s);
    d->pages->tabBar()->setStyleSheet(u"QTabBar::tab { height: 25px; }"_s);
    layout->addWidget(d->pages);

    const QSize button(86, 47);
    // The handlers may throw, as the list buttons do when the service or the database fails, and
    // an exception must not travel through Qt's event loop. Each call therefore passes through
    // runControlEvent. The handler is captured by value because the connection outlives this
    // constructor.
    const auto run = [this](QAction *action, std::function<void()> handler) {
        connect(action, &QAction::triggered, this, [handler] { framework::runControlEvent(handler); });
    };

    auto *unreadPage = new QWidget(d->pages);
    unreadPage->setObjectName(u"cxTbOkunmayan"_s);
    auto *unreadLayout = new QVBoxLayout(unreadPage);
    unreadLayout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(unreadPage, 50);
    tbOkunmayan = framework::addFormButton(ToolBar1, session, "ToolButton1", side.unreadButton, 0, button);
    tbCikis1 = framework::addFormButton(ToolBar1, session, "ToolButton8", u"Çıkış"_s, 6, button);
    // The key 0 asks for no particular row, so the cursor ends on the first one; `true` asks for
    // the closing message.
    run(tbOkunmayan, [this] { Okunmayan_Faturalar(true, 0); });
    run(tbCikis1, [this] { close(); });
    unreadLayout->addWidget(ToolBar1);

    auto *splitter = new QSplitter(Qt::Horizontal, unreadPage);
    d->unreadGrid = new framework::DataGrid(splitter);
    d->unreadGrid->setObjectName(u"cxGrid1"_s);

    auto *middle = new QWidget(splitter);
    auto *middleLayout = new QVBoxLayout(middle);
    auto *fields = new QFormLayout;
    d->uuid = new QLabel(middle);
    d->uuid->setObjectName(u"lblUuid"_s);
    d->uuid->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fields->addRow(side.referenceLabel, d->uuid);
    d->account = lineEdit(middle, "edKodu", 20);
    fields->addRow(u"C.H.Kodu"_s, d->account);
    d->taxNumber = lineEdit(middle, "edVno", 20);
    // For display only: cxButton2Click fills it from the draft, and the save request does not
    // carry it.
    d->taxNumber->setEnabled(false);
    fields->addRow(u"Vergi No"_s, d->taxNumber);
    d->depot = lineEdit(middle, "edDepo", 15);
    fields->addRow(u"Depo Kod"_s, d->depot);
    d->documentKind = new QComboBox(middle);
    d->documentKind->setObjectName(u"edTur"_s);
    // These captions are values too. The chosen text goes to readReceivedDocument, into the save
    // request and, for a waybill, to irsaliyeAc, so rewording a kind in Side changes what all
    // three receive.
    d->documentKind->addItems(side.kinds);
    fields->addRow(side.typeLabel, d->documentKind);
    middleLayout->addLayout(fields);
    d->accountState = new QLabel(middle);
    d->accountState->setObjectName(u"lblYeni"_s);
    QFont bold = d->accountState->font();
    bold.setBold(true);
    d->accountState->setFont(bold);
    d->accountState->setStyleSheet(u"color: #800000;"_s);
    middleLayout->addWidget(d->accountState);
    auto *buttons = new QHBoxLayout;
    // The outer lambda may capture by reference because it is called only inside this constructor.
    // The inner one runs on later clicks and so keeps its own copy of `handler`.
    const auto push = [&](const char *name, const QString &caption, void (TfEFGelen::*handler)()) {
        auto *b = new QPushButton(caption, middle);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); });
        buttons->addWidget(b);
        return b;
    };
    cxButton2 = push("cxButton2", side.viewButton, &TfEFGelen::cxButton2Click);
    cxButton1 = push("cxButton1", u"Kaydet"_s, &TfEFGelen::cxButton1Click);
    cxButton3 = push("cxButton3", u"Okundu Onayı Gönder"_s, &TfEFGelen::cxButton3Click);
    middleLayout->addLayout(buttons);
    auto *draftGrids = new QSplitter(Qt::Vertical, middle);
    d->headerGrid = new framework::DataGrid(draftGrids);
    d->headerGrid->setObjectName(u"cxGrid2"_s);
    d->lineGrid = new framework::DataGrid(draftGrids);
    d->lineGrid->setObjectName(u"cxGrid3"_s);
    draftGrids->setSizes({120, 300});
    middleLayout->addWidget(draftGrids, 1);

    auto *memos = new QSplitter(Qt::Vertical, splitter);
    d->note = new QPlainTextEdit(side.note, memos);
    d->note->setObjectName(u"Memo2"_s);
    d->note->setReadOnly(true);
    d->documentLines = new QPlainTextEdit(memos);
    d->documentLines->setObjectName(u"Memo1"_s);
    d->documentLines->setReadOnly(true);
    d->documentLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    memos->setSizes({150, 450});
    splitter->setSizes({380, 560, 340});
    splitter->setChildrenCollapsible(false);
    unreadLayout->addWidget(splitter, 1);
    d->pages->addTab(unreadPage, side.unreadPage);

    auto *waitingPage = new QWidget(d->pages);
    waitingPage->setObjectName(u"cxTbOnay"_s);
    auto *waitingLayout = new QVBoxLayout(waitingPage);
    waitingLayout->setContentsMargins(0, 0, 0, 0);
    ToolBar2 = framework::newFormToolBar(waitingPage, 50);
    tbOnayBekleyen = framework::addFormButton(ToolBar2, session, "ToolButton9", side.waitingButton, 0, button);
    tbOnay = framework::addFormButton(ToolBar2, session, "ToolButton11", u"Fatura Onay"_s, 2, button);
    tbRed = framework::addFormButton(ToolBar2, session, "ToolButton12", u"Fatura Red"_s, 1, button);
    tbCikis2 = framework::addFormButton(ToolBar2, session, "ToolButton13", u"Çıkış"_s, 6, button);
    run(tbOnayBekleyen, [this] { Onay_Bekleyenler(true, 0); });
    run(tbOnay, [this] { Fatura_Onay(); });
    run(tbRed, [this] { Fatura_Red(); });
    run(tbCikis2, [this] { close(); });
    // A waybill is answered at the integrator: its window lists the waiting
    // ones only.
    tbOnay->setVisible(kind == ReceivedKind::Invoice);
    tbRed->setVisible(kind == ReceivedKind::Invoice);
    waitingLayout->addWidget(ToolBar2);
    d->waitingGrid = new framework::DataGrid(waitingPage);
    d->waitingGrid->setObjectName(u"cxGrid4"_s);
    waitingLayout->addWidget(d->waitingGrid, 1);
    d->pages->addTab(waitingPage, side.waitingPage);

    addListFields(d->dxFt, true);
    addListFields(d->dxOnay, false);
    setListColumns(d->unread, side);
    setListColumns(d->waiting, side);
    d->unreadGrid->setLevel(&d->unread);
    d->waitingGrid->setLevel(&d->waiting);
}

TfEFGelen::~TfEFGelen()
{
    // The grids let go of the draft's levels before the draft goes.
    d->headerGrid->setLevel(nullptr);
    d->lineGrid->setLevel(nullptr);
}

ReceivedKind TfEFGelen::kind() const
{
    return d->kind;
}

platform::MemoryDataset &TfEFGelen::dxFt() const
{
    return d->dxFt;
}

// Being const does not protect the rows, as constness stops at the `d` pointer: the caller gets a
// list it can change. answerInvoice, which is no member, reaches the waiting list this way.
platform::MemoryDataset &TfEFGelen::dxOnay() const
{
    return d->dxOnay;
}

// The object stays the same for the life of the form, but each showDraft replaces its content.
// Pointers or references into its datasets must not be kept across a reading.
const IncomingDraft &TfEFGelen::draft() const
{
    return d->draft;
}

QTabWidget *TfEFGelen::cxPg() const
{
    return d->pages;
}

// Shows the UUID last read or chosen for a receipt. It does not follow the cursor of the list, so
// it can differ from the current row.
QLabel *TfEFGelen::lblUuid() const
{
    return d->uuid;
}

QLabel *TfEFGelen::lblYeni() const
{
    return d->accountState;
}

QLineEdit *TfEFGelen::edKodu() const
{
    return d->account;
}

QLineEdit *TfEFGelen::edVno() const
{
    return d->taxNumber;
}

QLineEdit *TfEFGelen::edDepo() const
{
    return d->depot;
}

QComboBox *TfEFGelen::edTur() const
{
    return d->documentKind;
}

QPlainTextEdit *TfEFGelen::Memo1() const
{
    return d->documentLines;
}

QPlainTextEdit *TfEFGelen::Memo2() const
{
    return d->note;
}

framework::DataGrid *TfEFGelen::cxGrid1() const
{
    return d->unreadGrid;
}

framework::DataGrid *TfEFGelen::cxGrid2() const
{
    return d->headerGrid;
}

framework::DataGrid *TfEFGelen::cxGrid3() const
{
    return d->lineGrid;
}

framework::DataGrid *TfEFGelen::cxGrid4() const
{
    return d->waitingGrid;
}

// Puts an empty draft on the grids so that they show their columns before anything is read, which
// also clears the document lines. The depot starts from the parameter STK_DEPO, and the user may
// change it, since reading and saving take the text of the field.
void TfEFGelen::mastershow()
{
    d->pages->setCurrentIndex(0);
    showDraft(IncomingDraft());
    d->depot->setText(core::parameterText(session(), u"STK_DEPO"_s, core::StoredText::Trimmed));
}

namespace {

// The user is told of a failed connection here, so a caller only has to return on an empty result.
// Callers keep the session in a local for as long as they use its service and its id.
std::optional<TransferSession> openTransferSession(core::Session &session)
{
    std::optional<TransferSession> transfer = TransferSession::open(session.installation());
    if (!transfer)
        core::UyariGoster(services::messages::NoConnection);
    return transfer;
}

/// Fills `list` with `uuids`, each with the key, account and (when the list
/// has the field) date of the document of `side` stored with it, one bound
/// lookup a UUID; the cursor on the row of `key` when it is above 0 (the
/// last row when none has it), else on the first row.
void fillList(core::Session &session, const Side &side, platform::MemoryDataset &list, const QStringList &uuids,
              double key)
{
    // The waiting list is built without this field, so it is looked for with findField and the
    // date is left out when it is absent.
    const bool dated = list.findField(Tarih) != nullptr;
    // Only the first row of the result is read, so the order decides between several documents
    // stored under one UUID: with the keys 57 and 41 the list row gets 41.
    const QString sql = u"SELECT FISNO, KODU, TARIH FROM "_s + side.table + u" WHERE "_s + side.uuidColumn
                        + u" = :UUID ORDER BY FISNO"_s;
    {
        // One notice for the grid at the end, not one a row.
        platform::HeldControls held(list);
        for (const QString &uuid : uuids) {
            list.append();
            list.fieldByName(Guid).setValue(uuid);
            platform::Query stored(session.DBConn, sql);
            stored.exec({{u"UUID"_s, uuid}});
            // A UUID with nothing stored still gets its row, with the key and the account left
            // null. That null is what keyOf turns into 0 and what the handlers treat as not saved.
            if (stored.next()) {
                list.fieldByName(Fisno).setValue(stored.value(0).toDouble());
                list.fieldByName(Kodu).setValue(stored.value(1).toString());
                if (dated && !stored.value(2).isNull())
                    list.fieldByName(Tarih).setValue(platform::Query::toDateTime(stored.value(2)));
            }
            list.post();
        }
    }
    list.first();
    if (key <= 0 || list.isEmpty())
        return;
    const int fisno = list.fieldByName(Fisno).index();
    // Record numbers run from 1 to recordCount(). With the keys null, 57 and 41, asking for 41
    // stops at row 3, and asking for 99 finds none and ends on the last row. Null keys are passed
    // over before the number is read, and the first match wins.
    for (int r = 1; r <= list.recordCount(); ++r)
        if (!list.isNullAt(r, fisno) && list.floatAt(r, fisno) == key) {
            list.setRecNo(r);
            return;
        }
    list.last();
}

// fillList writes to the fields straight afterwards, so this relies on the field definitions
// outliving the close; only the rows are meant to go.
void emptyList(platform::MemoryDataset &list)
{
    list.close();
    list.open();
}

} // namespace

// The list is emptied before the log-in, so a failed connection leaves it empty instead of showing
// rows of an earlier call. Errors are not caught here: the save and receipt handlers wrap the call
// in failureOf, while the toolbar button leaves them to runControlEvent.
void TfEFGelen::Okunmayan_Faturalar(bool lmsg, double nFisno)
{
    emptyList(d->dxFt);
    const std::optional<TransferSession> transfer = openTransferSession(session());
    if (!transfer)
        return;
    // The parentheses are needed because a call binds tighter than `.*`. The operation itself,
    // d->side.unread, is picked first, as `->` and `.` bind tighter still.
    const QStringList uuids = (transfer->service().*d->side.unread)(transfer->id());
    fillList(session(), d->side, d->dxFt, uuids, nFisno);
    if (lmsg)
        core::UyariGoster(Listed);
}

// The same steps on the other list. answerInvoice calls it with the key of the invoice just
// answered, so the cursor returns to that invoice, or goes to the last row when it is no longer
// listed.
void TfEFGelen::Onay_Bekleyenler(bool lmsg, double nFisno)
{
    emptyList(d->dxOnay);
    const std::optional<TransferSession> transfer = openTransferSession(session());
    if (!transfer)
        return;
    const QStringList uuids = (transfer->service().*d->side.waiting)(transfer->id());
    fillList(session(), d->side, d->dxOnay, uuids, nFisno);
    if (lmsg)
        core::UyariGoster(Listed);
}

// The draft's two datasets must exist even when it is empty, because they are dereferenced here.
// The levels are built over them before the draft moves into `d`, so the move has to leave the
// datasets at their addresses, as moving a smart pointer does.
void TfEFGelen::showDraft(IncomingDraft draft)
{
    // The new levels stand on the grids before the old draft's go.
    std::unique_ptr<framework::GridLevel> header =
        draftLevel(session(), u"cxGrid2DBTableView1"_s, *draft.qStkfis, u"L_STKFISEF"_s);
    std::unique_ptr<framework::GridLevel> lines =
        draftLevel(session(), u"cxGrid3DBTableView1"_s, *draft.qStokHar, u"L_FATDETEF"_s);
    d->headerGrid->setLevel(header.get());
    d->lineGrid->setLevel(lines.get());
    // These two assignments destroy the old levels while the old draft still holds the rows they
    // stand over. Replacing the draft first would take the rows away from under them.
    d->header = std::move(header);
    d->lines = std::move(lines);
    d->draft = std::move(draft);
    // Read from the member, as the parameter has been moved from by now.
    d->documentLines->setPlainText(d->draft.documentLines.join(u'\n'));
}

void TfEFGelen::cxButton2Click()
{
    if (d->dxFt.isEmpty()) {
        core::UyariGoster(NoRow);
        return;
    }
    const QString uuid = d->dxFt.fieldByName(Guid).asString();
    d->uuid->setText(uuid);
    const std::optional<TransferSession> transfer = openTransferSession(session());
    if (!transfer)
        return;
    // The reading replaces the draft whole: a failed one leaves none.
    showDraft(IncomingDraft());
    // When the service returns no content, an empty byte array goes to the reader, so a missing
    // document takes the same path as any other. An error of the fetch or of the reading skips the
    // rest of the block, and the empty draft shown above stays.
    const std::optional<QString> failure = failureOf([&] {
        const std::optional<services::XmlContent> content =
            (transfer->service().*d->side.content)(uuid, transfer->id());
        IncomingDraft draft = readReceivedDocument(session(), d->kind, content ? content->xml : QByteArray(), uuid,
                                                   d->documentKind->currentText(), d->depot->text().trimmed());
        // The three texts are taken before the draft is moved away in the last step.
        d->account->setText(draft.accountCode);
        d->taxNumber->setText(draft.taxNumber);
        d->accountState->setText(draft.accountState);
        showDraft(std::move(draft));
    });
    if (failure)
        core::UyariGoster(d->side.viewFailed + *failure);
}

void TfEFGelen::cxButton1Click()
{
    if (d->dxFt.isEmpty()) {
        core::UyariGoster(NoRow);
        return;
    }
    const double listed = keyOf(d->dxFt);
    // Fixes the row and the fields as they are now, for the checks, the question and the saving
    // alike. The user may have moved to another row since the reading, so the row's UUID travels
    // beside the draft. An unsaved row gives an empty listKey. The format 'f' with 0 decimals
    // keeps a large key whole: 1234567 becomes "1234567", where the default format would give
    // "1.23457e+06".
    const SaveRequest request{.listUuid = d->dxFt.fieldByName(Guid).asString(),
                              .listKey = listed > 0 ? QString::number(listed, 'f', 0) : QString(),
                              .accountCode = d->account->text().trimmed(),
                              .depot = d->depot->text().trimmed(),
                              .kind = d->documentKind->currentText()};
    if (const std::optional<QString> refusal = saveRefusal(d->draft, request)) {
        core::UyariGoster(*refusal);
        return;
    }
    if (!confirmed(saveQuestion(d->draft, request)))
        return;
    double key = 0;
    // A failure here ends the action: the list is not fetched again, no copy is stored and no
    // success is reported. `key` is set only when the saving returns.
    if (const std::optional<QString> failure = failureOf([&] { key = saveReceivedDocument(session(), d->draft, request); })) {
        core::UyariGoster(saveFailureText(d->kind, *failure));
        return;
    }
    // The document is stored: what fails from here on is told as itself,
    // and the document is still reported as created.
    if (const std::optional<QString> failure = failureOf([&] { Okunmayan_Faturalar(false, key); }))
        core::UyariGoster(*failure);
    // Wrapped apart from the refresh above, so that a list that could not be fetched does not keep
    // the copy from being stored.
    if (const std::optional<QString> failure = failureOf([&] { storeReceivedCopy(d->draft, cXMLPathG); }))
        core::UyariGoster(copyFailureText(d->draft, key, *failure));
    core::UyariGoster(savedNotice(d->draft));
    // An invoice is finished here. A waybill is opened in its own form by the key just given, so a
    // key of 57 selects FISNO = 57, with the kind it was saved under taken from the request.
    if (d->kind == ReceivedKind::Waybill)
        invoicing::irsaliyeAc(session(), {.lsorgu = false,
                                          .lyeni = false,
                                          .csorgu = platform::SqlCondition::equals(Fisno, key),
                                          .cActivePage = u"1"_s,
                                          .SenderForm = this,
                                          .cFisTuru = request.kind,
                                          .nPrjNo = 0});
}

void TfEFGelen::cxButton3Click()
{
    if (d->dxFt.isEmpty()) {
        core::UyariGoster(NoRow);
        return;
    }
    const double key = keyOf(d->dxFt);
    // A receipt may also be sent for a document that is not stored, but only after this extra
    // question. The question about the receipt itself follows in both cases.
    if (key <= 0 && !confirmed(d->side.notSaved))
        return;
    const QString uuid = d->dxFt.fieldByName(Guid).asString();
    d->uuid->setText(uuid);
    if (!confirmed(uuid + LineBreak + d->side.receiptQuestion))
        return;
    const std::optional<TransferSession> transfer = openTransferSession(session());
    if (!transfer)
        return;
    const std::optional<QString> failure = failureOf([&] {
        // A refusal by the service comes back as false, not as an exception. The return leaves
        // only the lambda, so `failure` stays empty and no second message follows.
        if (!(transfer->service().*d->side.contentDone)(uuid, transfer->id())) {
            core::UyariGoster(u"Okundu onayı gönderilemedi"_s);
            return;
        }
        // The log entry hangs on the stored document's key, so a receipt for an unsaved document
        // is sent without one.
        if (key > 0)
            KayitOnayEFYaz(session(), d->side.table, 210, u"OKUNDU ONAYI GÖNDERİLDİ"_s, key);
        Okunmayan_Faturalar(false, key);
        core::UyariGoster(u"Okundu onayı gönderildi"_s);
    });
    if (failure)
        core::UyariGoster(d->side.receiptFailed + *failure);
}

namespace {

// Filled by position, and five of the members are texts: two of them swapped in a call would still
// compile, so the order here and in Fatura_Onay and Fatura_Red has to change together.
struct Answer
{
    services::InvoiceResponseCode code;
    QString question;
    int logCode;
    QString logText;
    QString done;
    QString failed;
};

/// Accepting and rejecting: a saved invoice of the waiting list answered
/// with the note `note` gives (none: nothing is sent), the answer logged
/// and the list fetched again on it.
void answerInvoice(TfEFGelen &form, core::Session &session, const Answer &answer,
                          const std::function<std::optional<QString>()> &note)
{
    platform::MemoryDataset &list = form.dxOnay();
    if (list.isEmpty()) {
        core::UyariGoster(NoRow);
        return;
    }
    const double key = keyOf(list);
    // Unlike a receipt, an answer needs a stored invoice, because it is logged under the invoice's
    // key.
    if (key <= 0) {
        core::UyariGoster(u"Fatura kaydedilmemiş"_s);
        return;
    }
    const QString uuid = list.fieldByName(Guid).asString();
    if (!confirmed(uuid + LineBreak + answer.question))
        return;
    // `note` may open a dialog of its own. An empty optional stops the action, while an empty text
    // is a valid note and is sent.
    const std::optional<QString> text = note();
    if (!text)
        return;
    const std::optional<TransferSession> transfer = openTransferSession(session);
    if (!transfer)
        return;
    services::InvoiceResponseData response;
    response.InvoiceUUID = uuid;
    response.InvoiceResponseCode_ = answer.code;
    response.InvoiceResponseNote = *text;
    response.IsDirectSend = true;
    // Not wrapped in failureOf: an error thrown here goes up to the runControlEvent of the toolbar
    // button, and nothing has been logged by then.
    const QList<services::OperationResult> results = transfer->service().SetInvoiceResponse({response}, transfer->id());
    // One response is sent, so the first result is the one that counts. An empty list is taken as
    // a failure and has to be tested before first() is called.
    if (results.isEmpty() || !results.first().OperationCompleted) {
        core::UyariGoster(answer.failed);
        return;
    }
    // Written only after the integrator reported the operation as completed, and before the list
    // is fetched again, so that a failing refresh cannot lose the entry.
    KayitOnayEFYaz(session, InvoiceTable, answer.logCode, answer.logText, key);
    form.Onay_Bekleyenler(false, key);
    core::UyariGoster(answer.done);
}

} // namespace

void TfEFGelen::Fatura_Onay()
{
    // The button is hidden on a waybill window, but the method can be called from code as well.
    // The test keeps waybills out of answerInvoice, which sends an invoice response and logs to
    // the invoice table.
    if (d->kind != ReceivedKind::Invoice)
        return;
    // An acceptance asks for no reason: its lambda returns an empty text, not an empty optional,
    // so the answer goes out.
    answerInvoice(*this, session(),
                  {services::InvoiceResponseCode::Accepted, u"Seçili olan fatura için onay gönderilecektir. Devam?"_s,
                   220, u"FATURA ONAYI GÖNDERİLDİ"_s, u"Fatura onayı gönderildi"_s, u"Onay işlemi başarılı olmadı"_s},
                  [] { return std::optional<QString>(QString()); });
}

void TfEFGelen::Fatura_Red()
{
    if (d->kind != ReceivedKind::Invoice)
        return;
    const QString reasonPrompt = u"Açıklama giriniz"_s;
    answerInvoice(*this, session(),
                  {services::InvoiceResponseCode::Rejectted,
                   u"Seçili olan fatura için red cevabı gönderilecektir. Devam?"_s, 230,
                   u"FATURA RED CEVABI GÖNDERİLDİ"_s, u"Fatura red cevabı gönderildi"_s, u"Red işlemi başarılı olmadı"_s},
                  [&]() -> std::optional<QString> {
                      // Asked before the log-in, so that a cancelled answer
                      // reaches the integrator in no way.
                      framework::InputBoxRequest request;
                      request.caption = u"Fatura Red"_s;
                      request.prompt = reasonPrompt;
                      request.editKind = u"E"_s;
                      const std::optional<QString> reason = framework::dialogService().inputBox(request);
                      if (!reason)
                          return std::nullopt;
                      // A reason of blanks only is refused with the same words as the prompt, and
                      // the answer is dropped without asking again. Any other reason is sent as
                      // typed, with its outer blanks kept.
                      if (reason->trimmed().isEmpty()) {
                          core::UyariGoster(reasonPrompt);
                          return std::nullopt;
                      }
                      return reason;
                  });
}

namespace {

// Both openings go through here because the constructor leaves the draft grids without levels and
// the depot blank, which mastershow then fills. The path is only stored at this point;
// cxButton1Click uses it when it stores the copy of a saved document.
TfEFGelen *openIncoming(core::Session &session, ReceivedKind kind, const IncomingOpening &opening)
{
    auto *form = new TfEFGelen(session, kind);
    framework::openChildWindow(form);
    form->cXMLPathG = opening.cXMLPathG;
    form->mastershow();
    return form;
}

} // namespace

TfEFGelen *EFGelenAc(core::Session &session, const IncomingOpening &opening)
{
    return openIncoming(session, ReceivedKind::Invoice, opening);
}

TfEFGelen *EIGelenAc(core::Session &session, const IncomingOpening &opening)
{
    return openIncoming(session, ReceivedKind::Waybill, opening);
}

} // namespace vexa::edocuments
