#include "accounts/cardlinks/discountrates.h"

#include "accounts/accountsmessages.h"
#include "accounts/cardlinks/newrowdefault.h"
#include "core/messages/messageservice.h"
#include "framework/forms/cardopening.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <utility>

namespace vexa::accounts {

namespace {

const QString DiscountTitle = QStringLiteral("İskonto Oranları");
const QString TermTitle = QStringLiteral("Vade Bazlı İskonto Oranları");

} // namespace

DiscountCodeForm::DiscountCodeForm(core::Session &session, DiscountCodeTable table, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , m_table(std::move(table))
{
}

void DiscountCodeForm::MasterShow()
{
    cTblName = m_table.table;
    cmodul = m_table.module;
    objkod = m_table.screen;
    TfBaseFormDBM::MasterShow();
    showNewRowWith(*this, m_table.code, FDefDeger);
}

Tfkartisk::Tfkartisk(core::Session &session, QWidget *parent)
    : DiscountCodeForm(session,
                       {QStringLiteral("KARTISK"), QStringLiteral("M_TNM_KARTISK"), QStringLiteral("0312"),
                        QStringLiteral("BISKONTO")},
                       parent)
{
    setObjectName(QStringLiteral("fkartisk"));
    setWindowTitle(DiscountTitle);
}

void Tfkartisk::dSetBeforePostCheck()
{
    DiscountCodeForm::dSetBeforePostCheck();
    const double rate = dSet.fieldByName(QStringLiteral("ISKORAN")).asFloat();
    if (rate < 0 || rate > 99) {
        core::UyariGoster(messages::FixDiscountRates);
        throw platform::Abort();
    }
}

Tfkartiskv::Tfkartiskv(core::Session &session, QWidget *parent)
    : DiscountCodeForm(session,
                       {QStringLiteral("KARTISKV"), QStringLiteral("M_TNM_VADEISK"), QStringLiteral("0311"),
                        QStringLiteral("VISKONTO")},
                       parent)
{
    setObjectName(QStringLiteral("fkartiskv"));
    setWindowTitle(TermTitle);
}

Tfkartisk *kartiskAc(core::Session &session, bool lsorgu, bool lyeni, const platform::SqlCondition &csorgu,
                     const QString &cDefDeger)
{
    return framework::openCard<Tfkartisk>(session, QStringLiteral("KARTISK"), DiscountTitle, lsorgu, lyeni, csorgu,
                                          [&](Tfkartisk &form) { form.FDefDeger = cDefDeger; });
}

Tfkartiskv *kartiskvAc(core::Session &session, bool lsorgu, bool lyeni, const platform::SqlCondition &csorgu,
                       const QString &cDefDeger)
{
    return framework::openCard<Tfkartiskv>(session, QStringLiteral("KARTISKV"), TermTitle, lsorgu, lyeni, csorgu,
                                           [&](Tfkartiskv &form) { form.FDefDeger = cDefDeger; });
}

} // namespace vexa::accounts
