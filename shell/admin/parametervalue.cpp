/*
 * Maps a parameter's kind, choices and stored text to what an editor needs, and turns what was
 * entered back into the text to store. The kind picks the editor, small helpers then serve that
 * editor, and a last check guards the few keys the session reads as whole numbers. The write at
 * the end runs none of these checks itself, so a caller has to run them first. Apart from that
 * write, the functions depend on their arguments alone.
 */
#include "shell/admin/parametervalue.h"

#include "core/session/session.h"
#include "platform/db/keptblanks.h"

#include <QColor>
#include <QRegularExpression>

namespace vexa::shell {

ParameterEditor parameterEditor(const QString &kind, const QString &choices)
{
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("S"))
        return ParameterEditor::None;
    // An empty choice text lets "C" and "V" fall through to the free text editor at the end.
    if ((k == QLatin1String("C") || k == QLatin1String("V")) && !choices.isEmpty())
        return ParameterEditor::Choice;
    if (k == QLatin1String("R"))
        return ParameterEditor::Colour;
    if (k == QLatin1String("I") || k == QLatin1String("F"))
        return ParameterEditor::Number;
    return ParameterEditor::Text;
}

QStringList parameterChoices(const QString &choices)
{
    if (choices.isEmpty())
        return {};
    QStringList items = choices.split(QLatin1Char(';'));
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

std::optional<int> parameterTextLimit(int length)
{
    return length > 0 ? std::optional<int>(length) : std::nullopt;
}

QString parameterColourText(const QColor &colour)
{
    // Orange (255, 128, 0) gives 255 + 128 * 256 = 33023. The alpha part is dropped.
    const quint32 value = quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
    return QString::number(value);
}

QColor parameterColour(const QString &value)
{
    bool ok = false;
    const quint32 n = value.trimmed().toUInt(&ok);
    // Empty or non-numeric text and anything above 16777215, the largest three-byte value, give an
    // invalid colour. 33023 comes back as red 255, green 128, blue 0.
    if (!ok || n > 0xFFFFFF)
        return {};
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

std::optional<QString> parameterNumberText(const QString &kind, const QString &typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    const bool whole = kind.trimmed().toUpper() == QLatin1String("I");
    // Done before the match, so that "1,5" becomes "1.5", which "F" takes and "I" refuses, while a
    // grouped "1.234,5" becomes "1.234.5" and fails both patterns.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression wholeNumber(QStringLiteral("^-?\\d+$"));
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (!(whole ? wholeNumber : decimal).match(text).hasMatch())
        return std::nullopt;
    // A calculator's 15 significant digits: more would not read back the same.
    const qsizetype digits = text.size() - text.count(QLatin1Char('-')) - text.count(QLatin1Char('.'));
    // Sign and point are left out of the count, leading and trailing zeros are not: "-1.50" has 3
    // digits.
    if (digits > 15)
        return std::nullopt;
    return text;
}

QString parameterValueRefusal(const QString &key, const QString &caption, const QString &value)
{
    static const QStringList sessionWholeNumbers{QStringLiteral("CAR_DEC"), QStringLiteral("BFIYAT_DEC"),
                                                 QStringLiteral("CAR_DOVDEC"), QStringLiteral("STK_MIKDEC")};
    if (!sessionWholeNumbers.contains(key.trimmed().toUpper()))
        return {};
    bool ok = false;
    // Only the success flag matters here. Empty text, "2.0" and whole numbers outside the int
    // range fail, so a 15-digit number that parameterNumberText accepts can still be refused.
    value.trimmed().toInt(&ok, 10);
    if (ok)
        return {};
    return QStringLiteral("\"%1\" için bir tam sayı giriniz").arg(caption.trimmed().isEmpty() ? key : caption.trimmed());
}

// An update only: a key that has no row gets none. The key is bound as given, neither trimmed nor
// upper-cased as parameterValueRefusal does for its own comparison.
void ParametreDegerYaz(core::Session &session, const QString &key, const QString &value)
{
    // Stored as typed: a reader may take the text exactly (a document-number
    // format "YY-99 " is no "YY-99").
    session.DBConn.exec(QStringLiteral("update PARL set PARDATA=:PARDATA where PARKOD=:PARKOD"),
                        {{QStringLiteral("PARDATA"), platform::KeptBlanks::of(value)}, {QStringLiteral("PARKOD"), key}});
}

} // namespace vexa::shell
