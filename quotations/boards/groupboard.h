#pragma once

#include "framework/boards/boardrecordwrites.h"
#include "framework/forms/liststatement.h"

#include <QList>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

/// The group board's status codes: new, waiting and finished quotations
/// (TEK2YENIKOD, TEK2BEKKOD, TEK2BITKOD); only quotations in one of them
/// stand on the board.
struct GroupStatusCodes
{
    QString artKod;
    QString bekKod;
    QString bitKod;

    static GroupStatusCodes read(core::Session &session);
    bool contains(const QString &code) const { return code == artKod || code == bekKod || code == bitKod; }
};

/// A column of the group board as its panel says: a group (`team`, no
/// status) lists its quotations; a status column (`status`) lists the
/// quotations of no group (EKIPNO empty or 0) in that status.
struct GroupColumn
{
    double team = 0;
    QString status;
};

/// The column's statement: every column of the quotations (and the
/// account's title as FIRMA when `displayColumn` is "FIRMA") in one of the
/// three codes, within the user's authorisation codes, ordered by
/// `sortColumn` (then FISNO).
framework::SqlStatement groupColumnStatement(core::Session &session, const GroupColumn &column, const GroupStatusCodes &codes,
                                             const QString &displayColumn, const QString &sortColumn);

/// A group's number as TEKLIF.EKIPNO holds it (a whole number as text).
QString teamText(double team);

/// A quotation the board writes to: its key and its kind, whose module's
/// rights the write needs.
struct BoardQuotation
{
    double fisno = 0;
    QString fisTuru;
    /// ISSIRANO as listed (the sequence's numbering compares it).
    int issirano = 0;
};

/// Where a quotation goes: the panel's team number (EkipNo, 0 on a status
/// column), its status code (EkipIslah) and preparers (EkipTekn1/2).
struct GroupTarget
{
    double team = 0;
    QString status;
    QString tekn1;
    QString tekn2;
};

/// What the group board writes into quotations. Each write needs the UPD
/// right of every quotation's module ("Bu bölüm için yetkiniz yok"), takes
/// each quotation's record lock for its length (refused naming the holder
/// while someone else holds it) and is one transaction; a refused write
/// writes nothing and answers false.
class GroupBoardWrites
{
public:
    explicit GroupBoardWrites(core::Session &session);

    /// A drop: the quotation leaves its sequence (ISSIRANO 0) and joins the
    /// target (TeklifGrubaAta).
    bool drop(const BoardQuotation &quotation, const GroupTarget &target);
    /// The chooser's reassignment: every quotation of a panel joins it again
    /// (its preparers, or group 0 and its status).
    bool reassign(const QList<BoardQuotation> &quotations, const GroupTarget &target);
    /// "Yukarı"/"Aşağı": two quotations trade their ISSIRANO.
    bool swapSequence(const BoardQuotation &a, const BoardQuotation &b);
    /// "Acil": ACIL becomes `value` ("E" or "H").
    bool setUrgent(const BoardQuotation &quotation, const QString &value);
    /// SiraNumarala: the quotations, in their order, numbered 1, 2, 3 … in
    /// ISSIRANO, only where the number differs and only those whose module
    /// the user may update (silently); one transaction. Returns the places
    /// (from 0) of the quotations it wrote.
    QList<int> numberSequence(const QList<BoardQuotation> &quotations);

    /// TeklifAlanAl: one column of a quotation as text (empty when missing).
    QString TeklifAlanAl(const QString &column, double fisno) const;

private:
    bool guarded(const QList<BoardQuotation> &quotations, const std::function<void()> &write);
    void TeklifGrubaAta(const GroupTarget &target, double fisno);

    framework::BoardRecordWrites m_writes;
};

} // namespace vexa::quotations
