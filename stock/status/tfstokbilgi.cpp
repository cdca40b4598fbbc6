/*
 * Shows the stock status of one card in three panels of read-only values and two tabs with the
 * balance per depot and per shelf. The constructor builds the controls and files each edit under
 * its caption; MasterShow applies the user's rights, reads the figures and writes them through
 * those same captions. stokbilgiAc sets the card code and the caller's fields before it calls
 * MasterShow, which depends on them. The toolbar handlers use the same fields to open the
 * statements, the card and the import cost window.
 */
#include "stock/status/tfstokbilgi.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "stock/cards/tfstok.h"
#include "stock/status/statusmessages.h"
#include "stock/status/stockstatus.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSize>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

const QString CardModule = u"M_STOK_KARTLARI"_s;

/// The display pattern of `decimals` decimals with grouped thousands.
QString numberPattern(int decimals)
{
    return u",0."_s + QString(decimals, u'0');
}

/// A read-only dataset of a page, its columns from the page's list design.
struct PlaceList
{
    // The level is constructed on rows, so rows has to be declared first and is destroyed last.
    platform::MemoryDataset rows;
    framework::GridLevel level;

    PlaceList(core::Session &session, const char *name, const QStringList &fields, const QString &design)
        : level(QLatin1String(name), rows)
    {
        for (const QString &field : fields) {
            // MIKTAR is the one numeric column and takes the quantity format; the other fields are
            // text of up to 100 characters.
            const bool quantity = field == u"MIKTAR"_s;
            rows.addField(field, quantity ? platform::FieldType::Float : platform::FieldType::Text, quantity ? 0 : 100);
            if (quantity)
                rows.fieldByName(field).setDisplayFormat(numberPattern(session.slot<core::Formats>().StkMikDec));
        }
        // Applied after the loop, when the dataset already has the fields that the design's
        // columns refer to.
        framework::GridListeAyarla(session, &level, design);
    }

    void fill(const QList<PlaceQuantity> &places, const QString &stockCode)
    {
        // MasterShow may run more than once, so each fill starts by closing and reopening the
        // dataset.
        rows.close();
        rows.open();
        // A field the page lacks is skipped, which lets one fill serve both lists: the depot list
        // has no RAFKODU, and the shelf list has neither DEPOADI nor STOKKOD.
        const auto set = [this](const QString &name, const QVariant &value) {
            if (platform::Field *f = rows.findField(name))
                f->setValue(value);
        };
        for (const PlaceQuantity &p : places) {
            rows.append();
            set(u"DEPOKOD"_s, p.DEPOKOD);
            set(u"RAFKODU"_s, p.RAFKODU);
            set(u"DEPOADI"_s, p.DEPOADI);
            set(u"STOKKOD"_s, stockCode);
            set(u"MIKTAR"_s, p.MIKTAR);
            rows.post();
        }
        rows.first();
    }
};

} // namespace

struct Tfstokbilgi::Private
{
    StockStatusFigures figures;
    // The key is the visible caption, so captions must be unique across the three panels, and
    // renaming one means changing it in MasterShow too.
    QHash<QString, QLineEdit *> values;
    /// The captions of prices, hidden with their values without the
    /// financial statement's right.
    QList<QWidget *> priceRows;
    // The lists are held by pointer because they are built after Private, and the grids are given
    // the addresses of their levels, which must not move.
    std::unique_ptr<PlaceList> depots;
    std::unique_ptr<PlaceList> shelves;
};

Tfstokbilgi::Tfstokbilgi(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>())
{
    setObjectName(u"fstokbilgi"_s);
    setWindowTitle(u"Stok Durum"_s);
    resize(1000, 600);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QToolBar *bar = framework::newFormToolBar(this, 50);
    column->addWidget(bar);
    const QSize button(110, 44);
    btnEkstre = framework::addFormButton(bar, session, "btnEkstre", u"&Ekstre"_s, 10, button);
    btnFinansalEkstre = framework::addFormButton(bar, session, "btnFinansalEkstre", u"&Finansal Ekstre"_s, 10, button);
    btnStokKarti = framework::addFormButton(bar, session, "btnStokKarti", u"&Stok Kartı"_s, 44, button);
    btnIthalat = framework::addFormButton(bar, session, "btnIthalat", u"İthalat Maliyet"_s, 10, button);
    btnCikis = framework::addFormButton(bar, session, "btnCikis", u"Çı&kış"_s, 0, button);
    // Every handler connected here runs inside runControlEvent, as the Enter key's call in
    // keyPressEvent does. The exit action needs no handler and is connected straight to close.
    const auto on = [this](QAction *action, void (Tfstokbilgi::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); });
    };
    on(btnEkstre, &Tfstokbilgi::btnEkstreClick);
    on(btnFinansalEkstre, &Tfstokbilgi::btnFinansalEkstreClick);
    on(btnStokKarti, &Tfstokbilgi::btnStokKartiClick);
    on(btnIthalat, &Tfstokbilgi::btnIthalatClick);
    connect(btnCikis, &QAction::triggered, this, &QWidget::close);

    auto *panels = new QHBoxLayout;
    column->addLayout(panels);
    // Adds a group box with one row per caption. A caption that is also in prices has its label
    // and its edit put into priceRows, so that the two are always hidden together.
    const auto panel = [&](const char *name, const QString &title, const QStringList &captions, const QStringList &prices) {
        auto *box = new QGroupBox(title, this);
        box->setObjectName(QLatin1String(name));
        auto *form = new QFormLayout(box);
        for (const QString &caption : captions) {
            auto *edit = new QLineEdit(box);
            edit->setReadOnly(true);
            edit->setAlignment(Qt::AlignRight);
            auto *label = new QLabel(caption, box);
            form->addRow(label, edit);
            d->values.insert(caption, edit);
            if (prices.contains(caption))
                d->priceRows << label << edit;
        }
        panels->addWidget(box);
        return box;
    };
    panel("pnlGenel", u"Stok"_s,
          {u"Stok Kodu"_s, u"Stok Adı"_s, u"Raf Kodu"_s, u"Bakiye"_s, u"Bakiye 2"_s, u"Alınan Rezerv Sip"_s,
           u"Kullanılabilir Bakiye"_s, u"Alınan Açık Sip.Top"_s, u"Verilen Açık Sip.Top."_s, u"Stok Devir Hızı"_s},
          {});
    // The same list serves as captions and as prices. Only the date, put in front of it below,
    // stays out of priceRows and so remains visible without the financial right.
    const QStringList purchase{u"Ort.Alış Fiyatı"_s, u"Son Giriş Fiyatı"_s, u"O.A.Fiyatı(Masraflı)"_s, u"Eld.M.Ort.Alış(Mas)"_s};
    pnlAlis = panel("pnlAlis", u"Alış"_s, QStringList{u"Son Giriş Tarihi"_s} + purchase, purchase);
    const QStringList sale{u"Son Çıkış Fiyatı"_s, u"Ort.Satış Fiyatı"_s};
    pnlSatis = panel("pnlSatis", u"Satış"_s, QStringList{u"Son Çıkış Tarihi"_s} + sale, sale);
    value(u"Stok Adı"_s)->setAlignment(Qt::AlignLeft);
    value(u"Stok Kodu"_s)->setAlignment(Qt::AlignLeft);
    value(u"Raf Kodu"_s)->setAlignment(Qt::AlignLeft);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    column->addWidget(PageControl1, 1);
    d->depots = std::make_unique<PlaceList>(session, "gridDepoDBTableView1",
                                            QStringList{u"DEPOKOD"_s, u"DEPOADI"_s, u"STOKKOD"_s, u"MIKTAR"_s},
                                            u"L_STOKBAKIYE2"_s);
    d->shelves = std::make_unique<PlaceList>(session, "gridRafDBTableView1",
                                             QStringList{u"DEPOKOD"_s, u"RAFKODU"_s, u"MIKTAR"_s}, u"L_STOKBAKIYE3"_s);
    // The grids stay without a level until MasterShow has filled the lists.
    gridDepo = new framework::DataGrid(PageControl1);
    gridDepo->setObjectName(u"gridDepo"_s);
    PageControl1->addTab(gridDepo, u"Depolar "_s);
    gridRaf = new framework::DataGrid(PageControl1);
    gridRaf->setObjectName(u"gridRaf"_s);
    PageControl1->addTab(gridRaf, u"Raflar "_s);
}

Tfstokbilgi::~Tfstokbilgi()
{
    // The grids go before the levels and the rows they show.
    delete gridDepo;
    delete gridRaf;
}

const StockStatusFigures &Tfstokbilgi::figures() const
{
    return d->figures;
}

QLineEdit *Tfstokbilgi::value(const QString &caption) const
{
    // An unknown caption gives nullptr, which MasterShow and the constructor dereference
    // unchecked, so they may use only captions registered by the panels.
    return d->values.value(caption);
}

void Tfstokbilgi::MasterShow()
{
    core::Session &s = session();
    // The rights are asked silently: a missing one hides a control and shows no message.
    const bool lAlisF = core::IslemYetkisi(s, CardModule, u"STOK_AFIYAT"_s, core::Notify::Silent);
    const bool lSatisF = core::IslemYetkisi(s, CardModule, u"STOK_SFIYAT"_s, core::Notify::Silent);
    // The card button needs both a blank cCagiran and the menu right, so a window opened with a
    // caller's name never offers it.
    const bool lStokK = cCagiran.trimmed().isEmpty() && core::MenuYetkisi(s, CardModule, core::Notify::Silent);
    const bool financial = core::MenuYetkisi(s, u"M_STOK_EKSTREFIN_RAP"_s, core::Notify::Silent);
    const bool lIth = core::IslemYetkisi(s, CardModule, u"STOK_ITH"_s, core::Notify::Silent);
    pnlAlis->setVisible(lAlisF);
    pnlSatis->setVisible(lSatisF);
    btnFinansalEkstre->setVisible(financial);
    // This right works on top of the panel rights. A user with STOK_AFIYAT but without it sees the
    // purchase panel with only the date of the last entry.
    for (QWidget *w : std::as_const(d->priceRows))
        w->setVisible(financial);
    btnStokKarti->setVisible(lStokK);
    btnIthalat->setVisible(lIth);

    // The figures are kept in d so that figures() can return them by reference; the next
    // MasterShow overwrites them.
    d->figures = stockStatusFigures(s, cStokKod);
    const StockStatusFigures &f = d->figures;
    const core::Formats &formats = s.slot<core::Formats>();
    const QString quantity = numberPattern(formats.StkMikDec);
    const QString amount = numberPattern(formats.CarDec);
    const auto show = [this](const QString &caption, const QString &text) { value(caption)->setText(text); };
    // The suffix is a currency code, set off by a space; quantities pass none and get no trailing
    // space.
    const auto number = [&](const QString &caption, double x, const QString &pattern, const QString &suffix = {}) {
        show(caption, platform::DisplayFormatter::formatNumber(x, pattern) + (suffix.isEmpty() ? QString() : u" "_s + suffix));
    };
    show(u"Stok Kodu"_s, f.STOKKOD);
    show(u"Stok Adı"_s, f.CINSI);
    show(u"Raf Kodu"_s, f.RAFKODU);
    number(u"Bakiye"_s, f.balance, quantity);
    number(u"Bakiye 2"_s, f.balance2, quantity);
    number(u"Alınan Rezerv Sip"_s, f.reserved, quantity);
    number(u"Kullanılabilir Bakiye"_s, f.available, quantity);
    number(u"Alınan Açık Sip.Top"_s, f.openReceivedOrders, quantity);
    number(u"Verilen Açık Sip.Top."_s, f.openGivenOrders, quantity);
    // The turnover is a ratio without a unit, so it has no suffix and uses the amount decimals,
    // not those of quantities.
    number(u"Stok Devir Hızı"_s, f.turnover, amount);
    // Without a price the date is cleared as well, so values from an earlier card do not linger.
    // The price carries its movement's own currency, while the averages below are in the cost
    // currency.
    const auto last = [&](const std::optional<LastMovementPrice> &price, const QString &date, const QString &caption) {
        show(date, price ? price->TARIH.toString(u"dd.MM.yyyy HH:mm"_s) : QString());
        if (price)
            number(caption, price->NETFIYATD, amount, price->DOVKOD);
        else
            show(caption, QString());
    };
    last(f.lastPurchase, u"Son Giriş Tarihi"_s, u"Son Giriş Fiyatı"_s);
    last(f.lastSale, u"Son Çıkış Tarihi"_s, u"Son Çıkış Fiyatı"_s);
    number(u"Ort.Alış Fiyatı"_s, f.averagePurchase, amount, f.costCurrency);
    number(u"O.A.Fiyatı(Masraflı)"_s, f.averagePurchaseWithExpenses, amount, f.costCurrency);
    number(u"Eld.M.Ort.Alış(Mas)"_s, f.onHandCost, amount, f.costCurrency);
    number(u"Ort.Satış Fiyatı"_s, f.averageSale, amount, f.costCurrency);

    d->depots->fill(depotQuantities(s.DBConn, cStokKod), cStokKod);
    d->shelves->fill(shelfQuantities(s.DBConn, cStokKod), cStokKod);
    // The levels are handed over after both lists are filled. They belong to d, which is why the
    // destructor deletes the grids itself.
    gridDepo->setLevel(&d->depots->level);
    gridRaf->setLevel(&d->shelves->level);
}

void Tfstokbilgi::btnEkstreClick()
{
    // The keys must match the names that StatementOpening::fromCall reads. The account travels as
    // cKodu and ends up on the statement's button; without lFinansal the plain statement is meant.
    session().registry().part<core::FormOpeners>().open(
        u"stex1sAc"_s, {.session = session(), .extras = {{u"cStokKod"_s, cStokKod}, {u"cKodu"_s, cCariKod}}});
}

void Tfstokbilgi::btnFinansalEkstreClick()
{
    // The same opener as the plain statement; the lFinansal flag alone selects the financial one.
    session().registry().part<core::FormOpeners>().open(
        u"stex1sAc"_s,
        {.session = session(), .extras = {{u"cStokKod"_s, cStokKod}, {u"cKodu"_s, cCariKod}, {u"lFinansal"_s, true}}});
}

void Tfstokbilgi::btnStokKartiClick()
{
    // One query does two jobs: it fetches the STOKTIPI that stokAc needs and checks that the
    // user's authority filter lets the card through.
    const platform::SqlCondition condition =
        platform::SqlCondition::equals(u"STOKKOD"_s, cStokKod) && core::YetkiKoduFiltre(session(), QString());
    platform::Query q(session().DBConn, u"SELECT STOKTIPI FROM STOK"_s + condition.where());
    q.bind(condition.params()).exec();
    // No row means that the card is either filtered out or does not exist; both cases give the
    // same message.
    if (!q.next()) {
        core::UyariGoster(messages::CardNotVisible);
        return;
    }
    // The card is selected by its code alone, since the authority filter was already applied in
    // the query above.
    stokAc(session(), {.csorgu = platform::SqlCondition::equals(u"STOKKOD"_s, cStokKod),
                       .cActivePage = u"1"_s,
                       .cStokTipi = q.text(u"STOKTIPI"_s)});
}

void Tfstokbilgi::btnIthalatClick()
{
    // Only the stock code is passed on; the account and the caller's name are not.
    session().registry().part<core::FormOpeners>().open(u"stokbilgi_ithalatAc"_s,
                                                        {.session = session(), .extras = {{u"cStokKod"_s, cStokKod}}});
}

void Tfstokbilgi::keyPressEvent(QKeyEvent *event)
{
    // Escape and Enter are consumed here and do not reach the base form.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Qt reports the main Enter key and the one on the keypad as different keys, so both are
    // tested.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        framework::runControlEvent([this] { btnEkstreClick(); });
        return;
    }
    TfBaseForm::keyPressEvent(event);
}

Tfstokbilgi *stokbilgiAc(core::Session &session, const StockStatusOpening &opening)
{
    // The check comes before the window is created, so a blank code opens nothing and the caller
    // gets nullptr.
    if (opening.cStokKod.trimmed().isEmpty())
        return nullptr;
    auto *form = new Tfstokbilgi(session);
    // MasterShow reads cStokKod and cCagiran, and the button handlers later read cCariKod, so the
    // fields are set before the window is shown.
    form->cStokKod = opening.cStokKod;
    form->cCagiran = opening.cCagiran;
    form->cCariKod = opening.cCariKod;
    framework::openChildWindow(form);
    form->MasterShow();
    return form;
}

} // namespace vexa::stock
