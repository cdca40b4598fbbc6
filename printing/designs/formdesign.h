#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace vexa::printing {

/// The master row (SECTIP "M") of a form design: where the fields go and
/// how the page reaches the printer.
struct FormDesignMaster
{
    QString RKODU;
    QString RAPNO;
    QString SADI;
    int XLEFT = 0;
    int XTOP = 0;
    int XHEIGHT = 0;
    int XWIDTH = 0;
    QString YCINS;
    QString YAZTIP;
    QString YAZFONTNAME;
    int YAZFONTSIZE = 0;
    QString YAZPRNNAME;
    int YAZSATIRARA = 0;
    QString KAGITBOYUT;
    QString KAGITKAYNAK;
};

/// One field of a form design.
struct FormDesignItem
{
    QString SADI;
    QString DOSYA;
    QString SAHA;
    int YATAY = 0;
    int DIKEY = 0;
    int BOY = 0;
    /// "H" line row, empty every-page row, "S" closing row, "N" carry-over row.
    QString DOKTIP;
    /// NULL when the design gives no decimals.
    QVariant GETDEC;
    QString TOPLAM;
};

/// A form design as printed: its master and items, both from the table
/// (YRAPHAR or YRAPHARM) that held the master, items in RAPHARNO order.
struct FormDesign
{
    QString table;
    FormDesignMaster master;
    QList<FormDesignItem> items;
};

} // namespace vexa::printing
