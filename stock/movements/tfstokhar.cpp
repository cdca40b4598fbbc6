/*
 * Shows and edits one STOKHAR row at a time, held by a query on a single REFNO. Loading the entry
 * page reads the row again by its key, and changes to certain fields run the matching
 * recalculation of ManualMovement. The model's serials are reloaded after every load, new record,
 * cancel and delete, so that they belong to the row on show. The menu handlers pass values of that
 * row to the account card, the stock status and the bulk serial entry.
 */
#include "stock/movements/tfstokhar.h"

#include "core/openers/formopeners.h"
#include "core/openers/plainopening.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/menuitems.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "stock/checks/stockrights.h"
#include "stock/movements/manualmovement.h"
#include "stock/serials/tftopluserino.h"
#include "stock/status/tfstokbilgi.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;
using vexa::platform::Dataset;
using vexa::platform::SqlCondition;

namespace vexa::stock {

namespace {

const QString Refno = u"REFNO"_s;

// Gives an empty string for a closed or empty table too, so callers can treat a missing row like a
// blank field.
QString text(const Dataset &row, const QString &field)
{
    return row.isActive() && !row.isEmpty() ? row.fieldByName(field).asString().trimmed() : QString();
}

} // namespace

struct Tfstokhar::Private
{
    explicit Private(core::Session &session)
        : stokhar(session.DBConn)
        , model(session, stokhar)
    {
    }

    // Has to stand before model, whose constructor receives it: members are built in the order of
    // declaration and destroyed in reverse.
    platform::QueryDataset stokhar;
    ManualMovement model;
    /// Set while the form sets STOKKOD or BIRIM itself (NoChange).
    bool NoChange = false;
};

Tfstokhar::Tfstokhar(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fstokhar"_s);
    setWindowTitle(u"Stok Hareket"_s);
    // The table holds the one movement the entry page shows, not the firm's
    // every movement; until one is shown, none.
    d->stokhar.setSql(u"SELECT * FROM STOKHAR WHERE REFNO = :REFNO"_s, {{Refno, 0}});
    setTable(d->stokhar, u"stokhar"_s, u"dbo.STOKHAR"_s);
    d->stokhar.events().onNewRecord = [this](Dataset &) { stokharNewRecord(); };
    // The flag is read when the field changes, not when the handler is set. The handler is
    // captured by value because it outlives this constructor.
    const auto onChange = [this](const char *field, auto handler) {
        d->stokhar.fieldByName(QLatin1String(field)).setOnChange([this, handler](platform::Field &) {
            if (!d->NoChange)
                handler();
        });
    };
    // Three groups of fields lead to three calculations: the stock or unit to the price, the
    // currency to the rate, and quantity, price or rate to the amounts.
    for (const char *field : {"STOKKOD", "BIRIM"})
        onChange(field, [this] { d->model.takePrice(d->stokhar, d->NoChange); });
    onChange("DOVKOD", [this] { d->model.takeRate(d->stokhar); });
    for (const char *field : {"MIKTAR", "FIYAT", "DOVKUR"})
        onChange(field, [this] { d->model.recomputeAmounts(d->stokhar); });

    editor().setWriter(&d->model);

    CariKart1 = framework::addMenuItem(*this, *ppMenu, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                                       &Tfstokhar::CariKart1Click, framework::ItemKey::InMenu);
    StokBilgi1 = framework::addMenuItem(*this, *ppMenu, u"Stok Bilgi"_s, u"StokBilgi1"_s, QKeySequence(Qt::Key_F8),
                                        &Tfstokhar::StokBilgi1Click, framework::ItemKey::InMenu);
    SeriNoListesi1 = framework::addMenuItem(*this, *ppMenu, u"Seri No Listesi"_s, u"SeriNoListesi1"_s,
                                            QKeySequence(Qt::CTRL | Qt::Key_N), &Tfstokhar::SeriNoListesi1Click,
                                            framework::ItemKey::InMenu);
}

Tfstokhar::~Tfstokhar()
{
    // Has to run here, while d still exists. Left to the base class, the pages would go only after
    // the dataset and the model they work on.
    destroyPages();
}

platform::QueryDataset &Tfstokhar::stokhar() const
{
    return d->stokhar;
}

ManualMovement &Tfstokhar::movement() const
{
    return d->model;
}

void Tfstokhar::MasterShow()
{
    // Both codes are in place before TForm1::MasterShow runs.
    objkod = u"0420"_s;
    cmodul = u"M_STOK_HAREKET"_s;
    TForm1::MasterShow();

    core::Session &s = session();
    // Administrators keep the lookups as they are; the restrictions below are for everyone else.
    if (core::isAdministrator(s))
        return;
    const core::StockRightSwitches &switches = s.slot<core::StockRightSwitches>();
    // Pairs each switch with the two fields it governs. With StkDepoKnt on and StkRafKnt off,
    // DEPOKOD and DEPOKODK get the new lookup while RAFKODU and RAFKODUK keep theirs.
    const struct
    {
        bool checked;
        const char *fields[2];
        core::CodeLookup lookup;
    } places[] = {{switches.StkDepoKnt, {"DEPOKOD", "DEPOKODK"}, DepoKoduLookupAyarla(s)},
                  {switches.StkRafKnt, {"RAFKODU", "RAFKODUK"}, RafKoduLookupAyarla(s)}};
    // The cast gives null for a control without lookup settings, and such a field is passed over.
    for (const auto &place : places)
        for (const char *field : place.fields)
            if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(
                    framework::EkranItemBul(*TabGiris1, QLatin1String(field)));
                edit && place.checked)
                edit->setCodeLookup(place.lookup);
}

void Tfstokhar::readMovement(double refNo)
{
    // The key is set first, so that both the refresh of an open table and the first opening read
    // the new row.
    d->stokhar.setParams({{Refno, refNo}});
    if (d->stokhar.isActive())
        d->stokhar.refresh();
    else
        d->stokhar.open();
}

void Tfstokhar::loadEntryRecord()
{
    // A row being edited is not read again, as that would put the entered values at risk. The read
    // comes before the base class loads the page, and the serials come last because they depend on
    // the row.
    if (!d->stokhar.isEditing() && qry().isActive() && !qry().isEmpty())
        readMovement(qry().fieldByName(Refno).asFloat());
    TForm1::loadEntryRecord();
    d->model.loadSerials();
}

void Tfstokhar::stokharNewRecord()
{
    // The former value is put back instead of false, so a call made while the flag is already set
    // does not clear it early. While it is set, filling in the defaults starts no price, rate or
    // amount calculation.
    const bool was = d->NoChange;
    d->NoChange = true;
    d->model.fillNewRecord(d->stokhar);
    d->NoChange = was;
    d->model.loadSerials();
}

void Tfstokhar::dSetAfterCancel()
{
    // The base class goes first, so the serials are loaded for the row that is current after the
    // cancel.
    TForm1::dSetAfterCancel();
    d->model.loadSerials();
}

void Tfstokhar::dSetAfterDelete()
{
    TForm1::dSetAfterDelete();
    d->model.loadSerials();
}

void Tfstokhar::CariKart1Click()
{
    const QString kodu = text(d->stokhar, u"KODU"_s);
    if (kodu.isEmpty())
        return;
    core::Session &s = session();
    // The condition narrows the card to this one account, and lsorgu is false so that no filter
    // dialog comes first.
    const core::OpenerCall call{.session = s,
                                .lsorgu = false,
                                .lyeni = false,
                                .csorgu = SqlCondition::equals(u"KODU"_s, kodu),
                                .cActivePage = u"1"_s,
                                .sender = this,
                                .extras = {{u"cCKP"_s, u"K"_s}}};
    s.registry().part<core::FormOpeners>().open(u"carikart2Ac"_s, call);
}

void Tfstokhar::StokBilgi1Click()
{
    // A blank stock code is passed on as well; there is no early return as in CariKart1Click.
    stokbilgiAc(session(), {.cStokKod = text(d->stokhar, u"STOKKOD"_s)});
}

void Tfstokhar::SeriNoListesi1Click()
{
    Dataset &row = d->stokhar;
    if (!row.isActive() || row.isEmpty())
        return;
    if (!row.isEditing())
        btneditClick();
    // Refused (the lock held elsewhere, no right to edit): nothing to enter serials on.
    if (!row.isEditing())
        return;
    // The direction is derived from the kind as it stands now, which may have changed since the
    // last save, so the serial entry works with a matching GC.
    row.fieldByName(u"GC"_s).setValue(directionOf(text(row, u"FISTURU"_s)));
    topluserinoAc(session(), Refno, d->model.serials(), row);
}

Tfstokhar *stokharAc(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openCard<Tfstokhar>(session, u"STOKHAR"_s, u"Stok Hareket"_s, opening.lsorgu, opening.lyeni,
                                          opening.csorgu,
                                          [&](Tfstokhar &form) { form.cActivePage = opening.cActivePage; });
}

void registerManualMovementForm(core::Registry &registry)
{
    // Callers open the form by this name, as CariKart1Click does with its own opener, so the two
    // spellings must agree.
    registry.part<core::FormOpeners>().registerOpener(u"stokharAc"_s, &stokharAc);
}

} // namespace vexa::stock
