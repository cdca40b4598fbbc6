#pragma once

#include "core/session/windowscolor.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace vexa::core {

class Session;

/// (Re)opens `session.DBConn` on `server` and `database` with the login of
/// the installation's settings (an empty argument keeps the settings' own
/// value; a relative SQLite path is taken inside the user's data folder).
/// Never throws: a failure closes the connection, shows "Bağlantı
/// yapılamadı" with the error's text (never the password) and returns false.
/// The firm alias plays no part in the connection.
bool VeritabaniBaglan(Session &session, const QString &alias, const QString &server, const QString &database);

/// Loads the decimal, currency and format parameters into the session. A
/// missing or non-numeric CAR_DEC, BFIYAT_DEC, CAR_DOVDEC or STK_MIKDEC
/// throws UserError naming the key; the values read before it are kept.
void AyarlariYukle(Session &session);

/// The server's date and its date and time; asked of the server every call.
QDate SunucuTarihi(Session &session);
QDateTime SunucuZamani(Session &session);

/// `column` of the firm's record in SERVIS as text. The name must be a real
/// column of SERVIS, else DbError.
QString ServisAlanOku(Session &session, const QString &column);

/// Refills DOVIZ with one row per distinct session currency code (cut to
/// three characters), in one transaction.
void DovizTablosuYaz(Session &session);

/// Replaces the 24-pixel icon lists from the PNG files "0.png" … "203.png"
/// of `folder`; an empty folder means the first "iconset24" that holds
/// "0.png" beside the program (ExeYolu), in the user's data folder or in an
/// installed data folder. Without "0.png" nothing changes; a missing or
/// unreadable file is skipped, so the later images move one index down.
void IkonSeti24Yukle(Session &session, const QString &folder);
/// The same for `imgResim16`: "0.png" … "83.png" of `folder` (empty: the
/// first "iconset16", looked up the same way).
void IkonSeti16Yukle(Session &session, const QString &folder);

/// Derives the grid and toolbar colours from IcerikRengi and sets the
/// eight palette colours.
void RenkleriAyarla(Session &session);
/// OzelRenk1 … OzelRenk8 in order, for a colour picker's custom colours.
QList<WindowsColor> RenkListesiDoldur(const Session &session);

/// The check on a new user code typed into KULLAN.KNO: an existing code is
/// shown with " Kod mevcut" and refused with a silent abort.
void kullanKNOChange(Session &session, const QString &newCode);

/// Notes the program folder (ExeYolu, read-only) and creates the folders the
/// program writes: SistemYolu and GenelYol under `dataFolder` (empty: the
/// user's data folder). Throws UserError when one cannot be created.
void prepareFolders(Session &session, const QString &dataFolder = QString());
/// Creates the current user's mail folder under GenelYol (MailTempYolu).
void prepareMailFolder(Session &session);

} // namespace vexa::core
