/*
 * Decides whether a quotation may be saved, by running the header, the document number and the
 * lines through their checks in that order. Nothing is collected: the first refusal ends the run
 * by an exception, so a later check can count on the earlier ones having passed. The risk and
 * floor price checks stand apart as functions of their own, because they need figures that the
 * save has to work out first. The two loops over the lines move the dataset's current record and
 * put it back when every line passes.
 */
#include "quotations/save/quotationchecks.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/quotationsmessages.h"
#include "quotations/quotationsparameters.h"
#include "quotations/save/fieldvalues.h"
#include "quotations/save/quotationgates.h"
#include "quotations/save/saveparameters.h"

#include "accounts/checks/accountchecks.h"
#include "core/checks/codechecks.h"
#include "core/counters/documentnumbers.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/users/personnel.h"
#include "documents/documentsparameters.h"
#include "invoicing/invoicingmessages.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "stock/checks/floorprice.h"
#include "stock/stockparameters.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using platform::Dataset;
using platform::SqlCondition;

namespace {

/// The longest long description a quotation stores.
constexpr int LongDescriptionLimit = 5000;

/// Asked with Evet going on, or refused, as TEKEVRTEKRAR says.
void askOrRefuse(core::Session &s, bool ask, const QString &question, const QString &refusal)
{
    // refuse does not come back, so the question below is reached only when asking is allowed.
    if (!ask)
        core::refuse(s, refusal);
    if (core::MesajGoster(question, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        throw platform::Abort();
}

// Lives for a single run and keeps references into the document, h to its header and l to its
// lines, so the document has to outlive it.
class QuotationChecks
{
public:
    QuotationChecks(core::Session &session, QuotationDocument &document)
        : s(session)
        , h(document.teklif)
        , l(document.tekhar)
        , proposal(document.numberProposal)
    {
    }

    bool run()
    {
        // The header goes first because it also makes sure that there are lines to walk through.
        // The answer about the number is held back until the lines have passed, so a refused line
        // ends the run even after the user said Evet.
        checkHeader();
        const bool accepted = checkDocumentNumber();
        checkLines();
        return accepted;
    }

private:
    void checkHeader()
    {
        core::abortUnless(core::DonemKontrol(s, h.fieldByName(u"TARIH"_s).asDateTime()));
        core::abortUnless(core::YetkiKoduKontrol(s, fieldText(h, u"YETKIKODU"_s).trimmed(), core::Notify::Show));
        const QString account = fieldText(h, u"KODU"_s);
        if (account.trimmed().isEmpty())
            core::refuse(s, messages::NoAccountCode);
        core::requireCode(s, u"KART"_s, u"KODU"_s, account);
        // A text of exactly 5000 passes and 5001 is refused, with the length found put into the
        // message. size counts UTF-16 units, so a character outside the basic plane, such as an
        // emoji, counts as two.
        if (const qsizetype length = fieldText(h, u"TEKLIFACIK"_s).size(); length > LongDescriptionLimit)
            core::refuse(s, messages::LongDescription + QString::number(length) + messages::LongDescriptionEnd);
        const bool workflow = parameters::ApprovalWorkflow.read(s);
        // A limit of 0 or less means no limit, and the workflow forces that case. With a limit of
        // 15, a discount of 15 passes and 15.5 is refused.
        const int limit = workflow ? 0 : parameters::MaxDiscount.read(s);
        if (limit > 0 && fieldNumber(h, u"ISKYUZDETOP"_s) > limit)
            core::refuse(s, messages::DiscountLimit);
        if (workflow)
            checkWorkflow();
        const QString system = fieldText(h, u"SISNO"_s);
        if (!system.trimmed().isEmpty()
            && core::DegerAl(s, u"TEKNIKT"_s, u"SISNO"_s, SqlCondition::equals(u"SISNO"_s, system)).isEmpty())
            core::refuse(s, invoicing::messages::NoSuchSystem);
        core::abortUnless(core::ProjeNoKontrol(s, fieldNumber(h, u"PRJNO"_s)));
        // A line dataset that is not open counts as having no lines, and isActive is asked before
        // isEmpty for that reason.
        if (!l.isActive() || l.isEmpty())
            core::refuse(s, messages::NoLines);
    }

    /// A quotation closed as stored is refused, whatever the form loaded;
    /// only the people it was routed to change it once it has approval
    /// rows; a new one has none to test.
    void checkWorkflow()
    {
        if (isClosed(storedApprovalState(s, h).kapali))
            core::refuse(s, messages::ClosedRefused);
        // The personnel code is needed for new quotations too, so this test stands before the
        // early return for them; only the routing test is left out there.
        const QString personnel = core::PersKoduAl(s).trimmed();
        if (personnel.isEmpty())
            core::refuse(s, messages::NoPersonnelCard);
        if (h.state() == Dataset::State::Insert)
            return;
        // One query counts the approval rows and those among them that carry the user's code.
        // Three rows with none of his are refused, three with one of his pass. Without any rows
        // the SUM is null, but the count of 0 has already let the quotation through.
        platform::Query routed(s.DBConn, u"SELECT COUNT(*), SUM(CASE WHEN PKODU = :PKODU THEN 1 ELSE 0 END) FROM KAYITONAY "
                                         "WHERE DOSYA = 'TEKLIF' AND XWHERE = :XWHERE"_s);
        routed.exec({{u"PKODU"_s, personnel}, {u"XWHERE"_s, approvalKey(fieldNumber(h, u"FISNO"_s))}});
        if (routed.next() && routed.value(0).toInt() > 0 && routed.value(1).toInt() == 0)
            core::refuse(s, messages::NotRoutedToUser);
    }

    bool checkDocumentNumber()
    {
        const QString evrakNo = fieldText(h, u"EVRAKNO"_s);
        // A blank number skips both searches, the one among the revisions included, and counts as
        // nothing accepted.
        if (evrakNo.trimmed().isEmpty())
            return false;
        // The same parameter governs both duplicate tests below: it turns a refusal into a
        // question for each.
        const bool ask = documents::parameters::QuotationCopyKeepsNumber.read(s);
        const QVariant fisno = h.fieldByName(u"FISNO"_s).value();
        bool accepted = false;
        // A number the quotation proposed is taken again by the save when it is stored meanwhile.
        if (!proposal.holds(evrakNo, fisno)
            && core::documentNumberTaken(s.DBConn, u"TEKLIF"_s, u"EVRAKNO"_s, evrakNo, {u"FISNO"_s}, {}, {fisno})) {
            askOrRefuse(s, ask, messages::NumberTakenAsk, messages::NumberTaken);
            accepted = true;
        }
        // The quotation's own revisions are left out by FISNO, since they may well carry the same
        // number. Going on after this question does not set accepted: only a number found among
        // the stored quotations makes the result true, so callers must not read it as an answer to
        // either question.
        if (parameters::NumberAmongRevisions.read(s)
            && s.DBConn
                       .scalar(u"SELECT COUNT(*) FROM TEKLIF_LOG WHERE LOGTIP = 'R' AND EVRAKNO = :EVRAKNO AND FISNO <> :FISNO"_s,
                               {{u"EVRAKNO"_s, evrakNo}, {u"FISNO"_s, fisno}})
                       .toInt()
                   > 0)
            askOrRefuse(s, ask, messages::NumberAmongRevisionsAsk, messages::NumberAmongRevisions);
        return accepted;
    }

    void checkLines()
    {
        const bool stockRequired = parameters::LinesNeedStockCode.read(s);
        // A code or project found once is found for every line.
        QSet<QString> stocks;
        QSet<double> projects;
        // The field references are fetched once and read whatever record the dataset stands on, so
        // setRecNo has to come before each read.
        const platform::Field &stokkod = l.fieldByName(u"STOKKOD"_s);
        const platform::Field &prjno = l.fieldByName(u"PRJNO"_s);
        // Record numbers run from 1 to recordCount, and the starting one is kept because the loop
        // moves the dataset itself.
        const int current = l.recNo();
        for (int recNo = 1; recNo <= l.recordCount(); ++recNo) {
            // A refused line stays the current one.
            l.setRecNo(recNo);
            const QString stockCode = stokkod.asString();
            // A blank code is either refused or passed over without a lookup, as the parameter
            // says; it never enters the set.
            if (stockCode.trimmed().isEmpty()) {
                if (stockRequired)
                    core::refuse(s, messages::LineWithoutStockCode);
            } else if (!stocks.contains(stockCode)) {
                core::requireCode(s, u"STOK"_s, u"STOKKOD"_s, stockCode);
                stocks.insert(stockCode);
            }
            // Lines with the projects 7, 7 and 9 lead to two calls. A project of 0 is handed to
            // the check like any other value.
            if (const double project = prjno.asFloat(); !projects.contains(project)) {
                core::abortUnless(core::ProjeNoKontrol(s, project));
                projects.insert(project);
            }
        }
        l.setRecNo(current);
    }

    core::Session &s;
    Dataset &h;
    Dataset &l;
    const core::DocumentNumberProposal &proposal;
};

} // namespace

bool checkQuotationBeforeSave(core::Session &session, QuotationDocument &document)
{
    return QuotationChecks(session, document).run();
}

void checkQuotationRisk(core::Session &session, const QuotationDocument &document)
{
    const Dataset &h = document.teklif;
    // A quotation of any other kind leaves here without a risk check.
    if (fieldText(h, u"FISTURU"_s) == messages::Given)
        accounts::RiskKontrol(session, accounts::RiskDocument::Quotation, fieldText(h, u"KODU"_s), fieldNumber(h, u"GENTOP"_s),
                              0);
}

void checkFloorPrices(core::Session &session, QuotationDocument &document)
{
    const Dataset &h = document.teklif;
    Dataset &l = document.tekhar;
    // Everything that is not the given kind counts as incoming and returns just below, before any
    // line is visited.
    const QString direction = fieldText(h, u"FISTURU"_s) == messages::Given ? u"C"_s : u"G"_s;
    // The routine passes an incoming line, and every line with the check
    // off, unread: the setting is read once for the quotation.
    if (direction == QLatin1String("G") || stock::parameters::FloorPriceCheck.read(session) == core::CheckMode::Off)
        return;
    const QDate day = h.fieldByName(u"TARIH"_s).asDateTime().date();
    const int current = l.recNo();
    for (int recNo = 1; recNo <= l.recordCount(); ++recNo) {
        // The line has to be current before its fields are read, and after a refusal it stays
        // current, as in the checks before the save.
        l.setRecNo(recNo);
        core::abortUnless(stock::DipFiyatKontrol(session, fieldText(l, u"STOKKOD"_s), fieldText(l, u"DOVKOD"_s), direction,
                                                 fieldNumber(l, u"NETFIYAT"_s), fieldNumber(l, u"NETFIYATD"_s), day));
    }
    l.setRecNo(current);
}

} // namespace vexa::quotations
