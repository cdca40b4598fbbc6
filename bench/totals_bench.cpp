// The document-totals engine against the dataset work it cannot avoid, on
// SQLite and on PostgreSQL:
//
// - FisHesapla: a document of 1,000 lines in memory datasets totalled
//   through the engine (every quantity, price, discount and sum exact),
//   its document discount changed before each run so that every line's
//   figures change.
// - BareLoop: the same datasets walked the same way with the same fields
//   read and written in plain doubles (each line put into edit and posted,
//   the header's totals set), with no arithmetic to speak of, and the
//   engine's one statement (the expenses parameter) on the raw driver.
//
//     vexa_totals_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the engine's grand total is the one the lines add
// up to.

#include "bench/benchmain.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "invoicing/totals/datasettotals.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"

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

constexpr int Lines = 1000;

const QStringList LineNumbers{u"MIKTAR"_s,   u"FIYAT"_s,    u"TUTAR"_s,     u"DOVKUR"_s,   u"TUTARTL"_s,
                              u"ISKONTO"_s,  u"ISKONTO2"_s, u"ISKONTO3"_s,  u"INDIRIM"_s,  u"INDIRIMD"_s,
                              u"NETTUTAR"_s, u"NETTUTARD"_s, u"NETFIYAT"_s, u"NETFIYATD"_s};
const QStringList HeaderTotals{
    u"TOPTUTAR"_s,  u"SATISKTUT"_s, u"ISKYUZDE"_s,  u"ISKTUTAR"_s,  u"ARATUTAR"_s,    u"FKDV"_s,        u"KKDV"_s,
    u"KDVTOP"_s,    u"KDVTOP_1"_s,  u"KDVTOP_2"_s,  u"GENTOP"_s,    u"GENTOPC"_s,     u"TEVKDVPAY"_s,   u"TEVKDVPAYDA"_s,
    u"TEVKDVTUTAR"_s, u"TAHKDVTUTAR"_s, u"TOPTUTAR1"_s, u"TOPTUTAR2"_s, u"TOPTUTAR3"_s, u"TOPTUTAR4"_s, u"ISKTUTAR1"_s,
    u"ISKTUTAR2"_s, u"ISKTUTAR3"_s, u"ISKTUTAR4"_s, u"ARATUTAR1"_s, u"ARATUTAR2"_s,   u"ARATUTAR3"_s,   u"ARATUTAR4"_s,
    u"KDV1"_s,      u"KDV2"_s,      u"KDV3"_s,      u"KDV4"_s,      u"GENTOP1"_s,     u"GENTOP2"_s,     u"GENTOP3"_s,
    u"GENTOP4"_s};
const QStringList HeaderReads{u"MASRAF1"_s,  u"MASRAF2"_s,  u"FISKONTO"_s, u"FISKONTO2"_s,   u"FISKONTO3"_s, u"FISKONTO4"_s,
                              u"FISKONTO5"_s, u"SISKONTO"_s, u"KDVFARK"_s,  u"KDVFARK2"_s,    u"TAHKDVPAY"_s, u"TAHKDVPAYDA"_s,
                              u"KKEG1"_s,    u"KKEG2"_s,    u"KKEG3"_s,    u"KKEA1"_s};

/// A document of `Lines` lines of two rates, some in dollars, with line
/// and document discounts and expenses.
struct Document
{
    Document()
    {
        for (const QString &name : LineNumbers)
            lines.addField(name, FieldType::Float);
        lines.addField(u"DOVKOD"_s, FieldType::Text, 3);
        lines.addField(u"KDV"_s, FieldType::Integer);
        lines.addField(u"STOKKOD"_s, FieldType::Text, 30);
        lines.open();
        for (int n = 0; n < Lines; ++n) {
            lines.append();
            for (const QString &name : LineNumbers)
                lines.fieldByName(name).setValue(0);
            const bool dollars = n % 5 == 0;
            lines.fieldByName(u"STOKKOD"_s).setValue(QStringLiteral("S%1").arg(n));
            lines.fieldByName(u"MIKTAR"_s).setValue(1 + n % 7);
            lines.fieldByName(u"FIYAT"_s).setValue(12.35 + (n % 97) * 0.1);
            lines.fieldByName(u"DOVKUR"_s).setValue(dollars ? 32.4567 : 0.0);
            lines.fieldByName(u"DOVKOD"_s).setValue(dollars ? u"USD"_s : u"TL"_s);
            lines.fieldByName(u"ISKONTO"_s).setValue(n % 3 == 0 ? 5.0 : 0.0);
            lines.fieldByName(u"ISKONTO2"_s).setValue(n % 4 == 0 ? 2.5 : 0.0);
            lines.fieldByName(u"KDV"_s).setValue(n % 2 == 0 ? 20 : 10);
            lines.post();
        }
        for (const QString &name : HeaderReads + HeaderTotals)
            header.addField(name, FieldType::Float);
        header.addField(u"DOVKOD"_s, FieldType::Text, 3);
        header.open();
        header.append();
        for (const QString &name : HeaderReads + HeaderTotals)
            header.fieldByName(name).setValue(0);
        header.fieldByName(u"MASRAF1"_s).setValue(150);
        header.fieldByName(u"FISKONTO"_s).setValue(3);
        header.fieldByName(u"SISKONTO"_s).setValue(25);
        header.fieldByName(u"DOVKOD"_s).setValue(u"TL"_s);
    }

    MemoryDataset header;
    MemoryDataset lines;
};

/// The state of one backend's runs.
struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        core::Formats &f = workstation.session.slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        f.DovKod2 = u"USD"_s;
        f.DovKod3 = u"EUR"_s;
        f.DovKod4 = u"GBP"_s;
    }
    bench::Workstation workstation;
    Document document;
};

/// The document discount of each run, 3 % and 4 % by turns: every line's
/// share of it changes, so that every run writes every line (the engine
/// leaves a line whose figures stand).
void turnDiscount(MemoryDataset &header, int &run)
{
    if (!header.isEditing())
        header.edit();
    header.fieldByName(u"FISKONTO"_s).setValue(++run % 2 == 0 ? 3 : 4);
}

void engine(benchmark::State &state, Runs &runs)
{
    int run = 0;
    for (auto _ : state) {
        turnDiscount(runs.document.header, run);
        invoicing::FisHesapla(runs.workstation.session, runs.document.header, runs.document.lines, 20, u"04"_s);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

/// The same walk with the same fields read and written, in plain doubles.
void bareLoop(benchmark::State &state, Runs &runs)
{
    MemoryDataset &lines = runs.document.lines;
    MemoryDataset &header = runs.document.header;
    bench::RawConnection raw(runs.workstation.session.DBConn);
    int run = 0;
    for (auto _ : state) {
        turnDiscount(header, run);
        // The engine reads the expenses parameter at every call.
        benchmark::DoNotOptimize(raw.readAll(u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s,
                                            {{u"PARKOD"_s, u"MASRAFKDV"_s}}));
        double headerValues[16];
        for (int i = 0; i < HeaderReads.size(); ++i)
            headerValues[i] = header.fieldByName(HeaderReads[i]).asFloat();
        double sum = 0;
        {
            const platform::HeldControls held(lines);
            const platform::Bookmark place = lines.bookmark();
            platform::Field &quantity = lines.fieldByName(u"MIKTAR"_s);
            platform::Field &price = lines.fieldByName(u"FIYAT"_s);
            platform::Field &rate = lines.fieldByName(u"DOVKUR"_s);
            platform::Field &d1 = lines.fieldByName(u"ISKONTO"_s);
            platform::Field &d2 = lines.fieldByName(u"ISKONTO2"_s);
            platform::Field &d3 = lines.fieldByName(u"ISKONTO3"_s);
            platform::Field &currency = lines.fieldByName(u"DOVKOD"_s);
            platform::Field &vat = lines.fieldByName(u"KDV"_s);
            // The quantity and the price go back as they were read, the
            // amounts the engine computes get one product.
            QList<platform::Field *> written;
            for (const QString &name : LineNumbers)
                if (name != u"DOVKUR"_s && name != u"MIKTAR"_s && name != u"FIYAT"_s && !name.startsWith(u"ISKONTO"_s))
                    written << &lines.fieldByName(name);
            QList<double> read;
            read.reserve(Lines * 8);
            for (lines.first(); !lines.eof(); lines.next()) {
                read << quantity.asFloat() << price.asFloat() << rate.asFloat() << d1.asFloat() << d2.asFloat()
                     << d3.asFloat() << double(vat.asInteger()) << double(currency.asString().size());
            }
            int i = 0;
            for (lines.first(); !lines.eof(); lines.next(), i += 8) {
                lines.edit();
                quantity.setValue(read[i]);
                price.setValue(read[i + 1]);
                const double amount = read[i] * read[i + 1];
                for (platform::Field *field : std::as_const(written))
                    field->setValue(amount);
                lines.post();
                sum += amount * read[i + 6];
            }
            lines.gotoBookmark(place);
        }
        if (!header.isEditing())
            header.edit();
        for (const QString &name : HeaderTotals)
            header.fieldByName(name).setValue(sum + headerValues[0]);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    invoicing::FisHesapla(runs->workstation.session, runs->document.header, runs->document.lines, 20, u"04"_s);
    double net = 0;
    for (runs->document.lines.first(); !runs->document.lines.eof(); runs->document.lines.next())
        net += runs->document.lines.fieldByName(u"NETTUTAR"_s).asFloat();
    const double subtotal = runs->document.header.fieldByName(u"ARATUTAR"_s).asFloat();
    if (std::abs(net + 150 - subtotal) > 0.005)
        qFatal("%s: the lines' net amounts and the expenses make %.2f, the subtotal is %.2f", backend, net + 150, subtotal);

    bench::registerTimed(backend, runs, {{"Totals/BareLoop", bareLoop}, {"Totals/FisHesapla", engine}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, [](Database &) {}, registerFor, bench::FirmContent::Schema);
}
