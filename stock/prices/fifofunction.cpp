#include "stock/prices/fifofunction.h"

#include "platform/db/connectionsetup.h"
#include "platform/db/database.h"
#include "platform/db/keptstatements.h"
#include "stock/prices/fifowalk.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::stock {

namespace {

// Parameters of the SQLite statements: ?1 stock, ?2 depot, ?3 shelf,
// ?4 currency, ?5 day, ?6 line key, ?7 period start, ?8 period end.
#define FIFO_ROWS "FROM STOKHAR_M_VIEW WHERE STOKKOD = ?1 AND (?2 = '' OR DEPOKOD = ?2) AND (?3 = '' OR RAFKODU = ?3) "
#define FIFO_CONVERTED(amount) "CASE WHEN ?4 = '' THEN " amount " ELSE paracevir(DOVKOD, ?4, TARIH, " amount ") END"
#define FIFO_UNITS "COALESCE(MIKTAR * BCARPAN, 0)"
#define FIFO_UNITS_IF(condition) "CASE WHEN " condition " THEN " FIFO_UNITS " END"

// One read of the stock's lines, in the order of its index and keys: per
// line what it adds to the walk's two sums (NULL: nothing), and its units
// and converted unit price when it is a layer. The sums: what a walk skips
// and what it takes, or with DEVIR "D" what it skips and the entries' value.
const char *const LineSums = FIFO_UNITS_IF("GC = 'C' AND FISNO > 0 AND (TARIH < ?5 OR (TARIH = ?5 AND REFNO < ?6))") ", "
                             FIFO_UNITS_IF("GC = 'C' AND REFNO = ?6");
const char *const PeriodSums = FIFO_UNITS_IF("GC = 'C' AND FISNO > 0 AND TARIH < ?7") ", "
                               FIFO_UNITS_IF("GC = 'C' AND FISNO > 0 AND TARIH >= ?7 AND TARIH <= ?8");
const char *const DaySums = FIFO_UNITS_IF("GC = 'C' AND FISNO > 0 AND TARIH < ?5") ", "
                            "CASE WHEN GC = 'G' AND FISNO > 0 AND TARIH <= ?5 THEN " FIFO_CONVERTED("NETTUTARD2") " END";
// The layers: purchases and productions, oldest first (FIFO) or those of
// slips up to the day, newest first, which is the same order reversed as
// REFNO is a line's key.
#define FIFO_KIND "GC = 'G' AND FISTURU IN ('Alış', 'Üretim işlem') AND "
const char *const FifoLayers = FIFO_KIND "(TARIH < ?5 OR (TARIH = ?5 AND (?6 = 0 OR REFNO <= ?6)))";
const char *const NewestLayers = FIFO_KIND "FISNO > 0 AND TARIH <= ?5";

enum class Sums { Line, Period, Day };

/// The statement of one kind of sums and of layers.
QByteArray linesSql(Sums sums, bool newest)
{
    const char *const sumColumns[] = {LineSums, PeriodSums, DaySums};
    const QByteArray layer = newest ? NewestLayers : FifoLayers;
    // A layer's price is read only with its units: paracevir runs for the layers alone. The lines
    // come in the index's order, by TARIH; the program orders a day's layers by REFNO, which
    // spares the statement a sort of every line.
    return QByteArray("SELECT ") + sumColumns[int(sums)] + ", CASE WHEN " + layer + " THEN " FIFO_UNITS
           " END, CASE WHEN ?4 = '' THEN NETFIYATD2 WHEN " + layer + " THEN paracevir(DOVKOD, ?4, TARIH, NETFIYATD2) END, "
           "TARIH, REFNO " FIFO_ROWS "ORDER BY TARIH";
}

/// A layer with its place: the run of lines of one TARIH it is in, its REFNO.
struct PlacedLayer
{
    int day = 0;
    double refno = 0;
    FifoLayer layer;
};

/// Tells the runs of equal TARIH apart as the statement orders them: a
/// number equals a number of the same value, a text the same bytes.
class DayRuns
{
public:
    /// The run of `value`, the next line's TARIH.
    int runOf(sqlite3_value *value)
    {
        const int type = sqlite3_value_type(value);
        const bool number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
        bool same = m_lines > 0 && number == m_number && (type == SQLITE_NULL) == m_null;
        if (same && number)
            same = sqlite3_value_double(value) == m_value;
        else if (same && !m_null) {
            const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
            same = std::string_view(bytes ? bytes : "", std::size_t(sqlite3_value_bytes(value))) == m_bytes;
        }
        ++m_lines;
        if (same)
            return m_run;
        m_number = number;
        m_null = type == SQLITE_NULL;
        if (number) {
            m_value = sqlite3_value_double(value);
        } else if (!m_null) {
            const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
            m_bytes.assign(bytes ? bytes : "", std::size_t(sqlite3_value_bytes(value)));
        }
        return ++m_run;
    }

private:
    int m_lines = 0;
    int m_run = 0;
    bool m_number = false;
    bool m_null = false;
    double m_value = 0;
    std::string m_bytes;
};

platform::KeptStatements keptStatements;

/// The kept statement of the call's kind, bound to its arguments; reset
/// and unbound when it goes.
class LineRead
{
public:
    LineRead(sqlite3 *db, Sums sums, bool newest, sqlite3_value **argv)
    {
        static const QByteArray sql[] = {linesSql(Sums::Line, false),   linesSql(Sums::Line, true),
                                         linesSql(Sums::Period, false), linesSql(Sums::Period, true),
                                         linesSql(Sums::Day, false),    linesSql(Sums::Day, true)};
        const std::size_t slot = std::size_t(sums) * 2 + (newest ? 1 : 0);
        m_statement = keptStatements.statement(db, slot, sql[slot]);
        if (!m_statement)
            return;
        // The function's arguments by their place: 0 stock, 1 day, 4 line
        // key, 6 and 7 the period, 8 depot, 9 shelf, 10 currency.
        const int argument[] = {0, 8, 9, 10, 1, 4, 6, 7};
        const int count = sqlite3_bind_parameter_count(m_statement);
        for (int i = 0; i < count && i < 8; ++i) {
            sqlite3_value *value = argv[argument[i]];
            if (sqlite3_value_type(value) == SQLITE_NULL && i != 4 && i != 6 && i != 7)
                sqlite3_bind_text(m_statement, i + 1, "", 0, SQLITE_STATIC);
            else
                sqlite3_bind_value(m_statement, i + 1, value);
        }
    }
    ~LineRead()
    {
        if (!m_statement)
            return;
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    LineRead(const LineRead &) = delete;
    LineRead &operator=(const LineRead &) = delete;

    bool ok() const { return m_statement != nullptr; }
    bool next() { return sqlite3_step(m_statement) == SQLITE_ROW; }
    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    double number(int column) const { return sqlite3_column_double(m_statement, column); }
    sqlite3_value *value(int column) const { return sqlite3_column_value(m_statement, column); }

private:
    sqlite3_stmt *m_statement = nullptr;
};

void fifoOrtFiyat(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3 *db = sqlite3_context_db_handle(context);
    const platform::NestedStatementScope nested;
    const auto text = [argv](int i) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
        return QByteArray(t ? t : "");
    };
    const QByteArray devir = text(5);
    const bool newest = text(2) != "F";
    double sums[2] = {0, 0};
    std::vector<PlacedLayer> placed;
    {
        LineRead lines(db, devir == "C" ? Sums::Period : devir == "D" ? Sums::Day : Sums::Line, newest, argv);
        if (!lines.ok()) {
            sqlite3_result_error(context, sqlite3_errmsg(db), -1);
            return;
        }
        DayRuns days;
        while (lines.next()) {
            for (int i = 0; i < 2; ++i)
                if (!lines.isNull(i))
                    sums[i] += lines.number(i);
            const int day = days.runOf(lines.value(4));
            if (!lines.isNull(2))
                placed.push_back({day, lines.number(5), {lines.number(2), lines.number(3)}});
        }
    }
    std::sort(placed.begin(), placed.end(), [](const PlacedLayer &a, const PlacedLayer &b) {
        return a.day != b.day ? a.day < b.day : a.refno < b.refno;
    });
    std::vector<FifoLayer> layers;
    layers.reserve(placed.size());
    for (const PlacedLayer &p : placed)
        layers.push_back(p.layer);
    if (newest)
        std::reverse(layers.begin(), layers.end());
    const double alreadyIssued = sums[0];
    if (devir == "D") {
        sqlite3_result_double(context, sums[1] - fifoWalk(layers, alreadyIssued, 0).consumedCost);
        return;
    }
    sqlite3_result_double(context, fifoWalk(layers, alreadyIssued, sums[1]).issuedCost);
}

void registerOn(platform::Database &db)
{
    if (sqlite3 *connection = platform::sqliteConnection(db))
        sqlite3_create_function_v2(connection, "FIFO_OrtFiyat", 11, SQLITE_UTF8, nullptr, fifoOrtFiyat, nullptr, nullptr,
                                   nullptr);
}

void finalizeOn(platform::Database &db)
{
    if (sqlite3 *connection = platform::sqliteConnection(db))
        keptStatements.release(connection);
}

// The same walk in the server's own language, over one read of the stock's
// lines as on SQLite: the layers gathered oldest first, walked one by one,
// a layer examined again when the units already issued end inside it.
// Every compare of a code column is a case-folding one (a conversion
// through ICU each time): the statement tells each line's direction once,
// and takes the spellings the program writes by their text before it
// folds any other. Its plan does not depend on the arguments: it is made
// once, not again for each call.
const QString PostgresFunction = QStringLiteral(R"(CREATE OR REPLACE FUNCTION FIFO_OrtFiyat(p_stokkod text, p_tarih timestamp,
  p_fifo_ort text, p_giriscikis text, p_fisno double precision, p_devir text, p_bastar timestamp, p_bittar timestamp,
  p_depokod text, p_rafkodu text, p_dovkod text)
RETURNS double precision LANGUAGE plpgsql STABLE SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_stok citext;
  v_depo citext;
  v_raf citext;
  v_doviz text;
  v_tumdepo boolean;
  v_tumraf boolean;
  v_miktar double precision;
  v_miktar2 double precision;
  v_tut double precision;
  v_kalan double precision;
  v_smiktar double precision;
  v_fiyat double precision;
  v_toptutar double precision;
  v_tut2 double precision;
  v_topla boolean;
  v_dur boolean;
  v_katmanlar double precision[];
  v_i integer;
  v_son integer;
  v_adim integer;
BEGIN
  -- As the columns' own type, so that the lines are found through their index.
  v_stok = p_stokkod;
  v_depo = COALESCE(p_depokod, '');
  v_raf = COALESCE(p_rafkodu, '');
  v_doviz = COALESCE(p_dovkod, '');
  v_tumdepo = v_depo = '';
  v_tumraf = v_raf = '';
  v_miktar2 = 0;
  v_tut = 0;
  -- The sums and the layers (units and converted unit price, by date and key) in one read.
  SELECT COALESCE(SUM(H.MIKTAR) FILTER (WHERE H.YON = 'C' AND H.FISNO > 0 AND CASE p_devir
           WHEN 'C' THEN H.TARIH < p_bastar
           WHEN 'D' THEN H.TARIH < p_tarih
           ELSE H.TARIH < p_tarih OR (H.TARIH = p_tarih AND H.REFNO < p_fisno) END), 0),
         COALESCE(SUM(H.MIKTAR) FILTER (WHERE H.YON = 'C' AND CASE p_devir
           WHEN 'C' THEN H.FISNO > 0 AND H.TARIH >= p_bastar AND H.TARIH <= p_bittar
           WHEN 'D' THEN false
           ELSE H.REFNO = p_fisno END), 0),
         COALESCE(SUM(CASE WHEN v_doviz = '' THEN H.NETTUTARD2 ELSE paracevir(H.DOVKOD, v_doviz, H.TARIH, H.NETTUTARD2) END)
           FILTER (WHERE p_devir = 'D' AND H.YON = 'G' AND H.FISNO > 0 AND H.TARIH <= p_tarih), 0),
         array_agg(ARRAY[H.MIKTAR,
                         CASE WHEN v_doviz = '' THEN H.NETFIYATD2 ELSE paracevir(H.DOVKOD, v_doviz, H.TARIH, H.NETFIYATD2) END]
                   ORDER BY H.TARIH, H.REFNO)
           FILTER (WHERE H.YON = 'G'
             AND (H.FISTURU::text IN ('Alış', 'Üretim işlem') OR H.FISTURU IN ('Alış', 'Üretim işlem'))
             AND ((p_fifo_ort = 'F' AND (H.TARIH < p_tarih OR (H.TARIH = p_tarih AND (p_fisno = 0 OR H.REFNO <= p_fisno))))
               OR (p_fifo_ort <> 'F' AND H.FISNO > 0 AND H.TARIH <= p_tarih)))
    INTO v_miktar, v_miktar2, v_tut, v_katmanlar
    FROM (SELECT COALESCE(MIKTAR * BCARPAN, 0) AS MIKTAR, NETFIYATD2, NETTUTARD2, DOVKOD, TARIH, REFNO, FISNO, FISTURU,
                 CASE GC::text WHEN 'G' THEN 'G' WHEN 'C' THEN 'C'
                   ELSE CASE WHEN GC = 'G' THEN 'G' WHEN GC = 'C' THEN 'C' END END AS YON
            FROM STOKHAR_M_VIEW
           WHERE STOKKOD = v_stok AND (v_tumdepo OR DEPOKOD = v_depo) AND (v_tumraf OR RAFKODU = v_raf)
          OFFSET 0) H;
  v_kalan = v_miktar;
  v_toptutar = 0;
  v_tut2 = 0;
  v_topla = false;
  v_dur = false;
  -- The newest first unless FIFO: the order reversed, as REFNO is a line's key.
  v_son = COALESCE(array_length(v_katmanlar, 1), 0);
  IF p_fifo_ort = 'F' THEN
    v_i = 1;
    v_adim = 1;
  ELSE
    v_i = v_son;
    v_adim = -1;
  END IF;
  WHILE v_i >= 1 AND v_i <= v_son LOOP
    v_smiktar = v_katmanlar[v_i][1];
    v_fiyat = v_katmanlar[v_i][2];
    LOOP
      IF v_smiktar <= v_kalan THEN
        IF v_topla THEN
          v_toptutar = v_toptutar + v_fiyat * v_smiktar;
        END IF;
        v_kalan = v_kalan - v_smiktar;
        v_tut2 = v_tut2 + v_fiyat * v_smiktar;
        EXIT;
      END IF;
      IF v_kalan > 0 THEN
        v_tut2 = v_tut2 + v_fiyat * v_kalan;
      END IF;
      IF v_topla THEN
        v_toptutar = v_toptutar + v_kalan * v_fiyat;
        v_dur = true;
        EXIT;
      END IF;
      IF v_miktar > 0 OR v_miktar2 <= v_kalan THEN
        v_smiktar = v_smiktar - v_kalan;
      END IF;
      v_kalan = v_miktar2;
      v_topla = true;
    END LOOP;
    EXIT WHEN v_dur;
    v_i = v_i + v_adim;
  END LOOP;
  IF p_devir = 'D' THEN
    RETURN COALESCE(v_tut - v_tut2, 0);
  END IF;
  RETURN COALESCE(v_toptutar, 0);
END
$$)");

} // namespace

core::SqlFunction fifoFunction()
{
    return {QStringLiteral("FIFO_OrtFiyat"), {PostgresFunction}, registerOn, finalizeOn};
}

} // namespace vexa::stock
