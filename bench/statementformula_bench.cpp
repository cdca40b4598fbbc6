// The statement rows' formula parser against the same expressions written
// out in C++: the formulas of the default income-statement and
// cost-of-sales templates, a thousand times over, their references read
// from the same table of a side's amounts by report code.
//
//     vexa_statementformula_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both give the same sum.

#include "bench/benchmain.h"
#include "ledger/statements/formula.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vexa;

namespace {

constexpr int Repeats = 1000;

/// A side's amounts by report code, as the evaluation keeps them.
struct Side
{
    // The codes run "1" to "10", then "1.1" to "1.4", and the one at place i gets 1000 / (i + 3):
    // "1" is 333.33, "2" is 250 and "1.1", at place 10, is 76.92. No two amounts are equal, so a
    // reference read as another code shows in the sum.
    Side()
    {
        for (int i = 1; i <= 10; ++i)
            codes << QString::number(i);
        for (int i = 1; i <= 4; ++i)
            codes << u"1.%1"_s.arg(i);
        for (qsizetype i = 0; i < codes.size(); ++i)
            amounts.insert(QStringView(codes[i]), 1000.0 / double(i + 3));
    }

    // A code that is not in the table counts as 0, the default of QHash::value.
    double operator()(QStringView code) const { return amounts.value(code); }

    // Owns the text that the keys of amounts are views of, so these strings must stay unchanged
    // for as long as the table is read.
    QStringList codes;
    QHash<QStringView, double> amounts;
};

const QStringList Formulas{u"[1]-[2]"_s,
                           u"[1]-[2]-[3]"_s,
                           u"[1]-[2]-[3]-[4]"_s,
                           u"[1]-[2]-[3]-[4]+[5]-[6]-[7]"_s,
                           u"[1]-[2]-[3]-[4]+[5]-[6]-[7]+[8]-[9]"_s,
                           u"[1]-[2]-[3]-[4]+[5]-[6]-[7]+[8]-[9]-[10]"_s,
                           u"[1.1]+[1.2]+[1.3]+[1.4]"_s,
                           u"[2]"_s};

// Hands all eight formula texts to FormulHesapla a thousand times, 8000 evaluations a call; the
// callback that resolves references is built once, outside the loop.
double parsed(const Side &side)
{
    const ledger::statements::FormulaReference reference = [&](QStringView code) { return side(code); };
    double sum = 0;
    for (int n = 0; n < Repeats; ++n)
        for (const QString &formula : Formulas)
            sum += ledger::statements::FormulHesapla(formula, reference);
    return sum;
}

double handWritten(const Side &side)
{
    const auto v = [&](QStringView code) { return side(code); };
    double sum = 0;
    // One line for each entry of Formulas, in the same order; a change to one has to be made in
    // the other, or the two sums drift apart.
    for (int n = 0; n < Repeats; ++n) {
        sum += v(u"1") - v(u"2");
        sum += v(u"1") - v(u"2") - v(u"3");
        sum += v(u"1") - v(u"2") - v(u"3") - v(u"4");
        sum += v(u"1") - v(u"2") - v(u"3") - v(u"4") + v(u"5") - v(u"6") - v(u"7");
        sum += v(u"1") - v(u"2") - v(u"3") - v(u"4") + v(u"5") - v(u"6") - v(u"7") + v(u"8") - v(u"9");
        sum += v(u"1") - v(u"2") - v(u"3") - v(u"4") + v(u"5") - v(u"6") - v(u"7") + v(u"8") - v(u"9") - v(u"10");
        sum += v(u"1.1") + v(u"1.2") + v(u"1.3") + v(u"1.4");
        sum += v(u"2");
    }
    return sum;
}

void parser(benchmark::State &state, Side &side)
{
    // DoNotOptimize keeps the sum in use, so that the compiler cannot drop the work being timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(parsed(side));
}

void bare(benchmark::State &state, Side &side)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(handWritten(side));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto side = std::make_shared<Side>();
    // Checked before anything is registered, so a mismatch ends the program without timings. One
    // pass sums to about -984.06 and a thousand to about -984061, which puts the tolerance near
    // 0.98; as the sum is negative, the bound needs its own std::abs.
    if (std::abs(parsed(*side) - handWritten(*side)) > 1e-6 * std::abs(handWritten(*side))) {
        std::fprintf(stderr, "the parsed formulas' sum %f is not the written-out one's %f\n", parsed(*side),
                     handWritten(*side));
        std::abort();
    }
    bench::registerTimed("Memory", side,
                         {{"StatementFormula/HandWritten", bare}, {"StatementFormula/Parser", parser}},
                         benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();
    benchmark::Shutdown();
    return 0;
}
