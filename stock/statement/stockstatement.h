#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class Progress;
}

namespace vexa::stock {

/// How the financial statement costs its movements ("Maliyet Türü").
enum class StatementCosting { Average, Fifo };

/// The conditions of a stock statement, as the window's edits hold them;
/// each applies only when filled, and an empty upper stock code leaves the
/// range open.
struct StatementOptions
{
    QString stockFrom{};
    QString stockTo{};
    QString depot{};
    QString shelf{};
    /// The card's SGRUP1.
    QString group{};
    /// The movement's account KODU.
    QString account{};
    /// The card's STOKTIPI ("M", "H", "P").
    QString cardType{};
    QDate from{};
    QDate to{};
    /// The report currency; amounts are converted to it at each line's date.
    QString currency{};
    bool financial = false;
    StatementCosting costing = StatementCosting::Average;
};

/// One listed movement: what the statement reads of it and what its row
/// shows. Quantities are in base units (MIKTAR × BCARPAN).
struct StatementMovement
{
    QString STOKKOD{};
    QString CINSI{};
    QDateTime TARIH{};
    double REFNO = 0;
    QString GC{};
    QString KODU{};
    /// KART.FIRMA of the account.
    QString CFIRMA{};
    QString ACIKLAMA{};
    QString DEPOKOD{};
    /// The slip's and the waybill's EVRAKNO.
    QString FEVRAKNO{};
    QString IEVRAKNO{};
    double MIKTAR = 0;
    /// NETTUTARD2 in the report currency at the line's date.
    double TUTARD = 0;
    /// Financial: by "Ortalama" the average purchase price up to this line,
    /// by "Fifo" the FIFO cost of the line (0 for an entry).
    double MALIYET = 0;
    /// By "Fifo": the value on hand after this line.
    double fifoValue = 0;

    // What StockStatement::add sets.
    bool incoming = false;
    /// The stock's quantity after this line.
    double balance = 0;
    /// "Maliyet": by "Ortalama" an entry's TUTARD, an exit's MALIYET ×
    /// MIKTAR; by "Fifo" MALIYET.
    double cost = 0;
    /// "Birim" (by "Ortalama"): an entry's TUTARD ÷ MIKTAR when both are
    /// above 0, an exit's MALIYET.
    double unitCost = 0;
    /// "Bakiye Tutar": by "Ortalama" the opening value plus the entries'
    /// TUTARD less the exits' cost so far; by "Fifo" fifoValue.
    double balanceAmount = 0;

    /// "Evrak No": the slip's number, else the waybill's.
    QString evrakNo() const;
};

/// One stock of the statement: its opening ("Devir") and its sums.
struct StatementStock
{
    QString STOKKOD{};
    QString CINSI{};
    /// What came in and went out before the first date, of every kind, in
    /// the run's depot and shelf (0 without a first date).
    double MIKG = 0;
    double MIKC = 0;
    /// Financial: the value on hand before the first date.
    double BAKIYETUT = 0;

    /// Its rows in StockStatement::rows().
    int firstRow = 0;
    int rowCount = 0;
    double incoming = 0;
    double outgoing = 0;
    double incomingAmount = 0;
    double outgoingAmount = 0;

    double opening() const { return MIKG - MIKC; }
};

/// The statement of a run: per stock its opening and its movements in
/// order (TARIH, REFNO) with their running balances. The design's
/// Tfstex1s prints it.
class StockStatement
{
public:
    explicit StockStatement(StatementOptions options = {});

    /// Starts the next stock; its running balances start at its opening.
    void beginStock(StatementStock stock);
    /// Adds the stock's next movement and sets its columns. A line whose
    /// REFNO is that of the line before it is the same movement again and
    /// is not counted a second time.
    void add(StatementMovement row);

    const StatementOptions &options() const { return m_options; }
    const std::vector<StatementStock> &stocks() const { return m_stocks; }
    const std::vector<StatementMovement> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.empty(); }

    /// "Stok Ekstre Listesi (TL)", or "Finansal Stok Ekstresi(TL)".
    QString title() const;

private:
    StatementOptions m_options;
    std::vector<StatementStock> m_stocks;
    std::vector<StatementMovement> m_rows;
    double m_balanceAmount = 0;
};

/// Runs a statement: checks the report currency (a UserError "Rapor para
/// cinsi belirtilmemiş" when blank, "Belirtilen döviz kodu bulunamadı" when
/// not in DOVIZ), reads the movements the options select (count lines of
/// quantity 0 left out), each stock's opening and, on the financial
/// statement, the costs, all over bound statements; no movement is the
/// UserError "Şartlara uygun kayıt bulunamadı". The refusals are thrown, not
/// shown, so that they reach the user after the progress window has gone.
/// Reads only; a cancel of `progress` ends it with WorkCancelled.
StockStatement runStockStatement(core::Session &session, StatementOptions options, framework::Progress &progress);

} // namespace vexa::stock
