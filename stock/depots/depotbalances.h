#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>

namespace vexa::stock {

/// The stock card conditions the depot and the shelf balances share, each
/// equal to the card's column when filled: SGRUP1, OK1 … OK4 and STOKTIPI
/// (the first letter of "Kart Tipi": "M", "H", "P"). A filled one leaves
/// out the lines of a code without a card.
struct BalanceCardConditions
{
    QString group;
    QString code1, code2, code3, code4;
    QString cardKind;
};

/// The conditions of "Depo Bakiye Listesi". An empty text or an invalid
/// date adds nothing; each side of the depot range counts alone, so that
/// only the last code filled runs from the empty code to it.
struct DepotBalanceOptions
{
    QString depotFrom, depotTo;
    /// The line's STOKKOD, ADRESKOD and KODU, equal.
    QString stock, address, account;
    /// The line's TARIH, whole days.
    QDate from, to;
    BalanceCardConditions card;
    /// The depot's OK1.
    QString depotCode;
};

/// Per depot and stock code of the lines: DEPOKOD, STOKKOD, GMIKTAR and
/// CMIKTAR (Σ MIKTAR × BCARPAN in and out), MIKTAR (in − out), the card's
/// whole balance XSTOKBAKIYE (STOKDURUM_VIEW), the depot's DEPOADI and
/// DEPOOK1 (its OK1), the card's CINSI, RAFKODU, GIRFIYAT, GIRPCNS, B001,
/// B002, SGRUP1, USTOKKOD, MARKA, OK1, OK2 and BIRIM; by depot and stock.
framework::SqlStatement depotBalanceStatement(const DepotBalanceOptions &options);

/// The conditions of "Stok Raf Bakiye Listesi", as the depot list's.
struct ShelfBalanceOptions
{
    /// The line's RAFKODU, DEPOKOD and STOKKOD, equal.
    QString shelf, depot, stock;
    QString addressFrom, addressTo;
    QString accountFrom, accountTo;
    QDate from, to;
    BalanceCardConditions card;
    /// "Boş raf kodları listelenmesin": the lines without a shelf left out.
    bool withoutEmptyShelves = false;
};

/// Per shelf of the lines (a line without one under the empty code, which
/// sorts first) and stock code: RAFKODU, STOKKOD, GMIKTAR, CMIKTAR, MIKTAR
/// and the card's CINSI, SRAFKODU (its own RAFKODU), OK1, GIRFIYAT,
/// GIRPCNS, B001, B002, SGRUP1, USTOKKOD and BIRIM; by shelf and stock.
framework::SqlStatement shelfBalanceStatement(const ShelfBalanceOptions &options);

/// The conditions of "Konteyner Bakiye Listesi": the line's STOKKOD,
/// DEPOKOD and KONTEYNO, equal when filled.
struct ContainerBalanceOptions
{
    // Braced, so that designated initialisers may leave some out.
    QString stock{}, depot{}, container{};
};

/// Per depot, stock code and container of the lines with a container:
/// DEPOKOD, STOKKOD, KONTEYNO, GIREN and CIKAN (Σ MIKTAR × BCARPAN in and
/// out), BAKIYE; by container, then depot and stock.
framework::SqlStatement containerBalanceStatement(const ContainerBalanceOptions &options);

/// The conditions of "Konsinye Ürünler Listesi": the line's KODU and
/// STOKKOD, the card's SGRUP1, equal when filled.
struct ConsignmentOptions
{
    QString account{}, stock{}, group{};
};

/// Per stock code and account of the consignment lines (FISTURU holding
/// "Konsinye"), their MIKTAR as entered, whatever the unit: STOKKOD, CINSI,
/// KODU, FIRMA, CMIKTAR (given), GMIKTAR (received) and BAKIYE (given −
/// received); by account and stock.
framework::SqlStatement consignmentBalanceStatement(const ConsignmentOptions &options);

/// The consignment lines themselves: STOKKOD, CINSI, KODU, FIRMA, TARIH,
/// FISTURU, MIKTAR; by account, stock, date and kind.
framework::SqlStatement consignmentLinesStatement(const ConsignmentOptions &options);

} // namespace vexa::stock
