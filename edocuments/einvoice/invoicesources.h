#pragma once

#include "platform/db/sqlparam.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// One row an invoice's document is written from, its columns by name
/// (upper case), as the database gave them.
class SourceRow
{
public:
    SourceRow() = default;
    SourceRow(std::shared_ptr<const QHash<QString, int>> columns, QVariantList values)
        : m_columns(std::move(columns)), m_values(std::move(values))
    {
    }

    bool isEmpty() const { return m_values.isEmpty(); }
    bool has(const QString &column) const { return m_columns && m_columns->contains(column); }
    /// The column's value; null for a column the row lacks.
    QVariant value(const QString &column) const;
    QString text(const QString &column) const { return value(column).toString(); }
    QString trimmed(const QString &column) const { return text(column).trimmed(); }
    double number(const QString &column) const { return value(column).toDouble(); }
    /// A date column's value; invalid when null.
    QDateTime dateTime(const QString &column) const;

private:
    std::shared_ptr<const QHash<QString, int>> m_columns;
    QVariantList m_values;
};

/// What an invoice's document is written from, read by its key: the header
/// STKFIS, its account card KART, the invoice's address row of
/// KARTADRES, its lines STOKHAR in the order of their keys with the item's
/// CINSI and CINSI2 from STOK and the exemption code's description
/// XEFISTKODACIK, and the firm's record SERVIS (its first row). Rows that
/// are missing are empty; a missing header is a UserError.
struct InvoiceSources
{
    SourceRow header;
    SourceRow account;
    SourceRow address;
    QList<SourceRow> lines;
    SourceRow firm;
};

InvoiceSources readInvoiceSources(core::Session &session, double fisno);

/// The rows of the statement `sql` with its bound `params`, each with its
/// columns by name; the first of them, or an empty row.
QList<SourceRow> sourceRows(core::Session &session, const QString &sql, const platform::SqlParams &params);
SourceRow firstSourceRow(core::Session &session, const QString &sql, const platform::SqlParams &params);

/// The value of the column `column` that the firm parameter `parameter`
/// names, of the first of `rows` that has it; UserError when none has,
/// saying the column is not in the document (`document`, "faturada").
QVariant namedColumn(std::initializer_list<const SourceRow *> rows, const QString &column, const QString &parameter,
                     const QString &document = QStringLiteral("faturada"));

} // namespace vexa::edocuments
