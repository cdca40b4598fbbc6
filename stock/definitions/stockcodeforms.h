#pragma once

#include "framework/forms/tfbaseformdbm.h"
#include "stock/definitions/newrowwith.h"

namespace vexa::stock {

struct DefinitionOpening;

/// What tells the buffered definition cards apart.
struct StockCodeTable
{
    QString table;
    QString module;
    QString screen;
    QString caption;
    QString objectName;
    /// The column a default code fills; empty: a default fills nothing.
    QString code;
};

/// A definition card editing its table's rows through the edit buffer; a
/// default (`cDefDeger`) opens a new row of that code on the entry page.
class StockCodeForm : public framework::TfBaseFormDBM
{
public:
    QString cDefDeger;

    void MasterShow() override;

protected:
    StockCodeForm(core::Session &session, StockCodeTable table, QWidget *parent);
    /// The values a default gives a new row: the code column holds it.
    virtual QList<StartValue> defaultValues() const;
    const StockCodeTable &codeTable() const { return m_table; }

private:
    StockCodeTable m_table;
};

/// "Stok Raf" (STOKRAF): a shelf on a movement is not deleted; a free one
/// goes with the users' grants of it.
class TfStokRaf final : public StockCodeForm
{
public:
    explicit TfStokRaf(core::Session &session, QWidget *parent = nullptr);
    void dSetBeforeDeleteCheck() override;
    void dSetBeforeDelete() override;
};

/// "Lot Numaraları" (STOKLOT), a batch under its stock card: a default
/// "batch;stock" opens that batch of that stock; a batch number on any
/// movement is not deleted.
class TfStokLot final : public StockCodeForm
{
public:
    explicit TfStokLot(core::Session &session, QWidget *parent = nullptr);
    void dSetBeforeDeleteCheck() override;

protected:
    QList<StartValue> defaultValues() const override;
};

/// "Stok Koli Kodları" (KOLI): the cartons and their dimensions.
class TfStokKoli final : public StockCodeForm
{
public:
    explicit TfStokKoli(core::Session &session, QWidget *parent = nullptr);
};

/// "İskonto Oranları" (STOKFIYATKOD): the price codes.
class Tfstokfiyatkod final : public StockCodeForm
{
public:
    explicit Tfstokfiyatkod(core::Session &session, QWidget *parent = nullptr);
};

/// "Rakip Stok Kartları" (STOKR): a competitor's code and prices of an
/// item; a new card takes its key from the counter "STOKRREFNO", a card
/// repeating another's stock, account and code is refused. A missing
/// account opens a competitor's account card (the dispatcher knows this
/// form by its name).
class Tfstok_rakip final : public StockCodeForm
{
public:
    explicit Tfstok_rakip(core::Session &session, QWidget *parent = nullptr);
    void dSetBeforePostCheck() override;
};

// The openers; the filter dialog cancelled: no card, nullptr.
TfStokRaf *StokRafAc(core::Session &session, const DefinitionOpening &opening);
TfStokLot *StokLotAc(core::Session &session, const DefinitionOpening &opening);
TfStokKoli *StokKoliAc(core::Session &session, const DefinitionOpening &opening);
Tfstokfiyatkod *stokfiyatkodAc(core::Session &session, const DefinitionOpening &opening);
Tfstok_rakip *stok_rakipAc(core::Session &session, const DefinitionOpening &opening);

} // namespace vexa::stock
