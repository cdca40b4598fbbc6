#include "bench/boardreload.h"

#include "bench/barequery.h"
#include "framework/boards/boardwindow.h"
#include "framework/boards/tvexaekip5.h"
#include "platform/data/querydataset.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace vexa::bench {

void openBoardSet(benchmark::State &state, framework::BoardWindow &board, int panels)
{
    board.setScreenSet(u"Genel"_s);
    board.EkranAc();
    if (board.columnPanels().size() != panels)
        state.SkipWithError("the set did not open its panels");
}

void reloadBoard(benchmark::State &state, framework::BoardWindow &board, int rows)
{
    for (auto _ : state)
        board.EkipAc2();
    int listed = 0;
    for (framework::TVexaEkip5 *panel : board.columnPanels())
        listed += panel->DataSet().recordCount();
    if (listed != rows)
        state.SkipWithError("the panels did not list every row");
}

void runBareSelects(benchmark::State &state, const platform::Database &db,
                    const std::vector<framework::SqlStatement> &statements, const QString &keyColumn, int rows)
{
    struct Bare
    {
        QSqlQuery query;
        platform::SqlParams params;
    };
    std::vector<Bare> bare;
    for (const framework::SqlStatement &statement : statements)
        bare.push_back({preparedBare(db, statement.sql), statement.params});
    int read = 0;
    for (auto _ : state) {
        read = 0;
        for (Bare &b : bare) {
            execBare(b.query, b.params, db, keyColumn);
            const int columns = b.query.record().count();
            while (b.query.next()) {
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(b.query.value(c));
                ++read;
            }
            b.query.finish();
        }
    }
    if (read != rows)
        state.SkipWithError("the SELECTs did not read every row");
}

} // namespace vexa::bench
