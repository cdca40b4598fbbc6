/*
 * Shows the bank cards of one kind and leaves their rules to the functions of bankcards.h. bankaAc
 * maps the kind code to a row of Kinds, which supplies the title and the condition of the list
 * and, later in MasterShow, the right. New records, saves and deletes pass through hooks that call
 * a card rule with the current dataset, while the two menu items read the current card to show its
 * statement or summary.
 */
#include "treasury/bank/tfbanka.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/widgets/actiontrigger.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "framework/report/reportpreview.h"
#include "treasury/bank/bankcards.h"
#include "treasury/bank/bankreports.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

const QString Banka = u"BANKA"_s;

struct CardKind
{
    const char16_t *bk;
    const char16_t *title;
    const char16_t *right;
};

constexpr CardKind Kinds[] = {
    {u"B", u"Banka Kartı", u"M_BANKA_KARTLARI"},
    {u"K", u"Kredi Kartları", u"M_KREDI_KART"},
    {u"R", u"Kredi Hesap", u"M_BNKREDI_KART"},
};

const CardKind &kindOf(const QString &bk)
{
    // The comparison is exact, so an empty code, "k" or "K " matches no row and falls back to the
    // first one, "B".
    for (const CardKind &kind : Kinds)
        if (bk == QString::fromUtf16(kind.bk))
            return kind;
    return Kinds[0];
}

} // namespace

Tfbanka::Tfbanka(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fbanka"_s);
    setWindowTitle(u"Banka Hesap Kartları"_s);
    dSet.events().onNewRecord = [this](platform::Dataset &) { bankaNewRecord(); };
    // The guard that binds: under the card's lock, inside the delete's
    // transaction, so that a movement saved meanwhile is seen.
    editor().beforeRemoveWrite = [this] { writeBankCardDelete(this->session(), dSet); };
    QAction *statement = ppMenu->addAction(u"Banka Ekstre"_s);
    statement->setObjectName(u"BankaEkstre1"_s);
    statement->setShortcut(QKeySequence(Qt::Key_F5));
    framework::onTriggered(statement, this, &Tfbanka::BankaEkstre1Click);
    QAction *summary = ppMenu->addAction(u"&Hesap Özeti"_s);
    summary->setObjectName(u"HesapOzeti1"_s);
    summary->setShortcut(QKeySequence(Qt::Key_F8));
    framework::onTriggered(summary, this, &Tfbanka::HesapOzeti1Click);
}

void Tfbanka::MasterShow()
{
    // These three are set before the base's MasterShow so that it finds them in place. "R" shares
    // screen "0074" with "B" but has a right of its own, M_BNKREDI_KART.
    cTblName = Banka;
    cmodul = QString::fromUtf16(kindOf(FcBK).right);
    objkod = FcBK == u"K"_s ? u"0072"_s : u"0074"_s;
    TfBaseFormDBM::MasterShow();
    // The caption names the form, not the screen.
    setWindowTitle(FcBK == u"R"_s ? u"Kredi Hesap Bilgileri"_s : u"Banka Hesap Kartları"_s);
    // Without a proposed code the form stays as the base has shown it; with one, a new card is
    // started at once with BKODU filled in.
    if (FDefDeger.isEmpty())
        return;
    openNewRecordWith(u"BKODU"_s, FDefDeger);
}

void Tfbanka::bankaNewRecord()
{
    newBankCard(session(), dSet, FcBK);
}

void Tfbanka::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    checkBankCardSave(session(), dSet, FcBK, this);
}

void Tfbanka::dSetBeforeDeleteCheck()
{
    // An early check, made outside the delete's transaction. A movement can still be saved after
    // it, which is why the constructor also sets beforeRemoveWrite.
    TfBaseFormDBM::dSetBeforeDeleteCheck();
    checkBankCardDelete(session(), dSet);
}

void Tfbanka::BankaEkstre1Click()
{
    // The extra's name has to match the one bankasekstreAc reads. An empty code is passed on as
    // well, and the dialog then starts with its bank field empty.
    const core::OpenerCall call{.session = session(),
                                .sender = this,
                                .extras = {{u"cBanka_Kodu"_s, dSet.fieldByName(u"BKODU"_s).asString().trimmed()}}};
    session().registry().part<core::FormOpeners>().open(u"bankasekstreAc"_s, call);
}

void Tfbanka::HesapOzeti1Click()
{
    const QString code = dSet.fieldByName(u"BKODU"_s).asString().trimmed();
    // The summary is built for exactly one account, so without a code there is nothing to show.
    if (code.isEmpty())
        return;
    framework::showReportPreview(bankSummaryPages(session(), code, dSet.fieldByName(u"HESAPNO"_s).asString(),
                                                  dSet.fieldByName(u"DOVKOD"_s).asString()),
                                 framework::PreviewMode::NonModal);
}

BankCardOpening BankCardOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // Both named arguments are read before checked() runs, because its parameter is built first.
    // The remaining values are copied from the call unchanged.
    return a.checked(BankCardOpening{.cBK = a.text(u"cBK"_s),
                                     .card = TreasuryCardOpening{.lsorgu = call.lsorgu,
                                                                 .lyeni = call.lyeni,
                                                                 .csorgu = call.csorgu,
                                                                 .cActivePage = call.cActivePage,
                                                                 .FDefDeger = a.text(u"FDefDeger"_s),
                                                                 .SenderForm = call.sender}});
}

Tfbanka *bankaAc(core::Session &session, const BankCardOpening &opening)
{
    const CardKind &kind = kindOf(opening.cBK);
    // The kind is added to the caller's condition and does not replace it: a caller's BKODU
    // condition with kind "K" finds that card if its BK is also "K".
    const platform::SqlCondition condition
        = opening.card.csorgu && platform::SqlCondition::equals(u"BK"_s, QString::fromUtf16(kind.bk));
    return framework::openCard<Tfbanka>(session, Banka, QString::fromUtf16(kind.title), opening.card.lsorgu,
                                        opening.card.lyeni, condition, [&](Tfbanka &form) {
                                            form.cActivePage = opening.card.cActivePage;
                                            form.FDefDeger = opening.card.FDefDeger;
                                            // Takes the code of the row found, not opening.cBK: an
                                            // unknown kind lists the "B" cards, and new cards and
                                            // checks must then work on "B" too.
                                            form.FcBK = QString::fromUtf16(kind.bk);
                                        });
}

} // namespace vexa::treasury
