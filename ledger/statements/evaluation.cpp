/*
 * Turns the rows of one side of a statement template into amounts and result records. Amounts are
 * worked out in passes over a single array, by row type: accounts, groups, subtotals, grand
 * totals, formulas. Each pass reads what earlier ones stored, so their order is part of the
 * result. The dataset is filled afterwards from the finished array, and failures in account or
 * formula rows surface as user errors that identify the row.
 */
#include "ledger/statements/evaluation.h"

#include "ledger/statements/accountamounts.h"
#include "ledger/statements/formula.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

namespace {

QString rowName(const TemplateRow &row)
{
    return u"%1. satır \"%2\" (rapor kodu \"%3\")"_s.arg(row.SIRA).arg(row.ACIKLAMA.trimmed(), row.RAPORKODU);
}

/// Whether each row is a leaf: a report code under which no row of the
/// side has a code.
QList<bool> leaves(const QList<TemplateRow> &side)
{
    QList<bool> marks(side.size(), false);
    for (qsizetype i = 0; i < side.size(); ++i) {
        // A row without a report code is never a leaf, so its amount stays out of the subtotals
        // and grand totals.
        if (side[i].RAPORKODU.trimmed().isEmpty())
            continue;
        // The closing dot keeps siblings apart: "1.1." matches "1.1.2" but not "1.10". The row
        // cannot match itself, its code being shorter than the prefix.
        const QString under = side[i].RAPORKODU + u'.';
        marks[i] = std::none_of(side.cbegin(), side.cend(),
                                [&](const TemplateRow &other) { return other.RAPORKODU.startsWith(under); });
    }
    return marks;
}

/// The signed sum of the leaf rows before `end` by their ISLEMTURU.
double leafTotal(const QList<TemplateRow> &side, const QList<double> &amounts, const QList<bool> &leafMarks,
                 qsizetype end)
{
    double total = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (!leafMarks[i])
            continue;
        // Leaves of 100 "Eklenecek" and 30 "Çıkarılacak" give 70; a leaf with any other ISLEMTURU
        // counts for nothing. The row type plays no part here.
        if (side[i].ISLEMTURU == u"Eklenecek"_s)
            total += amounts[i];
        else if (side[i].ISLEMTURU == u"Çıkarılacak"_s)
            total -= amounts[i];
    }
    return total;
}

} // namespace

void MaliTabloSonucAlanlari(platform::MemoryDataset &result)
{
    using platform::FieldType;
    result.addField(u"ACIKLAMA"_s, FieldType::Text, 100);
    result.addField(u"RAPORKODU"_s, FieldType::Text, 20);
    result.addField(u"SIRA"_s, FieldType::Integer);
    result.addField(u"ISLEMTURU"_s, FieldType::Text, 20);
    result.addField(u"RAPGOSTER"_s, FieldType::Integer);
    result.addField(u"ALT"_s, FieldType::Text, 20);
    for (const char16_t *name : {u"BAKIYE", u"D1", u"D2", u"D3", u"O1", u"O2", u"O3"})
        result.addField(QString::fromUtf16(name), FieldType::Float);
}

int MaliTabloSutunu(const QString &gosterim)
{
    if (gosterim == u"1.Sütun"_s)
        return 1;
    if (gosterim == u"2.Sütun"_s)
        return 2;
    if (gosterim == u"3.Sütun"_s)
        return 3;
    return 0;
}

QList<double> MaliTabloTutarlari(const QList<TemplateRow> &side, AccountAmounts &amounts)
{
    const qsizetype count = side.size();
    QList<double> result(count, 0.0);
    for (qsizetype i = 0; i < count; ++i) {
        const TemplateRow &row = side[i];
        // Rows skipped here keep the 0 they were initialised with.
        if (row.SATIRTURU != u"Hesap"_s || row.HESAPKODU1.isEmpty())
            continue;
        const std::optional<double> amount = amounts.amount(row.HESAPKODU1, row.HESAPKODU2, row.HESKARAKTER, row.TUTARTURU);
        if (!amount)
            throw platform::UserError(u"%1: hesap karakteri \"Borç\" ya da \"Alacak\" olmalı; mali tablo hesaplanmadı."_s.arg(
                rowName(row)));
        result[i] = *amount;
    }
    // Descendants of every depth are added, so the order matters. With group "1" ahead of group
    // "1.1" and account "1.1.1" at 50, group "1" finds "1.1" still at 0 and gets 50 once; "1.1"
    // then gets its own 50.
    for (qsizetype i = 0; i < count; ++i) {
        if (side[i].SATIRTURU != u"Grup"_s)
            continue;
        const QString under = side[i].RAPORKODU + u'.';
        double sum = 0;
        for (qsizetype j = 0; j < count; ++j) {
            if (j != i && side[j].RAPORKODU.startsWith(under))
                sum += result[j];
        }
        result[i] = sum;
    }
    const QList<bool> leafMarks = leaves(side);
    // The end index `i` is exclusive, so a subtotal covers the leaves above it and not itself.
    for (qsizetype i = 0; i < count; ++i) {
        if (side[i].SATIRTURU == u"Ara Toplam"_s)
            result[i] = leafTotal(side, result, leafMarks, i);
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (side[i].SATIRTURU == u"Genel Toplam"_s)
            result[i] = leafTotal(side, result, leafMarks, count);
    }
    // Walking backwards lets the first row win when a code repeats: if rows 2 and 5 share one, the
    // entry for 5 is overwritten by 2. The keys are views into the strings of `side`, which must
    // stay unchanged while the hash is in use.
    QHash<QStringView, qsizetype> firstWithCode;
    for (qsizetype i = count - 1; i >= 0; --i)
        firstWithCode.insert(QStringView(side[i].RAPORKODU), i);
    // An unknown code counts as 0. The amounts are read at the time of the call, so a formula sees
    // the results of formulas above it, while one further down still reads as 0.
    const FormulaReference reference = [&](QStringView code) {
        const auto found = firstWithCode.constFind(code);
        return found == firstWithCode.constEnd() ? 0.0 : result[*found];
    };
    for (qsizetype i = 0; i < count; ++i) {
        const TemplateRow &row = side[i];
        if (row.SATIRTURU != u"Formül"_s)
            continue;
        try {
            result[i] = FormulHesapla(row.FORMUL, reference);
        } catch (const FormulaError &error) {
            // The parser knows only the formula text, so the row is added to the message here.
            throw platform::UserError(u"%1: formül hesaplanamadı (%2): %3"_s.arg(rowName(row), error.reason(), row.FORMUL));
        }
    }
    return result;
}

void MaliTabloHesapla(const QList<TemplateRow> &side, platform::MemoryDataset &result, int level,
                      AccountAmounts &amounts)
{
    // Must finish before the first append: it can throw, and the result then stays untouched.
    const QList<double> rowAmounts = MaliTabloTutarlari(side, amounts);
    const QList<bool> leafMarks = leaves(side);
    const QString columns[] = {u"D1"_s, u"D2"_s, u"D3"_s};
    for (qsizetype i = 0; i < side.size(); ++i) {
        const TemplateRow &row = side[i];
        result.append();
        result.fieldByName(u"ACIKLAMA"_s).setValue(row.ACIKLAMA);
        result.fieldByName(u"RAPORKODU"_s).setValue(row.RAPORKODU);
        result.fieldByName(u"SIRA"_s).setValue(row.SIRA);
        result.fieldByName(u"ISLEMTURU"_s).setValue(row.ISLEMTURU);
        // With `level` 1, "1.2" has one dot and is shown, while "1.2.3" has two and gets 0. The
        // row is appended either way.
        result.fieldByName(u"RAPGOSTER"_s).setValue(level >= row.RAPORKODU.count(u'.') ? 1 : 0);
        result.fieldByName(u"ALT"_s).setValue(leafMarks[i] ? u"X"_s : QString());
        if (rowAmounts[i] != 0) {
            result.fieldByName(u"BAKIYE"_s).setValue(rowAmounts[i]);
            // Column numbers start at 1 and the array at 0; a 0 from MaliTabloSutunu skips the
            // assignment, leaving the amount in BAKIYE alone.
            if (const int column = MaliTabloSutunu(row.GOSTERIM))
                result.fieldByName(columns[column - 1]).setValue(rowAmounts[i]);
        }
        result.post();
    }
}

} // namespace vexa::ledger::statements
