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
// MODE "fifopass": the same values, each from a FIFO pass of its own.
// MODE "movements": COUNT hand-entered movements of 10 TL on account C1
// saved by the movement service, numbered "H-1" … "H-COUNT" as every other
// workstation numbers its own; "H-i saved", or "H-i refused" and the
// warning shown.
// MODE "vouchers": COUNT debit notes ("73") of one line of 10 TL on C1
// saved through the voucher form, numbered "F-1" … "F-COUNT"; lines as for
// the movements.
// MODE "periods": through the period card, an active period of the year
// 2090 + USER, then COUNT inactive ones over the years 2101 … 2100 + COUNT,
// each year as every other workstation saves it; "active saved", "2101
// saved", or the same with "refused" and the warning shown.
// MODE "invoices": before "ready", COUNT sales invoices to account 120 of
// one line of VIDA, each numbered by typing the prefix "A-" (every
// workstation is proposed the same numbers), and one more numbered "B-1"
// typed whole; after "go" each is saved without a window (SlipEditor):
// "A-7 saved" with the number stored, or the number and "refused" and the
// warning shown.

#include "accounts/movements/accountmovements.h"
#include "accounts/voucher/caritopluhareketac.h"
#include "accounts/voucher/tfcaritopluhareket.h"
#include "core/connection/sqlfunctions.h"
#include "core/counters/documentnumbers.h"
#include "core/counters/documentnumberwidths.h"
#include "core/counters/keys.h"
#include "core/locks/recordlocks.h"
#include "core/messages/scriptedmessages.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/tfbaseformdb.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "shell/firm/tfdonem.h"
#include "framework/progress/progress.h"
#include "stock/costing/fifopass.h"
#include "stock/prices/fifofunction.h"
#include "tests/support/workerconnection.h"
#include "treasury/rates/paracevir.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimeZone>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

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
    // The width of a quotation's number, as the quotations module registers it.
    s.registry().part<core::DocumentNumberWidths>().add(QStringLiteral("TEKLIF"), core::IntParameter{QStringLiteral("TEKEVRCHRSAY")});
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

void passDepot(core::Session &s, int count, const QString &depot, QTextStream &out)
{
    const stock::FifoRun run{depot, QString(), QStringLiteral("TL"), {}, {}};
    framework::Progress progress;
    for (int i = 0; i < count; ++i) {
        const QDateTime day(QDate(2025, 1, 1 + i % 31), QTime(0, 0), QTimeZone::utc());
        double value = 0;
        stock::fifoPass(s, run, [&](const stock::FifoStock &vida) { value = vida.valueOnHand(day); }, progress);
        out << QString::number(value, 'g', 17) << '\n';
    }
}

/// "WHAT saved", or "WHAT refused" and the warning, on a line.
void report(QTextStream &out, const QString &what, const std::optional<QString> &refusal)
{
    out << what;
    if (refusal)
        out << " refused " << QString(*refusal).remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char('|'));
    else
        out << " saved";
    out << '\n';
}

/// Saves what a form holds as its button does, and cancels a refused record
/// ("Vazgeçmek istediğinizden emin misiniz?": Evet); the warning of a refusal.
std::optional<QString> saveThrough(framework::TfBaseFormDB &form, core::ScriptedMessages &messages)
{
    messages.clear();
    try {
        form.btnpostClick();
        return std::nullopt;
    } catch (const platform::Abort &) {
    }
    const QString refusal = messages.lastText();
    messages.answer(core::mesajSonucu::Evet);
    try {
        form.btncancelClick();
    } catch (const platform::Abort &) {
    }
    return refusal;
}

void saveMovements(core::Session &s, int count, QTextStream &out)
{
    core::ScriptedMessages messages;
    accounts::AccountMovements movements(s);
    for (int i = 1; i <= count; ++i) {
        accounts::AccountMovement m;
        m.HTARIH = platform::civilDateTime(s.Bugun);
        m.KODU = QStringLiteral("C1");
        m.BA = QStringLiteral("B");
        m.TUTAR = m.TUTARTL = 10;
        m.DOVKOD = QStringLiteral("TL");
        m.ICINSI = QStringLiteral("F");
        m.KA = QStringLiteral("C");
        m.CEVRAK = QStringLiteral("H-%1").arg(i);
        messages.clear();
        const bool saved = movements.save(m);
        report(out, m.CEVRAK, saved ? std::nullopt : std::optional(messages.lastText()));
    }
}

void saveVouchers(core::Session &s, int count, QTextStream &out)
{
    core::ScriptedMessages messages;
    for (int i = 1; i <= count; ++i) {
        const std::unique_ptr<accounts::Tfcaritopluhareket> form(accounts::caritopluhareketAc(s, {}));
        // The kind chooser of a new voucher: a debit note.
        QTimer::singleShot(0, qApp, [] {
            if (QWidget *chooser = QApplication::activeModalWidget())
                if (auto *button = chooser->findChild<QPushButton *>(QStringLiteral("btn73")))
                    button->click();
        });
        form->btnyeniClick();
        const QString number = QStringLiteral("F-%1").arg(i);
        form->cariharm().fieldByName(QStringLiteral("EVRAKNO")).setText(number);
        platform::Dataset &line = form->carihar();
        line.fieldByName(QStringLiteral("KODU")).setText(QStringLiteral("C1"));
        line.fieldByName(QStringLiteral("DOVKOD")).setText(QStringLiteral("TL"));
        line.fieldByName(QStringLiteral("BORC")).setText(QStringLiteral("10"));
        report(out, number, saveThrough(*form, messages));
    }
}

void savePeriods(core::Session &s, int count, QTextStream &out)
{
    core::ScriptedMessages messages;
    shell::Tfdonem form(s);
    form.MasterShow();
    const auto save = [&](const QString &code, int year, const QString &active) {
        form.btnyeniClick();
        platform::Dataset &row = form.dSet;
        row.fieldByName(QStringLiteral("DONEMKOD")).setValue(code);
        row.fieldByName(QStringLiteral("DBASTAR")).setValue(platform::civilDateTime(QDate(year, 1, 1)));
        row.fieldByName(QStringLiteral("DBITTAR")).setValue(platform::civilDateTime(QDate(year, 12, 31)));
        row.fieldByName(QStringLiteral("AKTIF")).setValue(active);
        return saveThrough(form, messages);
    };
    const QString user = s.KullaniciKodu;
    report(out, QStringLiteral("active"), save(QStringLiteral("A") + user, 2090 + user.toInt(), QStringLiteral("E")));
    for (int year = 2101; year <= 2100 + count; ++year)
        report(out, QString::number(year), save(user + QLatin1Char('-') + QString::number(year), year, QStringLiteral("H")));
}

/// Invoices made before the start signal and saved after it.
class Invoices
{
public:
    Invoices(core::Session &s, int count)
        : m_session(s)
    {
        core::Formats &f = s.slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        for (int i = 0; i < count; ++i)
            make(QStringLiteral("A-"));
        make(QStringLiteral("B-1"));
    }

    void save(QTextStream &out)
    {
        for (Invoice &invoice : m_invoices) {
            m_messages.clear();
            bool saved = true;
            try {
                invoice.editor->save();
            } catch (const platform::Abort &) {
                saved = false;
            }
            const QString number = invoice.document->header.fieldByName(QStringLiteral("EVRAKNO")).asString();
            report(out, number, saved ? std::nullopt : std::optional(m_messages.lastText()));
        }
    }

private:
    struct Invoice
    {
        std::unique_ptr<invoicing::StockDocument> document;
        std::unique_ptr<invoicing::SlipEditor> editor;
    };

    void make(const QString &number)
    {
        Invoice invoice;
        invoice.document = std::make_unique<invoicing::StockDocument>(
            m_session, invoicing::SlipOpening{QStringLiteral("04"), QStringLiteral("0050")});
        invoice.editor = std::make_unique<invoicing::SlipEditor>(m_session, *invoice.document);
        invoicing::StockDocument &d = *invoice.document;
        d.header.open();
        d.header.append();
        d.header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120"));
        d.header.fieldByName(QStringLiteral("EVRAKNO")).setValue(number);
        d.lines.open();
        d.serials.open();
        d.lines.append();
        d.lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("VIDA"));
        d.columnLeft(QStringLiteral("STOKKOD"));
        if (!d.lines.isEditing())
            d.lines.edit();
        d.lines.fieldByName(QStringLiteral("MIKTAR")).setValue(1);
        d.lines.fieldByName(QStringLiteral("FIYAT")).setValue(5);
        d.lines.post();
        m_invoices.push_back(std::move(invoice));
    }

    core::Session &m_session;
    core::ScriptedMessages m_messages;
    std::vector<Invoice> m_invoices;
};

} // namespace

int main(int argc, char **argv)
{
    // The forms of the save modes need widgets, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
        core::SqlFunctions &functions = s.registry().part<core::SqlFunctions>();
        functions.add(treasury::paracevirFunction());
        functions.add(stock::fifoFunction());
        functions.setUpConnections();
        s.DBConn.open(settings);
        s.KullaniciKodu = args[3];
        s.Bugun = QDate(2024, 3, 5);
        s.slot<core::Formats>().DovKod1 = QStringLiteral("TL");
        s.slot<core::Formats>().CarDec = 2;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);

        const QString mode = args[1];
        // What a mode makes before all start together.
        std::optional<Invoices> invoices;
        if (mode == QLatin1String("invoices"))
            invoices.emplace(s, args[2].toInt());

        QTextStream out(stdout);
        out << "ready" << Qt::endl;
        std::string go;
        std::getline(std::cin, go);

        if (mode == QLatin1String("keys"))
            takeKeys(s, args[2].toInt(), out);
        else if (mode == QLatin1String("numbers"))
            saveQuotations(s, args[2].toInt(), out);
        else if (mode == QLatin1String("lock"))
            lockQuotation(s, out);
        else if (mode == QLatin1String("fifo"))
            valueDepot(s, args[2].toInt(), args[3], out);
        else if (mode == QLatin1String("fifopass"))
            passDepot(s, args[2].toInt(), args[3], out);
        else if (mode == QLatin1String("movements"))
            saveMovements(s, args[2].toInt(), out);
        else if (mode == QLatin1String("vouchers"))
            saveVouchers(s, args[2].toInt(), out);
        else if (mode == QLatin1String("periods"))
            savePeriods(s, args[2].toInt(), out);
        else if (invoices)
            invoices->save(out);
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
