/*
 * Prepares a session for work: it opens the database, fills the session's settings, currencies,
 * icons, colours and folders, and answers small questions to the server. Most functions read from
 * and write to the shared Session, so their order matters. The parameter and server reads need the
 * connection from VeritabaniBaglan, and prepareFolders sets the paths that the icon search and
 * prepareMailFolder build on.
 */
#include "core/session/datamodule.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/parameters/parameters.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <numeric>
#include <optional>

namespace vexa::core {

using platform::DbError;
using platform::Query;

namespace {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Closes the connection before the message appears, so nothing half open remains while the user
// reads it.
void failConnection(Session &session, const QString &error)
{
    session.DBConn.close();
    MesajGoster(QStringLiteral("Bağlantı yapılamadı\n\n") + error, QStringLiteral("Hata"), MesajTipi::Tamam);
}

QString text(Session &session, const char *key)
{
    return parameterText(ParlOku(session, QLatin1String(key)));
}

int strict(Session &session, const char *key)
{
    return parameterIntStrict(ParlOku(session, QLatin1String(key)), QLatin1String(key));
}

int lenient(Session &session, const char *key)
{
    return parameterIntLenient(ParlOku(session, QLatin1String(key)));
}

void loadCurrencies(Session &s)
{
    s.DovKod1 = text(s, "DOVKOD1");
    s.DovAd1 = text(s, "DOVAD1");
    s.DovKod2 = text(s, "DOVKOD2");
    s.DovAd2 = text(s, "DOVAD2");
    s.DovKod3 = text(s, "DOVKOD3");
    s.DovAd3 = text(s, "DOVAD3");
    s.DovKod4 = text(s, "DOVKOD4");
    s.DovAd4 = text(s, "DOVAD4");
}

/// The folder to load an icon set from: `folder`, or when that is empty the
/// set called `name` beside the program, else in a data folder (the user's,
/// then the installed ones). None when it lacks the first image, which
/// leaves the images as they are.
std::optional<QDir> iconFolder(const Session &session, const QString &folder, const QString &name)
{
    QStringList candidates;
    // A given folder is the sole candidate: when it lacks "0.png", the standard places are not
    // tried.
    if (!folder.trimmed().isEmpty()) {
        candidates << folder;
    } else {
        // ExeYolu ends with a slash, so the name can be appended directly. Before prepareFolders
        // has run it may be empty, and the program folder is then left out.
        if (!session.ExeYolu.isEmpty())
            candidates << session.ExeYolu + name;
        for (const QString &place : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
            candidates << QDir(place).filePath(name);
    }
    for (const QString &candidate : candidates) {
        const QDir dir(candidate);
        if (QFileInfo::exists(dir.filePath(QStringLiteral("0.png"))))
            return dir;
    }
    return std::nullopt;
}

// The numbers from 0 to count - 1: upTo(3) gives 0, 1, 2.
QList<int> upTo(int count)
{
    QList<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

/// The images "n.png" for the given numbers, in that order, skipping the
/// files that are missing or unreadable.
QList<QImage> loadIcons(const QDir &dir, const QList<int> &numbers)
{
    QList<QImage> images;
    for (int n : numbers) {
        const QImage image(dir.filePath(QString::number(n) + QLatin1String(".png")));
        // A skipped file moves the later images up: without "2.png", image 3 lands at index 2.
        if (!image.isNull())
            images.append(image);
    }
    return images;
}

// mkpath also succeeds when the folder exists, so repeated starts are fine. The path is returned
// unchanged for use in an assignment.
QString madeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw platform::UserError(QStringLiteral("Klasör oluşturulamadı: %1").arg(QDir::toNativeSeparators(path)));
    return path;
}

} // namespace

// Blank `server` or `database` keeps the installation's value. Database and user errors end in a
// message and false; other exceptions pass through to the caller.
bool VeritabaniBaglan(Session &session, const QString &alias, const QString &server, const QString &database)
{
    Q_UNUSED(alias)
    try {
        session.DBConn.close();
        // A copy, so the overrides below hold for this connection and leave the installation's
        // settings alone.
        platform::ConnectionSettings settings = session.installation().connection();
        if (!server.trimmed().isEmpty())
            settings.host = server;
        if (!database.trimmed().isEmpty())
            settings.database = database;
        // A relative SQLite path would otherwise depend on the process's working directory.
        if (settings.backend == platform::Backend::Sqlite && QFileInfo(settings.database).isRelative())
            settings.database = QDir(dataFolder()).filePath(settings.database);
        session.DBConn.open(settings);
        return true;
    } catch (const DbError &e) {
        failConnection(session, e.text());
    } catch (const platform::UserError &e) {
        failConnection(session, e.text());
    }
    return false;
}

void AyarlariYukle(Session &s)
{
    // Cleared first, so that if one of the reads below throws, the fields after it hold 0 and not
    // values from an earlier load.
    s.CarDec = s.BFiyatDec = s.CarDovDec = s.CarDecTeklif = s.BFiyatDecTek = s.StkMikDec = 0;
    s.CarDec = strict(s, "CAR_DEC");
    s.BFiyatDec = strict(s, "BFIYAT_DEC");
    s.CarDovDec = strict(s, "CAR_DOVDEC");
    s.CarDecTeklif = lenient(s, "CAR_DEC_TEKLIF");
    s.BFiyatDecTek = lenient(s, "BFIYAT_DEC_TEK");
    s.StkMikDec = strict(s, "STK_MIKDEC");
    loadCurrencies(s);
    s.TelFormat = text(s, "TELFORMAT");
    s.StkDepoKnt = text(s, "STK_DEPOKNT");
    s.StkRafKnt = text(s, "STK_RAFKNT");
    s.CkpgKod = text(s, "CKPGKOD");
}

QDate SunucuTarihi(Session &session)
{
    return SunucuZamani(session).date();
}

QDateTime SunucuZamani(Session &session)
{
    return session.DBConn.serverNow();
}

QString ServisAlanOku(Session &session, const QString &column)
{
    // The statement names the column as the catalogue spells it, never as given.
    const QStringList columns = session.DBConn.dialect().columns(session.DBConn, QStringLiteral("SERVIS"));
    // A column name cannot be bound as a parameter, so it has to stand in the statement text. "
    // adres " is trimmed and looked up as "ADRES"; a name that is no identifier or not in the list
    // gives -1 and ends in the error before a query is built.
    const qsizetype i = platform::SqlDialect::isIdentifier(column.trimmed()) ? columns.indexOf(column.trimmed().toUpper()) : -1;
    if (i < 0)
        throw DbError(DbError::Kind::Statement, QStringLiteral("SERVIS tablosunda %1 sütunu yok").arg(column));
    Query q(session.DBConn, QLatin1String("SELECT ") + columns[i] + QLatin1String(" FROM SERVIS"));
    q.exec();
    // Reads the first row; an empty table gives an empty text.
    return q.next() ? parameterText(q.value(0)) : QString();
}

// Rebuilds DOVIZ from the session's four currencies. They are loaded here when the first code is
// blank, so the function also works before AyarlariYukle.
void DovizTablosuYaz(Session &s)
{
    if (s.DovKod1.trimmed().isEmpty())
        loadCurrencies(s);
    const QList<std::pair<QString, QString>> pairs = {
        {s.DovKod1, s.DovAd1}, {s.DovKod2, s.DovAd2}, {s.DovKod3, s.DovAd3}, {s.DovKod4, s.DovAd4}};

    // Spans the delete and the inserts, so the emptied table is not committed without its new
    // rows.
    platform::Transaction tx(s.DBConn);
    s.DBConn.exec(QStringLiteral("DELETE FROM DOVIZ"));
    Query find(s.DBConn, QStringLiteral("SELECT DOVKOD FROM DOVIZ WHERE DOVKOD = :DOVKOD"));
    Query insert(s.DBConn, QStringLiteral("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES (:DOVKOD, :DOVADI)"));
    for (const auto &[code, name] : pairs) {
        // An empty code is a row of its own; a null text would be written as NULL.
        const QString shortCode = parameterText(code.left(3));
        // The search sees the rows inserted earlier in this loop, so of equal short codes the
        // first wins: after "USD", a code "USDX" is cut to "USD" and skipped with its name.
        find.bind(QStringLiteral("DOVKOD"), shortCode).exec();
        if (!find.next())
            insert.bind(QStringLiteral("DOVKOD"), shortCode).bind(QStringLiteral("DOVADI"), parameterText(name)).exec();
    }
    tx.commit();
}

void IkonSeti24Yukle(Session &session, const QString &folder)
{
    // The order is the result's order: with all files present, index 0 holds "37.png" and index 5
    // holds "0.png".
    static const QList<int> selected = {37, 38, 39, 40, 41, 0, 1, 85, 87, 86, 10, 11, 43, 13};
    const std::optional<QDir> dir = iconFolder(session, folder, QStringLiteral("iconset24"));
    // Returns before any assignment, so a missing set leaves the lists already loaded in place.
    if (!dir)
        return;
    session.pngResim24 = loadIcons(*dir, upTo(204));
    session.pngResim24_2 = loadIcons(*dir, selected);
    session.pngResim24_2N = session.pngResim24_2;
}

void IkonSeti16Yukle(Session &session, const QString &folder)
{
    const std::optional<QDir> dir = iconFolder(session, folder, QStringLiteral("iconset16"));
    if (!dir)
        return;
    session.imgResim16 = loadIcons(*dir, upTo(84));
}

// The grid and toolbar colours are offsets from IcerikRengi, so this has to run after that colour
// is set and again when it changes. The OzelRenk values are fixed.
void RenkleriAyarla(Session &s)
{
    const WindowsColor c = s.IcerikRengi;
    s.GridSabitRengi = c;
    s.Toolbar2Rengi1 = c - 5;
    s.Toolbar2Rengi2 = c + 5;
    s.ToolbarRengi1 = c - 5;
    s.ToolbarRengi2 = c + 15;
    s.OzelRenk1 = 0x9CCA82;
    s.OzelRenk2 = 0xD7BBFF;
    s.OzelRenk3 = 0xD893CE;
    s.OzelRenk4 = 0x3B3FC5;
    s.OzelRenk5 = 0x4F6073;
    s.OzelRenk6 = 0x5850A3;
    s.OzelRenk7 = 0xE5FFE5;
    s.OzelRenk8 = 0xFFC6C3;
}

// Position n - 1 holds OzelRenk n. The values are copied from the session, so RenkleriAyarla has
// to run before.
QList<WindowsColor> RenkListesiDoldur(const Session &s)
{
    return {s.OzelRenk1, s.OzelRenk2, s.OzelRenk3, s.OzelRenk4, s.OzelRenk5, s.OzelRenk6, s.OzelRenk7, s.OzelRenk8};
}

// The verdict comes through `taken`: it starts empty, and Abort is thrown when KodKontrol leaves
// "1" in it. Any other content lets the new code pass.
void kullanKNOChange(Session &session, const QString &newCode)
{
    QString taken;
    KodKontrol(session, QStringLiteral("KULLAN"), QStringLiteral("KNO"), {}, QString(), nullptr, QStringLiteral("1"), newCode, taken);
    if (taken == QLatin1String("1"))
        throw platform::Abort();
}

// An empty `folder` means the user's data folder. ExeYolu gets a trailing slash, while SistemYolu
// and GenelYol have none, so code that extends those two must add its own.
void prepareFolders(Session &session, const QString &folder)
{
    const QDir data(folder.isEmpty() ? dataFolder() : folder);
    session.ExeYolu = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    session.SistemYolu = madeFolder(data.filePath(QStringLiteral("system")));
    session.GenelYol = madeFolder(data.filePath(QStringLiteral("S_GENEL")));
}

// Needs GenelYol from prepareFolders and the user's code, so it belongs after both are set. Each
// user code gets its own folder, and the stored path ends with a slash.
void prepareMailFolder(Session &session)
{
    session.MailTempYolu =
        madeFolder(session.GenelYol + QLatin1String("/MailTemp/") + session.KullaniciKodu) + QLatin1Char('/');
}

} // namespace vexa::core
