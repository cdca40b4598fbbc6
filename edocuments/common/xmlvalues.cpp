/*
 * Converts between the text forms used in XML documents and Qt values, and reads, encodes, hashes
 * and writes files. Date and time parsing share `digitsAt`, which raises a user error for
 * malformed text; the Base64 and MD5 functions both read through `DosyaByteOku` and so pass on its
 * error.
 */
#include "edocuments/common/xmlvalues.h"

#include "platform/usererror.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// The whole number of `length` digits at `from` (0-based) of `text`.
int digitsAt(const QString &text, qsizetype from, qsizetype length, const QString &what)
{
    const QString part = text.mid(from, length);
    // `mid` returns less when the text is too short, so the length check catches that. `isDigit`
    // also accepts digits of other scripts, hence the limit to ASCII.
    bool ok = part.size() == length;
    for (const QChar c : part)
        ok = ok && c.isDigit() && c.unicode() < 128;
    if (!ok)
        throw platform::UserError(u"\"%1\" geçerli bir %2 değil"_s.arg(text, what));
    return part.toInt();
}

} // namespace

QString XmlTarih(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

QDateTime XmlTarihOku(const QString &text)
{
    // Fixed positions are read and the rest is ignored: "2024-03-15T10:00" gives 15 March 2024.
    const QDate date(digitsAt(text, 0, 4, u"tarih"_s), digitsAt(text, 5, 2, u"tarih"_s), digitsAt(text, 8, 2, u"tarih"_s));
    // Catches digits that form no real day, such as 2024-02-30.
    if (!date.isValid())
        throw platform::UserError(u"\"%1\" geçerli bir tarih değil"_s.arg(text));
    return QDateTime(date, QTime(0, 0));
}

QTime XmlSaatOku(const QString &text)
{
    // Seconds are dropped: "14:35:20" gives 14:35.
    const QTime time(digitsAt(text, 0, 2, u"saat"_s), digitsAt(text, 3, 2, u"saat"_s));
    if (!time.isValid())
        throw platform::UserError(u"\"%1\" geçerli bir saat değil"_s.arg(text));
    return time;
}

QString XmlSayi(const QString &number)
{
    QString text = number;
    text.replace(u',', u'.');
    // The last separator is kept as the decimal point: "1.234,56" becomes "1.234.56", then
    // "1234.56".
    while (text.count(u'.') > 1)
        text.remove(text.indexOf(u'.'), 1);
    return text;
}

QByteArray Base64Cevir(const QByteArray &bytes)
{
    const QByteArray plain = bytes.toBase64();
    constexpr qsizetype LineLength = 76;
    QByteArray lines;
    lines.reserve(plain.size() + plain.size() / LineLength * 2);
    for (qsizetype at = 0; at < plain.size(); at += LineLength) {
        // Breaks stand between lines only: 100 bytes give 136 characters, written as 76, a break
        // and 60.
        if (at > 0)
            lines += "\r\n";
        lines += plain.mid(at, LineLength);
    }
    return lines;
}

QByteArray DosyaByteOku(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::UserError(u"%1 dosyası okunamadı: %2"_s.arg(path, file.errorString()));
    return file.readAll();
}

QByteArray DosyaBase64(const QString &path)
{
    return Base64Cevir(DosyaByteOku(path));
}

QString DosyaMD5(const QString &path)
{
    return QString::fromLatin1(QCryptographicHash::hash(DosyaByteOku(path), QCryptographicHash::Md5).toHex().toUpper());
}

bool writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed open or write leaves an existing
    // file as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace vexa::edocuments
