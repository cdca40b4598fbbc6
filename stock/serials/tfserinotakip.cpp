/*
 * Lists stored serials and shows the current one's movements in two grids below the list. SorguAc
 * turns the condition page into one statement, opens the window's query and calls followSerial,
 * which refills both movement datasets from the current row. Later row changes reach followSerial
 * through a subscription to that query. The label button and the search box also work on the
 * current list, while the balance lookup needs no row.
 */
#include "stock/serials/tfserinotakip.h"

#include "core/openers/openerarguments.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/lookups/listedensec.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "stock/serials/serialtracking.h"
#include "stock/serials/tfbarkodbas_serino.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ButtonRole;
using framework::ListReportButton;

// The handlers are member function pointers, so one constant declaration serves each window; the
// constructor hands it to the base class. The design named here is the main list's, and the
// movement grids load their own in the constructor.
const framework::ListReportDeclaration SerialTrackingWindow{
    .name = "fserinotakip",
    .query = "SERINOTAKIP",
    .buttons = {ListReportButton::list("tbListe"),
                {},
                ListReportButton::gridReport("tbRapor", "     Rapor     "),
                ListReportButton::excel("tbExcel"),
                {"tbBarkod", "Barkod Basımı", 5, &Tfserinotakip::tbBarkodClick, ButtonRole::Result},
                {"tbBakiye", "Serino Bakiye", 10, &Tfserinotakip::tbBakiyeClick, ButtonRole::Always},
                {"tbdizayn", "Liste Dizaynı", 39, &framework::ListReportWindow::listDesignClick, ButtonRole::Always},
                {},
                ListReportButton::exit("tbCikis")},
    .listDesign = "L_STOKHAR_SER",
    .indicator = true,
};

const QString TrackedSerialField = u"SERINO"_s;

} // namespace

// Member order matters: each level is built on its dataset, so the datasets are declared first and
// are destroyed after the levels.
struct Tfserinotakip::Private
{
    explicit Private(core::Session &session)
        : entries(session.DBConn)
        , exits(session.DBConn)
        , entryLevel(u"cxGrid2DBTableView1"_s, entries)
        , exitLevel(u"cxGrid3DBTableView1"_s, exits)
    {
    }

    platform::QueryDataset entries;
    platform::QueryDataset exits;
    framework::GridLevel entryLevel;
    framework::GridLevel exitLevel;
    // Declared last so that it is destroyed first, while the datasets its callback refills still
    // exist.
    platform::Dataset::Subscription following;
};

Tfserinotakip::Tfserinotakip(core::Session &session, QWidget *parent)
    : ListReportWindow(session, SerialTrackingWindow, parent)
    , d(std::make_unique<Private>(session))
{
    QWidget *page = listPage();
    auto *search = new QHBoxLayout;
    search->setContentsMargins(6, 4, 6, 4);
    search->addWidget(new QLabel(u"Seri No Ara"_s, page));
    edtAra = new QLineEdit(page);
    edtAra->setObjectName(u"edtAra"_s);
    edtAra->setMaximumWidth(240);
    search->addWidget(edtAra);
    search->addStretch();
    // Inserting at index 0 pushes what stood first down to index 1, which the stretch set further
    // down relies on.
    listLayout().insertLayout(0, search);
    connect(edtAra, &QLineEdit::textChanged, this,
            [this](const QString &text) { framework::runControlEvent([&] { edtAraChange(text); }); });

    auto *movements = new QHBoxLayout;
    // Both grids use the same list design, so they differ only in names, caption and level. The
    // grid keeps working on the level it is given, which therefore has to outlive it.
    const auto movementGrid = [&](const char *box, const QString &caption, const char *name,
                                  framework::GridLevel &level) {
        auto *group = new QGroupBox(caption, page);
        group->setObjectName(QLatin1String(box));
        auto *inside = new QVBoxLayout(group);
        inside->setContentsMargins(2, 2, 2, 2);
        auto *grid = new framework::DataGrid(group);
        grid->setObjectName(QLatin1String(name));
        framework::CxGridListeAyarla(session, &level, nullptr, u"L_STOKHAR_SER2"_s);
        grid->setLevel(&level);
        inside->addWidget(grid);
        movements->addWidget(group);
        return grid;
    };
    cxGrid2 = movementGrid("GroupBox1", u"Giriş Hareketleri"_s, "cxGrid2", d->entryLevel);
    cxGrid3 = movementGrid("GroupBox2", u"Çıkış Hareketleri"_s, "cxGrid3", d->exitLevel);
    // Stretch 3 here against 2 for the movements shares the height about 3 to 2: of 500 spare
    // pixels, roughly 300 and 200.
    listLayout().setStretch(1, 3);
    listLayout().addLayout(movements, 2);

    // The movements follow the list while it shows.
    d->following = query().subscribe([this](const platform::DatasetChange &change) {
        if (change.kind == platform::DatasetChange::Kind::Scrolled && !showsQuery())
            framework::runControlEvent([this] { followSerial(); });
    });
}

// Members are destroyed before the QWidget base deletes its children, so without these deletes the
// grids would outlast their levels. Deleting a child widget also takes it off its parent, so it is
// not deleted twice.
Tfserinotakip::~Tfserinotakip()
{
    // The grids go before the levels and the rows they show.
    delete cxGrid2;
    delete cxGrid3;
}

// Only fills the page's fields, under the same names that options() reads back; it does not run
// the list.
void Tfserinotakip::setConditions(const QString &cCariKod, const QString &cEvrakNo)
{
    conditionPage().setText(u"edCariKod"_s, cCariKod);
    conditionPage().setText(u"edIrsEvrNo"_s, cEvrakNo);
}

// Texts are trimmed, so a field holding only spaces counts as empty.
SerialTrackingOptions Tfserinotakip::options() const
{
    const framework::ConditionPage &page = conditionPage();
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    SerialTrackingOptions o;
    o.waybillNo = text("edIrsEvrNo");
    o.account = text("edCariKod");
    o.serial = text("EdtSeri");
    o.stock = text("edStokKod");
    o.inStockOnly = page.isChecked(u"stkcheck"_s);
    o.withCounts = page.isChecked(u"sayimchk"_s);
    return o;
}

void Tfserinotakip::SorguAc()
{
    const framework::SqlStatement statement = serialTrackingStatement(options());
    openQuery(statement.sql, statement.params);
    // Called directly because the subscription reacts only to scrolling and ignores it while
    // showsQuery() is true.
    followSerial();
}

// With a closed or empty list the serial is empty, yet both statements are still built and opened,
// so the grids do not keep the rows of an earlier serial.
void Tfserinotakip::followSerial()
{
    const platform::QueryDataset &list = query();
    const QString serial = list.isActive() && !list.isEmpty() ? list.fieldByName(TrackedSerialField).asString() : QString();
    for (const auto &[rows, direction] : {std::pair{&d->entries, SerialDirection::Entries},
                                          std::pair{&d->exits, SerialDirection::Exits}}) {
        const framework::SqlStatement statement = serialMovementsStatement(serial, direction);
        rows->close();
        rows->setSql(statement.sql, statement.params);
        framework::openListQuery(*rows);
    }
}

// Passes the dialog a table built in memory. A row with STHARREFNO 7 and SERINO "A1" gives one
// label row; a blank SERINO gives none, but the dialog still opens with the row's STOKKOD. Without
// a current row both the table and the item are empty.
void Tfserinotakip::tbBarkodClick()
{
    const platform::QueryDataset &list = query();
    const bool current = list.isActive() && !list.isEmpty();
    const QString serial = current ? list.fieldByName(TrackedSerialField).asString() : QString();
    platform::MemoryDataset labels;
    labels.addField(u"STHARREFNO"_s, platform::FieldType::Float);
    labels.addField(TrackedSerialField, platform::FieldType::Text, 150);
    labels.open();
    // Trimming serves the test only; the label receives the serial exactly as stored.
    if (!serial.trimmed().isEmpty()) {
        labels.append();
        labels.fieldByName(u"STHARREFNO"_s).setValue(list.fieldByName(u"STHARREFNO"_s).value());
        labels.fieldByName(TrackedSerialField).setValue(serial);
        labels.post();
    }
    barkodbas_serinoAc(session(), labels, current ? list.fieldByName(u"STOKKOD"_s).asString() : QString(), this);
}

// The lookup's result is ignored, so choosing a row there changes nothing in this window.
void Tfserinotakip::tbBakiyeClick()
{
    framework::LookupRequest request;
    request.table = u"STOKSNO_VIEW"_s;
    request.keyField = TrackedSerialField;
    request.selectText = serialBalancesSql();
    framework::ListedenSec(session(), request);
}

// Runs at each change of the text. Only the blank test trims, so a leading space typed before a
// serial is part of the search. Typing "ab" can land on "AB100", as case is ignored and a
// beginning is enough. Refreshing the movements is left to the subscription.
void Tfserinotakip::edtAraChange(const QString &text)
{
    platform::QueryDataset &list = query();
    if (text.trimmed().isEmpty() || showsQuery() || !list.isActive())
        return;
    list.locate(TrackedSerialField, text, platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey);
}

platform::QueryDataset &Tfserinotakip::entries() const
{
    return d->entries;
}

platform::QueryDataset &Tfserinotakip::exits() const
{
    return d->exits;
}

SerialTrackingOpening SerialTrackingOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(SerialTrackingOpening{.cCariKod = a.text(u"cCariKod"_s), .cEvrakNo = a.text(u"cEvrakNo"_s)});
}

// Opens and shows the form before filling its conditions, and does not call SorguAc itself.
Tfserinotakip *serinotakipAc(core::Session &session, const SerialTrackingOpening &opening)
{
    auto *form = new Tfserinotakip(session);
    framework::openChildWindow(form);
    form->FormShow();
    form->setConditions(opening.cCariKod, opening.cEvrakNo);
    return form;
}

} // namespace vexa::stock
