#pragma once

#include "core/history/historylayouts.h"
#include "core/session/installationsettings.h"
#include "core/session/windowscolor.h"
#include "platform/db/database.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>

namespace vexa::core {

/// The working session of one running program: the one connection `DBConn`
/// to the firm's database, who is logged in to which firm, the working date
/// and period, the currency, decimal and colour settings, the folders and
/// the icon sets. The routines of the core take it as their first argument
/// (`ParlOku(session, "CAR_DEC")`); nothing of it is process-wide, so tests
/// hold several sessions side by side. Creating it opens nothing.
class Session
{
public:
    /// `settingsFile` is the installation's settings file; empty means the
    /// user's config folder.
    explicit Session(const QString &settingsFile = QString());
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    InstallationSettings &installation() { return m_installation; }
    const InstallationSettings &installation() const { return m_installation; }

    platform::Database DBConn;

    QString KullaniciKodu;
    QString KullaniciAdi;
    QString AktifFirma;
    QDate Bugun;

    QString ExeYolu;
    QString SistemYolu;
    QString GenelYol;
    QString MailTempYolu;

    QDate DonemBaslangic;
    QDate DonemBitis;

    QString DovKod1, DovKod2, DovKod3, DovKod4;
    QString DovAd1, DovAd2, DovAd3, DovAd4;
    QString StkDepoKnt;
    QString StkRafKnt;
    QString TelFormat;
    QString CkpgKod;

    int CarDec = 0;
    int StkMikDec = 0;
    int CarDovDec = 0;
    int BFiyatDec = 0;
    int CarDecTeklif = 0;
    int BFiyatDecTek = 0;

    // The skin replaces the first five; RenkleriAyarla derives the rest.
    WindowsColor VurguRengi = 14738146;
    WindowsColor IcerikRengi = 16772071;
    WindowsColor GridSecimRengi = 14738146;
    WindowsColor YaziRengi = 0;
    WindowsColor EditRengi = 16772071;
    WindowsColor SaltOkunurRengi = 12894397;
    WindowsColor GridSabitRengi = 0;
    WindowsColor ToolbarRengi1 = 0, ToolbarRengi2 = 0;
    WindowsColor Toolbar2Rengi1 = 0, Toolbar2Rengi2 = 0;
    WindowsColor OzelRenk1 = 0, OzelRenk2 = 0, OzelRenk3 = 0, OzelRenk4 = 0;
    WindowsColor OzelRenk5 = 0, OzelRenk6 = 0, OzelRenk7 = 0, OzelRenk8 = 0;

    /// The main icon set (indexes 0 to 203 when fully loaded), the 14
    /// selected icons twice, and the second icon set.
    QList<QImage> pngResim24;
    QList<QImage> pngResim24_2;
    QList<QImage> pngResim24_2N;
    QList<QImage> imgResim16;

    /// The table shapes the record history has read, per connection.
    HistoryLayouts historyLayouts;

    /// This running program's row in the table of running programs
    /// (YOTURUM), made when it registers at start-up; its record locks carry
    /// it. Empty until then.
    QString sessionId;

private:
    InstallationSettings m_installation;
};

} // namespace vexa::core
