// A quotation's totals against the dataset work they cannot avoid, on
// SQLite and on PostgreSQL:
//
// - StokharuToplamal: a quotation of 1,000 lines in memory datasets
//   totalled by its own routine (every sum, share and rounding exact).
// - BareLoop: the same line fields read in the same walk, the header's
//   totals written, in plain doubles, and the routine's three parameters
//   read on the raw driver.
//
//     vexa_quotationtotals_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the grand total is the one the lines add up to.

#include "bench/benchmain.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "quotations/totals/quotationdatasets.h"

#include <QStringList>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::FieldType;
using platform::MemoryDataset;

namespace {

// Sizes the quotation and also feeds the items-processed count of both benchmarks, so their rates
// read as lines per second.
constexpr int Lines = 1000;

// Each name becomes a Float field of the lines and is read on every row by the bare loop. A name
// added here also needs a value in the Quotation constructor.
const QStringList LineReads{u"MIKTAR"_s,   u"FIYAT"_s,   u"TUTAR"_s,    u"TUTARTL"_s, u"NETTUTARD"_s,
                            u"ISKONTO"_s,  u"ISKONTO2"_s, u"ISKONTO3"_s, u"KDV"_s};
// Exactly 14 names, the size of the headerValues array in bareLoop: a fifteenth would write past
// its end. No name may also stand in HeaderTotals, since the constructor adds the fields of both
// lists to one dataset.
const QStringList HeaderReads{u"FISKONTO"_s,  u"FISKONTO2"_s,  u"FISKONTO3"_s, u"FISKONTO4"_s,
                              u"FISKONTO5"_s, u"SISKONTO"_s,   u"TAHKDVPAY"_s, u"TAHKDVPAYDA"_s,
                              u"FKDV"_s,      u"USDDOVKUR"_s,  u"EURODOVKUR"_s, u"STERLINDOVKUR"_s,
                              u"YENDOVKUR"_s, u"GENTOPC"_s};
const QStringList HeaderTotals{
    u"ISKYUZDETOP"_s, u"ISKYUZDE"_s,  u"ARATUTAR"_s,  u"ISKTUTAR"_s,  u"SATISKTUT"_s,   u"KDVTOP"_s,      u"TOPTUTAR"_s,
    u"KKDV"_s,        u"KDVTOP_1"_s,  u"KDVTOP_2"_s,  u"GENTOP"_s,    u"TEVKDVPAY"_s,   u"TEVKDVPAYDA"_s, u"TEVKDVTUTAR"_s,
    u"TAHKDVTUTAR"_s, u"TOPTUTAR1"_s, u"TOPTUTAR2"_s, u"TOPTUTAR3"_s, u"TOPTUTAR4"_s,   u"ISKTUTAR1"_s,   u"ISKTUTAR2"_s,
    u"ISKTUTAR3"_s,   u"ISKTUTAR4"_s, u"ARATUTAR1"_s, u"ARATUTAR2"_s, u"ARATUTAR3"_s,   u"ARATUTAR4"_s,   u"KDV1"_s,
    u"KDV2"_s,        u"KDV3"_s,      u"KDV4"_s,      u"GENTOP1"_s,   u"GENTOP2"_s,     u"GENTOP3"_s,     u"GENTOP4"_s};

/// A quotation of `Lines` lines at two rates, a fifth of them in dollars,
/// with cascaded line discounts, header discounts and withholding.
struct Quotation
{
    // Every value is derived from the line number, so both backends total an identical quotation.
    // Fields are added before each dataset is opened.
    Quotation()
    {
        for (const QString &name : LineReads)
            lines.addField(name, FieldType::Float);
        lines.addField(u"DOVKOD"_s, FieldType::Text, 3);
        lines.addField(u"STOKKOD"_s, FieldType::Text, 30);
        lines.open();
        for (int n = 0; n < Lines; ++n) {
            const bool dollars = n % 5 == 0;
            const double quantity = 1 + n % 7;
            const double price = 12.35 + (n % 97) * 0.1;
            const double amount = std::round(quantity * price * 100) / 100;
            lines.append();
            lines.fieldByName(u"STOKKOD"_s).setValue(QStringLiteral("S%1").arg(n));
            lines.fieldByName(u"MIKTAR"_s).setValue(quantity);
            lines.fieldByName(u"FIYAT"_s).setValue(price);
            lines.fieldByName(u"TUTAR"_s).setValue(amount);
            // The factor is the dollar rate 32.4567 times 100, so one rounding both converts and
            // cuts to two decimals. It must stay in step with USDDOVKUR in the header below.
            lines.fieldByName(u"TUTARTL"_s).setValue(dollars ? std::round(amount * 3245.67) / 100 : amount);
            // As the net distribution stores it: rounded.
            lines.fieldByName(u"NETTUTARD"_s).setValue(std::round(amount * 90) / 100);
            lines.fieldByName(u"DOVKOD"_s).setValue(dollars ? u"D"_s : u"TL"_s);
            // The periods 3 and 4 overlap at every twelfth line, which carries both discounts, 5
            // and 2.5; other lines have one or none.
            lines.fieldByName(u"ISKONTO"_s).setValue(n % 3 == 0 ? 5.0 : 0.0);
            lines.fieldByName(u"ISKONTO2"_s).setValue(n % 4 == 0 ? 2.5 : 0.0);
            lines.fieldByName(u"ISKONTO3"_s).setValue(0.0);
            lines.fieldByName(u"KDV"_s).setValue(n % 2 == 0 ? 20 : 10);
            lines.post();
        }
        for (const QString &name : HeaderReads + HeaderTotals)
            header.addField(name, FieldType::Float);
        header.addField(u"DOVKOD"_s, FieldType::Text, 3);
        header.addField(u"KODU"_s, FieldType::Text, 20);
        header.open();
        header.append();
        // Gives every numeric field a value first; the lines below then replace only the inputs
        // that matter. The row is left unposted.
        for (const QString &name : HeaderReads + HeaderTotals)
            header.fieldByName(name).setValue(0);
        header.fieldByName(u"FKDV"_s).setValue(20);
        header.fieldByName(u"FISKONTO"_s).setValue(3);
        header.fieldByName(u"FISKONTO2"_s).setValue(2);
        header.fieldByName(u"SISKONTO"_s).setValue(25);
        header.fieldByName(u"TAHKDVPAY"_s).setValue(5);
        header.fieldByName(u"TAHKDVPAYDA"_s).setValue(10);
        header.fieldByName(u"USDDOVKUR"_s).setValue(32.4567);
        header.fieldByName(u"DOVKOD"_s).setValue(u"TL"_s);
    }

    MemoryDataset header;
    MemoryDataset lines;
};

// What both benchmarks of one backend share: they work on the same header and lines, so each finds
// the totals the other wrote last.
struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        // Set before registerFor calls the routine for its check, which runs in this session.
        core::Formats &f = workstation.session.slot<core::Formats>();
        f.CarDecTeklif = 2;
        f.DovKod1 = u"TL"_s;
        f.DovKod2 = u"USD"_s;
        f.DovKod3 = u"EUR"_s;
        f.DovKod4 = u"GBP"_s;
    }
    bench::Workstation workstation;
    Quotation quotation;
};

void routine(benchmark::State &state, Runs &runs)
{
    // Nothing is reset between runs: each call totals the same lines again and overwrites the
    // header's totals.
    for (auto _ : state)
        quotations::stokharu_toplamal(runs.workstation.session, runs.quotation.header, runs.quotation.lines);
    state.SetItemsProcessed(state.iterations() * Lines);
}

/// The same walk with the same fields read and written, in plain doubles.
void bareLoop(benchmark::State &state, Runs &runs)
{
    MemoryDataset &lines = runs.quotation.lines;
    MemoryDataset &header = runs.quotation.header;
    // Opened outside the timed loop, so only the parameter reads themselves are measured.
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state) {
        // The routine reads its three parameters at every call.
        for (const QString &parameter : {u"ISKKUMULATIF"_s, u"TOPSIPISKFLD"_s, u"KARTISKFLD"_s})
            raw.readAll(u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s,
                        {{u"PARKOD"_s, parameter}});
        double headerValues[14];
        for (int i = 0; i < HeaderReads.size(); ++i)
            headerValues[i] = header.fieldByName(HeaderReads[i]).asFloat();
        double sum = 0;
        {
            // Held for this block only, so it ends before the header's totals are written.
            const platform::HeldControls held(lines);
            const platform::Bookmark place = lines.bookmark();
            // Looked up once per walk: a field gives the value of the row the cursor is on, so the
            // pointers serve all rows.
            QList<const platform::Field *> fields;
            for (const QString &name : LineReads)
                fields << &lines.fieldByName(name);
            const platform::Field &currency = lines.fieldByName(u"DOVKOD"_s);
            for (lines.first(); !lines.eof(); lines.next()) {
                for (const platform::Field *field : std::as_const(fields))
                    sum += field->asFloat();
                // Adding the text's length puts the currency read to use: 1 for "D", 2 for "TL".
                sum += double(currency.asString().size());
            }
            lines.gotoBookmark(place);
        }
        // The header is never posted here, so it is normally still being edited from an earlier
        // run.
        if (!header.isEditing())
            header.edit();
        // One meaningless value goes into all the totals; only the cost of writing them counts. It
        // uses the sum, so the reads above have a result that is needed.
        for (const QString &name : HeaderTotals)
            header.fieldByName(name).setValue(sum + headerValues[0]);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    MemoryDataset &header = runs->quotation.header;
    // Run once untimed, so that a wrong total stops the program before anything is registered.
    quotations::stokharu_toplamal(runs->workstation.session, header, runs->quotation.lines);
    const double total = header.fieldByName(u"ARATUTAR"_s).asFloat() + header.fieldByName(u"TAHKDVTUTAR"_s).asFloat()
                         + header.fieldByName(u"KDVTOP_2"_s).asFloat();
    const double grand = header.fieldByName(u"GENTOP"_s).asFloat();
    // Half a cent of tolerance absorbs the error of adding doubles. The test for a positive total
    // is needed because the header starts at zero, and a routine that wrote nothing would pass the
    // comparison with 0 against 0.
    if (std::abs(total - grand) > 0.005 || grand <= 0)
        qFatal("%s: the subtotal and the collected VAT make %.2f, the grand total is %.2f", backend, total, grand);

    bench::registerTimed(backend, runs,
                         {
                             {"QuotationTotals/BareLoop", bareLoop},
                             {"QuotationTotals/StokharuToplamal", routine},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    // No rows are created, since the quotation lives in memory; the database serves the session
    // and the reads of PARL.
    return bench::runOnBothBackends(argc, argv, [](Database &) {}, registerFor, bench::FirmContent::Schema);
}
