/*
 * Times a board's reload through the framework and the same panels' SELECTs on the raw driver.
 * Each function compares what came out with a count from the caller and marks the run as failed
 * when they differ, so a fast but incomplete run gives no figure.
 */
#include "bench/boardreload.h"

#include "bench/rawstatements.h"
#include "framework/boards/boardwindow.h"
#include "framework/boards/tvexaekip5.h"
#include "platform/data/querydataset.h"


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
    // Counted after the loop, hence untimed, and from the last reload alone.
    int listed = 0;
    for (framework::TVexaEkip5 *panel : board.columnPanels())
        listed += panel->DataSet().recordCount();
    if (listed != rows)
        state.SkipWithError("the panels did not list every row");
}

void runBareSelects(benchmark::State &state, const platform::Database &db,
                    const std::vector<framework::SqlStatement> &statements, const QString &keyColumn, int rows)
{
    RawConnection raw(db);
    std::vector<RawRows> panels(statements.size());
    int read = 0;
    for (auto _ : state) {
        read = 0;
        for (std::size_t p = 0; p < statements.size(); ++p) {
            const framework::SqlStatement &statement = statements[p];
            RawRows &panel = panels[p];
            panel.clear();
            raw.run(statement.sql, statement.params, [&](const RawRow &row) {
                // `read` grows only after a statement is done, so this checks the rows of the
                // first statement that returns some; later statements go unchecked and cost no
                // lookup.
                if (read == 0 && row.indexOf(keyColumn) < 0)
                    qFatal("the SELECT gives no %s", qPrintable(keyColumn));
                panel.add(row);
            });
            read += panel.size();
            benchmark::DoNotOptimize(panel);
        }
    }
    if (read != rows)
        state.SkipWithError("the SELECTs did not read every row");
}

} // namespace vexa::bench
