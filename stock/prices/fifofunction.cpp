#include "stock/prices/fifofunction.h"

#include "platform/db/connectionsetup.h"
#include "platform/db/database.h"
#include "stock/prices/fifowalk.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <vector>

namespace vexa::stock {

namespace {

// Parameters of the SQLite statements: ?1 stock, ?2 depot, ?3 shelf,
// ?4 currency, ?5 day, ?6 line key, ?7 period start, ?8 period end.
#define FIFO_ROWS "FROM STOKHAR_M_VIEW WHERE STOKKOD = ?1 AND (?2 = '' OR DEPOKOD = ?2) AND (?3 = '' OR RAFKODU = ?3) "
#define FIFO_CONVERTED(amount) "CASE WHEN ?4 = '' THEN " amount " ELSE paracevir(DOVKOD, ?4, TARIH, " amount ") END"
#define FIFO_UNITS_IF(condition) "COALESCE(SUM(CASE WHEN " condition " THEN COALESCE(MIKTAR * BCARPAN, 0) END), 0)"

const char *const FifoLayers = "SELECT COALESCE(MIKTAR * BCARPAN, 0), " FIFO_CONVERTED("NETFIYATD2") " " FIFO_ROWS
                               "AND GC = 'G' AND FISTURU IN ('Alış', 'Üretim işlem') "
                               "AND (TARIH < ?5 OR (TARIH = ?5 AND (?6 = 0 OR REFNO <= ?6))) ORDER BY TARIH, REFNO";
const char *const NewestLayers = "SELECT COALESCE(MIKTAR * BCARPAN, 0), " FIFO_CONVERTED("NETFIYATD2") " " FIFO_ROWS
                                 "AND GC = 'G' AND FISNO > 0 AND FISTURU IN ('Alış', 'Üretim işlem') "
                                 "AND TARIH <= ?5 ORDER BY TARIH DESC, REFNO DESC";
// What a walk skips, what it takes and (with DEVIR "D") the entries' value,
// summed in one pass over the stock's lines.
const char *const LineSums = "SELECT " FIFO_UNITS_IF("FISNO > 0 AND (TARIH < ?5 OR (TARIH = ?5 AND REFNO < ?6))") ", "
                             FIFO_UNITS_IF("REFNO = ?6") ", 0 " FIFO_ROWS "AND GC = 'C'";
const char *const PeriodSums = "SELECT " FIFO_UNITS_IF("TARIH < ?7") ", " FIFO_UNITS_IF("TARIH >= ?7 AND TARIH <= ?8")
                               ", 0 " FIFO_ROWS "AND GC = 'C' AND FISNO > 0";
const char *const DaySums = "SELECT " FIFO_UNITS_IF("GC = 'C' AND TARIH < ?5") ", 0, "
                            "COALESCE(SUM(CASE WHEN GC = 'G' THEN " FIFO_CONVERTED("NETTUTARD2") " END), 0) " FIFO_ROWS
                            "AND FISNO > 0 AND TARIH <= ?5";

/// One statement over the arguments of a call, finalized when it goes.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql, sqlite3_value **argv)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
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
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool ok() const { return m_statement != nullptr; }
    bool next() { return sqlite3_step(m_statement) == SQLITE_ROW; }
    double number(int column) const { return sqlite3_column_double(m_statement, column); }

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
    double alreadyIssued = 0;
    double issuing = 0;
    double entries = 0;
    std::vector<FifoLayer> layers;
    {
        Statement sums(db, devir == "C" ? PeriodSums : devir == "D" ? DaySums : LineSums, argv);
        if (!sums.ok()) {
            sqlite3_result_error(context, sqlite3_errmsg(db), -1);
            return;
        }
        Statement rows(db, text(2) == "F" ? FifoLayers : NewestLayers, argv);
        if (!rows.ok()) {
            sqlite3_result_error(context, sqlite3_errmsg(db), -1);
            return;
        }
        if (sums.next()) {
            alreadyIssued = sums.number(0);
            issuing = sums.number(1);
            entries = sums.number(2);
        }
        while (rows.next())
            layers.push_back({rows.number(0), rows.number(1)});
    }
    const FifoCost cost = fifoWalk(layers, alreadyIssued, issuing);
    sqlite3_result_double(context, devir == "D" ? entries - cost.consumedCost : cost.issuedCost);
}

void registerOn(platform::Database &db)
{
    if (sqlite3 *connection = platform::sqliteConnection(db))
        sqlite3_create_function_v2(connection, "FIFO_OrtFiyat", 11, SQLITE_UTF8, nullptr, fifoOrtFiyat, nullptr, nullptr,
                                   nullptr);
}

// The same walk in the server's own language: the layers one by one, a
// layer examined again when the units already issued end inside it.
const QString PostgresFunction = QStringLiteral(R"(CREATE OR REPLACE FUNCTION FIFO_OrtFiyat(p_stokkod text, p_tarih timestamp,
  p_fifo_ort text, p_giriscikis text, p_fisno double precision, p_devir text, p_bastar timestamp, p_bittar timestamp,
  p_depokod text, p_rafkodu text, p_dovkod text)
RETURNS double precision LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_stok citext;
  v_depo citext;
  v_raf citext;
  v_doviz text;
  v_miktar double precision;
  v_miktar2 double precision;
  v_tut double precision;
  v_kalan double precision;
  v_smiktar double precision;
  v_toptutar double precision;
  v_tut2 double precision;
  v_topla boolean;
  v_dur boolean;
  v_satir record;
BEGIN
  -- As the columns' own type, so that the lines are found through their index.
  v_stok = p_stokkod;
  v_depo = COALESCE(p_depokod, '');
  v_raf = COALESCE(p_rafkodu, '');
  v_doviz = COALESCE(p_dovkod, '');
  v_miktar2 = 0;
  v_tut = 0;
  IF p_devir = 'C' THEN
    SELECT COALESCE(SUM(CASE WHEN TARIH < p_bastar THEN COALESCE(MIKTAR * BCARPAN, 0) END), 0),
           COALESCE(SUM(CASE WHEN TARIH >= p_bastar AND TARIH <= p_bittar THEN COALESCE(MIKTAR * BCARPAN, 0) END), 0)
      INTO v_miktar, v_miktar2 FROM STOKHAR_M_VIEW
      WHERE STOKKOD = v_stok AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf)
        AND GC = 'C' AND FISNO > 0;
  ELSIF p_devir = 'D' THEN
    SELECT COALESCE(SUM(CASE WHEN GC = 'C' AND TARIH < p_tarih THEN COALESCE(MIKTAR * BCARPAN, 0) END), 0),
           COALESCE(SUM(CASE WHEN GC = 'G' THEN
             CASE WHEN v_doviz = '' THEN NETTUTARD2 ELSE paracevir(DOVKOD, v_doviz, TARIH, NETTUTARD2) END END), 0)
      INTO v_miktar, v_tut FROM STOKHAR_M_VIEW
      WHERE STOKKOD = v_stok AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf)
        AND FISNO > 0 AND TARIH <= p_tarih;
  ELSE
    SELECT COALESCE(SUM(CASE WHEN FISNO > 0 AND (TARIH < p_tarih OR (TARIH = p_tarih AND REFNO < p_fisno))
                             THEN COALESCE(MIKTAR * BCARPAN, 0) END), 0),
           COALESCE(SUM(CASE WHEN REFNO = p_fisno THEN COALESCE(MIKTAR * BCARPAN, 0) END), 0)
      INTO v_miktar, v_miktar2 FROM STOKHAR_M_VIEW
      WHERE STOKKOD = v_stok AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf)
        AND GC = 'C';
  END IF;
  v_kalan = v_miktar;
  v_toptutar = 0;
  v_tut2 = 0;
  v_topla = false;
  v_dur = false;
  FOR v_satir IN
    SELECT COALESCE(MIKTAR * BCARPAN, 0) AS MIKTAR,
           CASE WHEN v_doviz = '' THEN NETFIYATD2 ELSE paracevir(DOVKOD, v_doviz, TARIH, NETFIYATD2) END AS FIYAT,
           TARIH, REFNO
      FROM STOKHAR_M_VIEW
     WHERE STOKKOD = v_stok AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf)
       AND GC = 'G' AND FISTURU IN ('Alış', 'Üretim işlem')
       AND ((p_fifo_ort = 'F' AND (TARIH < p_tarih OR (TARIH = p_tarih AND (p_fisno = 0 OR REFNO <= p_fisno))))
         OR (p_fifo_ort <> 'F' AND FISNO > 0 AND TARIH <= p_tarih))
     ORDER BY CASE WHEN p_fifo_ort = 'F' THEN TARIH END ASC, CASE WHEN p_fifo_ort = 'F' THEN REFNO END ASC,
              TARIH DESC, REFNO DESC
  LOOP
    v_smiktar = v_satir.MIKTAR;
    LOOP
      IF v_smiktar <= v_kalan THEN
        IF v_topla THEN
          v_toptutar = v_toptutar + v_satir.FIYAT * v_smiktar;
        END IF;
        v_kalan = v_kalan - v_smiktar;
        v_tut2 = v_tut2 + v_satir.FIYAT * v_smiktar;
        EXIT;
      END IF;
      IF v_kalan > 0 THEN
        v_tut2 = v_tut2 + v_satir.FIYAT * v_kalan;
      END IF;
      IF v_topla THEN
        v_toptutar = v_toptutar + v_kalan * v_satir.FIYAT;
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
    return {QStringLiteral("FIFO_OrtFiyat"), {PostgresFunction}, registerOn, {}};
}

} // namespace vexa::stock
