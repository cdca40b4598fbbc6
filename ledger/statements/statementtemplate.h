#pragma once

#include "ledger/statements/templatestore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace vexa::core {
class RecordKeyLock;
class Session;
} // namespace vexa::core

namespace vexa::platform {
class Database;
}

namespace vexa::ledger::statements {

/// The sides a template of `kind` has: "Aktif" and "Pasif" for a balance
/// sheet ("BL"), "Aktif" alone otherwise.
QStringList templateSides(const QString &kind);
/// Whether a template of `kind` keeps footnotes its editor shows ("BL", "GL").
bool templateHasFootnote(const QString &kind);

/// A row as the editor adds it: a description line, added, by balance, in
/// the first column.
TemplateRow newTemplateRow();

/// A new template of `kind` named `name` (its description too), without
/// rows, in a transaction of its own; its FISNO. A header that cannot be
/// written throws.
double addTemplate(platform::Database &db, const QString &kind, const QString &name);
/// A copy of template `source` named `name`: its kind and every row in
/// order under new keys, an empty footnote; one transaction; the copy's FISNO.
double copyTemplate(platform::Database &db, double source, const QString &name);
/// Deletes template `fisno` with its rows in one transaction, unless
/// another editor holds it (told); whether it was deleted.
bool deleteTemplate(core::Session &session, double fisno);

/// One template being edited: its header and the rows of each side, copies
/// in memory until save(). While open it holds the record lock of its
/// MHMALIM row, so that a second editor is refused.
class StatementTemplate
{
public:
    explicit StatementTemplate(core::Session &session);
    ~StatementTemplate();
    StatementTemplate(const StatementTemplate &) = delete;
    StatementTemplate &operator=(const StatementTemplate &) = delete;

    /// Takes the lock of template `fisno` and reads it; false when another
    /// holds it (told) or it is gone.
    bool open(double fisno);
    /// Reads the stored template again, dropping every change; false when
    /// it is gone.
    bool reload();
    bool locked() const;

    /// Replaces each side's stored rows by the ones here, SIRA counted from
    /// 1 in their order, and writes the name, the description and (for the
    /// kinds that show it) the footnote; one transaction, then reads the
    /// template again. False (nothing written) without the lock.
    bool save();

    /// The rows of `side` ("Aktif", "Pasif").
    QList<TemplateRow> &rows(const QString &side);

    double FISNO = 0;
    QString FISTURU;
    QString RAPORADI;
    QString ACIKLAMA;
    QString DIPNOT;
    QList<TemplateRow> aktifler;
    QList<TemplateRow> pasifler;

private:
    core::Session &m_session;
    std::unique_ptr<core::RecordKeyLock> m_lock;
};

/// The rows of `side` of template `fisno` in SIRA order.
QList<TemplateRow> templateRows(platform::Database &db, double fisno, const QString &side);

} // namespace vexa::ledger::statements
