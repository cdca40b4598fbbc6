#include "orders/selectiveprint/selectivelines.h"

#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "printing/formprint/formprintdata.h"

#include <QStringList>

namespace vexa::orders {

using namespace Qt::StringLiterals;

SelectiveLinesStatement selectiveLines(core::Session &session, const QString &stockColumns, double sipno,
                                       const std::optional<QList<double>> &ticked)
{
    const QString checked = printing::stockColumns(session, u"SIPSTSQL"_s, stockColumns);
    const core::TableDictionary lines = core::TableDictionary::read(session.DBConn, u"SIPH"_s);
    QString extra;
    for (const QString &part : checked.split(u',', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().mid(2);
        if (!lines.column(name) && name != u"STOKADI"_s && name != u"SEC"_s)
            extra += u", K."_s + name;
    }
    SelectiveLinesStatement statement;
    statement.sql = u"SELECT 'H' AS SEC, H.*, K.CINSI AS STOKADI"_s + extra
                    + u" FROM SIPH H LEFT OUTER JOIN STOK K ON K.STOKKOD = H.STOKKOD WHERE H.SIPNO = :FISNO"_s;
    statement.params << platform::SqlParam{u"FISNO"_s, sipno};
    if (ticked) {
        if (ticked->isEmpty()) {
            statement.sql += u" AND 1 = 2"_s;
        } else {
            QStringList keys;
            for (int i = 0; i < ticked->size(); ++i) {
                keys << u":K%1"_s.arg(i);
                statement.params << platform::SqlParam{u"K%1"_s.arg(i), ticked->at(i)};
            }
            statement.sql += u" AND H.SIPHNO IN ("_s + keys.join(u", "_s) + u')';
        }
    }
    statement.sql += u" ORDER BY H.SIRANO"_s;
    return statement;
}

} // namespace vexa::orders
