/*
 * Describes lookup fields as LookupField values, built either from arguments given in code or from
 * a form's YDBLOOKUP rows. Datasets are found by name through the caller's callback, and nothing
 * is attached to them here: the caller applies the returned list. A row that cannot become a field
 * is reported to the user and dropped, and the loop goes on with the next one.
 */
#include "core/dictionary/virtualfields.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/db/query.h"

#include <QRegularExpression>
#include <algorithm>

namespace vexa::core {

LookupField lookupField(platform::Dataset &dataset, const char *name, const char *label, int width,
                        const QStringList &keys, platform::Dataset &source, const QStringList &sourceKeys,
                        const char *result)
{
    // `type` is not set here, so the struct's default, Text, is what makes this a text field.
    LookupField field;
    field.dataset = &dataset;
    field.name = QLatin1String(name);
    field.size = width;
    field.label = QString::fromUtf8(label);
    field.keyFields = keys;
    field.lookupDataset = &source;
    field.lookupKeyFields = sourceKeys;
    field.resultField = QLatin1String(result);
    return field;
}

QString formBaseName(const QString &formName)
{
    // The match is tied to the end of the name: "FORM_12" gives "FORM", "FORM_13" and "FORM_0"
    // stay whole, and "FORM_1_2" loses just its last part and gives "FORM_1".
    static const QRegularExpression copySuffix(QStringLiteral("_([1-9]|1[0-2])$"));
    return QString(formName).remove(copySuffix);
}

QList<LookupField> SanalAlanOlustur(Session &session, const QString &formName, const FindDataset &findDataset)
{
    platform::Query q(session.DBConn, QStringLiteral("SELECT DOSYA, FFIELD, TIP, BOY, FKEYFIELD, LDOSYA, LKEYFIELD, LRFIELD "
                                                     "FROM YDBLOOKUP WHERE UPPER(MENU_DEFINE) = UPPER(:MENU_DEFINE) "
                                                     "AND AKTIF = 'E' ORDER BY REFNO, DOSYA, FFIELD"));
    q.bind(QStringLiteral("MENU_DEFINE"), formBaseName(formName)).exec();
    QList<LookupField> fields;
    while (q.next()) {
        LookupField f;
        const QString dosya = q.text(QStringLiteral("DOSYA"));
        const QString tip = q.text(QStringLiteral("TIP")).trimmed().toUpper();
        f.name = q.text(QStringLiteral("FFIELD")).trimmed();
        f.type = tip == QLatin1String("F")   ? platform::FieldType::Float
            : tip == QLatin1String("I") ? platform::FieldType::Integer
                                        : platform::FieldType::Text;
        f.size = int(q.integer(QStringLiteral("BOY")));
        f.label = dosya + f.name;
        // Stored as ";"-separated lists.
        f.keyFields = q.text(QStringLiteral("FKEYFIELD")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        f.lookupKeyFields = q.text(QStringLiteral("LKEYFIELD")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        f.resultField = q.text(QStringLiteral("LRFIELD"));
        // With an empty callback both datasets stay null, so each row ends in the warning below.
        f.dataset = findDataset ? findDataset(dosya.trimmed()) : nullptr;
        f.lookupDataset = findDataset ? findDataset(q.text(QStringLiteral("LDOSYA")).trimmed()) : nullptr;
        // The null tests must come first, because findField is called on the dataset. Fields
        // accepted earlier in this loop are not in the dataset yet, so findField cannot see them;
        // the search through `fields` catches such a repeat, ignoring case, and the row that comes
        // first in REFNO order wins.
        if (!f.dataset || !f.lookupDataset || f.name.isEmpty() || f.dataset->findField(f.name)
            || std::any_of(fields.cbegin(), fields.cend(), [&](const LookupField &other) {
                   return other.dataset == f.dataset && other.name.compare(f.name, Qt::CaseInsensitive) == 0;
               })) {
            UyariGoster(f.name + QStringLiteral(" sanal alanı oluşturulamadı"));
            continue;
        }
        fields.append(f);
    }
    return fields;
}

} // namespace vexa::core
