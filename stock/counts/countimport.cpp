/*
 * Turns the lines of a count file into records and adds them to an open count. The column list
 * decides which field holds which value; readCountRecords looks barcodes up and leaves out records
 * with an unusable quantity, with a warning for each. importCountRecords then goes over the
 * records twice: first for the balances, where the progress can still cancel, then to add them
 * between fillingStarts and fillingEnds. The warnings of both stages end in one list, meant for
 * showImportWarnings.
 */
#include "stock/counts/countimport.h"

#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/text/storednumber.h"
#include "framework/progress/progress.h"
#include "stock/barcodes/barcodeentry.h"
#include "platform/data/memorydataset.h"
#include "stock/counts/countdocument.h"
#include "stock/counts/countimportmessages.h"
#include "stock/counts/countparameters.h"

#include <QHash>
#include <QPair>

#include <cmath>
#include <optional>

namespace vexa::stock {

using namespace Qt::StringLiterals;

QString recordColumnList(core::Session &session)
{
    const QString list = parameters::CountRecordColumns.read(session);
    return list.isEmpty() ? parameters::CountRecordColumnsDefault : list;
}

QList<RecordColumn> recordColumns(const QString &columnList)
{
    QList<RecordColumn> columns;
    for (const QString &entry : columnList.split(u',')) {
        const QString name = entry.section(u':', 0, 0).trimmed().toUpper();
        // A nameless entry takes no position, so the columns after it move up: in
        // "STOKKOD:$30,,MIKTAR:&" MIKTAR is field 1, not 2.
        if (name.isEmpty())
            continue;
        // "STOKKOD:$30" gives the type "$30" and so a text of at most 30 characters. A "$" without
        // a readable number gives 0, which is no limit.
        const QString type = entry.section(u':', 1).trimmed();
        RecordColumn column{.name = name};
        if (type.startsWith(u'&'))
            column.type = RecordColumn::Type::Number;
        else if (type.startsWith(u'%'))
            column.type = RecordColumn::Type::Integer;
        else if (type.startsWith(u'$'))
            column.length = qMax(0, type.mid(1).toInt());
        columns << column;
    }
    return columns;
}

namespace {

/// A number as a terminal's software writes it: "2.5" or "2,5"; none for
/// a text that is no number ("nan" among them).
std::optional<double> recordNumber(QString text)
{
    text = text.trimmed();
    // A blank quantity is a count of 0, not an unreadable one, so its record is kept.
    if (text.isEmpty())
        return 0.0;
    if (!text.contains(u'.'))
        text.replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || std::isnan(value))
        return std::nullopt;
    return value;
}

} // namespace

CountRecords readCountRecords(platform::Database &db, const QStringList &lines, const QString &columnList)
{
    const QList<RecordColumn> columns = recordColumns(columnList);
    QHash<QString, int> at;
    // insert replaces, so a name listed twice keeps its last position.
    for (int i = 0; i < columns.size(); ++i)
        at.insert(columns[i].name, i);
    // Without this column every quantity would read as blank and count as 0.
    if (!at.contains(u"MIKTAR"_s))
        core::refuse(db, countimport::NoQuantityColumn);

    // Remembers the stock code found for each barcode, so that one repeated over many lines is
    // looked up once per call.
    QHash<QString, QString> cardOfBarcode;
    CountRecords result;
    for (int n = 0; n < lines.size(); ++n) {
        // Skipped lines still advance n, so n + 1 in a warning is the line's true place in the
        // list.
        if (lines[n].trimmed().isEmpty())
            continue;
        const QStringList fields = lines[n].split(u';');
        // Gives empty text both for a column the list does not name and for a line with too few
        // fields. The length limit is applied after trimming, so leading blanks do not use it up.
        const auto value = [&](const QString &name) -> QString {
            const int i = at.value(name, -1);
            if (i < 0 || i >= fields.size())
                return {};
            const QString text = fields[i].trimmed();
            return columns[i].length > 0 ? text.left(columns[i].length) : text;
        };
        const std::optional<double> quantity = recordNumber(value(u"MIKTAR"_s));
        if (!quantity) {
            result.warnings << QString::number(n + 1) + countimport::QuantityUnreadable;
            continue;
        }
        // The value is tested as it was read, before qMax below turns a negative one into 0.
        if (!core::isStorable(core::StoredNumber::Quantity, *quantity)) {
            result.warnings << QString::number(n + 1) + countimport::QuantityRefused
                                   + core::storedNumberRefusal(core::StoredNumber::Quantity, u"MIKTAR"_s, *quantity);
            continue;
        }
        CountRecord record{.STOKKOD = value(u"STOKKOD"_s),
                           .RAFKODU = value(u"RAFKODU"_s),
                           .SERINO = value(u"SERINO"_s),
                           .MIKTAR = qMax(0.0, *quantity)};
        // A barcode wins over the line's own STOKKOD.
        if (const QString barcode = value(u"STBARKOD"_s); !barcode.isEmpty()) {
            auto known = cardOfBarcode.constFind(barcode);
            if (known == cardOfBarcode.cend()) {
                const std::optional<ScannedBarcode> scanned = findScannedBarcode(db, barcode);
                // A barcode that was not found is stored too, under its own text, so it is not
                // searched for again.
                known = cardOfBarcode.insert(barcode, scanned ? scanned->stockCode : barcode);
            }
            record.STOKKOD = *known;
        }
        result.records << record;
    }
    return result;
}

} // namespace vexa::stock

namespace vexa::stock {

namespace {

/// While it lives, a warning (a box with one OK button) is kept for a list
/// in place of being shown; questions still go to the user.
class CollectedWarnings final : public core::MessageService
{
public:
    // m_shown takes the current service before this object replaces it, so the destructor can put
    // it back. Objects of this class must therefore end in the reverse order of their creation.
    CollectedWarnings() : m_shown(core::messageService()) { core::setMessageService(this); }
    ~CollectedWarnings() override { core::setMessageService(&m_shown); }
    // A copy would put the old service back at its own end, while the first object still collects.
    CollectedWarnings(const CollectedWarnings &) = delete;
    CollectedWarnings &operator=(const CollectedWarnings &) = delete;

    int show(const QString &text, const QString &caption, int kind) override
    {
        // Other kinds need the user's real answer, so they go on to the service that was active
        // before.
        if (kind != static_cast<int>(core::MesajTipi::Tamam))
            return m_shown.show(text, caption, kind);
        texts << text;
        // The caller goes on as if the user had pressed OK.
        return core::mesajSonucu::Tamam;
    }

    QStringList texts;

private:
    core::MessageService &m_shown;
};

} // namespace

CountImportTarget::~CountImportTarget() = default;

double CountDocumentImport::balance(const QString &stockCode, const QString &shelf)
{
    double balance = 0;
    double difference = 0;
    m_document.BakiyeHesap(stockCode, shelf, 0, balance, difference);
    return balance;
}

void CountDocumentImport::fillingStarts() { m_document.filling = true; }

void CountDocumentImport::add(const CountRecord &record, double balance)
{
    m_document.SatirEkle(record.STOKKOD, record.RAFKODU, record.SERINO, record.MIKTAR, balance, false, true);
}

void CountDocumentImport::fillingEnds()
{
    // Cleared before the move to the first line, so whatever reacts to that move no longer sees a
    // filling under way.
    m_document.filling = false;
    if (m_document.lines().isActive())
        m_document.lines().first();
    if (const QString repeated = m_document.repeatedSerial(); !repeated.isEmpty())
        core::UyariGoster(repeated);
}

QStringList importCountRecords(CountImportTarget &target, const CountRecords &records, framework::Progress &progress)
{
    // Each pair of stock and shelf is asked for once, while balanceOf gets one entry per record in
    // the same order. Records at places A, B, A make two balance calls and three entries. This
    // pass adds nothing, so a cancel at a checkpoint leaves the count as it was.
    QHash<QPair<QString, QString>, double> balances;
    QList<double> balanceOf;
    balanceOf.reserve(records.records.size());
    progress.setTotal(records.records.size());
    for (const CountRecord &record : records.records) {
        progress.checkpoint();
        const QPair<QString, QString> place{record.STOKKOD, record.RAFKODU};
        auto known = balances.constFind(place);
        if (known == balances.cend())
            known = balances.insert(place, target.balance(record.STOKKOD, record.RAFKODU));
        balanceOf << *known;
    }

    QStringList warnings = records.warnings;
    {
        // The inner block limits the collecting to the adding; its end restores the earlier
        // message service, after an exception too.
        CollectedWarnings collected;
        target.fillingStarts();
        try {
            for (qsizetype i = 0; i < records.records.size(); ++i)
                target.add(records.records[i], balanceOf[i]);
        } catch (...) {
            // fillingStarts has already run, so the filling must also be ended when add throws.
            target.fillingEnds();
            throw;
        }
        // Runs while the warnings are still collected and before their texts are taken, so a
        // warning given at the end joins the list too.
        target.fillingEnds();
        warnings << collected.texts;
    }
    return warnings;
}

void showImportWarnings(const QStringList &warnings)
{
    if (!warnings.isEmpty())
        core::MesajGoster(warnings.join(u'\n'), countimport::Warnings, core::MesajTipi::Tamam);
}

} // namespace vexa::stock
