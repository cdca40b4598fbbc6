#pragma once

#include <QList>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// One item row of a screen design (YITML, or the firm's YITMLKD, which
/// adds VISUSERS and UPDUSERS).
struct ScreenDesignRow
{
    QString XOBJ, XOBJNAME, XITM, XTYP;
    int XLEFT = 0, XTOP = 0, XWIDTH = 0, XHEIGHT = 0;
    QString XITMGET, XITMTIP, XITMSAY;
    QString XLTABLE, XLFILTER, XLORDER, XLKEY;
    QString XINDEX;
    int XTAB = 0;
    QString XNULL, XREADONLY, XDEFVALUE, ITEMLIST, ITEMVALUE;
    QString VISUSERS, UPDUSERS;
};

/// Whether a screen's rows come from whichever table holds them or from the
/// shipped table alone (the designer restoring the standard screen).
enum class ScreenSource { Firm, ShippedOnly };

/// "YITMLKD" when the firm has any row of the screen, else "YITML": the
/// firm's design replaces the shipped one whole, rows are never mixed.
QString YItmlTabloAl(platform::Database &db, const QString &objkod);

/// The rows of one screen in tab order (XTAB, then XITM).
QList<ScreenDesignRow> readScreenDesign(platform::Database &db, const QString &objkod, ScreenSource source);

/// The object code of the service-ticket screen; the module code is not used.
QString ArzObjkodAl(const QString &modul);
/// The object code of the device-card screen.
QString TekniktObjkodAl();

} // namespace vexa::framework
