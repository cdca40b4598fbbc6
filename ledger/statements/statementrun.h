#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace vexa::platform {
class Database;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::ledger::statements {

/// What a statement window asks for: template `fisNo` (of `kind` when
/// `kindChecked`) evaluated on the sides of `kind`, the months of `from` …
/// `to`, the rows of at most `level` dots shown, and past period
/// `pastPeriod` (0 for none) in the "Önceki Dönem" columns.
struct StatementRequest
{
    QString kind;
    bool kindChecked = false;
    double fisNo = 0;
    QDate from;
    QDate to;
    int level = 2;
    double pastPeriod = 0;
};

/// The first day of `from`'s month and the last of `to`'s.
QPair<QDate, QDate> wholeMonths(const QDate &from, const QDate &to);

/// A statement's run: each side of the template evaluated on its own over
/// the period's voucher lines into D1–D3 and, with a past period, over its
/// account lines into O1–O3, all read in one transaction. A template that
/// is missing (or, checked, of another kind) throws "Rapor tanımı
/// bulunamadı"; a row that cannot
/// be evaluated throws as the evaluation does, with no side filled.
struct StatementRun
{
    QDate from;
    QDate to;
    QDate pastFrom;
    QDate pastTo;
    QString reportName;
    QString footnote;
    /// One result (of MaliTabloSonucAlanlari) for each side of the kind.
    std::vector<std::unique_ptr<platform::MemoryDataset>> sides;

    StatementRun() = default;
    ~StatementRun();
    StatementRun(const StatementRun &) = delete;
    StatementRun &operator=(const StatementRun &) = delete;
};

void runStatement(platform::Database &db, const StatementRequest &request, StatementRun &run);

} // namespace vexa::ledger::statements
