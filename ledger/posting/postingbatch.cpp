#include "ledger/posting/postingbatch.h"

#include "core/messages/messageservice.h"
#include "ledger/ledgerparameters.h"
#include "ledger/posting/invoiceposting.h"
#include "ledger/posting/portfolioposting.h"
#include "ledger/posting/recordposting.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "ledger/posting/postingkinds.h"
#include "ledger/posting/postingsources.h"
#include "ledger/posting/postingtexts.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/resultvalues.h"

#include <QSqlField>
#include <charconv>
#include <cmath>
#include <vector>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

PostingRoutine postingRoutine(PostingRule rule)
{
    switch (rule) {
    case PostingRule::AccountMovements:
        return &mhCarEnt;
    case PostingRule::AccountTransfers:
        return &mhCarEntV;
    case PostingRule::BankMovements:
        return &mhBankaEnt;
    case PostingRule::Cheques:
        return &mhCekEnt;
    case PostingRule::Notes:
        return &mhSenEnt;
    case PostingRule::CardSlips:
        return &mhKredikEnt;
    case PostingRule::Invoices:
        return &mhFatEnt;
    }
    return nullptr;
}

QVariant PostingList::value(int row, const QString &name) const
{
    const int place = column(name);
    return place < 0 ? QVariant() : rows[row].values.value(place);
}

QDate PostingList::date(int row, const QString &name) const
{
    return platform::Query::toDateTime(value(row, name)).date();
}

PostingList PostingList::read(platform::Query &q)
{
    PostingList list;
    QStringList names;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toUpper();
    list.setColumns(names);
    while (q.next()) {
        Row row;
        for (int i = 0; i < names.size(); ++i)
            row.values.append(q.value(i));
        list.rows.append(std::move(row));
    }
    return list;
}

void PostingList::setColumns(const QStringList &names)
{
    columns = names;
    m_places.clear();
    for (int i = 0; i < names.size(); ++i)
        m_places.insert(names[i].toUpper(), i);
}

namespace {

constexpr qint64 DayMsecs = 86400000;
constexpr qsizetype SharedTexts = 4096;
constexpr qint64 JulianDayOf1970 = 2440588;

/// The day of a result's date column, read as the server holds it: a
/// month of rows is grouped without parsing a date-time each.
QDate dayOf(const platform::ResultValues &v, int column)
{
    if (column < 0)
        return {};
    std::optional<qint64> ms = v.civilDateTime(column);
    if (!ms && v.kind(column) == platform::ResultValues::Kind::Text)
        ms = platform::civilMsecs(v.utf8(column));
    if (!ms)
        return platform::Query::toDateTime(v.value(column)).date();
    const qint64 days = *ms >= 0 ? *ms / DayMsecs : (*ms - DayMsecs + 1) / DayMsecs;
    return QDate::fromJulianDay(days + JulianDayOf1970);
}

} // namespace

std::optional<qint64> postingGroup(PostingPeriod period, const QDate &date, double key)
{
    switch (period) {
    case PostingPeriod::TenDays:
        if (!date.isValid())
            return std::nullopt;
        return date.day() < 11 ? 1 : date.day() < 21 ? 2 : 3;
    case PostingPeriod::Daily:
        if (!date.isValid())
            return std::nullopt;
        return date.day();
    case PostingPeriod::OneByOne:
        return qint64(key);
    case PostingPeriod::None:
        break;
    }
    return std::nullopt;
}

QString postingDocumentNumber(const QString &document, const QString &label, double key)
{
    // One string a row, the key's digits written in place: a list of a
    // month of records makes one of these for each.
    const QString given = document.trimmed();
    QString number;
    number.reserve(given.size() + label.size() + 24);
    if (!given.isEmpty())
        number.append(given).append(u' ');
    number.append(label);
    if (std::abs(key) < 9.0e15 && key == std::trunc(key)) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, qint64(key));
        number.append(QLatin1StringView(digits, written.ptr - digits));
    } else {
        number.append(keyText(key));
    }
    return number;
}

namespace {

QStringList itemsOf(const core::ChoiceParameter<int> &parameter)
{
    QStringList items;
    for (const auto &item : parameter.items)
        items << item.text;
    return items;
}

} // namespace

const QStringList &PostingBatch::periodItems()
{
    static const QStringList items = itemsOf(parameters::PostingPeriod);
    return items;
}

const QStringList &PostingBatch::mergeItems()
{
    static const QStringList items = itemsOf(parameters::PostingMergesLines);
    return items;
}

const QStringList &PostingBatch::currencyItems()
{
    static const QStringList items = itemsOf(parameters::PostingGroupsCurrencies);
    return items;
}

PostingBatch::PostingBatch(core::Session &session, int nIslem)
    : m_session(session)
    , m_kind(postingKind(nIslem))
{
    if (!m_kind)
        m_kind = postingKind(0);
    m_source = session.registry().part<PostingSources>().find(m_kind->nIslem);
    const QDate thisMonth(session.Bugun.year(), session.Bugun.month(), 1);
    from = thisMonth.addMonths(-1);
    to = thisMonth.addDays(-1);
    periodIndex = parameters::PostingPeriod.read(session);
    mergeIndex = parameters::PostingMergesLines.read(session);
    currencyIndex = parameters::PostingGroupsCurrencies.read(session);
}

PostingOptions PostingBatch::options() const
{
    PostingOptions o;
    o.period = periodIndex >= 0 && periodIndex <= 2 ? PostingPeriod(periodIndex) : PostingPeriod::None;
    // No item chosen: merging off, currency grouping on.
    o.mergeLines = mergeIndex == 0;
    o.currencyGrouping = currencyIndex != 0;
    o.endDate = to;
    return o;
}

bool PostingBatch::list()
{
    if (from.year() != to.year() || from.month() != to.month()) {
        core::UyariGoster(u"Farklı ay girmeyiniz"_s);
        return false;
    }
    m_list = PostingList();
    m_list.from = from;
    m_list.to = to;
    m_listed = false;
    if (!m_source || !postingKindListed(m_kind->nIslem))
        return false;
    platform::Query q(m_session.DBConn, m_source->sql);
    platform::SqlParams binds = m_source->binds;
    binds.append({u"TARIH1"_s, QDateTime(from, QTime())});
    binds.append({u"TARIH2"_s, QDateTime(to, QTime(23, 59, 59))});
    q.bind(binds);
    q.exec();
    QStringList names;
    const QSqlRecord record = q.record();
    // The date columns, read as the server holds them; the others as
    // numbers and texts straight from the result. A text or date like the
    // row before's, or one of the column's earlier texts, shares its value:
    // a list's codes, kinds, titles and dates repeat from row to row.
    QList<bool> dates;
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i).toUpper();
        const int type = record.field(i).metaType().id();
        dates << (type == QMetaType::QDateTime || type == QMetaType::QDate);
    }
    m_list.setColumns(names);
    const int dateColumn = m_list.column(m_source->dateColumn);
    const int keyColumn = m_list.column(m_source->keyColumn);
    QList<int> documentColumns;
    for (const QString &c : m_source->documentColumns)
        documentColumns << m_list.column(c);
    const PostingPeriod period = options().period;
    const int count = int(names.size());
    struct Last
    {
        QByteArray utf8;
        qint64 msecs = 0;
        QVariant value;
        /// The column's texts met so far, up to SharedTexts of them.
        QHash<QByteArray, QVariant> seen;
    };
    std::vector<Last> lastTexts(static_cast<size_t>(count));
    q.readRows([&](const platform::ResultValues &v) {
        PostingList::Row row;
        row.values.reserve(count);
        for (int i = 0; i < count; ++i) {
            switch (v.kind(i)) {
            case platform::ResultValues::Kind::Null:
                row.values.append(QVariant());
                break;
            case platform::ResultValues::Kind::Integer:
                row.values.append(QVariant(v.integer(i)));
                break;
            case platform::ResultValues::Kind::Real:
                row.values.append(QVariant(v.real(i)));
                break;
            default:
                if (dates[i])
                    if (const std::optional<qint64> ms = v.civilDateTime(i)) {
                        // The list is in date order: a date is mostly the row before's.
                        Last &last = lastTexts[size_t(i)];
                        if (last.value.isNull() || last.msecs != *ms) {
                            last.msecs = *ms;
                            last.value = QVariant(platform::civilFromMsecs(*ms));
                        }
                        row.values.append(last.value);
                        break;
                    }
                if (v.kind(i) == platform::ResultValues::Kind::Text) {
                    const std::string_view text = v.utf8(i);
                    Last &last = lastTexts[size_t(i)];
                    if (std::string_view(last.utf8.constData(), size_t(last.utf8.size())) != text) {
                        const QByteArray raw = QByteArray::fromRawData(text.data(), qsizetype(text.size()));
                        const auto seen = last.seen.constFind(raw);
                        if (seen != last.seen.constEnd()) {
                            last.utf8 = seen.key();
                            last.value = *seen;
                        } else {
                            last.utf8 = QByteArray(text.data(), qsizetype(text.size()));
                            last.value = QVariant(QString::fromUtf8(last.utf8));
                            if (last.seen.size() < SharedTexts)
                                last.seen.insert(last.utf8, last.value);
                        }
                    }
                    row.values.append(last.value);
                } else {
                    row.values.append(v.value(i));
                }
            }
        }
        const double key = row.values.value(keyColumn).toDouble();
        row.XGRUP = postingGroup(period, dayOf(v, dateColumn), key);
        QString document;
        for (int c : std::as_const(documentColumns))
            if (c >= 0 && !row.values.value(c).toString().trimmed().isEmpty()) {
                document = row.values.value(c).toString();
                break;
            }
        row.BELGENO = postingDocumentNumber(document, m_source->documentLabel, key);
        m_list.rows.append(std::move(row));
    });
    m_listed = true;
    return true;
}

void PostingBatch::toggle(int row)
{
    if (m_listed && row >= 0 && row < m_list.rows.size())
        m_list.rows[row].SEC = !m_list.rows[row].SEC;
}

void PostingBatch::selectAll(bool selected)
{
    if (!m_listed)
        return;
    for (PostingList::Row &row : m_list.rows)
        row.SEC = selected;
}

void PostingBatch::newQuery()
{
    m_list = PostingList();
    m_listed = false;
}

bool PostingBatch::run()
{
    if (!m_listed || !m_source)
        return false;
    log.clear();
    const PostingRoutine routine = postingRoutine(m_kind->rule);
    if (!routine) {
        log.UyariEkle(m_kind->caption + u" için muhasebe kuralı henüz kullanılamıyor."_s, 0);
        return false;
    }
    log.MesajEkle(m_kind->caption + u" inceleniyor"_s);
    // Only the records of the active period are posted: the others stay
    // in the list's month, unposted, with their warning.
    QList<int> selected;
    const QDate &periodFrom = m_session.DonemBaslangic;
    const QDate &periodTo = m_session.DonemBitis;
    for (int row = 0; row < m_list.rows.size(); ++row) {
        if (!m_list.rows[row].SEC)
            continue;
        const QDate date = m_list.date(row, m_source->dateColumn);
        if (!periodFrom.isValid() || !periodTo.isValid() || date < periodFrom || date > periodTo) {
            const double key = m_list.number(row, m_source->keyColumn);
            log.UyariEkle(keyText(key) + u" nolu kaydın tarihi aktif dönem dışında, muhasebeleştirilmedi."_s, key);
            continue;
        }
        selected << row;
    }
    m_assembly = std::make_unique<VoucherAssembly>(m_session, options(), log);
    routine(m_session, m_kind->nIslem, m_list, selected, *m_assembly, log);
    m_assembly->buildHeaders(m_kind->kaynak);
    const bool written = m_assembly->write(m_source->stamp);
    m_list = PostingList();
    m_listed = false;
    return written;
}

} // namespace vexa::ledger
