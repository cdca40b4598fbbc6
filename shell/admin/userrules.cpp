/*
 * Checks user codes and passwords, compares an edited user row with the stored one, and maintains
 * the rows that hang on a user code. The two refusal functions return no value for accepted input
 * and a message text otherwise. onlyOwnColumnsChanged only reads, deleteUserRows leaves the
 * transaction to its caller, and grantAllShelves opens and commits its own.
 */
#include "shell/admin/userrules.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/shellmessages.h"

#include <QStringList>
#include <algorithm>

namespace vexa::shell {

namespace {

const QString Kno = QStringLiteral("KNO");

// Compares UTF-16 code units with both bounds included, so no locale or alphabet plays a part.
bool hasLetterBetween(const QString &text, char16_t first, char16_t last)
{
    return std::any_of(text.cbegin(), text.cend(), [=](QChar c) { return c.unicode() >= first && c.unicode() <= last; });
}

bool blank(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

/// Whether the table's value and the field's are the same value of the field's type.
bool sameValue(const QVariant &stored, const platform::Field &field)
{
    // NULL and the empty string count as the same blank: NULL against "" is equal, "A" against ""
    // is not. Past this point both sides hold a value.
    if (blank(stored) || field.isNull() || field.asString().isEmpty())
        return blank(stored) && (field.isNull() || field.asString().isEmpty());
    switch (field.type()) {
    case platform::FieldType::DateTime:
        return platform::Query::toDateTime(stored) == field.asDateTime();
    case platform::FieldType::Float:
    case platform::FieldType::Integer:
        // Numbers are compared as doubles, so a stored 5 equals a field holding 5.0 although their
        // texts may differ.
        return stored.toDouble() == field.asFloat();
    case platform::FieldType::Boolean:
        return stored.toBool() == field.asBoolean();
    default:
        return stored.toString() == field.asString();
    }
}

} // namespace

std::optional<QString> userCodeRefusal(const QString &code)
{
    // Only the inside of the code is tested for blanks: " AB " passes and "A B" is refused. The
    // trimmed text is not handed back, so trimming stays with the caller.
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return messages::MissingInformation;
    if (std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isSpace(); }))
        return QStringLiteral("Boşluk kullanmayınız");
    return std::nullopt;
}

std::optional<QString> strictPasswordRefusal(const QString &password)
{
    // The password is not trimmed, so blanks count towards the length. "Ab1" fails here, "abcdef"
    // fails the letter check below, and "abcDEF" passes.
    if (password.size() < 6)
        return QStringLiteral("Şifre en az 6 karakter olmalıdır");
    if (!hasLetterBetween(password, u'A', u'Z') || !hasLetterBetween(password, u'a', u'z'))
        return QStringLiteral("Şifrede en az 1 küçük ve en az 1 büyük harf olmalı.");
    return std::nullopt;
}

bool onlyOwnColumnsChanged(platform::Database &db, const QString &storedCode, const platform::Dataset &row)
{
    static const QStringList own = {QStringLiteral("ADI"), QStringLiteral("TEMAKOD"), QStringLiteral("EMAIL"),
                                    QStringLiteral("DAHILINO")};
    platform::Query stored(db, QStringLiteral("SELECT * FROM KULLAN WHERE KNO = :KNO"));
    stored.bind(Kno, storedCode).exec();
    if (!stored.next())
        return false;
    for (int i = 0; i < row.fieldCount(); ++i) {
        const platform::Field &field = row.field(i);
        // Columns are matched by name, since the form's row and the table may order them
        // differently.
        const int column = stored.indexOf(field.name());
        // A field of the form that is no column of the table is not written.
        if (column < 0 || own.contains(field.name(), Qt::CaseInsensitive))
            continue;
        if (!sameValue(stored.value(column), field))
            return false;
    }
    return true;
}

void deleteUserRows(platform::Database &db, const QString &code, bool group)
{
    // MENUBTN holds the user code in KULNO, unlike the other tables here, which use KNO; the
    // shared parameter KODU fits them all.
    static const char *const byUser[] = {
        "DELETE FROM YETKI WHERE KNO = :KODU",    "DELETE FROM YETKIH WHERE KNO = :KODU",
        "DELETE FROM KULLANH WHERE KNO = :KODU",  "DELETE FROM KULLANHK WHERE KNO = :KODU",
        "DELETE FROM MENUBTN WHERE KULNO = :KODU", "DELETE FROM KULLANHD WHERE KNO = :KODU",
        "DELETE FROM KULLANHR WHERE KNO = :KODU",  "DELETE FROM KULLANGIRIS WHERE KNO = :KODU",
    };
    const platform::SqlParams params{{QStringLiteral("KODU"), code}};
    for (const char *statement : byUser)
        db.exec(QLatin1String(statement), params);
    db.exec(group ? QStringLiteral("DELETE FROM KULGRUP WHERE GRUPKOD = :KODU")
                  : QStringLiteral("DELETE FROM KULGRUP WHERE KNO = :KODU"),
            params);
}

void grantAllShelves(platform::Database &db, const QString &code)
{
    platform::Transaction transaction(db);
    const platform::SqlParams params{{QStringLiteral("KODU"), code}};
    db.exec(QStringLiteral("DELETE FROM KULLANHR WHERE KNO = :KODU"), params);
    // The cast gives the parameter a type, which a bare placeholder in a select list lacks. The
    // old shelves are deleted first, so no shelf is listed twice, and the commit follows only when
    // both statements have run.
    db.exec(QStringLiteral("INSERT INTO KULLANHR (KNO, RAFKODU) SELECT CAST(:KODU AS VARCHAR(10)), RAFKODU FROM STOKRAF"), params);
    transaction.commit();
}

} // namespace vexa::shell
