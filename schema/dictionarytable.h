#pragma once

#include <QList>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

/// One table as a dictionary describes it (the YSAHA, YIND and YINDFIELD
/// rows of its DOSYA), read from the system-definition file or from a firm's
/// own copy. Values are kept as the texts the comparison compares.
class DictionaryTable
{
public:
    struct Column
    {
        QString sadi;
        QString tip;
        QString boy;
        QString notNull;
    };
    struct KeyColumn
    {
        QString alanAdi;
        /// "D" descending, "I" included, anything else ascending.
        QString iorder;
    };
    struct Key
    {
        QString ikod;
        QString pk;
        QString fk;
        QString iunique;
        /// In INDFLDNO order.
        QList<KeyColumn> columns;
    };

    /// Reads the rows of `dosya`; throws DbError.
    static DictionaryTable read(platform::Database &db, const QString &dosya);

    QString name;
    /// In SIRA order.
    QList<Column> columns;
    /// In IKOD order.
    QList<Key> keys;
};

} // namespace vexa::schema
