/*
 * Form for the links from one account card to others, kept in KARTRL, with the functions that open
 * it. An opener call becomes a RelatedAccountOpening, and carikartRLAc copies its values onto the
 * form, where MasterShow uses DefDeger to begin a new link. Saving passes through
 * dSetBeforePostCheck, F5 leads from a link to the card it points at, and FormClose tells the card
 * in SenderForm to read its links again.
 */
#include "accounts/cardlinks/tfcarikartrl.h"

#include "accounts/accountsmessages.h"
#include "accounts/card/accountcardrefresh.h"
#include "accounts/cardlinks/newrowdefault.h"
#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/widgets/controlevent.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace vexa::accounts {

namespace {

const QString RelatedTable = QStringLiteral("KARTRL");
const QString RelatedAccount = QStringLiteral("KODU");
const QString Related = QStringLiteral("KODURL");

} // namespace

TfcarikartRL::TfcarikartRL(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(QStringLiteral("fcarikartRL"));
    setWindowTitle(QStringLiteral("İlgili Cari Kartlar"));
    // REFNO is drawn as soon as a row is started, so a new link already has its key when it is
    // saved.
    dSet.events().onNewRecord = [this](platform::Dataset &row) {
        row.fieldByName(QStringLiteral("REFNO"))
            .setValue(core::NoAl(this->session(), QStringLiteral("KARTRLREFNO"), RelatedTable, QStringLiteral("REFNO")));
    };
    IlgiliCariKart1 = ppMenu->addAction(QStringLiteral("İlgili Cari Kart"));
    IlgiliCariKart1->setObjectName(QStringLiteral("IlgiliCariKart1"));
    IlgiliCariKart1->setShortcut(QKeySequence(Qt::Key_F5));
    connect(IlgiliCariKart1, &QAction::triggered, this,
            [this] { framework::runControlEvent([this] { IlgiliCariKart1Click(); }); });
}

void TfcarikartRL::MasterShow()
{
    // The table and the screen code are set before the base MasterShow runs, so that it finds them
    // in place.
    cTblName = RelatedTable;
    objkod = QStringLiteral("0297");
    TfBaseFormDBM::MasterShow();
    // Comes after the base call because it works on the row or list the form has opened by then.
    showNewRowWith(*this, RelatedAccount, DefDeger);
}

void TfcarikartRL::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    // Two empty codes are equal as well, so a row with neither account filled is refused here too.
    // With KODU "C1" and KODURL "C1" the save stops; with KODURL "C2" it goes on.
    if (dSet.fieldByName(Related).asString() == dSet.fieldByName(RelatedAccount).asString()) {
        core::UyariGoster(messages::OtherAccountCode);
        // The user has already been told, so the exception only has to stop the save.
        throw platform::Abort();
    }
}

void TfcarikartRL::IlgiliCariKart1Click()
{
    // The row on screen, or over the list the row the list stands on.
    const platform::Dataset &row =
        entryPageActive() || !qry().isActive() ? static_cast<platform::Dataset &>(dSet) : qry();
    // Either dataset may be closed or hold no row, for instance when the list found nothing, and
    // then there is no code to read.
    if (!row.isActive() || row.isEmpty())
        return;
    const QString related = row.fieldByName(Related).asString();
    if (related.isEmpty())
        return;
    // KODURL of the link is matched against KODU of the card. The same condition finds the card's
    // CKP below and selects the card to open.
    const platform::SqlCondition card = platform::SqlCondition::equals(RelatedAccount, related);
    core::OpenerCall call{session(), false, false, card, QStringLiteral("1"), this, {}};
    // CKP is read from the related account's own KART row, not from the card this form was opened
    // from, since the two may differ.
    call.extras.insert(QStringLiteral("cCKP"),
                       core::DegerAl(session(), QStringLiteral("KART"), QStringLiteral("CKP"), card));
    // The card is opened by its registered name, so this form needs no knowledge of the card's
    // form class.
    session().registry().part<core::FormOpeners>().open(QStringLiteral("carikart2Ac"), call);
}

void TfcarikartRL::FormClose(QCloseEvent &event)
{
    TfBaseFormDBM::FormClose(event);
    // Done after the base close, so that the card reads the links as the close leaves them.
    // SenderForm is a QPointer and turns null when the card is destroyed first.
    if (AccountCardRefresh *card = accountCardRefreshOf(SenderForm)) {
        // An error while the card re-reads its links is dropped here, so it cannot disturb the
        // closing of this form.
        try {
            card->CarikartRL_Refresh();
        } catch (...) {
        }
    }
}

RelatedAccountOpening RelatedAccountOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // The named texts are taken from the call while the struct is built, so checked runs after
    // they have been read.
    return a.checked(RelatedAccountOpening{.lyeni = call.lyeni,
                                           .csorgu = call.csorgu,
                                           .cActivePage = call.cActivePage,
                                           .DefDeger = a.text(u"DefDeger"_s),
                                           .cModul = a.text(u"cModul"_s),
                                           .SenderForm = call.sender});
}

TfcarikartRL *carikartRLAc(core::Session &session, const RelatedAccountOpening &opening)
{
    // The empty title and the false stand where other openers pass their filter dialog, since this
    // form opens without one.
    return framework::openCard<TfcarikartRL>(session, RelatedTable, QString(), false, opening.lyeni, opening.csorgu,
                                             [&](TfcarikartRL &form) {
                                                 // DefDeger has to be on the form before MasterShow
                                                 // runs, because that is where the new row is started
                                                 // from it.
                                                 form.cActivePage = opening.cActivePage;
                                                 form.DefDeger = opening.DefDeger;
                                                 form.SenderForm = opening.SenderForm;
                                                 form.cmodul = opening.cModul;
                                             });
}

} // namespace vexa::accounts
