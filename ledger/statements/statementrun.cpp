/*
 * Evaluates a statement template into one result dataset for each side, within one read-only
 * transaction. The template's header is checked first, then each side's rows are evaluated over
 * voucher lines and, if a past period was found, over its balances as well. Everything gathers in
 * a local run that is handed to the caller only at the end.
 */
#include "ledger/statements/statementrun.h"

#include "ledger/statements/evaluation.h"
#include "ledger/statements/pastperiodamounts.h"
#include "ledger/statements/statementtemplate.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

// Defined here, where MemoryDataset is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
StatementRun::~StatementRun() = default;

QPair<QDate, QDate> wholeMonths(const QDate &from, const QDate &to)
{
    const QDate first(from.year(), from.month(), 1);
    const QDate last(to.year(), to.month(), 1);
    // Going one month on and one day back finds the month's end whatever its length: 10 February
    // to 5 March gives 1 February to 31 March.
    return {first, last.addMonths(1).addDays(-1)};
}

void runStatement(platform::Database &db, const StatementRequest &request, StatementRun &run)
{
    const auto [from, to] = wholeMonths(request.from, request.to);
    platform::Transaction tx(db, platform::TransactionAccess::ReadOnly);
    platform::Query header(db, u"SELECT FISTURU, RAPORADI, DIPNOT FROM MHMALIM WHERE FISNO = :FISNO"_s);
    header.exec({{u"FISNO"_s, request.fisNo}});
    if (!header.next() || (request.kindChecked && header.text(u"FISTURU"_s) != request.kind))
        throw platform::UserError(u"Rapor tanımı bulunamadı"_s);
    // An exception further down leaves the caller's `run` as it was.
    StatementRun filled;
    filled.from = from;
    filled.to = to;
    filled.reportName = header.text(u"RAPORADI"_s);
    filled.footnote = header.text(u"DIPNOT"_s);

    VoucherLineAmounts amounts(db, from, to);
    std::unique_ptr<PastPeriodAmounts> past;
    if (request.pastPeriod != 0) {
        platform::Query period(db, u"SELECT BASTARIH, BITTARIH FROM MHGECMISM WHERE FISNO = :FISNO"_s);
        period.exec({{u"FISNO"_s, request.pastPeriod}});
        // When the past period is not found, `past` stays null and the statement runs without its
        // figures.
        if (period.next()) {
            filled.pastFrom = period.value(u"BASTARIH"_s).toDate();
            filled.pastTo = period.value(u"BITTARIH"_s).toDate();
            past = std::make_unique<PastPeriodAmounts>(db, request.pastPeriod);
        }
    }
    const QString pastColumns[] = {u"O1"_s, u"O2"_s, u"O3"_s};
    for (const QString &side : templateSides(request.kind)) {
        const QList<TemplateRow> rows = templateRows(db, request.fisNo, side);
        const QList<double> pastAmounts = past ? MaliTabloTutarlari(rows, *past) : QList<double>();
        auto result = std::make_unique<platform::MemoryDataset>();
        MaliTabloSonucAlanlari(*result);
        result->open();
        MaliTabloHesapla(rows, *result, request.level, amounts);
        if (past) {
            int index = 0;
            // `index` walks the template rows along with the result, which relies on the result
            // holding one row for each template row in the same order.
            for (result->first(); !result->eof(); result->next(), ++index) {
                const int column = MaliTabloSutunu(rows[index].GOSTERIM);
                // A row without a display column, or with a past amount of 0, leaves its O fields
                // untouched. Columns count from 1, hence the `column - 1` below.
                if (column == 0 || pastAmounts[index] == 0)
                    continue;
                result->edit();
                result->fieldByName(pastColumns[column - 1]).setValue(pastAmounts[index]);
                result->post();
            }
        }
        // Leaves the cursor at the start for whoever reads the result next.
        result->first();
        filled.sides.push_back(std::move(result));
    }
    tx.commit();
    // Copied member by member, because StatementRun cannot be assigned; the datasets are moved.
    run.from = filled.from;
    run.to = filled.to;
    run.pastFrom = filled.pastFrom;
    run.pastTo = filled.pastTo;
    run.reportName = filled.reportName;
    run.footnote = filled.footnote;
    run.sides = std::move(filled.sides);
}

} // namespace vexa::ledger::statements
