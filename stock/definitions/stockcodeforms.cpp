/*
 * Runs five small definition windows from one shared form class, each told apart by a constant
 * table record. An opener hands that record's table and caption to openCard and copies the page
 * and default code into the form; MasterShow then names the table to the base, lets it show the
 * window and puts the default into a new row. The shelf, batch and competitor forms add delete or
 * save checks by calling the shared definition rules from the dataset hooks.
 */
#include "stock/definitions/stockcodeforms.h"

#include "stock/definitions/definitionopening.h"
#include "stock/definitions/definitionrules.h"

#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

const StockCodeTable Shelves{u"STOKRAF"_s, u"M_STOKRAF"_s, u"0411"_s, u"Stok Raf"_s, u"fStokRaf"_s, u"RAFKODU"_s};
const StockCodeTable Batches{u"STOKLOT"_s, u"M_STOKLOT"_s, u"0418"_s, u"Lot Numaraları"_s, u"fStokLot"_s, u"LOTNO"_s};
const StockCodeTable Cartons{u"KOLI"_s, u"M_STOKKOLI"_s, u"0409"_s, u"Stok Koli Kodları"_s, u"fStokKoli"_s, u"KOLIKODU"_s};
const StockCodeTable PriceCodes{u"STOKFIYATKOD"_s, u"M_TNM_STOKFIYATKOD"_s, u"0413"_s, u"İskonto Oranları"_s,
                                u"fstokfiyatkod"_s, u"FIYATKOD"_s};
// The last entry is empty, so a default code passed to this card fills no column.
const StockCodeTable CompetitorCards{u"STOKR"_s, u"M_RAKIP_SKART"_s, u"0397"_s, u"Rakip Stok Kartları"_s,
                                     u"fstok_rakip"_s, {}};

// The record passed here must be the one the form's own constructor uses, or the card would be
// opened under one table and show another.
template<typename Form>
Form *openCodeForm(core::Session &session, const StockCodeTable &table, const DefinitionOpening &opening)
{
    return framework::openCard<Form>(session, table.table, table.caption, opening.lsorgu, opening.lyeni, opening.csorgu,
                                     [&](Form &form) {
                                         form.cActivePage = opening.cActivePage;
                                         form.cDefDeger = opening.cDefDeger;
                                     });
}

} // namespace

StockCodeForm::StockCodeForm(core::Session &session, StockCodeTable table, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , m_table(std::move(table))
{
    // The parameter has been moved from by now, so the names are read from m_table.
    setObjectName(m_table.objectName);
    setWindowTitle(m_table.caption);
}

void StockCodeForm::MasterShow()
{
    // The names are set before the base's MasterShow so that it finds them; the default row comes
    // last because it needs the form's record.
    cTblName = m_table.table;
    cmodul = m_table.module;
    objkod = m_table.screen;
    TfBaseFormDBM::MasterShow();
    showNewRowWith(*this, defaultValues());
}

QList<StartValue> StockCodeForm::defaultValues() const
{
    // An empty list and a list of empty values end alike: showNewRowWith finds nothing to fill and
    // returns.
    if (m_table.code.isEmpty())
        return {};
    return {{m_table.code, cDefDeger}};
}

TfStokRaf::TfStokRaf(core::Session &session, QWidget *parent)
    : StockCodeForm(session, Shelves, parent)
{
}

void TfStokRaf::dSetBeforeDeleteCheck()
{
    refuseWhileNamed(session(), shelfDeletion(), dSet.fieldByName(u"RAFKODU"_s).asString());
}

void TfStokRaf::dSetBeforeDelete()
{
    StockCodeForm::dSetBeforeDelete();
    // The hook runs before the row goes, so its code can still be read to find the grants.
    removeGrants(session().DBConn, shelfDeletion(), dSet.fieldByName(u"RAFKODU"_s).asString());
}

TfStokLot::TfStokLot(core::Session &session, QWidget *parent)
    : StockCodeForm(session, Batches, parent)
{
}

void TfStokLot::dSetBeforeDeleteCheck()
{
    refuseWhileNamed(session(), batchDeletion(), dSet.fieldByName(u"LOTNO"_s).asString());
}

QList<StartValue> TfStokLot::defaultValues() const
{
    // A default "S2" without ";" leaves LOTNO empty, yet one filled value is enough for
    // showNewRowWith to start the row.
    const BatchDefault batch = batchDefault(cDefDeger);
    return {{u"LOTNO"_s, batch.LOTNO}, {u"STOKKOD"_s, batch.STOKKOD}};
}

TfStokKoli::TfStokKoli(core::Session &session, QWidget *parent)
    : StockCodeForm(session, Cartons, parent)
{
}

Tfstokfiyatkod::Tfstokfiyatkod(core::Session &session, QWidget *parent)
    : StockCodeForm(session, PriceCodes, parent)
{
}

Tfstok_rakip::Tfstok_rakip(core::Session &session, QWidget *parent)
    : StockCodeForm(session, CompetitorCards, parent)
{
    // The handler writes this->session() because the constructor's parameter of the same name
    // hides the member function.
    dSet.events().onNewRecord = [this](platform::Dataset &card) { newCompetitorCardDefaults(this->session(), card); };
}

void Tfstok_rakip::dSetBeforePostCheck()
{
    StockCodeForm::dSetBeforePostCheck();
    checkCompetitorCardSave(session(), dSet);
}

TfStokRaf *StokRafAc(core::Session &session, const DefinitionOpening &opening)
{
    return openCodeForm<TfStokRaf>(session, Shelves, opening);
}

TfStokLot *StokLotAc(core::Session &session, const DefinitionOpening &opening)
{
    return openCodeForm<TfStokLot>(session, Batches, opening);
}

TfStokKoli *StokKoliAc(core::Session &session, const DefinitionOpening &opening)
{
    return openCodeForm<TfStokKoli>(session, Cartons, opening);
}

Tfstokfiyatkod *stokfiyatkodAc(core::Session &session, const DefinitionOpening &opening)
{
    return openCodeForm<Tfstokfiyatkod>(session, PriceCodes, opening);
}

Tfstok_rakip *stok_rakipAc(core::Session &session, const DefinitionOpening &opening)
{
    return openCodeForm<Tfstok_rakip>(session, CompetitorCards, opening);
}

} // namespace vexa::stock
