#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// One stored row of a list design (YRAPHAR or YRAPHARM, SECDIZ "L"): the
/// header row (SECTIP "M") gives the title and sort direction, every other
/// row one column.
struct ListDesignRow
{
    QString SECTIP;
    QString SADI;
    int LSIRA = 0;
    QString SAHA;
    int BOY = 0;
    QString TOPLAM;
    /// NULL when the design leaves the footer sum in the grid's format.
    QVariant GETDEC;
    QString TIP;

    bool isHeader() const { return SECTIP == QLatin1String("M"); }
};

/// The rows of the design a list uses: the firm's default design of the code
/// (the header with DEFRAP "E", else number "01"), or failing that the
/// shipped design "01". `rows` is empty when neither exists.
struct ListDesign
{
    QString number;
    QList<ListDesignRow> rows;

    /// `code` is taken as given (callers upper-case it); rows come in
    /// RAPHARNO order, the order the design editor writes them in.
    static ListDesign read(platform::Database &db, const QString &code);
    /// The RAPNO of the firm's DEFRAP "E" header of `code`, "01" without one.
    static QString defaultNumber(platform::Database &db, const QString &code);
};

/// The sort direction of a list: the LSIRA of the chosen design's header
/// row (1 descending), 0 when there is none. The code is used as given.
int VarsayilanListeNo(platform::Database &db, const QString &code);

} // namespace vexa::framework
