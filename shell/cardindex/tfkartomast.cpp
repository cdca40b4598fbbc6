/*
 * Shows one owner's KARTX cards on a form whose pages all work on a single dataset. kartomastAc
 * hands over the owner and the opening window, MasterShow builds the query, and kartxNewRecord
 * fills the owner and key of a new row. The opening window is disabled in MasterShow and enabled
 * again after an accepted close.
 */
#include "shell/cardindex/tfkartomast.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QCloseEvent>

namespace vexa::shell {

struct Tfkartomast::Private
{
    explicit Private(core::Session &session)
        : kartx(session.DBConn)
    {
    }

    platform::QueryDataset kartx;
};

Tfkartomast::Tfkartomast(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fkartomast"));
    setWindowTitle(QStringLiteral("Kartoteks"));
    setTable(d->kartx, QStringLiteral("kartx"), QStringLiteral("dbo.KARTX"));
    d->kartx.events().onNewRecord = [this](platform::Dataset &) { kartxNewRecord(); };
}

Tfkartomast::~Tfkartomast()
{
    // The member d is destroyed before the TForm1 part, so the pages must go here, while kartx
    // still exists.
    destroyPages();
}

platform::QueryDataset &Tfkartomast::kartx() const
{
    return d->kartx;
}

void Tfkartomast::MasterShow()
{
    if (FSenderForm)
        FSenderForm->setEnabled(false);
    objkod = QStringLiteral("0970");
    cmodul = QStringLiteral("M_GNL_KARTOTEKS");
    // The query and the screen and right codes must be in place before the base MasterShow runs. A
    // dataset that is already active keeps its query.
    if (!d->kartx.isActive())
        d->kartx.setSql(QStringLiteral("SELECT * FROM KARTX") + csorgu.where(), csorgu.params());
    TForm1::MasterShow();
}

void Tfkartomast::FormClose(QCloseEvent &event)
{
    // The base decides first: after a refused close this form stays open, so the list must stay
    // disabled.
    TForm1::FormClose(event);
    if (!event.isAccepted())
        return;
    if (FSenderForm)
        FSenderForm->setEnabled(true);
}

void Tfkartomast::kartxNewRecord()
{
    // Without the owner's code a new card would fall outside the KUL condition this form is opened
    // with.
    d->kartx.fieldByName(QStringLiteral("KUL")).setValue(fkulkodu);
    d->kartx.fieldByName(QStringLiteral("REFNO"))
        .setValue(core::NoAl(session(), QStringLiteral("KARTXNO"), QStringLiteral("KARTX"), QStringLiteral("REFNO")));
}

Tfkartomast *kartomastAc(core::Session &session, const QString &owner, QWidget *list)
{
    return framework::openCard<Tfkartomast>(session, QStringLiteral("KARTX"), QStringLiteral("Kartoteks"), false, false,
                                            platform::SqlCondition::equals(QStringLiteral("KUL"), owner),
                                            [&](Tfkartomast &form) {
                                                form.fkulkodu = owner;
                                                form.FSenderForm = list;
                                            });
}

} // namespace vexa::shell
