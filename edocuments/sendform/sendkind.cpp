/*
 * Describes the two kinds of outgoing document as constant data: tables, columns, parameter keys,
 * SQL pieces, switches and texts. Each description is a function-local static, built on the first
 * call and the same object on every later one. Code may therefore keep a reference to it for as
 * long as the program runs, and may tell the kinds apart by address, as the send form does.
 */
#include "edocuments/sendform/sendkind.h"

#include "edocuments/common/eventlog.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/status/statusmessages.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

// The scenario expression gives TEMELFATURA for an EFATSEN of '1', IHRACAT for '3' and
// TICARIFATURA for everything else, null included. The send form compares the result with the text
// IHRACAT to mark an export invoice, so the two spellings must stay equal.
const SendKind &SendKind::invoices()
{
    // Designated initializers have to follow the order in which SendKind declares its fields, and
    // a field left out keeps the default given there. The entries of designKeys stand for designs
    // 2, 3 and 4 by position, so their order matters.
    static const SendKind kind{
        .name = u"Tfefatura"_s,
        .objectName = u"fefatura"_s,
        .caption = u"e-Fatura"_s,
        .table = InvoiceTable,
        .markSql = u"COALESCE(S.EFATKES, '') = '1'"_s,
        .uuidColumn = u"EFATUUID"_s,
        .designColumn = u"EFDNO"_s,
        .currencyColumn = u"EFDOVKOD"_s,
        .lineKeyColumn = u"FISNO"_s,
        .prefixKey = u"EFONTAKI"_s,
        .counterKey = u"EFID"_s,
        .exportPrefixKey = u"EFONTAKIH"_s,
        .exportCounterKey = u"EFIDH"_s,
        .folderKey = u"EFPATHX"_s,
        .thirdFolder = u"gelen"_s,
        .designKeys = {u"EFXSLT2"_s, u"EFXSLT3"_s, u"EFXSLT4"_s},
        .layout = u"L_EFAT"_s,
        .scenarioSql = u"(CASE K.EFATSEN WHEN '1' THEN 'TEMELFATURA' WHEN '3' THEN 'IHRACAT' ELSE 'TICARIFATURA' END)"_s,
        .orderSql = u" ORDER BY S.TARIH DESC, S.FISNO DESC"_s,
        .numbersAccountMovements = true,
        .checksVatRates = true,
        .transferCarriesUuid = true,
        .texts = {.listButton = u"Fatura Listele"_s,
                  .sendButton = u"Fatura Gönder"_s,
                  .outgoingButton = u"Giden Fatura"_s,
                  .incomingButton = u"Gelen Fatura"_s,
                  .noAccount = messages::NoAccount,
                  .numberQuestion = messages::NumberQuestion,
                  .designGiven = messages::DesignGiven,
                  .sendQuestion = messages::SendQuestion,
                  .loggedSent = messages::LoggedSent,
                  .sent = messages::InvoiceSent,
                  .notSent = messages::InvoiceNotSent,
                  .sendFailed = messages::SendFailed,
                  .sentBefore = messages::SentBefore,
                  .sendAgain = messages::SendAgain,
                  .beingSent = messages::BeingSent,
                  .sentNotRecorded = messages::SentNotRecorded,
                  .rejected = messages::Rejected},
    };
    return kind;
}

// The scenario is a constant here, so no waybill is taken for an export one, and the export prefix
// and counter stay blank.
const SendKind &SendKind::waybills()
{
    // The switches for account movements, VAT rates and the transfer's UUID are left at false.
    // With listDesignButton false the form makes no list design button for this kind.
    static const SendKind kind{
        .name = u"Tfeirsaliye"_s,
        .objectName = u"feirsaliye"_s,
        .caption = u"e-İrsaliye"_s,
        .table = WaybillTable,
        .markSql = u"COALESCE(S.EIRSKES, '') = '1'"_s,
        .uuidColumn = u"EIRSUUID"_s,
        .designColumn = u"EIDNO"_s,
        .currencyColumn = u"EIDOVKOD"_s,
        .lineKeyColumn = u"IFISNO"_s,
        .prefixKey = u"EIONTAKI"_s,
        .counterKey = u"EIID"_s,
        .folderKey = u"EIPATHX"_s,
        .thirdFolder = u"gelen"_s,
        .designKeys = {u"EIXSLT2"_s, u"EIXSLT3"_s, u"EIXSLT4"_s},
        .layout = u"L_EIRS"_s,
        .scenarioSql = u"'TEMELIRSALIYE'"_s,
        // The waybill list asks for no order; the newest first as the
        // other kinds, so that a run goes in the order the user sees.
        .orderSql = u" ORDER BY S.TARIH DESC, S.FISNO DESC"_s,
        .texts = {.listButton = u"İrsaliye Listele"_s,
                  .sendButton = u"İrsaliye  Gönder"_s,
                  .outgoingButton = u"Giden İrsaliye"_s,
                  .incomingButton = u"Gelen İrsaliye"_s,
                  .listDesignButton = false,
                  .noAccount = messages::NoWaybillAccount,
                  .numberQuestion = messages::WaybillNumberQuestion,
                  .designGiven = messages::WaybillDesignGiven,
                  .sendQuestion = messages::WaybillSendQuestion,
                  .loggedSent = messages::WaybillLoggedSent,
                  .sent = messages::WaybillSent,
                  .notSent = messages::WaybillNotSent,
                  .sendFailed = messages::WaybillSendFailed,
                  .sentBefore = messages::WaybillSentBefore,
                  .sendAgain = messages::WaybillSendAgain,
                  .beingSent = messages::WaybillBeingSent,
                  .sentNotRecorded = messages::WaybillSentNotRecorded,
                  .rejected = messages::WaybillRejected},
    };
    return kind;
}

} // namespace vexa::edocuments
