/*
 * Builds a window that downloads taxpayer entries, searches the account cards for them and marks
 * the cards found. Fetched entries go two ways: as text into the read-only panel and as records
 * into `dxMem`, which the account search reads. Its result is kept twice, as the list `accounts`
 * that the marking receives and as dataset rows that the grid shows. The flags `directoryFilled`
 * and `accountsFilled` decide whether the search and the marking may start. Asking for a single
 * number runs the same search straight after its fetch.
 */
#include "edocuments/taxpayers/tfefmukellef.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "edocuments/services/servicemessages.h"
#include "edocuments/taxpayers/taxpayermessages.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/progress/progress.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::edocuments::taxpayers {

namespace {

// Only an explicit Evet counts as consent; with any other result the handlers return before
// starting the step they asked about.
bool confirmed(const QString &question)
{
    return core::MesajGoster(question, u"Dikkat"_s, core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet;
}

void showDone(const QString &text)
{
    core::MesajGoster(text, u"Bilgi"_s, core::MesajTipi::Tamam);
}

/// The account search's count on the form's bar, painted as it moves: the
/// search blocks the window and the bar is all the user sees of it.
class BarProgress final : public framework::Progress
{
public:
    explicit BarProgress(QProgressBar *bar)
        : m_bar(bar)
    {
    }

protected:
    void changed() override
    {
        // The maximum is kept at 1 or more because QProgressBar shows a moving busy indicator when
        // both ends of its range are 0. With a total of 0 the range is 0 to 1; with 250 it is 0 to
        // 250.
        m_bar->setRange(0, int(std::max<qint64>(total(), 1)));
        m_bar->setValue(int(done()));
        // repaint() draws at once, whereas update() would wait for the event loop, which does not
        // run while the search holds this thread.
        m_bar->repaint();
    }

private:
    QProgressBar *m_bar;
};

} // namespace

// The member order matters: `accountLevel` is constructed on `dxMem2`, so the dataset must be
// declared before it, to be built first and destroyed last. The widget pointers own nothing, since
// the form's widget tree deletes them.
struct TfEFMukellef::Private
{
    Private()
        : accountLevel(u"cxGrid1DBTableView1"_s, dxMem2)
    {
    }

    QList<TaxpayerEntry> dxMem;
    bool directoryFilled = false;
    // The search's result as the marking receives it. `dxMem2` holds the same accounts for
    // display, and fillAccounts() replaces both together so that they cannot drift apart.
    QList<TaxpayerAccount> accounts;
    bool accountsFilled = false;
    platform::MemoryDataset dxMem2;
    framework::GridLevel accountLevel;
    framework::DataGrid *accountGrid = nullptr;
    QLineEdit *number = nullptr;
    QPlainTextEdit *memo = nullptr;
    QProgressBar *bar = nullptr;
};

// Builds the widgets and defines the dataset's fields, but leaves the grid without its level;
// mastershow() or fillAccounts() attaches that.
TfEFMukellef::TfEFMukellef(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>())
{
    setObjectName(u"fEFMukellef"_s);
    setWindowTitle(messages::Caption);
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(120, 47);
    // Makes one toolbar button and connects it when a handler is given. Çıkış passes none and is
    // connected separately, because close() returns a bool and does not fit the handler's type.
    const auto add = [&](const char *name, const QString &caption, int image, void (TfEFMukellef::*handler)()) {
        QAction *action = framework::addFormButton(ToolBar1, session, name, caption, image, button);
        if (handler)
            framework::onTriggered(action, this, handler);
        return action;
    };
    ToolButton1 = add("ToolButton1", u"Tüm Mükellefleri Listele"_s, 0, &TfEFMukellef::ToolButton1Click);
    ToolButton2 = add("ToolButton2", u"Mükellef/Cari Kontrol"_s, 5, &TfEFMukellef::ToolButton2Click);
    ToolButton6 = add("ToolButton6", u"Cari Kart/E-Fatura İşle"_s, 3, &TfEFMukellef::ToolButton6Click);
    ToolButton8 = add("ToolButton8", u"Çıkış"_s, 6, nullptr);
    connect(ToolButton8, &QAction::triggered, this, [this] { close(); });
    layout->addWidget(ToolBar1);

    auto *search = new QHBoxLayout;
    search->setContentsMargins(10, 6, 10, 6);
    search->addWidget(new QLabel(u"Mükellef Vergi No"_s, this));
    d->number = new QLineEdit(this);
    d->number->setObjectName(u"cxTextEdit1"_s);
    d->number->setMaxLength(30);
    d->number->setFixedWidth(180);
    search->addWidget(d->number);
    cxButton1 = new QPushButton(u"Mükellef Ara"_s, this);
    cxButton1->setObjectName(u"cxButton1"_s);
    connect(cxButton1, &QPushButton::clicked, this, [this] { framework::runControlEvent([this] { cxButton1Click(); }); });
    // Enter in the number field clicks the button instead of calling the handler, so both ways in
    // pass through the same runControlEvent() wrapper.
    connect(d->number, &QLineEdit::returnPressed, cxButton1, &QPushButton::click);
    search->addWidget(cxButton1);
    search->addStretch(1);
    layout->addLayout(search);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    auto *directory = new QGroupBox(u"E-Fatura Kullanan Mükellefler"_s, splitter);
    auto *directoryLayout = new QVBoxLayout(directory);
    d->memo = new QPlainTextEdit(directory);
    d->memo->setObjectName(u"Memo1"_s);
    d->memo->setReadOnly(true);
    d->memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    directoryLayout->addWidget(d->memo);
    auto *found = new QGroupBox(u"E-Fatura Kesilecek Müşteriler"_s, splitter);
    auto *foundLayout = new QVBoxLayout(found);
    d->accountGrid = new framework::DataGrid(found);
    d->accountGrid->setObjectName(u"cxGrid1"_s);
    foundLayout->addWidget(d->accountGrid, 1);
    d->bar = new QProgressBar(found);
    d->bar->setObjectName(u"ProgressBar1"_s);
    d->bar->setVisible(false);
    foundLayout->addWidget(d->bar);
    splitter->setSizes({420, 580});
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    // fillAccounts() looks these fields up by name, so a renamed field must be changed there too.
    // EFEMAIL gets no grid column below: the rows carry it, but the user does not see it.
    d->dxMem2.addField(u"KODU"_s, platform::FieldType::Text, 20).setLabel(u"Cari Kod"_s);
    d->dxMem2.addField(u"FIRMA"_s, platform::FieldType::Text, 100).setLabel(u"Firma"_s);
    d->dxMem2.addField(u"EFEMAIL"_s, platform::FieldType::Text, 100);
    d->dxMem2.open();
    d->accountLevel.addColumn(u"KODU"_s, u"Cari Kod"_s, 110);
    d->accountLevel.addColumn(u"FIRMA"_s, u"Firma"_s, 380);
}

TfEFMukellef::~TfEFMukellef() = default;

// The grid is for display only: the marking reads `accounts`, so a change typed into a row would
// never reach it.
void TfEFMukellef::mastershow()
{
    framework::GridViewOptions &options = d->accountLevel.options();
    options.indicator = true;
    options.allowDelete = false;
    options.allowAppend = false;
    options.allowInsert = false;
    options.allowEdit = false;
    d->accountGrid->setLevel(&d->accountLevel);
}

void TfEFMukellef::ToolButton1Click()
{
    if (!confirmed(messages::ListAllQuestion))
        return;
    // The old entries and text go before the fetch, so a refused login or a thrown fault leaves an
    // empty list and not a stale one.
    d->dxMem.clear();
    d->directoryFilled = true;
    d->memo->clear();
    const std::optional<QList<services::CustomerData>> directory = fetchDirectory(session().installation());
    // No value means the login was refused. An empty directory is a different case: it passes on
    // and yields the single notice line, in the panel and in the file.
    if (!directory) {
        core::UyariGoster(services::messages::NoConnection);
        return;
    }
    const QStringList lines = directoryLines(*directory);
    showLines(lines);
    // The entries are stored before the file is written, so a UserError from the writing still
    // leaves them ready for the account search.
    d->dxMem = taxpayerEntries(*directory);
    writeTaxpayerList(session().GenelYol, lines);
    framework::DosyaAc(session().GenelYol, QLatin1String(TaxpayerListFile));
}

// Unlike the full download, this replaces `dxMem` only once entries have arrived, and it writes no
// file.
void TfEFMukellef::cxButton1Click()
{
    if (d->number->text().trimmed().isEmpty()) {
        core::UyariGoster(messages::NumberNeeded);
        return;
    }
    // Inner spaces go as well as outer ones, and the field then shows what is really asked for:
    // "12 345 678 90" becomes "1234567890".
    const QString number = d->number->text().remove(u' ');
    d->number->setText(number);
    d->memo->clear();
    const std::optional<QList<services::CustomerData>> entries = fetchTaxpayer(session().installation(), number);
    if (!entries) {
        core::UyariGoster(services::messages::NoConnection);
        return;
    }
    showLines(directoryLines(*entries));
    // A number the directory lacks leaves the list read before in place.
    if (entries->isEmpty())
        return;
    d->dxMem = taxpayerEntries(*entries);
    d->directoryFilled = true;
    // The search still asks its own question. Answering no keeps the new entries but leaves the
    // accounts of an earlier search in the grid.
    ToolButton2Click();
}

void TfEFMukellef::ToolButton2Click()
{
    if (!d->directoryFilled) {
        core::UyariGoster(messages::ListFirst);
        return;
    }
    if (!confirmed(messages::SearchQuestion))
        return;
    // Empties the earlier result first, so the grid shows no old accounts while the search runs or
    // after it has thrown.
    fillAccounts({});
    d->bar->setValue(0);
    d->bar->setVisible(true);
    // Hiding the bar in a destructor covers both ways out of this method, the normal return and an
    // exception from the search.
    struct HideBar
    {
        QProgressBar *bar;
        ~HideBar() { bar->setVisible(false); }
    } hide{d->bar};
    BarProgress progress(d->bar);
    fillAccounts(findTaxpayerAccounts(session().DBConn, d->dxMem, progress));
    // Set even when no account matched: the marking requires a completed search, not a match.
    d->accountsFilled = true;
    showDone(messages::SearchDone);
}

void TfEFMukellef::ToolButton6Click()
{
    if (!d->accountsFilled) {
        core::UyariGoster(messages::SearchFirst);
        return;
    }
    if (!confirmed(messages::MarkQuestion))
        return;
    // Works from the list of the last search. The dataset is not passed in; only its cursor
    // returns to the first row afterwards.
    markTaxpayerAccounts(session().DBConn, d->accounts);
    if (!d->dxMem2.isEmpty())
        d->dxMem2.first();
    showDone(messages::MarkDone);
}

void TfEFMukellef::showLines(const QStringList &lines)
{
    d->memo->setPlainText(lines.join(u'\n'));
}

// Replaces the found accounts in the list and in the grid's rows together. An empty argument
// clears both, which is how a new search begins.
void TfEFMukellef::fillAccounts(const QList<TaxpayerAccount> &accounts)
{
    d->accounts = accounts;
    platform::MemoryDataset &rows = d->dxMem2;
    // Closing and reopening drops the previous rows; without it each search would append to the
    // last one's.
    rows.close();
    rows.open();
    for (const TaxpayerAccount &account : accounts) {
        rows.append();
        rows.fieldByName(u"KODU"_s).setValue(account.KODU);
        rows.fieldByName(u"FIRMA"_s).setValue(account.FIRMA);
        rows.fieldByName(u"EFEMAIL"_s).setValue(account.EFEMAIL);
        rows.post();
    }
    if (!rows.isEmpty())
        rows.first();
    // The reopened rows need a view of their own.
    d->accountGrid->setLevel(&d->accountLevel);
}

const QList<TaxpayerEntry> &TfEFMukellef::dxMem() const
{
    return d->dxMem;
}

bool TfEFMukellef::directoryFilled() const
{
    return d->directoryFilled;
}

// The method is const, yet the dataset comes back writable, since constness does not pass through
// the `d` pointer. Rows changed through it do not alter `accounts`.
platform::MemoryDataset &TfEFMukellef::dxMem2() const
{
    return d->dxMem2;
}

QLineEdit *TfEFMukellef::VergiNo() const
{
    return d->number;
}

QPlainTextEdit *TfEFMukellef::Memo1() const
{
    return d->memo;
}

QProgressBar *TfEFMukellef::ProgressBar1() const
{
    return d->bar;
}

framework::DataGrid *TfEFMukellef::accountGrid() const
{
    return d->accountGrid;
}

// The form is created without a parent and opened as a child window first; only then does
// mastershow() set the view options and attach the grid's level.
TfEFMukellef *EFMukellefAc(core::Session &session)
{
    auto *form = new TfEFMukellef(session);
    framework::openChildWindow(form);
    form->mastershow();
    return form;
}

} // namespace vexa::edocuments::taxpayers
