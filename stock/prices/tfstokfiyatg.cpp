/*
 * Lets the user edit the price entries of one stock on one side, in a window opened from another
 * one. stokfiyatgAc limits the entries and hands the form its side, stock and sender; new records
 * copy the side and stock, and closing the window asks the sender to reload its price lists.
 */
#include "stock/prices/tfstokfiyatg.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QCloseEvent>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace vexa::stock {

struct Tfstokfiyatg::Private
{
    explicit Private(core::Session &session)
        : stokf(session.DBConn)
    {
    }
    platform::QueryDataset stokf;
};

Tfstokfiyatg::Tfstokfiyatg(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fstokfiyatg"_s);
    setWindowTitle(u"Stok Fiyat"_s);
    setTable(d->stokf, u"stokf"_s, u"dbo.STOKF"_s);
    d->stokf.events().onNewRecord = [this](platform::Dataset &) { stokfNewRecord(); };
}

Tfstokfiyatg::~Tfstokfiyatg()
{
    // The destructor body runs before d is destroyed, so the dataset still exists during this
    // call.
    destroyPages();
}

platform::QueryDataset &Tfstokfiyatg::stokf() const
{
    return d->stokf;
}

void Tfstokfiyatg::MasterShow()
{
    objkod = u"0415"_s;
    TForm1::MasterShow();
}

void Tfstokfiyatg::stokfNewRecord()
{
    core::Session &s = session();
    platform::Dataset &entry = d->stokf;
    entry.fieldByName(u"STOKFNO"_s).setValue(core::NoAl(s, u"STOKFNO"_s, u"STOKF"_s, u"STOKFNO"_s));
    // The side and stock have to equal those in the condition of stokfiyatgAc, or the new entry
    // would fall outside the entries the window was opened for.
    entry.fieldByName(u"FCINS"_s).setValue(asdeger);
    entry.fieldByName(u"STOKKOD"_s).setValue(cStokkod);
    entry.fieldByName(u"TARIH"_s).setValue(QDateTime(s.Bugun, QTime(0, 0)));
    entry.fieldByName(u"DOVKOD"_s).setValue(s.slot<core::Formats>().DovKod1);
}

void Tfstokfiyatg::FormClose(QCloseEvent &event)
{
    TForm1::FormClose(event);
    // When the base class refuses the close, the window stays open and the lists are not refreshed
    // yet.
    if (!event.isAccepted())
        return;
    // SenderForm becomes null by itself when the sender is destroyed first. The cast then gives
    // null, as it does for a sender that is no PriceListsHolder, and the refresh is skipped.
    if (auto *holder = dynamic_cast<PriceListsHolder *>(SenderForm.data())) {
        try {
            holder->fiyat_refresh();
        } catch (...) {
            // The card's lists are read again at its next refresh.
        }
    }
}

Tfstokfiyatg *stokfiyatgAc(core::Session &session, const QString &side, const QString &stock, const QString &module,
                           QObject *sender)
{
    using platform::SqlCondition;
    const SqlCondition entries = SqlCondition::equals(u"FCINS"_s, side) && SqlCondition::equals(u"STOKKOD"_s, stock);
    return framework::openCard<Tfstokfiyatg>(session, u"STOKF"_s, u"Stok Fiyat"_s, false, false, entries,
                                             [&](Tfstokfiyatg &form) {
                                                 form.asdeger = side;
                                                 form.cStokkod = stock;
                                                 form.cmodul = module;
                                                 form.SenderForm = sender;
                                             });
}

} // namespace vexa::stock
