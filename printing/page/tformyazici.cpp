/*
 * Holds a page of fixed-width text that Yaz overwrites in place and EkranaGonder and row read
 * back. Each row stays exactly Columns characters long, which the indexing in Yaz relies on.
 */
#include "printing/page/tformyazici.h"

#include "framework/filter/cp1254.h"
#include "platform/usererror.h"
#include "printing/printingmessages.h"

namespace vexa::printing {

TFormYazici::TFormYazici()
{
    Temizle();
}

void TFormYazici::Temizle()
{
    for (QString &r : m_rows)
        r = QString(Columns, QLatin1Char(' '));
}

void TFormYazici::Yaz(int Satir, int Sutun, const QString &Yazi)
{
    // Checked against pageLength(), not Rows, so with FSayfaBoyu still 0 every row is refused.
    if (Satir < 1 || Satir > pageLength() || Sutun < 1 || Sutun > Columns)
        throw platform::UserError(messages::BadPosition);
    const QString stored = framework::fromCp1254(framework::toCp1254(Yazi));
    QString &r = m_rows[Satir - 1];
    // Text from column 129 places two characters; from column 131 it places none, without an
    // error.
    for (qsizetype i = 0; i < stored.size() && Sutun + i <= LastWrittenColumn; ++i)
        r[Sutun + i - 1] = stored[i];
    FSonYazilanYazi = Yazi;
}

QStringList TFormYazici::EkranaGonder(TrimRight trim) const
{
    QStringList lines;
    lines.reserve(pageLength());
    for (int i = 0; i < pageLength(); ++i)
        lines += trim == TrimRight::Yes ? trimmedRight(m_rows[i]) : m_rows[i];
    return lines;
}

int TFormYazici::pageLength() const
{
    return qBound(0, FSayfaBoyu, Rows);
}

const QString &TFormYazici::row(int satir) const
{
    // Rows count from 1, the array from 0; rows past pageLength() can be read too.
    return m_rows.at(satir - 1);
}

QString trimmedRight(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == QLatin1Char(' '))
        --end;
    return line.left(end);
}

} // namespace vexa::printing
