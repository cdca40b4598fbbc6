/*
 * Runs the card of an import file: the file's record, four detail lists, a document page, and the
 * commands that apply or cancel the distribution of its expenses. The constructor builds the
 * widgets, MasterShow connects grids, levels and designs, and Detay_Refresh fills the details for
 * the code in dSet. It runs again after a new record, a save, a cancel or a deletion, so that the
 * details follow the record buffer. Double clicks and the buttons for new rows open other cards
 * with this form as their sender.
 */
#include "orders/imports/tfithdosya.h"

#include "framework/forms/menuitems.h"
#include "orders/documents/siparisac.h"
#include "orders/imports/importcardopening.h"
#include "orders/imports/importdistribution.h"
#include "orders/imports/importsmessages.h"
#include "orders/imports/tfithmasraf.h"
#include "orders/ordersmessages.h"

#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/documents/tdokyonet.h"
#include "framework/forms/cardopening.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/skin/skin.h"
#include "framework/skin/windowscolor.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "invoicing/slipform/furetimharac.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace vexa::orders {

using platform::Dataset;

namespace {

const QString Ithkodu = u"ITHKODU"_s;
// The order must be that of the enumeration: Private fills its lists in this order and list() then
// picks one by the enumerator's value.
constexpr std::array Details{ImportFileDetail::Siparis, ImportFileDetail::Fatura, ImportFileDetail::Masraflar,
                             ImportFileDetail::OdemePlani};

/// One page's list: its rows, the level and the grid that shows them.
struct DetailList
{
    explicit DetailList(core::Session &session, ImportFileDetail d)
        : detail(d)
        , rows(session.DBConn)
        , level(u"cxGrid%1DBTableView1"_s.arg(int(d) + 1), rows)
    {
    }

    ImportFileDetail detail;
    // Must stay declared before level, which is constructed with it: members are built in this
    // order and destroyed in reverse.
    platform::QueryDataset rows;
    framework::GridLevel level;
    // Set by the form's constructor, with a tab as parent, and deleted by the form's destructor.
    framework::DataGrid *grid = nullptr;
};

} // namespace

struct Tfithdosya::Private
{
    explicit Private(core::Session &session)
    {
        for (ImportFileDetail detail : Details)
            lists.push_back(std::make_unique<DetailList>(session, detail));
    }

    DetailList &list(ImportFileDetail detail) const { return *lists.at(std::size_t(detail)); }

    std::vector<std::unique_ptr<DetailList>> lists;
};

Tfithdosya::Tfithdosya(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fithdosya"_s);
    setWindowTitle(u"İthalat Dosya Takibi"_s);
    dSet.events().onNewRecord = [this](Dataset &) { dSetNewRecord(); };

    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), u"Bilgi"_s);
    const auto page = [this](const char *name, const QString &caption) {
        auto *tab = new QWidget(PageGiris);
        tab->setObjectName(QLatin1String(name));
        PageGiris->addTab(tab, caption);
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        return tab;
    };
    TabSiparis = page("TabSiparis", u"Sipariş"_s);
    TabFatura = page("TabFatura", u"Fatura"_s);
    TabMasraf = page("TabMasraf", u"Masraflar"_s);
    TabOdeme = page("TabOdeme", u"Ödeme Planı"_s);
    TabBelge = page("TabBelge", u"Döküman Yönetimi"_s);

    const auto button = [this](QWidget *tab, const char *name, const QString &caption, void (Tfithdosya::*click)()) {
        auto *b = new QPushButton(caption, tab);
        b->setObjectName(QLatin1String(name));
        b->setIcon(this->session().slot<framework::Skin>().icon24(23));
        connect(b, &QPushButton::clicked, this, [this, click] { framework::runControlEvent([this, click] { (this->*click)(); }); });
        // Added before the grid and without stretch, the button keeps its height at the top, and
        // the grid added later with stretch 1 takes the rest.
        static_cast<QVBoxLayout *>(tab->layout())->addWidget(b, 0, Qt::AlignLeft);
        return b;
    };
    btnYeniMasraf = button(TabMasraf, "btnYeniMasraf", u"Yeni Masraf"_s, &Tfithdosya::btnYeniMasrafClick);
    btnYeniOdeme = button(TabOdeme, "btnYeniOdeme", u"Yeni Ödeme Planı"_s, &Tfithdosya::btnYeniOdemeClick);

    // The tabs stand in the order of the enumeration too, because a grid finds its tab by the
    // enumerator's value.
    const std::array<QWidget *, 4> tabs{TabSiparis, TabFatura, TabMasraf, TabOdeme};
    for (ImportFileDetail detail : Details) {
        DetailList &list = d->list(detail);
        list.grid = new framework::DataGrid(tabs.at(std::size_t(detail)));
        list.grid->setObjectName(u"cxGrid%1"_s.arg(int(detail) + 1));
        static_cast<QVBoxLayout *>(tabs.at(std::size_t(detail))->layout())->addWidget(list.grid, 1);
    }

    auto *documents = static_cast<QVBoxLayout *>(TabBelge->layout());
    DokYonet1 = new framework::TDokYonet(session, TabBelge);
    DokYonet1->setObjectName(u"DokYonet1"_s);
    DokYonet1->DokMasterDataSet = &dSet;
    DokYonet1->DokBelgeDataSetFields = {Ithkodu};
    DokYonet1->DokMasterDataSetFields = {Ithkodu};
    documents->addWidget(DokYonet1);

    Masraf1 = framework::addMenuItem(*this, *ppMenu, u"Masraf Dağıtımı Uygula"_s, u"Masraf1"_s, {},
                                     &Tfithdosya::Masraf1Click, framework::ItemKey::InMenu);
    MasrafDatmptal1 = framework::addMenuItem(*this, *ppMenu, u"Masraf Dağıtımı  İptal"_s, u"MasrafDatmptal1"_s, {},
                                             &Tfithdosya::MasrafDatmptal1Click, framework::ItemKey::InMenu);
}

// A deleted Qt widget leaves its parent's list of children, so the tabs do not delete the grids a
// second time. The member d, with the levels and rows, is destroyed after this body has run.
Tfithdosya::~Tfithdosya()
{
    // The grids go before the levels and rows they show.
    for (const auto &list : d->lists)
        delete list->grid;
    destroyPages();
}

platform::QueryDataset &Tfithdosya::detail(ImportFileDetail detail) const
{
    return d->list(detail).rows;
}

void Tfithdosya::MasterShow()
{
    // The table, module and object codes are assigned before the base class's MasterShow, so that
    // they are in place when it runs.
    cTblName = u"ITHM"_s;
    cmodul = u"M_ITHDOSYA"_s;
    objkod = u"1550"_s;
    TfBaseFormDBM::MasterShow();
    for (const auto &list : d->lists) {
        framework::CxGridListeAyarla(session(), &list->level, nullptr, importFileDetailDesign(list->detail));
        // Lists to read.
        list->level.options() = framework::GridViewOptions{};
        list->grid->setLevel(&list->level);
        framework::GridRenkAyarla(session(), list->grid);
        if (QTableView *view = list->grid->view(list->level)) {
            // Copied into a local and captured by value, as the handler outlives this turn of the
            // loop.
            const ImportFileDetail detail = list->detail;
            connect(view, &QAbstractItemView::doubleClicked, this,
                    [this, detail] { framework::runControlEvent([this, detail] { detailDblClick(detail); }); });
        }
    }
    const QColor passive = framework::toQColor(session().slot<framework::Skin>().OzelRenk6);
    // Rows whose AKTIF is H get the passive colour with black text. A list query without that
    // column, or a row with another value, keeps the normal colours.
    listLevel().rowColours = [this, passive](int recNo) -> std::optional<framework::GridLevel::RowColours> {
        const platform::Field *active = qry().findField(u"AKTIF"_s);
        if (!active || qry().valueAt(recNo, active->index()).toString() != u"H"_s)
            return std::nullopt;
        return framework::GridLevel::RowColours{passive, QColor(Qt::black)};
    };
    // Installed before newRecordWithCode, so the handler is in place when a preset code is written
    // to the new record.
    dSet.fieldByName(Ithkodu).setOnChange([this](platform::Field &) { dSetITHKODUChange(); });
    newRecordWithCode(*this, Ithkodu, FDefDeger);
    // When there is no list page to start from, the details are filled right here.
    if (!listTabVisible())
        Detay_Refresh();
}

// The entry page takes the code from the record buffer, the list page from the list's current row.
// A closed or empty list falls back to the buffer. The result is empty when the source chosen has
// no record, which runDistribution takes as nothing to do.
QString Tfithdosya::currentCode() const
{
    if (entryPageActive() || !qry().isActive() || qry().isEmpty())
        return dSet.isActive() && !dSet.isEmpty() ? dSet.fieldByName(Ithkodu).asString() : QString();
    return qry().fieldByName(Ithkodu).asString();
}

// Reads the code from dSet even while the list page is in front, unlike currentCode. Without a
// record the statements still run, with an empty code, so the rows of the file shown before do not
// stay behind.
void Tfithdosya::Detay_Refresh()
{
    const QString code = dSet.isActive() && !dSet.isEmpty() ? dSet.fieldByName(Ithkodu).asString() : QString();
    for (const auto &list : d->lists) {
        const framework::SqlStatement statement = importFileDetailStatement(list->detail, code);
        // The rows are closed before their statement is replaced, then opened again with the new
        // code; the formats are applied to the opened result.
        list->rows.close();
        list->rows.setSql(statement.sql, statement.params);
        framework::openListQuery(list->rows);
        framework::FormatAyarlaUni(list->rows, session());
    }
    DokYonet1->Dokuman_Refresh();
}

// The coefficient starts at 0, the value a file has without a distribution. The refresh clears the
// previous file's details from the pages.
void Tfithdosya::dSetNewRecord()
{
    dSet.fieldByName(u"AKTIF"_s).setValue(u"E"_s);
    dSet.fieldByName(u"MKATSAYI"_s).setValue(0);
    Detay_Refresh();
}

void Tfithdosya::dSetITHKODUChange()
{
    // A code the buffer is filled with is the file's, not one typed.
    if (TempWorking() || dSet.state() != Dataset::State::Insert)
        return;
    platform::Field &code = dSet.fieldByName(Ithkodu);
    // The field's own size serves as the width, so a code that fills the field is left as typed.
    // Should setting the value raise the change again, the completed code no longer ends in a
    // hyphen and is not extended twice.
    if (const std::optional<QString> completed = completedImportFileCode(session(), code.asString(), code.size()))
        code.setValue(*completed);
}

void Tfithdosya::dSetBeforeDeleteCheck()
{
    // The checks of the base class come first; the file's own references are counted after they
    // have passed.
    TfBaseFormDBM::dSetBeforeDeleteCheck();
    if (const std::optional<QString> refusal = importFileDeleteRefusal(session().DBConn, currentCode()))
        core::refuse(session(), *refusal);
}

void Tfithdosya::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    Detay_Refresh();
}

void Tfithdosya::PageGirisChange()
{
    TfBaseFormDBM::PageGirisChange();
    // The document list is read again whenever its tab comes to the front on the entry page,
    // besides the reading in Detay_Refresh.
    if (entryPageActive() && PageGiris->currentWidget() == TabBelge)
        DokYonet1->Dokuman_Refresh();
}

void Tfithdosya::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    Detay_Refresh();
}

void Tfithdosya::dSetAfterDelete()
{
    TfBaseFormDBM::dSetAfterDelete();
    Detay_Refresh();
}

void Tfithdosya::recordSaved()
{
    TfBaseFormDBM::recordSaved();
    Detay_Refresh();
}

// Opens the card behind the current row of a detail list: the order, the invoice, the expense or
// the payment plan row. An order is looked up by SIPNO and an invoice by FISNO, so a double click
// on one line brings up the whole document; the other two open by the row's own REFNO.
void Tfithdosya::detailDblClick(ImportFileDetail detail)
{
    platform::QueryDataset &rows = d->list(detail).rows;
    if (!rows.isActive() || rows.isEmpty())
        return;
    switch (detail) {
    case ImportFileDetail::Siparis: {
        // Without the right to import orders the user is told and nothing opens.
        if (!core::MenuYetkisi(session(), u"M_SIP_ITH"_s, core::Notify::Show))
            return;
        OrderFormOpening opening;
        opening.SenderForm = this;
        opening.nFisNo = rows.fieldByName(u"SIPNO"_s).asFloat();
        opening.cFisTuru = rows.fieldByName(u"FISTURU"_s).asString();
        opening.cFisTuru2 = u"T"_s;
        siparisAc(session(), opening);
        return;
    }
    case ImportFileDetail::Fatura: {
        invoicing::SlipFormOpening opening;
        opening.cno = u"03"_s;
        opening.cObjKod = u"0050"_s;
        opening.csorgu = platform::SqlCondition::equals(u"FISNO"_s, rows.fieldByName(u"FISNO"_s).asFloat());
        opening.cActivePage = u"1"_s;
        opening.cFisturu2 = u"T"_s;
        opening.SenderForm = this;
        invoicing::furetimharAc(session(), opening);
        return;
    }
    case ImportFileDetail::Masraflar:
    case ImportFileDetail::OdemePlani: {
        ImportCardOpening opening;
        opening.csorgu = platform::SqlCondition::equals(u"REFNO"_s, rows.fieldByName(u"REFNO"_s).asFloat());
        opening.cActivePage = u"1"_s;
        opening.SenderForm = this;
        // The openers' results are not needed, and the casts to void give both branches of the
        // conditional the same type, whatever the openers return.
        detail == ImportFileDetail::Masraflar ? (void)ithmasrafAc(session(), opening) : (void)ithOdmPlnAc(session(), opening);
        return;
    }
    }
}

void Tfithdosya::btnYeniMasrafClick()
{
    ithmasrafAc(session(), newRowOpening());
}

void Tfithdosya::btnYeniOdemeClick()
{
    ithOdmPlnAc(session(), newRowOpening());
}

ImportCardOpening Tfithdosya::newRowOpening()
{
    ImportCardOpening opening;
    opening.lyeni = true;
    opening.cActivePage = u"1"_s;
    // Hands over the file's code, which the new expense or payment plan row is opened with.
    opening.cDefDeger = currentCode();
    opening.SenderForm = this;
    return opening;
}

void Tfithdosya::Masraf1Click()
{
    runDistribution(messages::ApplyDistributionQuestion, &applyExpenseDistribution);
}

void Tfithdosya::MasrafDatmptal1Click()
{
    runDistribution(messages::CancelDistributionQuestion, &cancelExpenseDistribution);
}

// The common course of both commands: refuse unsaved work, fix the code, ask, release the entry
// record, run the work and load everything again. The work arrives as a function pointer, so
// applying and cancelling cannot drift apart in these steps.
void Tfithdosya::runDistribution(const QString &question, void (*work)(core::Session &, const QString &))
{
    // The work reads the file and its amounts from the database, so values that stand only in the
    // buffer would not be counted.
    if (dSet.state() == Dataset::State::Insert || hasChanges()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    // Fetched before the entry record is left, because on the entry page the code comes from that
    // record's buffer.
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    if (core::MesajGoster(question, QString(), core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    // The card's own edit holds the file's lock: it lets it go for the work
    // and reads the file again afterwards, whatever the work's outcome.
    const bool onEntry = entryPageActive();
    if (onEntry)
        leaveEntryRecord();
    // The page noted in onEntry decides what is read again: the entry record or the list. The
    // details follow in both cases, since the shares on the invoice lines have changed.
    const auto reload = [this, onEntry] {
        if (onEntry)
            loadEntryRecord();
        else
            refreshList(false);
        Detay_Refresh();
    };
    try {
        work(session(), code);
    } catch (...) {
        // A failure, Abort included, still brings the record back before the exception travels on;
        // the closing message is then not shown.
        reload();
        throw;
    }
    reload();
    core::UyariGoster(messages::Done);
}

Tfithdosya *ithdosyaAc(core::Session &session, const ImportCardOpening &opening)
{
    return framework::openCard<Tfithdosya>(session, u"ITHM"_s, u"İthalat Dosya Takibi"_s, opening.lsorgu, opening.lyeni,
                                           opening.csorgu, [&](Tfithdosya &form) {
                                               // MasterShow reads FDefDeger to start the new
                                               // record, so the value has to be in the form before
                                               // that runs.
                                               form.cActivePage = opening.cActivePage;
                                               form.FDefDeger = opening.cDefDeger;
                                           });
}

} // namespace vexa::orders
