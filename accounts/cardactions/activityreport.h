#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// The account the activity report is about (its KART row).
struct ActivityReportCard
{
    QString KODU;
    QString FIRMA;
    QString YETKILI;
    QString ADRES;
    QString SEMT;
    QString SEHIR;
    QString TELEFON;
    QString TELEFON2;
    QString FAX;
};

/// One activity of the account (a GORUSMELER row); its rich-text notes
/// GORUSDETAY as plain text.
struct ActivityReportRow
{
    QDateTime TARIH;
    QString GORUSEN;
    QString GORUSULEN;
    QString HANGI_YOLLA;
    QString AKTIVITE;
    QString PAZDURUM;
    QString ACIKLAMA;
    QString GORUSDETAY;
};

/// What the account card's "Aktivite Raporu" prints of one account.
struct ActivityReport
{
    ActivityReportCard card;
    /// The lines of the account's note (NOTYAZ), in their order.
    QStringList notes;
    /// The newest first.
    QList<ActivityReportRow> activities;
};

/// Reads the report of the account `kodu` in three bound queries: its card,
/// its note, and its activities that the user's authorisation codes let
/// them see, by date and number, the newest first.
ActivityReport readActivityReport(core::Session &session, const QString &kodu);

} // namespace vexa::accounts
