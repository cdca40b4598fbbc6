#pragma once

#include "core/rights/documentrights.h"
#include "platform/db/sqlcondition.h"

#include <QString>

#include <span>

namespace vexa::invoicing {

/// Which way a kind moves the stock: the header's and the lines' GC.
enum class SlipDirection {
    /// "G".
    In,
    /// "C".
    Out,
    /// GC stays as it was written (a count slip: its acceptance writes it).
    Kept,
};

/// One kind of stock slip or invoice (docs/slip-kinds.md): every slip is an
/// STKFIS row with its STOKHAR lines, and the kind sets them apart. `code`
/// is the two-digit type code the slip form opens with, `name` what FISTURU
/// stores (exactly the STKFISTIP name of the code). The slip form enters
/// the kinds that have an object code; the others are written by other
/// subsystems and by waybills and have a name and a direction only.
struct SlipKind
{
    QString code;
    QString name;
    SlipDirection direction;
    /// The module right that opens the kind's slips, empty for none.
    QString right;
    /// The screen design of the entry page; the line list and the print
    /// design follow it.
    QString objectCode;
    /// The side-menu code that opens the kind, empty where only lists do.
    QString menuCode;

    bool enteredInSlipForm() const { return !objectCode.isEmpty(); }
    QString gcLetter() const;
};

/// FISTURU2 of an import purchase.
inline constexpr char16_t ImportPurchase = u'T';
/// The right and the menu code of the import purchases.
inline const QString ImportPurchaseRight = QStringLiteral("M_FAT_ITH");
inline const QString ImportPurchaseMenuCode = QStringLiteral("2107");

/// Every kind of the codes "01" to "19", in the order of their codes.
std::span<const SlipKind> slipKinds();

/// The kind the slip form opens for a type code: a blank code is "04"
/// (sales); a code the form does not enter ("02", "06", "11", "12" or one
/// outside the table) gives none, so no kind name, right or list filter.
const SlipKind *slipKindOfCode(const QString &code);
/// The kind of a FISTURU, matched exactly; none for any other text.
const SlipKind *slipKindNamed(const QString &fisTuru);

/// The right that opens a kind's slips of a sub-kind: an import purchase
/// (FISTURU2 "T") has M_FAT_ITH.
QString slipKindRight(const SlipKind &kind, const QString &fisTuru2);
/// The module right of a slip kind's name (FISTURU, matched exactly), or
/// empty text; what other subsystems check a slip's right by.
QString FisTuruYetkiKodu(const QString &fisTuru);

/// The slips' table STKFIS as core::DocumentRights holds it: opened by
/// furetimharAc, a slip of the right of its kind and sub-kind.
core::DocumentTable slipDocuments();

/// The line list of an object code's slips (L_FATDET for most).
QString slipLineList(const QString &objectCode);
/// The print design of an object code's slips (F_FAT1 for most).
QString slipPrintDesign(const QString &objectCode);

/// The kinds that are invoices: they need an account and a document
/// number unique within the kind.
bool isInvoiceKind(const QString &fisTuru);
/// Depot transfers (DEPOKOD to DEPOKODK) and shelf transfers (RAFKODU to
/// RAFKODUK).
bool isTransferKind(const QString &fisTuru);
/// Assembly and dismantling: the header names the assembled item.
bool isAssemblyKind(const QString &fisTuru);
/// A purchase whose FISTURU2 is "T".
bool isImportPurchase(const QString &fisTuru, const QString &fisTuru2);

/// gCal: the direction GC of a header of this FISTURU: the kind's, except
/// that a production slip written incoming (GCOLD "G") stays so, and a
/// count slip or a name of no kind keeps `gc`.
QString gCal(const QString &fisTuru, const QString &gcOld, const QString &gc);

/// The rows a kind's list shows: its FISTURU and the sub-kind it was
/// opened with (an empty sub-kind: the rows whose FISTURU2 is empty or
/// null). `alias` qualifies the columns ("F" gives F.FISTURU).
platform::SqlCondition slipKindListCondition(const SlipKind &kind, const QString &fisTuru2,
                                             const QString &alias = {});

} // namespace vexa::invoicing
