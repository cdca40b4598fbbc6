#pragma once

#include "invoicing/kinds/slipkinds.h"
#include "platform/db/sqlcondition.h"

#include <QString>

#include <span>

namespace vexa::invoicing {

/// One kind of waybill (docs/waybills.md): every waybill is an IRSM row with
/// its STOKHAR lines (IFISNO), and the kind sets its direction, the right
/// that guards its form and the invoice it turns into. `name` is what
/// IRSM.FISTURU stores (the STKFISTIP name of `code`).
struct WaybillKind
{
    /// The side-menu code that opens the kind's waybills.
    QString menuCode;
    QString name;
    /// The STKFISTIP code of the name.
    QString code;
    SlipDirection direction;
    /// The module right of the kind's form; its action codes are checked
    /// on it.
    QString right;
    /// The slip type code and the kind name of the invoice the waybill
    /// becomes (a consignment or a sample becomes a purchase or a sale).
    QString invoiceCode;
    QString invoiceKind;

    QString gcLetter() const { return direction == SlipDirection::In ? QStringLiteral("G") : QStringLiteral("C"); }
};

/// The right of a waybill opened with a name of none of the eight kinds.
inline const QString OtherWaybillRight = QStringLiteral("M_IRSALIYE");

/// The action codes checked on a kind's right.
namespace waybillactions {
inline const QString Copy = QStringLiteral("INS");
inline const QString SubtotalChange = QStringLiteral("ARATUTAR_DEG");
inline const QString Invoicing = QStringLiteral("IRSALIYE_FATURA_GECIS");
inline const QString ReturnOrder = QStringLiteral("IRSALIYE_SIP1_GECIS");
} // namespace waybillactions

/// The screen, list and print designs of the waybill.
namespace waybilldesigns {
inline const QString EntryScreen = QStringLiteral("0054");
inline const QString DiscountScreen = QStringLiteral("0055");
inline const QString OrderScreen = QStringLiteral("0056");
inline const QString EWaybillScreen = QStringLiteral("1661");
inline const QString List = QStringLiteral("L_IRSM");
inline const QString LineList = QStringLiteral("L_IRSDET");
inline const QString TextPrint = QStringLiteral("F_IRS1");
inline const QString ExcelPrint = QStringLiteral("F_IRSXLS");
/// The kind of the waybill's form design of the PDF output.
inline const QString PdfFormKind = QStringLiteral("I");
} // namespace waybilldesigns

/// The eight kinds, in the order of their menu codes "1201" to "1208".
std::span<const WaybillKind> waybillKinds();
/// The kind of a FISTURU, matched exactly; none for any other text.
const WaybillKind *waybillKindNamed(const QString &fisTuru);

/// The module right of a waybill of this FISTURU: its kind's, M_IRSALIYE
/// for any other name (a conversion may open a "Depo Transfer" waybill).
QString waybillRight(const QString &fisTuru);

/// The waybills' table IRSM as core::DocumentRights holds it: opened by
/// irsaliyeAc, a waybill of its kind's right (waybillRight).
core::DocumentTable waybillDocuments();

/// The direction GC of a waybill of this FISTURU: "G" for the incoming
/// kinds, "C" for the outgoing ones and for the outgoing slip kinds a
/// conversion may pass (production, consumption, waste, the transfers);
/// `gc` unchanged for any other name.
QString waybillGc(const QString &fisTuru, const QString &gc);

/// A waybill is invoiced while its FATFISNO names an invoice.
inline bool isInvoicedWaybill(double fatFisNo)
{
    return fatFisNo > 0;
}

/// The waybill's own lines: the STOKHAR rows of its IFISNO that are no
/// counterpart (REFNOK 0 or null). `alias` qualifies the columns.
platform::SqlCondition waybillOwnLines(double fisno, const QString &alias = {});

/// The rows a kind's list shows: the waybills of its FISTURU.
platform::SqlCondition waybillKindListCondition(const QString &fisTuru, const QString &alias = {});

} // namespace vexa::invoicing
