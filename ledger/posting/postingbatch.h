#pragma once

#include "ledger/posting/postinglog.h"
#include "ledger/posting/voucherassembly.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Query;
}

namespace vexa::ledger {

struct PostingKind;
enum class PostingRule;
struct PostingSource;

/// The records a batch lists (qchM): the list query's columns, each row's
/// selection, group number and document number.
class PostingList
{
public:
    struct Row
    {
        QVariantList values;
        bool SEC = true;
        std::optional<qint64> XGRUP{};
        QString BELGENO{};
    };

    QStringList columns;
    QList<Row> rows;
    /// The range the list was made for.
    QDate from;
    QDate to;

    /// The column's place; -1 for none.
    int column(const QString &name) const { return m_places.value(name.toUpper(), -1); }
    QVariant value(int row, const QString &name) const;
    QString text(int row, const QString &name) const { return value(row, name).toString(); }
    double number(int row, const QString &name) const { return value(row, name).toDouble(); }
    QDate date(int row, const QString &name) const;
    void setColumns(const QStringList &names);
    /// The rows of an executed query, all selected, without group or document number.
    static PostingList read(platform::Query &q);

private:
    QHash<QString, int> m_places;
};

/// A kind's posting rule: makes the lines of the list's rows `rows` (the
/// selected ones of the active period, in list order) for `assembly`.
using PostingRoutine = void (*)(core::Session &session, int nIslem, const PostingList &list, const QList<int> &rows,
                                VoucherAssembly &assembly, PostingLog &log);
/// The routine of `rule`; nullptr while the rule is not available.
PostingRoutine postingRoutine(PostingRule rule);

/// The group number of a record dated `date` with key `key` under `period`
/// (XGRUP): the ten days (1, 2, 3), the day, the key, none.
std::optional<qint64> postingGroup(PostingPeriod period, const QDate &date, double key);

/// A document number of a list (BELGENO): "<document> <label><key>", or
/// "<label><key>" without a document, the key as a whole number.
QString postingDocumentNumber(const QString &document, const QString &label, double key);

/// The posting batch of one record kind (TfmhEntegrasyon) without a window:
/// the month and options, the list of the records not posted yet, the
/// selection, and the run that posts the selected ones through the kind's
/// rule and the voucher assembly.
class PostingBatch
{
public:
    /// The period, merging and currency choices, in their combos' order.
    static const QStringList &periodItems();
    static const QStringList &mergeItems();
    static const QStringList &currencyItems();

    /// For kind `nIslem`; opened as the window opens: last month, the
    /// options from MUHENT_PER, MUHENT_SAT and MUHENT_DOV (-1: no item).
    PostingBatch(core::Session &session, int nIslem);

    const PostingKind &kind() const { return *m_kind; }
    QDate from;
    QDate to;
    int periodIndex = -1;
    int mergeIndex = -1;
    int currencyIndex = -1;

    /// "Listele": false, told "Farklı ay girmeyiniz", when the dates are of
    /// two months (years compared too).
    bool list();
    bool listed() const { return m_listed; }
    const PostingList &records() const { return m_list; }
    /// A double click on a row: its selection turned over.
    void toggle(int row);
    /// "Tümünü Seç", "Tümünü Kaldır" (TopluSec).
    void selectAll(bool selected);
    /// "Yeni Sorgu": the list closed, the dates and options free again.
    void newQuery();
    /// "Muhasebe Fişlerini Oluştur": posts the selected rows and closes the
    /// list; without a list nothing happens (false). False too when
    /// nothing could be written (the reasons in the log).
    bool run();

    PostingOptions options() const;
    PostingLog log;
    /// The assembly of the last run, for what it wrote.
    const VoucherAssembly *lastRun() const { return m_assembly.get(); }

private:
    core::Session &m_session;
    const PostingKind *m_kind;
    const PostingSource *m_source = nullptr;
    PostingList m_list;
    bool m_listed = false;
    std::unique_ptr<VoucherAssembly> m_assembly;
};

} // namespace vexa::ledger
