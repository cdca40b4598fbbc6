/*
 * Edits the STOKALT rows of a stock card in a window of their own. stokaltAc copies the opening's
 * values into the form, MasterShow passes the module on to the base class, and new rows take their
 * card and kind from the form. Once a close is accepted, the calling window is asked to read its
 * lists again.
 */
#include "stock/subitems/tfstokalt.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/dberror.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

namespace vexa::stock {

struct Tfstokalt::Private
{
    explicit Private(core::Session &session)
        : stokalt(session.DBConn)
    {
    }
    platform::QueryDataset stokalt;
};

Tfstokalt::Tfstokalt(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fstokalt"_s);
    setWindowTitle(u"Alt Stoklar"_s);
    setTable(d->stokalt, u"stokalt"_s, u"dbo.STOKALT"_s);
    d->stokalt.events().onNewRecord = [this](platform::Dataset &) { stokaltNewRecord(); };
}

Tfstokalt::~Tfstokalt()
{
    // Must run while d still holds the dataset: members are destroyed after this body but before
    // the base class, so pages left to the base destructor would outlive it.
    destroyPages();
}

platform::QueryDataset &Tfstokalt::stokalt() const
{
    return d->stokalt;
}

void Tfstokalt::MasterShow()
{
    // The object code and the module are set before the base call, so that the base class finds
    // them in place.
    objkod = u"0406"_s;
    cmodul = Fcmodul;
    TForm1::MasterShow();
}

void Tfstokalt::stokaltNewRecord()
{
    d->stokalt.fieldByName(u"STOKKOD"_s).setValue(cStokkod);
    d->stokalt.fieldByName(u"TIPI"_s).setValue(cTipi);
}

void Tfstokalt::FormClose(QCloseEvent &event)
{
    // The base class decides first; when it refuses the close, the window stays open and the
    // caller is not refreshed.
    TForm1::FormClose(event);
    if (!event.isAccepted())
        return;
    // SenderForm is a QPointer, so a calling window destroyed in the meantime gives null here
    // instead of a dangling pointer.
    if (auto *holder = framework::senderFormAs<SubItemListsHolder>(SenderForm.data())) {
        try {
            holder->altstok_refresh();
        } catch (const platform::DbError &) {
            // The card's lists are read again at its next refresh.
        }
    }
}

SubItemOpening SubItemOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(SubItemOpening{.lyeni = call.lyeni,
                                    .csorgu = call.csorgu,
                                    .cActivePage = call.cActivePage,
                                    .cStokkod = a.text(u"cStokkod"_s),
                                    .cTipi = a.text(u"cTipi"_s),
                                    .cModul = a.text(u"cModul"_s),
                                    .sender = call.sender});
}

Tfstokalt *stokaltAc(core::Session &session, const SubItemOpening &opening)
{
    return framework::openCard<Tfstokalt>(session, u"STOKALT"_s, u"Alt Stoklar"_s, false, opening.lyeni, opening.csorgu,
                                          [&](Tfstokalt &form) {
                                              form.cActivePage = opening.cActivePage;
                                              form.cStokkod = opening.cStokkod;
                                              form.cTipi = opening.cTipi;
                                              // Goes to Fcmodul, not cmodul, because MasterShow
                                              // overwrites cmodul with it.
                                              form.Fcmodul = opening.cModul;
                                              form.SenderForm = opening.sender;
                                          });
}

} // namespace vexa::stock
