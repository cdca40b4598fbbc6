// One workstation of the concurrency tests: connects to the firm, says
// "ready", waits for "go" on its input so that all workstations start
// together, then takes keys, document numbers or a record lock and writes
// each result on a line of its own.
//
//     core_concurrency_worker MODE COUNT USER BACKEND DATABASE [HOST PORT LOGIN]
//
// MODE "keys": COUNT keys of counter SHREFNO for STOKHAR.REFNO.
// MODE "numbers": COUNT quotations, each saved in its own transaction with
// its document number (format TEKEVRFMT) and key.
// MODE "lock": the lock of quotation 125; "granted" or "refused", and the
// warning shown, if any.
// MODE "fifo": COUNT times what remains of stock VIDA in the depot named as
// the user, valued in TL by FIFO_OrtFiyat on day 1 + i % 31 of January 2025.

#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/locks/recordlocks.h"
#include "core/messages/scriptedmessages.h"
#include "core/prices/fifofunction.h"
#include "core/rates/paracevir.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "tests/support/workerconnection.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimeZone>

#include <cstdio>
#include <iostream>
#include <string>

using namespace vexa;

namespace {

void takeKeys(core::Session &s, int count, QTextStream &out)
{
    for (int i = 0; i < count; ++i)
        out << QString::number(core::NoAl(s, QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO")),
                               'f', 0)
            << '\n';
}

void saveQuotations(core::Session &s, int count, QTextStream &out)
{
    for (int i = 0; i < count; ++i) {
        platform::Transaction tx(s.DBConn);
        const QString number =
            core::EvrakNoAl(s, QStringLiteral("TEKEVRFMT"), QStringLiteral("TEKLIF"), QStringLiteral("EVRAKNO"));
        const double key = core::NoAl(s, QStringLiteral("TEKLIFFISNO"), QStringLiteral("TEKLIF"), QStringLiteral("FISNO"));
        s.DBConn.exec(QStringLiteral("INSERT INTO TEKLIF (FISNO, EVRAKNO) VALUES (:FISNO, :EVRAKNO)"),
                      {{QStringLiteral("FISNO"), key}, {QStringLiteral("EVRAKNO"), number}});
        tx.commit();
        out << number << '\n';
    }
}

void lockQuotation(core::Session &s, QTextStream &out)
{
    core::ScriptedMessages messages;
    platform::MemoryDataset quotation;
    quotation.addField(QStringLiteral("FISNO"), platform::FieldType::Float);
    quotation.open();
    quotation.append();
    quotation.fieldByName(QStringLiteral("FISNO")).setValue(125);
    quotation.post();
    const bool granted = core::KayitKilitle(s, QStringLiteral("TEKLIF"), quotation, {QStringLiteral("FISNO")});
    out << (granted ? "granted" : "refused");
    if (!messages.shown().isEmpty())
        out << ' ' << messages.lastText().replace(QLatin1Char('\n'), QLatin1Char('|'));
    out << '\n';
}

void valueDepot(core::Session &s, int count, const QString &depot, QTextStream &out)
{
    for (int i = 0; i < count; ++i) {
        const QDateTime day(QDate(2025, 1, 1 + i % 31), QTime(0, 0), QTimeZone::utc());
        const double value =
            s.DBConn
                .scalar(QStringLiteral("SELECT FIFO_OrtFiyat('VIDA', :T, 'F', '', 0, 'D', :T, :T, :DEPO, '', 'TL')"),
                        {{QStringLiteral("T"), day}, {QStringLiteral("DEPO"), depot}})
                .toDouble();
        out << QString::number(value, 'g', 17) << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<platform::ConnectionSettings> connection = vexa::testing::workerConnection(args, 4);
    if (!connection) {
        std::fprintf(stderr, "usage: %s MODE COUNT USER BACKEND DATABASE [HOST PORT LOGIN]\n", argv[0]);
        return 2;
    }
    const platform::ConnectionSettings &settings = *connection;
    try {
        QTemporaryDir config;
        core::Session s(config.filePath(QStringLiteral("vexa.ini")));
        // As the program's connection routine does, for SQLite's functions.
        core::installRateFunctions();
        core::installFifoFunction();
        s.DBConn.open(settings);
        s.KullaniciKodu = args[3];
        s.Bugun = QDate(2024, 3, 5);

        QTextStream out(stdout);
        out << "ready" << Qt::endl;
        std::string go;
        std::getline(std::cin, go);

        const QString mode = args[1];
        if (mode == QLatin1String("keys"))
            takeKeys(s, args[2].toInt(), out);
        else if (mode == QLatin1String("numbers"))
            saveQuotations(s, args[2].toInt(), out);
        else if (mode == QLatin1String("lock"))
            lockQuotation(s, out);
        else if (mode == QLatin1String("fifo"))
            valueDepot(s, args[2].toInt(), args[3], out);
        else
            throw std::runtime_error("unknown mode");
        out.flush();
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.details()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
