#pragma once

#include "platform/data/rowupdater.h"

#include <QString>
#include <QStringList>

namespace vexa::platform {

/// A RowUpdater over three statements whose placeholders name the dataset's
/// fields: `:FIELD` takes the field's new value and `:OLD_FIELD` its value as
/// read, so a key that was edited is still found by its old value:
///
///     UPDATE KART SET KODU = :KODU, ADI = :ADI WHERE KODU = :OLD_KODU
///
/// In the delete statement both forms take the value as read. A modify or
/// delete that meets no row throws DbError: the row was changed or deleted
/// by someone else, and saying nothing would lose the user's change.
class StatementUpdater : public RowUpdater
{
public:
    StatementUpdater(const QString &insertSql, const QString &modifySql, const QString &deleteSql);

    void insertRow(Database &db, const Dataset &dataset) override;
    void modifyRow(Database &db, const Dataset &dataset) override;
    void deleteRow(Database &db, const Dataset &dataset) override;

private:
    struct Statement
    {
        QString sql;
        QStringList names;
    };
    enum class Values { Current, AsRead };
    enum class RowRequired { No, Yes };

    /// The placeholder names of a statement (without colons), in order,
    /// each once; text inside quotes is skipped.
    static QStringList placeholders(const QString &sql);
    static void run(Database &db, const Statement &statement, const Dataset &dataset, Values values,
                    RowRequired rowRequired);

    Statement m_insert;
    Statement m_modify;
    Statement m_delete;
};

} // namespace vexa::platform
