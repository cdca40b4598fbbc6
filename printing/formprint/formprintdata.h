#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class QueryDataset;
}
namespace vexa::printing {

/// The document a form prints: an invoice (`STKFIS`) or a waybill (`IRSM`).
enum class FormDocument { Invoice, Waybill };

/// What the form print reads of subsystems that come after printing, a part
/// of the registry they fill: the selling rate of a currency on a day (0
/// when the day has none).
struct FormPrintServices
{
    std::function<double(core::Session &, const QString &code, const QDate &day)> sellingRate;
};

/// The stock card columns a parameter adds to the line query, as the select
/// list after the lines' own columns (", K.STOKADI2, K.RAFKODU"): the text
/// is a comma-separated list of STOK columns, each with or without the
/// alias `K.`; a part that is no such column throws platform::UserError
/// naming `parameter` and the part. Empty for an empty text.
QString stockColumns(core::Session &session, const QString &parameter, const QString &text);

/// A balance as the form prints it: "(B)" when negative, else "(A)", the
/// absolute amount with thousands separators and two decimals, the
/// currency code, right-aligned in 20 characters (a longer text whole).
QString balanceText(double balance, const QString &currency);

/// The account's balance before and after an invoice: the movements up to
/// and including the invoice's own (by date, then by movement number; later
/// ones left out), and before it that less the invoice's local total
/// `GENTOP` on its side.
struct InvoiceBalances
{
    double before = 0;
    double after = 0;
};
InvoiceBalances invoiceBalances(core::Session &session, double fisno);

/// The header's values a form prints, by name.
using FormValues = QHash<QString, QVariant>;

/// Reads what the form of document `fisno` prints: the header's values (the
/// named values from `address`, the amounts in words, the rates, the time,
/// the balances of an invoice; then the header's, the account's and its
/// address row's columns, a name taken by the first that gives it) and its
/// lines into `lines`: every STOKHAR column, the parameter's stock card
/// columns (a name the line has already keeps the line's), `MBIRFIYAT`.
FormValues readFormData(core::Session &session, FormDocument document, double fisno, const platform::Dataset &address,
                        platform::QueryDataset &lines);

} // namespace vexa::printing
