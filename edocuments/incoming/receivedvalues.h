#pragma once

#include "edocuments/incoming/incomingdraft.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

/// The values a draft takes from a received UBL-TR invoice or waybill, each
/// found by its path of namespaced elements whatever the prefixes and the
/// order of the top level, and each line's from its own line element.
namespace vexa::edocuments {

/// The supplier as the document names it.
struct ReceivedParty
{
    QString name;
    /// The first party identification: the tax number.
    QString id;
    QString taxOffice;
    QString street;
    QString buildingName;
    QString buildingNumber;
    QString city;
    QString district;
    QString country;
};

/// One tax subtotal of the document: its tax type code, rate and amount as
/// written.
struct ReceivedSubtotal
{
    QString typeCode;
    QString percent;
    QString amount;
};

/// One line element.
struct ReceivedLine
{
    QString buyersCode;
    QString sellersCode;
    QString name;
    QString unitCode;
    double quantity = 0;
    double price = 0;
    /// The line amount (invoices; 0 on a waybill).
    double amount = 0;
    /// The line's VAT rate, 0 when it gives none.
    double vat = 0;
};

struct ReceivedDocument
{
    ReceivedKind kind = ReceivedKind::Invoice;
    QString number;
    QDateTime issueDate;
    /// A waybill's issue time, despatch date and time; null when not given.
    QDateTime issueTime;
    QDateTime despatchDate;
    QDateTime despatchTime;
    /// An invoice's payment due date; null when not given.
    QDateTime dueDate;
    QString paymentNote;
    QString paymentCode;
    /// The notes that are not blank, of the first 30.
    QStringList notes;
    ReceivedParty supplier;
    /// The customer's second party identification.
    QString customerSecondId;
    QList<ReceivedSubtotal> subtotals;
    double taxTotal = 0;
    double taxExclusive = 0;
    double lineExtension = 0;
    double allowance = 0;
    double taxInclusive = 0;
    QList<ReceivedLine> lines;
};

/// A number of the document, "." its decimal point whatever the
/// workstation's settings: an optional sign, digits, and a point with
/// digits. UserError naming `what` for any other text (a blank one too).
double receivedNumber(const QString &text, const QString &what);
/// The same, 0 for a text that is no such number.
double lenientNumber(const QString &text);

/// The values of a document loaded by loadReceivedXml. A required number,
/// date or time that is missing or does not read is a UserError naming the
/// element (and the line); numbers are read with "." as the decimal point.
ReceivedDocument readReceivedValues(const pugi::xml_document &document, ReceivedKind kind);

/// The rate of the `n`-th tax subtotal (from 1) when its type is `typeCode`,
/// else 0; a rate that does not read is 0.
double subtotalRate(const ReceivedDocument &document, const QString &typeCode, int n);
/// The amount of the `n`-th of the first six tax subtotals whose type is
/// `typeCode`; 0 when fewer have it or it does not read.
double subtotalAmount(const ReceivedDocument &document, const QString &typeCode, int n);

} // namespace vexa::edocuments
