/*
 * Runs a window over the STOKBIRIM rows of one stock card and leaves the unit rules to unitRefusal
 * and unitEraseRefusal. stokbirimAc fills in the card code, the module and the sender; the code
 * then goes into each new row, and the sender is told to read its list again once the window
 * closes. A save or a deletion passes its check first, where a returned text becomes a refusal.
 */
#include "stock/cards/tfstokbirim.h"

#include "stock/cards/stockunits.h"

#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::Dataset;

struct Tfstokbirim::Private
{
    explicit Private(core::Session &session)
        : stokbirim(session.DBConn)
    {
    }

    platform::QueryDataset stokbirim;
};

Tfstokbirim::Tfstokbirim(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fstokbirim"_s);
    setWindowTitle(u"Stok Birimleri"_s);
    setTable(d->stokbirim, u"stokbirim"_s, u"dbo.STOKBIRIM"_s);
    d->stokbirim.events().onNewRecord = [this](Dataset &) { stokbirimNewRecord(); };
}

Tfstokbirim::~Tfstokbirim()
{
    // Members of this class are destroyed before the TForm1 base, so the pages go here, while the
    // dataset still exists.
    destroyPages();
}

platform::QueryDataset &Tfstokbirim::stokbirim() const
{
    return d->stokbirim;
}

void Tfstokbirim::MasterShow()
{
    objkod = u"0410"_s;
    // The statement is set ahead of TForm1::MasterShow and only on a closed dataset; an open one
    // keeps its rows.
    if (!d->stokbirim.isActive())
        d->stokbirim.setSql(u"SELECT * FROM STOKBIRIM"_s + csorgu.where(), csorgu.params());
    TForm1::MasterShow();
}

void Tfstokbirim::stokbirimNewRecord()
{
    d->stokbirim.fieldByName(u"STOKKOD"_s).setValue(cStokKod);
}

void Tfstokbirim::dSetBeforePostCheck()
{
    const Dataset &unit = d->stokbirim;
    const StockUnit row{.STOKKOD = unit.fieldByName(u"STOKKOD"_s).asString(),
                        .BIRIM = unit.fieldByName(u"BIRIM"_s).asString(),
                        .MBIRIM = unit.fieldByName(u"MBIRIM"_s).asString(),
                        .BCARPAN = unit.fieldByName(u"BCARPAN"_s).asFloat()};
    // The name before the edit lets the check see a rename: KG changed to TON passes TON in the
    // row and KG here, while a new row passes an empty text.
    const QString stored = unit.state() == Dataset::State::Insert ? QString() : unit.fieldByName(u"BIRIM"_s).oldValue().toString();
    if (const std::optional<QString> refusal = unitRefusal(session().DBConn, row, stored))
        core::refuse(session(), *refusal, u"Uyarı"_s);
}

void Tfstokbirim::dSetBeforeDeleteCheck()
{
    const Dataset &unit = d->stokbirim;
    // A row still being inserted has no stored unit to check.
    if (unit.state() == Dataset::State::Insert)
        return;
    if (const std::optional<QString> refusal = unitEraseRefusal(session().DBConn, unit.fieldByName(u"STOKKOD"_s).asString(),
                                                                unit.fieldByName(u"BIRIM"_s).asString()))
        core::refuse(session(), *refusal, u"Uyarı"_s);
}

void Tfstokbirim::FormClose(QCloseEvent &event)
{
    TForm1::FormClose(event);
    if (!event.isAccepted())
        return;
    // SenderForm is a QPointer, so a card window destroyed in the meantime reads as null and the
    // refresh is skipped.
    if (auto *holder = dynamic_cast<UnitListHolder *>(SenderForm.data())) {
        try {
            holder->TabBirimRefresh();
        } catch (...) {
            // The card reads its units again when the page is next shown.
        }
    }
}

Tfstokbirim *stokbirimAc(core::Session &session, const QString &stock, const QString &module, QObject *sender)
{
    const platform::SqlCondition units =
        stock.isEmpty() ? platform::SqlCondition() : platform::SqlCondition::equals(u"STOKKOD"_s, stock);
    return framework::openCard<Tfstokbirim>(session, u"STOKBIRIM"_s, u"Stok Birimleri"_s, false, false, units,
                                            [&](Tfstokbirim &form) {
                                                form.cStokKod = stock;
                                                form.cmodul = module;
                                                form.SenderForm = sender;
                                            });
}

} // namespace vexa::stock
