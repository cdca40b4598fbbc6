#pragma once

#include "ledger/posting/voucherassembly.h"

#include <QString>

namespace vexa::ledger {

struct DocumentFields;

/// A side of a posted record: the ledger account and cost centre its
/// lookups found (an empty account posts as "XXX").
struct PostingSide
{
    QString account;
    QString costCentre;
};

/// An amount as a record gives it: in its currency and in the local one.
struct PostedAmount
{
    double TUTAR = 0;
    double TUTARTL = 0;
    QString DOVKOD;
};

/// The lines of one record of the family: `common` holds what its lines
/// share (type, dates, group, key, document number); `add` fills the side,
/// the amount in both currencies at the record's own rate, and hands the
/// line to the assembly.
class RecordLines
{
public:
    RecordLines(VoucherAssembly &assembly, const QString &localCurrency)
        : m_assembly(assembly)
        , m_local(localCurrency)
    {
    }

    PostingLine common;

    void add(int ba, const PostingSide &side, const PostedAmount &amount, const QString &text, const DocumentFields &fields,
             double link, int satirNo);

private:
    VoucherAssembly &m_assembly;
    QString m_local;
};

} // namespace vexa::ledger
