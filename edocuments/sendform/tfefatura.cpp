/*
 * Shows the window from which documents of one SendKind are listed, chosen, numbered and sent.
 * Opening runs mastershow, which checks the settings, builds the grid's columns and prepares the
 * folders; when it returns false the window is closed again. fatura_listele fills the query
 * dataset, the SEC column in its rows holds the user's choice, and the numbering and sending
 * handlers work through the rows marked "E". Both gather messages and warnings in two memory
 * datasets beside the list, then list again so that the grid shows the new state.
 */
#include "edocuments/sendform/tfefatura.h"

#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "core/parameters/parameters.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/edocumentssettings.h"
#include "edocuments/incoming/tfefgelen.h"
#include "edocuments/sendform/einvoicenumbers.h"
#include "edocuments/sendform/invoicesend.h"
#include "edocuments/sendform/invoicesender.h"
#include "edocuments/sendform/sendfolders.h"
#include "edocuments/sendform/sendkind.h"
#include "edocuments/status/tfgiden.h"
#include "edocuments/taxpayers/tfefmukellef.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <variant>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

const QString Sec = u"SEC"_s;
const QString Fisno = u"FISNO"_s;

/// The list's statement: the kind's document, its account's title and
/// scenario, and its latest event (KONAYEFSD_VIEW), transferred when it has
/// one.
QString listSql(const SendKind &kind)
{
    // SEC is selected as the constant 'H', so every listing starts with nothing chosen. The outer
    // joins keep documents that have no account card or no event yet. The text ends inside the
    // WHERE clause, because fatura_listele appends further conditions and the order to it.
    return u"SELECT K.FIRMA, 'H' AS SEC, V.ONAYKOD AS XONAYKOD, V.ACIKLAMA AS XACIKLAMA, "_s + kind.scenarioSql
           + u" AS XEFATSEN, (CASE WHEN COALESCE(V.ONAYKOD, '') <> '' THEN 'E' ELSE 'H' END) AS XAKTAR, S.* FROM "_s
           + kind.table
           + u" S LEFT OUTER JOIN KART K ON K.KODU = S.KODU "
             "LEFT OUTER JOIN KONAYEFSD_VIEW V ON V.DOSYA = :DOSYA AND V.FISNO = S.FISNO WHERE "_s
           + kind.markSql + u" AND (S.FISTURU = :SATIS OR S.FISTURU = :IADE) AND S.TARIH >= :TARIH1 AND S.TARIH < :TARIH2"_s;
}

/// The lists a kind's toolbar opens.
void openOutgoing(core::Session &session, const SendKind &kind)
{
    // The kinds are told apart by address, so the reference must be the object
    // SendKind::waybills() returns; a copy of it would open the invoice list.
    if (&kind == &SendKind::waybills())
        EIGidenAc(session);
    else
        EFGidenAc(session);
}

void openIncoming(core::Session &session, const SendKind &kind, const QString &folder)
{
    if (&kind == &SendKind::waybills())
        EIGelenAc(session, {.cXMLPathG = folder});
    else
        EFGelenAc(session, {.cXMLPathG = folder});
}

/// A check box's picture, for the columns of "E" and "H".
QIcon checkIcon(bool checked)
{
    // The application's current style draws the box, so it looks like the other check boxes on the
    // form, and the transparent ground lets the row's colour through.
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 13, 13);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QPixmap picture(13, 13);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    return QIcon(picture);
}

void showDone(const QString &text)
{
    core::MesajGoster(text, u"Bilgi"_s, core::MesajTipi::Tamam);
}

} // namespace

// The form's data and widgets. The datasets are declared before the grid levels because the levels
// are constructed over them, and members are built in the order of declaration and destroyed in
// reverse.
struct Tfefatura::Private
{
    Private(core::Session &session, const SendKind &kind)
        : kind(kind)
        , qStkFis(session.DBConn)
        , invoices(u"cxGrid1DBTableView1"_s, qStkFis)
        , messages(u"cxGrid2DBTableView1"_s, tmpMesaj)
        , warnings(u"cxGrid3DBTableView1"_s, tmpUyari)
    {
    }

    // Held by reference, so the kind has to outlive the form; the static ones from SendKind do.
    const SendKind &kind;
    platform::QueryDataset qStkFis;
    platform::MemoryDataset tmpMesaj;
    platform::MemoryDataset tmpUyari;
    framework::GridLevel invoices;
    framework::GridLevel messages;
    framework::GridLevel warnings;
    framework::DataGrid *invoiceGrid = nullptr;
    framework::DataGrid *messageGrid = nullptr;
    framework::DataGrid *warningGrid = nullptr;
    framework::TaDateEdit *start = nullptr;
    framework::TaDateEdit *end = nullptr;
    framework::TaComboEdit *account = nullptr;
    QComboBox *listSent = nullptr;
    QLabel *test = nullptr;
    QMenu *designs = nullptr;
    // Blank until mastershow has prepared them; sending and the list of received documents read
    // them.
    SendFolders folders;
    // Made on first need by sender() and then kept as long as the form.
    std::unique_ptr<InvoiceSender> sender;
};

// Builds the widgets, the note lists and the connections only. Settings, columns, dates and the
// design menu wait for mastershow, since they can fail or depend on cVergiNo, which is set after
// construction.
Tfefatura::Tfefatura(core::Session &session, const SendKind &kind, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session, kind))
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    const SendKind::Texts &texts = kind.texts;
    resize(1200, 640);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(86, 47);
    // A null handler leaves the button unconnected here; those buttons get a lambda through bind
    // below, because their action needs arguments or is no plain member function of this form.
    const auto add = [&](const char *name, const QString &caption, int image, void (Tfefatura::*handler)()) {
        QAction *action = framework::addFormButton(ToolBar1, session, name, caption, image, button);
        if (handler)
            framework::onTriggered(action, this, handler);
        return action;
    };
    tbListele = add("tbListele", texts.listButton, 0, nullptr);
    tbSec = add("tbSec", u"Tümünü Seç"_s, 2, nullptr);
    tbKaldir = add("tbKaldir", u"Tümünü Kaldır"_s, 1, nullptr);
    tbEvrakNo = add("tbEvrakNo", u"Evrak No Ver"_s, 3, &Tfefatura::fatura_belgenover);
    tbGonder = add("tbGonder", texts.sendButton, 3, &Tfefatura::faturaGonder);
    // A kind with a blank caption gets no button, and the member stays null. Code that uses these
    // actions has to allow for that, as bind does.
    tbGiden = texts.outgoingButton.isEmpty() ? nullptr : add("tbGiden", texts.outgoingButton, 5, nullptr);
    tbGelen = texts.incomingButton.isEmpty() ? nullptr : add("tbGelen", texts.incomingButton, 5, nullptr);
    tbMukellef = texts.taxpayersButton ? add("tbMukellef", u"Mükellef Ara"_s, 5, nullptr) : nullptr;
    tbListeDizayn = texts.listDesignButton ? add("tbListeDizayn", u"Liste Dizaynı"_s, 4, &Tfefatura::ListeDizayni)
                                           : nullptr;
    tbCikis = add("tbCikis", u"Çıkış"_s, 6, nullptr);
    const auto bind = [this](QAction *action, std::function<void()> handler) {
        if (action)
            connect(action, &QAction::triggered, this, [handler] { framework::runControlEvent(handler); });
    };
    bind(tbListele, [this] { fatura_listele(true); });
    bind(tbSec, [this] { TopluSec(u"E"_s); });
    bind(tbKaldir, [this] { TopluSec(u"H"_s); });
    bind(tbGiden, [this] { openOutgoing(this->session(), d->kind); });
    // The folder is read at the click, not when the connection is made, because it is still blank
    // during construction.
    bind(tbGelen, [this] { openIncoming(this->session(), d->kind, d->folders.gelen); });
    bind(tbMukellef, [this] { taxpayers::EFMukellefAc(this->session()); });
    bind(tbCikis, [this] { close(); });
    layout->addWidget(ToolBar1);

    auto *filter = new QGridLayout;
    filter->setContentsMargins(10, 6, 10, 6);
    filter->addWidget(new QLabel(u"Başlangıç Tarihi"_s, this), 0, 0);
    d->start = new framework::TaDateEdit(this);
    d->start->setObjectName(u"BaslangicTarihi"_s);
    filter->addWidget(d->start, 0, 1);
    filter->addWidget(new QLabel(u"Bitiş Tarihi"_s, this), 0, 2);
    d->end = new framework::TaDateEdit(this);
    d->end->setObjectName(u"BitisTarihi"_s);
    filter->addWidget(d->end, 0, 3);
    filter->addWidget(new QLabel(u"Cari Kodu"_s, this), 1, 0);
    d->account = new framework::TaComboEdit(session, this);
    d->account->setObjectName(u"CariKodu"_s);
    d->account->setXlTable(u"KART"_s);
    d->account->setXlKey(u"KODU"_s);
    d->account->setXlOrder(u"KODU"_s);
    filter->addWidget(d->account, 1, 1);
    filter->addWidget(new QLabel(u"Aktarılan Kayıtlar Listelensin mi?"_s, this), 1, 2);
    d->listSent = new QComboBox(this);
    d->listSent->setObjectName(u"AktarilanKayitlar"_s);
    // The order counts: fatura_listele takes index 0, "Hayır", as leaving out the transferred
    // documents, and setListSent selects by the same indexes.
    d->listSent->addItems({u"Hayır"_s, u"Evet"_s});
    filter->addWidget(d->listSent, 1, 3);
    d->test = new QLabel(messages::TestEnvironment, this);
    d->test->setObjectName(u"lblTestOrtami"_s);
    QFont large = d->test->font();
    large.setPointSize(18);
    large.setBold(true);
    d->test->setFont(large);
    d->test->setStyleSheet(u"color: #8b0000;"_s);
    d->test->setVisible(false);
    filter->addWidget(d->test, 0, 4, 2, 1, Qt::AlignCenter);
    filter->setColumnStretch(5, 1);
    layout->addLayout(filter);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    d->invoiceGrid = new framework::DataGrid(splitter);
    d->invoiceGrid->setObjectName(u"cxGrid1"_s);
    auto *right = new QSplitter(Qt::Vertical, splitter);
    d->messageGrid = new framework::DataGrid(right);
    d->messageGrid->setObjectName(u"cxGrid2"_s);
    d->warningGrid = new framework::DataGrid(right);
    d->warningGrid->setObjectName(u"cxGrid3"_s);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({850, 350});
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    // The two notes' lists, each text cut to 200 characters.
    d->tmpMesaj.addField(u"UYARI"_s, platform::FieldType::Text, 200).setLabel(u"Mesaj"_s);
    d->tmpUyari.addField(u"UYARI"_s, platform::FieldType::Text, 200).setLabel(u"Uyarı"_s);
    d->tmpUyari.addField(u"REFNO"_s, platform::FieldType::Float).setLabel(u"Refno"_s);
    // The fields are defined before the datasets open, and both stay open from here on, so a note
    // can be appended at any time.
    d->tmpMesaj.open();
    d->tmpUyari.open();
    for (framework::GridLevel *notes : {&d->messages, &d->warnings}) {
        // Both lists share the field name UYARI; the address of the level decides which heading
        // the column gets.
        notes->addColumn(u"UYARI"_s, notes == &d->messages ? u"Mesaj"_s : u"Uyarı"_s, 280);
        notes->options().indicator = true;
    }
    d->warnings.addColumn(u"REFNO"_s, u"Refno"_s, 70);
    d->messageGrid->setLevel(&d->messages);
    d->warningGrid->setLevel(&d->warnings);

    d->designs = new QMenu(this);
    d->designs->setObjectName(u"ppXSLT"_s);
    d->invoiceGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(d->invoiceGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The menu holds only designs whose stylesheet parameter is filled, so with none set a
        // right click shows nothing.
        if (!d->designs->isEmpty())
            d->designs->popup(d->invoiceGrid->mapToGlobal(at));
    });
}

Tfefatura::~Tfefatura() = default;

platform::QueryDataset &Tfefatura::qStkFis() const
{
    return d->qStkFis;
}

platform::MemoryDataset &Tfefatura::tmpMesaj() const
{
    return d->tmpMesaj;
}

platform::MemoryDataset &Tfefatura::tmpUyari() const
{
    return d->tmpUyari;
}

framework::TaDateEdit *Tfefatura::BaslangicTarihi() const
{
    return d->start;
}

framework::TaDateEdit *Tfefatura::BitisTarihi() const
{
    return d->end;
}

framework::TaComboEdit *Tfefatura::CariKodu() const
{
    return d->account;
}

// Only sets the box; the grid follows at the next fatura_listele.
void Tfefatura::setListSent(bool listed)
{
    d->listSent->setCurrentIndex(listed ? 1 : 0);
}

QMenu *Tfefatura::designMenu() const
{
    return d->designs;
}

QLabel *Tfefatura::testLabel() const
{
    return d->test;
}

framework::DataGrid *Tfefatura::invoiceGrid() const
{
    return d->invoiceGrid;
}

// Asks the registry for the kind's sender on the first call and returns the same one afterwards.
// When the registry makes none, the user is told and null comes back, so callers must test the
// result; the next call tries again.
InvoiceSender *Tfefatura::sender()
{
    if (!d->sender)
        d->sender = session().registry().part<InvoiceSenders>().make(d->kind, session());
    if (!d->sender)
        core::notYetAvailable();
    return d->sender.get();
}

// Prepares the form for use and returns whether it may stay open. The steps run from the cheapest
// refusal on: service account, number prefix, the tax number question, then columns, folders,
// dates and designs. False does not always mean a failure, since a tax number question also ends
// with it.
bool Tfefatura::mastershow()
{
    core::Session &s = session();
    d->test->setVisible(s.installation().value(settings::TestEnvironment).toString().trimmed() == u"E"_s);

    const QString user = s.installation().serviceCredential(settings::UserKey).trimmed();
    const QString password = s.installation().serviceCredential(settings::PasswordKey).trimmed();
    if (user.isEmpty() || password.isEmpty()) {
        core::UyariGoster(d->kind.texts.noAccount);
        return false;
    }
    // The prefix must be exactly three characters after trimming. Only the ordinary prefix is
    // tested here, not the one for export scenarios.
    if (core::parameterText(s, d->kind.prefixKey, core::StoredText::Trimmed).size() != 3) {
        core::UyariGoster(messages::NoPrefix);
        return false;
    }

    // The text "X" stands for an opening without a tax number. Any other value, an empty one
    // included, takes this branch when the kind allows the question.
    if (cVergiNo != u"X"_s && d->kind.taxpayerCheck) {
        // Nine characters or fewer are refused before the service is asked: "123456789" brings the
        // warning, "1234567890" goes on.
        if (cVergiNo.trimmed().size() <= 9) {
            core::UyariGoster(messages::WrongTaxNumber);
            return false;
        }
        const QString number = QString(cVergiNo).remove(u' ');
        // There are three outcomes: registered, not registered, or no answer, in which case the
        // optional is empty and no message is shown here.
        if (InvoiceSender *integrator = sender())
            if (const std::optional<bool> registered = integrator->isRegisteredTaxpayer(s, number))
                core::UyariGoster(*registered ? QString(number + messages::Registered)
                                              : QString(messages::NotRegisteredMark + number + messages::NotRegistered));
        // The question was the whole purpose of this opening, so the form closes whatever the
        // answer was.
        return false;
    }

    applyLayout();
    const std::variant<SendFolders, QString> folders = prepareSendFolders(s, d->kind);
    if (const QString *warning = std::get_if<QString>(&folders)) {
        core::UyariGoster(*warning);
        return false;
    }
    d->folders = std::get<SendFolders>(folders);

    // The dates start as the whole current month, for example 1 to 29 February in a leap year.
    const QDate today = QDate::currentDate();
    d->start->setDate(QDate(today.year(), today.month(), 1));
    d->end->setDate(QDate(today.year(), today.month(), today.daysInMonth()));

    d->designs->clear();
    for (int design = 2; design <= 4; ++design) {
        // Design 2 reads the first key, design 4 the third. QList::value gives an empty text past
        // the end of the list, so a kind with fewer keys just gets fewer menu items.
        const QString stylesheet =
            core::parameterText(s, d->kind.designKeys.value(design - 2), core::StoredText::Trimmed);
        if (stylesheet.isEmpty())
            continue;
        QAction *item = d->designs->addAction(stylesheet);
        item->setToolTip(QString::number(design));
        // The design number is captured by value, so each item keeps its own: with design 3 blank,
        // the second item still writes 4.
        connect(item, &QAction::triggered, this,
                [this, design] { framework::runControlEvent([this, design] { u4xsltyaz(design); }); });
    }
    return true;
}

// Loads the stored layout into the level, sets aside its columns, and builds the level again with
// the three fixed columns in front. It ends with showInvoices because the grid's view has to be
// made anew for the changed columns.
void Tfefatura::applyLayout()
{
    framework::GridLevel &level = d->invoices;
    level.clearColumns();
    framework::GridListeAyarla(session(), &level, d->kind.layout);
    // The choice, the transfer and the design stand first, whatever the
    // layout shows after them.
    const QStringList fixed{Sec, u"XAKTAR"_s, d->kind.designColumn};
    // Copies, not references, because clearColumns below removes the originals. A layout column
    // that repeats a fixed one is dropped, whatever its letter case, so that it does not appear
    // twice.
    std::vector<framework::GridColumn> designed;
    for (int c = 0; c < level.columnCount(); ++c)
        if (!fixed.contains(level.column(c).fieldName, Qt::CaseInsensitive))
            designed.push_back(level.column(c));
    level.clearColumns();
    const QHash<QString, QIcon> checks{{u"E"_s, checkIcon(true)}, {u"H"_s, checkIcon(false)}};
    level.addColumn(Sec, u"Seçim"_s, 45).icons = checks;
    level.addColumn(u"XAKTAR"_s, u"Aktarım"_s, 55).icons = checks;
    level.addColumn(d->kind.designColumn, u"Dizayn"_s, 50);
    // The new column is made under its field name and then overwritten with the saved one, which
    // brings back the settings the layout gave it.
    for (const framework::GridColumn &column : designed)
        level.addColumn(column.fieldName) = column;
    // The grid itself takes no input; the choice changes through a double click or the two
    // selection buttons, which write to the dataset directly.
    level.options().allowEdit = false;
    level.options().allowAppend = false;
    level.options().allowInsert = false;
    level.options().allowDelete = false;
    showInvoices();
}

void Tfefatura::showInvoices()
{
    // Each build of the grid makes its view anew.
    d->invoiceGrid->setLevel(&d->invoices);
    // The double click is connected to the view just made, so code that sets the invoice level
    // again must come through here, or the new view would not toggle the choice.
    if (QTableView *view = d->invoiceGrid->view(d->invoices))
        connect(view, &QTableView::doubleClicked, this,
                [this] { framework::runControlEvent([this] { toggleFocused(); }); });
}

// Builds the statement from the filter fields, runs it and shows the result. Choices made before
// are lost, as the statement returns SEC as 'H' for each row. Callers that show a message of their
// own pass false for lMsg.
void Tfefatura::fatura_listele(bool lMsg)
{
    core::Session &s = session();
    QString sql = listSql(d->kind);
    const QDate start = d->start->date();
    const QDate end = d->end->date();
    // The end is bound as the following day and compared with "less than". For 1 to 31 March the
    // limits are 1 March and 1 April, so a document dated 31 March at 15:00 is still listed.
    platform::SqlParams params{{u"DOSYA"_s, d->kind.table},
                               {u"SATIS"_s, u"Satış"_s},
                               {u"IADE"_s, u"İade verilen"_s},
                               {u"TARIH1"_s, platform::civilDateTime(start)},
                               {u"TARIH2"_s, platform::civilDateTime(end.addDays(1))}};
    // A blank code lists all accounts; otherwise the code must match in full.
    if (const QString account = d->account->text().trimmed(); !account.isEmpty()) {
        sql += u" AND S.KODU = :KODU"_s;
        params.append({u"KODU"_s, account});
    }
    // Leaves out each document whose latest event has a code, whatever that code is. COALESCE is
    // needed because a document without an event has null here, which a plain comparison would
    // drop.
    if (d->listSent->currentIndex() == 0)
        sql += u" AND COALESCE(V.ONAYKOD, '') = ''"_s;
    // The order comes last, since conditions can no longer be appended after it.
    sql += d->kind.orderSql;
    d->qStkFis.close();
    d->qStkFis.setSql(sql, params);
    d->qStkFis.open();
    framework::FormatAyarlaUni(d->qStkFis, s);
    // The view is built again after the dataset has reopened and its display formats are set.
    showInvoices();
    if (lMsg)
        showDone(messages::Listed);
}

// Writes the same choice, "E" or "H", into every listed row. The row numbers start at 1, and
// without an open list nothing happens.
void Tfefatura::TopluSec(const QString &cSec)
{
    platform::QueryDataset &list = d->qStkFis;
    if (!list.isActive())
        return;
    // The current row is remembered and set again after the held block has ended, so the user
    // stays on the same document.
    const int focused = list.recNo();
    platform::Field &sec = list.fieldByName(Sec);
    {
        // One notice for the grid at the end, not one a row.
        platform::HeldControls held(list);
        for (int r = 1; r <= list.recordCount(); ++r)
            list.setFollowingValue(r, sec, cSec);
    }
    if (focused >= 1 && focused <= list.recordCount())
        list.setRecNo(focused);
}

void Tfefatura::toggleFocused()
{
    platform::QueryDataset &list = d->qStkFis;
    if (!list.isActive() || list.isEmpty())
        return;
    platform::Field &sec = list.fieldByName(Sec);
    // Anything other than "E" counts as not chosen and becomes "E".
    list.setFollowingValue(list.recNo(), sec, sec.asString() == u"E"_s ? u"H"_s : u"E"_s);
}

namespace {

/// The listed invoices whose choice is "E", in the list's order.
QList<ListedInvoice> chosen(platform::QueryDataset &list, bool withoutNumber)
{
    QList<ListedInvoice> invoices;
    if (!list.isActive())
        return invoices;
    // The field positions are looked up once, before the loop, rather than by name for each row.
    const int sec = list.fieldByName(u"SEC"_s).index();
    const int fisno = list.fieldByName(u"FISNO"_s).index();
    const int tarih = list.fieldByName(u"TARIH"_s).index();
    const int scenario = list.fieldByName(u"XEFATSEN"_s).index();
    const int number = list.fieldByName(u"EVRAKNO"_s).index();
    for (int r = 1; r <= list.recordCount(); ++r) {
        if (list.valueAt(r, sec).toString() != u"E"_s)
            continue;
        const QString evrakno = list.valueAt(r, number).toString();
        // For numbering, a document that already has a number is passed over, so choosing it does
        // not give it a second one. A number of blanks only counts as missing.
        if (withoutNumber && !evrakno.trimmed().isEmpty())
            continue;
        // The values are copied into a list of their own, so the caller's run does not depend on
        // the dataset, which is reopened afterwards. The third value marks an export scenario.
        invoices << ListedInvoice{list.valueAt(r, fisno).toDouble(),
                                  platform::Query::toDateTime(list.valueAt(r, tarih)).date(),
                                  list.valueAt(r, scenario).toString() == u"IHRACAT"_s, evrakno};
    }
    return invoices;
}

} // namespace

// Gives numbers to the chosen documents that have none. A warning is noted with the document's key
// and the run goes on with the next one.
void Tfefatura::fatura_belgenover()
{
    if (!d->qStkFis.isActive())
        return;
    if (core::MesajGoster(d->kind.texts.numberQuestion, u"Dikkat"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    clearNotes();
    for (const ListedInvoice &invoice : chosen(d->qStkFis, true)) {
        const NumberingOutcome outcome = numberDocument(session(), d->kind, invoice);
        if (!outcome.warning.isEmpty())
            UyariEkle(outcome.warning, invoice.fisno);
    }
    // Shows the new numbers and clears the choices, so documents have to be chosen again before
    // they are sent.
    fatura_listele(false);
    showDone(messages::Numbered);
}

// Sends the chosen documents one after the other, in the order of the list, after the user has
// agreed.
void Tfefatura::faturaGonder()
{
    if (!d->qStkFis.isActive())
        return;
    if (core::MesajGoster(d->kind.texts.sendQuestion, u"Dikkat"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    // Fetched before the notes are cleared, so that without a sender the form stays as it was.
    InvoiceSender *integrator = sender();
    if (!integrator)
        return;
    clearNotes();
    // One InvoiceSend serves the whole run. Each send adds to the same notes, which reach the two
    // grids only after the last document.
    InvoiceSend send(session(), d->kind, *integrator, d->folders);
    SendNotes notes;
    for (const ListedInvoice &invoice : chosen(d->qStkFis, false))
        send.send(invoice, notes);
    for (const QString &message : std::as_const(notes.messages))
        MesajEkle(message);
    for (const SendNotes::Warning &warning : std::as_const(notes.warnings))
        UyariEkle(warning.text, warning.refno);
    fatura_listele(false);
    showDone(messages::SendDone);
}

// Stores the design number on the focused document, not on the chosen ones. The menu passes 2, 3
// or 4, and the number is written as text.
void Tfefatura::u4xsltyaz(int nXsltNo)
{
    platform::QueryDataset &list = d->qStkFis;
    if (!list.isActive() || list.isEmpty())
        return;
    const double fisno = list.fieldByName(Fisno).asFloat();
    // Table and column names cannot be bound as parameters, so they are joined into the statement;
    // they come from SendKind, never from input. The values are bound.
    session().DBConn.exec(u"UPDATE "_s + d->kind.table + u" SET "_s + d->kind.designColumn
                              + u" = :DNO WHERE FISNO = :FISNO"_s,
                          {{u"DNO"_s, QString::number(nXsltNo)}, {u"FISNO"_s, fisno}});
    fatura_listele(false);
    showDone(d->kind.texts.designGiven);
}

void Tfefatura::ListeDizayni()
{
    if (framework::ListeDizaynAc(session(), d->kind.layout, windowTitle() + u" Liste Dizaynı"_s, this)) {
        // The columns are rebuilt even when nothing has been listed yet; the query runs again only
        // if it was open.
        applyLayout();
        if (d->qStkFis.isActive())
            fatura_listele(false);
    }
}

// The cut at 200 must match the length given to the UYARI field in the constructor. nRefno is the
// document's key, which ties the warning to its row in the list.
void Tfefatura::UyariEkle(const QString &cUyari, double nRefno)
{
    d->tmpUyari.append();
    d->tmpUyari.fieldByName(u"UYARI"_s).setValue(cUyari.left(200));
    d->tmpUyari.fieldByName(u"REFNO"_s).setValue(nRefno);
    d->tmpUyari.post();
}

void Tfefatura::MesajEkle(const QString &cUyari)
{
    d->tmpMesaj.append();
    d->tmpMesaj.fieldByName(u"UYARI"_s).setValue(cUyari.left(200));
    d->tmpMesaj.post();
}

// Runs at the start of numbering and of sending, after the user has agreed, so a declined question
// leaves the earlier notes in view.
void Tfefatura::clearNotes()
{
    for (platform::MemoryDataset *notes : {&d->tmpMesaj, &d->tmpUyari}) {
        notes->close();
        notes->open();
    }
}

EInvoiceOpening EInvoiceOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(EInvoiceOpening{.cVergiNo = a.text(u"cVergiNo"_s), .sender = call.sender});
}

namespace {

// Opens the form and returns it, or null when mastershow refused or had only a tax number question
// to answer; callers must expect null.
Tfefatura *openSendForm(core::Session &session, const SendKind &kind, const EInvoiceOpening &opening)
{
    auto *form = new Tfefatura(session, kind);
    framework::openChildWindow(form);
    // Has to be set before mastershow, which decides by it whether this is a tax number question.
    form->cVergiNo = opening.cVergiNo;
    if (!form->mastershow()) {
        form->close();
        return nullptr;
    }
    return form;
}

} // namespace

Tfefatura *efaturaAc(core::Session &session, const EInvoiceOpening &opening)
{
    return openSendForm(session, SendKind::invoices(), opening);
}

Tfefatura *eirsaliyeAc(core::Session &session, const EInvoiceOpening &opening)
{
    return openSendForm(session, SendKind::waybills(), opening);
}

} // namespace vexa::edocuments
