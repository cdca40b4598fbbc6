// The e-archive send of 200 stored invoices of 5 lines to the fake
// integrator's e-archive service (over TLS on the loopback), on SQLite and
// on PostgreSQL:
//
// - Send/InvoiceSend: each invoice sent by the send road of the e-archive
//   kind: the earlier-send test, the claim, the checks, the e-archive
//   document built and checked by the published schema, written and zipped,
//   the transfer (Login, TransferSalesInvoiceFile, GetTransferFileStatus),
//   the copies in arsiv and the record (the identifier and the log row).
// - Send/BareExchanges: the same three HTTP exchanges of each invoice sent
//   by a plain libcurl client with the bodies the send wrote, prebuilt, and
//   the send's own statements (the test, the claim, the checks, the
//   account's address, the record) on the raw driver.
//
// The bare leaves out the document's build, zip and files, so the ratio is
// what the build and the layers cost on top of the exchanges and the
// statements (the writer alone is einvoice-build's).

#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/edocumentbench.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "core/settings/formats.h"
#include "core/parameters/parameterdeclarations.h"
#include "edocuments/edocumentsparameters.h"
#include "edocuments/sendform/integratorsender.h"
#include "edocuments/sendform/invoicesend.h"
#include "edocuments/sendform/sendfolders.h"
#include "edocuments/sendform/sendkind.h"
#include "invoicing/totals/documenttotals.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "tests/edocuments/services/fakeintegrator.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using bench::accountCode;
using bench::documentDay;
using bench::filledLines;
using bench::itemCode;

namespace {

// Invoice numbers run from 1 to this count in the fill, the sends and the bare loop. The captured
// exchanges are checked against three times this number.
constexpr int Invoices = 200;
constexpr int LinesEach = 5;
// Invoice f belongs to account f % 20, so each account gets ten invoices.
constexpr int Accounts = 20;
constexpr int Items = 50;

void fill(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"DELETE FROM SERVIS"_s);
    db.exec(u"INSERT INTO SERVIS (URUNKODU, FIRMAADI, FVERNO, FVERDAIRE, FIRADRES1, SEMT, SEHIR, POSKODU, TICSICILNO, "
            "IBAN, EFSAHIS) VALUES ('VEXA', 'Vexa Deneme Ticaret A.Ş.', '1234567890', 'Kadıköy', 'Deneme Caddesi 5', "
            "'Kadıköy', 'İstanbul', '34710', '123456', 'TR330006100519786457841326', 'H')"_s);
    // The lines use these two units alone. Their old rows go before the codes are filled in, and
    // the check for units without a code then finds nothing.
    db.exec(u"DELETE FROM STOKBIRIMEF WHERE BIRIM IN ('ADET', 'KG')"_s);
    bench::fillUnitCodes(db);
    bench::fillItems(db, Items, u"Ürün %1 & çeşidi"_s);
    bench::BulkInsert cards(db,
                            u"INSERT INTO KART (KODU, FIRMA, ADRES, SEMT, SEHIR, POSKODU, ULKE, VDAIRE, VNUMARA, TELEFON, "
                            "EMAIL, EAMAIL, EFATSEN, EFATKES) VALUES"_s,
                            u"(?, ?, 'Sanayi Sokak 12', 'Çankaya', 'Ankara', '06510', 'Türkiye', 'Çankaya', ?, "
                            "'0312 111 22 33', 'muhasebe@example.com', ?, '2', '2')"_s);
    // One further address for each account, under the code '1' that the invoice headers carry in
    // ADRESKOD.
    bench::BulkInsert addresses(db, u"INSERT INTO KARTADRES (KODU, ADRESKOD, ADRES, SEMT, SEHIR, POSKODU) VALUES"_s,
                                u"(?, '1', 'Depo Yolu 3', 'Sincan', 'Ankara', '06930')"_s);
    for (int a = 0; a < Accounts; ++a) {
        // Accounts with an odd index get an EAMAIL and the even ones null, so half of the 200
        // invoices go to a buyer without one.
        cards.add({accountCode(a), u"Alıcı %1 Ltd. Şti."_s.arg(a), QString::number(1000000000LL + a),
                   a % 2 ? u"fatura%1@example.com"_s.arg(a) : QString()});
        addresses.add({accountCode(a)});
    }
    cards.finish();
    addresses.finish();

    // TEVKDVTUTAR is a fixed 0 at the end of the row, so the check that counts withheld tax
    // without a code finds no invoice.
    bench::BulkInsert headers(db,
                              u"INSERT INTO STKFIS (FISNO, FISTURU, GC, KODU, ADRESKOD, TARIH, FSAAT, EVRAKNO, DOVKOD, "
                              "PLAKA, EFATKES, TOPTUTAR, ISKTUTAR, ARATUTAR, FKDV, KKDV, KDVTOP, KDVTOP_1, KDVTOP_2, "
                              "GENTOP, GENTOPC, TEVKDVTUTAR) VALUES"_s,
                              u"(?, 'Satış', 'C', ?, '1', ?, ?, ?, 'TL', '34 VX 123', '2', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "0)"_s,
                              100);
    // DOVKUR is a fixed 0, which keeps these lines out of the check for a foreign rate with no
    // quantity.
    bench::BulkInsert lines(db,
                            u"INSERT INTO STOKHAR (REFNO, FISNO, SIRANO, FISTURU, KODU, TARIH, STOKKOD, BIRIM, BCARPAN, "
                            "MIKTAR, FIYAT, DOVKOD, DOVKUR, TUTAR, TUTARTL, ISKONTO, ISKONTO2, ISKONTO3, INDIRIM, "
                            "INDIRIMD, NETTUTAR, NETTUTARD, KDV) VALUES"_s,
                            u"(?, ?, ?, 'Satış', ?, ?, ?, ?, 1, ?, ?, 'TL', 0, ?, ?, ?, 0, 0, ?, ?, ?, ?, 20)"_s);
    for (int f = 1; f <= Invoices; ++f) {
        // The entered lines are needed beside the totals, because the discount rate ISKONTO is
        // stored from them and the amounts from the totals.
        const auto [entered, stock, totals] = filledLines(f, LinesEach, Items, true);
        const invoicing::HeaderTotals &t = *totals.header;
        const QString account = accountCode(f % Accounts);
        // The invoice number is built again in the same way when sending, so a change of its form
        // has to be made in both places. Invoice 1 is EAR2025000000001.
        headers.add({f, account, documentDay(), platform::civilDateTime(QDate(2025, 3, 10), QTime(9 + f % 8, f % 60)),
                     u"EAR2025%1"_s.arg(f, 9, 10, QLatin1Char('0')), t.TOPTUTAR, t.ISKTUTAR, t.ARATUTAR, t.FKDV, t.KKDV,
                     t.KDVTOP, t.KDVTOP_1, t.KDVTOP_2, t.GENTOP, t.GENTOPC});
        for (int n = 0; n < LinesEach; ++n) {
            const invoicing::LineAmounts &a = totals.lines[n];
            // The key f * 100 + n leaves room for 100 lines an invoice: invoice 1 takes 100 to
            // 104. SIRANO counts from 1, while n counts from 0.
            lines.add({f * 100 + n, f, n + 1, account, documentDay(), itemCode(stock[n]), stock[n] % 2 ? u"KG"_s : u"ADET"_s,
                       a.MIKTAR, a.FIYAT, a.TUTAR, a.TUTARTL, entered[n].ISKONTO, a.INDIRIM, a.INDIRIMD, a.NETTUTAR,
                       a.NETTUTARD});
        }
    }
    headers.finish();
    lines.finish();
    tx.commit();
}

/// One HTTP exchange as the send made it, to be sent again bare.
struct Exchange
{
    // Kept without the quotes of the SOAPAction header; they are put back when the exchange is
    // sent.
    QByteArray action;
    QByteArray body;
};

/// One backend's runs: the workstation at the fake integrator, the folders,
/// and the exchanges of one send of every invoice.
struct Runs
{
    // Puts the session in order step by step: formats, parameter declarations, the fake service,
    // the stored parameters, and last the folders, which are prepared from the session as it then
    // stands.
    explicit Runs(Database &db)
        : workstation(db)
    {
        core::Session &s = workstation.session;
        core::Formats &f = s.slot<core::Formats>();
        bench::setDocumentFormats(f);
        f.DovAd1 = u"TL"_s;
        edocuments::parameters::declareEDocumentsParameters(s.registry().part<core::ParameterDeclarations>());
        integrator.serveArchive(s.installation());
        // The fixed answer to the status question. Its state name is the text that the bare record
        // writes to ACIKLAMA2.
        integrator.answer("GetTransferFileStatus", "<GetTransferFileStatusResult><StateCode>2</StateCode>"
                                                   "<StateName>Kuyrukta</StateName></GetTransferFileStatusResult>");
        for (const auto &[key, value] : {std::pair{u"EAONTAKI"_s, u"EAR"_s}, std::pair{u"EAPATHX"_s, folder.path()}}) {
            // Deleting first leaves one row for each parameter, whatever the database held before.
            s.DBConn.exec(u"DELETE FROM PARL WHERE PARKOD = :K"_s, {{u"K"_s, key}});
            s.DBConn.exec(u"INSERT INTO PARL (PARKOD, PARDATA) VALUES (:K, :V)"_s, {{u"K"_s, key}, {u"V"_s, value}});
        }
        // std::get by type throws when the preparation returned something other than folders, so
        // the set-up cannot go on without them.
        folders = std::get<edocuments::SendFolders>(edocuments::prepareSendFolders(s, edocuments::SendKind::archive()));
    }

    /// Every invoice unsent again: no identifier, no event, no claim.
    void reset()
    {
        // Undoes the marks in the database alone; files and the key counter stay as they are.
        // Without it a second pass would find each invoice's EFATUUID set and take it as sent.
        Database &db = workstation.session.DBConn;
        platform::Transaction tx(db);
        db.exec(u"UPDATE STKFIS SET EFATUUID = NULL"_s);
        db.exec(u"DELETE FROM KAYITONAYEF"_s);
        db.exec(u"DELETE FROM EFGONDERIM"_s);
        tx.commit();
    }

    bench::Workstation workstation;
    // The directory is deleted with this object, so the runs have to stay alive as long as
    // anything is still being sent.
    QTemporaryDir folder;
    vexa::testing::FakeIntegrator integrator;
    edocuments::SendFolders folders;
    edocuments::IntegratorArchiveSender sender;
    // Filled once at registration, in the order the requests came in: the three exchanges of
    // invoice f start at index (f - 1) * 3.
    QList<Exchange> exchanges;
};

// Sends the invoices one after another and returns the number of messages, which the callers
// compare with the number of invoices. The invoices must be unsent when it starts.
int sendAll(Runs &runs)
{
    edocuments::InvoiceSend send(runs.workstation.session, edocuments::SendKind::archive(), runs.sender, runs.folders);
    edocuments::SendNotes notes;
    for (int f = 1; f <= Invoices; ++f)
        send.send({double(f), QDate(2025, 3, 10), false, u"EAR2025%1"_s.arg(f, 9, 10, QLatin1Char('0'))}, notes);
    // A warning ends the program, so a pass with a partly failed send is never reported as a time.
    if (!notes.warnings.isEmpty())
        qFatal("the send warned: %s", qPrintable(notes.warnings.first().text));
    return int(notes.messages.size());
}

void send(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        bench::pauseTiming(state);
        // The invoices are made unsent again while the clock stands, so the timing holds the sends
        // alone.
        runs.reset();
        bench::resumeTiming(state);
        if (sendAll(runs) != Invoices)
            state.SkipWithError("not every invoice was sent");
    }
    state.SetItemsProcessed(state.iterations() * Invoices);
}

// Drops the answer but reports the full size as taken: libcurl treats any other number as a write
// error and breaks off the transfer.
size_t discard(char *, size_t size, size_t count, void *answer)
{
    static_cast<QByteArray *>(answer)->resize(0);
    return size * count;
}

/// One exchange by a plain libcurl client: a connection of its own, as the
/// program's client makes one for every request.
void exchange(const QByteArray &endpoint, const QByteArray &caFile, const Exchange &e)
{
    // A new handle brings its own connection cache, so each exchange pays for its own connection
    // and TLS handshake.
    CURL *c = curl_easy_init();
    curl_slist *headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
    // curl_slist_append copies the text, so the temporary array may go at the end of the line.
    headers = curl_slist_append(headers, QByteArray("SOAPAction: \"" + e.action + '"').constData());
    QByteArray answer;
    curl_easy_setopt(c, CURLOPT_URL, endpoint.constData());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the body, so the exchange has to outlive the
    // transfer. The size is given on its own, so the body is not measured up to its first zero
    // byte.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, e.body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(e.body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // curl_easy_setopt takes its value as a variable argument that is not converted, so the type
    // must be exactly the one the option expects.
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_USERNAME, vexa::testing::FakeIntegrator::ArchiveUser);
    curl_easy_setopt(c, CURLOPT_PASSWORD, vexa::testing::FakeIntegrator::ArchivePassword);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    // Has to be asked before the cleanup, since the status lives in the handle. The header list is
    // likewise freed only after the transfer has used it.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    // Two tests are needed, because curl_easy_perform also returns CURLE_OK when the server
    // answers with an HTTP error such as 500.
    if (code != CURLE_OK || status != 200)
        qFatal("the bare exchange %s failed: %d, HTTP %ld", e.action.constData(), int(code), status);
}

// Goes through each invoice in the order of a send: test, claim, checks, three exchanges, record.
// The claim and the record are separate transactions, so none is open while the HTTP exchanges
// run.
void bareExchanges(benchmark::State &state, Runs &runs)
{
    const QByteArray endpoint = runs.integrator.archiveEndpoint().toUtf8();
    const QByteArray caFile = QFile::encodeName(vexa::testing::FakeIntegrator::caFile());
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const QString user = runs.workstation.session.KullaniciKodu;
    for (auto _ : state) {
        bench::pauseTiming(state);
        runs.reset();
        bench::resumeTiming(state);
        for (int f = 1; f <= Invoices; ++f) {
            const platform::SqlParams key{{u"FISNO"_s, f}};
            // The claim is keyed by file name and number together, and these two values serve for
            // reading, deleting and inserting it.
            const platform::SqlParams claim{{u"DOSYA"_s, u"STKFIS"_s}, {u"FISNO"_s, f}};
            // The earlier-send test and the claim.
            benchmark::DoNotOptimize(raw.scalar(u"SELECT EFATUUID FROM STKFIS WHERE FISNO = :FISNO"_s, key));
            {
                // The block ends this transaction's life before the exchanges and before the
                // record opens one of its own.
                bench::RawTransaction tx(raw);
                // The lock's name holds the invoice number, such as EFGONDERIM:STKFIS;7, so just
                // sends of the same invoice wait for each other.
                raw.lockUntilTransactionEnds(u"EFGONDERIM:STKFIS;"_s + QString::number(f));
                // Read a second time now that the lock is held, since the first answer could have
                // become out of date while waiting for it.
                benchmark::DoNotOptimize(raw.scalar(u"SELECT EFATUUID FROM STKFIS WHERE FISNO = :FISNO"_s, key));
                const QVariant now = raw.scalar(u"SELECT GETDATE() AS BUGUN"_s);
                benchmark::DoNotOptimize(
                    raw.scalar(u"SELECT TARIH FROM EFGONDERIM WHERE DOSYA = :DOSYA AND FISNO = :FISNO"_s, claim));
                // An older claim is removed before the new one goes in, so an invoice has one
                // claim row at most.
                raw.run(u"DELETE FROM EFGONDERIM WHERE DOSYA = :DOSYA AND FISNO = :FISNO"_s, claim);
                raw.run(u"INSERT INTO EFGONDERIM (DOSYA, FISNO, TARIH, KNO) VALUES (:DOSYA, :FISNO, :TARIH, :KNO)"_s,
                        claim + platform::SqlParams{{u"TARIH"_s, now}, {u"KNO"_s, user}});
                tx.commit();
            }
            // The checks and the account's address.
            raw.readAll(u"SELECT FIRMAADI, FIRADRES1, SEMT, SEHIR, FVERDAIRE, FVERNO, POSKODU, EFSAHIS FROM SERVIS "
                        "ORDER BY URUNKODU"_s);
            raw.readAll(u"SELECT K.FIRMA, K.ADRES, K.SEMT, K.SEHIR, K.VDAIRE, K.VNUMARA, K.POSKODU, K.ULKE, K.EFSAHIS "
                        "FROM STKFIS S INNER JOIN KART K ON K.KODU = S.KODU WHERE S.FISNO = :FISNO"_s,
                        key);
            // Finds units on the lines that have no code; with ADET and KG both filled, it returns
            // no rows.
            raw.readAll(u"SELECT H.BIRIM FROM STOKHAR H WHERE H.FISNO = :FISNO AND NOT EXISTS (SELECT 1 FROM "
                        "STOKBIRIMEF B WHERE B.BIRIM = H.BIRIM) ORDER BY H.SIRANO, H.REFNO"_s,
                        key);
            benchmark::DoNotOptimize(raw.number(u"SELECT COUNT(*) FROM STKFIS WHERE FISNO = :FISNO AND "
                                                "COALESCE(TEVKDVTUTAR, 0) > 0 AND TRIM(COALESCE(EFTEVKOD, '')) = ''"_s,
                                                key));
            raw.readAll(u"SELECT EFDOVKOD, KDVTOP_2, FKDV, KKDV FROM STKFIS WHERE FISNO = :FISNO"_s, key);
            benchmark::DoNotOptimize(raw.number(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = :FISNO AND "
                                                "COALESCE(DOVKUR, 0) > 0 AND COALESCE(DOVKUR, 0) <> 1 AND "
                                                "COALESCE(MIKTAR, 0) = 0"_s,
                                                key));
            // The outer join returns a row even when the account's card is missing; for the even
            // accounts the value itself is null.
            benchmark::DoNotOptimize(raw.scalar(u"SELECT K.EAMAIL FROM STKFIS S LEFT OUTER JOIN KART K ON "
                                                "K.KODU = S.KODU WHERE S.FISNO = :FISNO"_s,
                                                key));
            // The exchanges.
            for (int e = 0; e < 3; ++e)
                exchange(endpoint, caFile, runs.exchanges[(f - 1) * 3 + e]);
            // The record.
            bench::RawTransaction tx(raw);
            // The identifier is made from the invoice number, because the exchanges drop their
            // answers and leave none to read.
            raw.run(u"UPDATE STKFIS SET EFATUUID = :UUID WHERE FISNO = :FISNO"_s,
                    {{u"UUID"_s, u"PAKET-%1"_s.arg(f)}, {u"FISNO"_s, f}});
            // Takes the next log key and returns it. With FLAGNO at 5 and a highest REFNO of 9 it
            // gives 10; when no REFNO lies above 5, the inner query is null and it gives 6. The
            // counter's row must exist, as an update does not create it.
            const double refno =
                raw.number(u"UPDATE NOLAR SET FLAGNO = COALESCE((SELECT MAX(REFNO) FROM KAYITONAYEF WHERE REFNO > "
                           "COALESCE(NOLAR.FLAGNO, 0)), NOLAR.FLAGNO, 0) + :ADET WHERE FLAG = :FLAG RETURNING FLAGNO"_s,
                           {{u"ADET"_s, 1}, {u"FLAG"_s, u"KONAYEFREFNO"_s}});
            const QVariant now = raw.scalar(u"SELECT GETDATE() AS BUGUN"_s);
            raw.run(u"INSERT INTO KAYITONAYEF (REFNO, FISNO, DOSYA, TARIH, KNO, ONAYKOD, ACIKLAMA, ACIKLAMA2, "
                    "ACIKLAMA3, ACIKLAMA4) VALUES (:REFNO, :FISNO, :DOSYA, :TARIH, :KNO, :ONAYKOD, :ACIKLAMA, "
                    ":ACIKLAMA2, :ACIKLAMA3, :ACIKLAMA4)"_s,
                    {{u"REFNO"_s, refno},
                     {u"FISNO"_s, f},
                     {u"DOSYA"_s, u"STKFIS"_s},
                     {u"TARIH"_s, now},
                     {u"KNO"_s, user},
                     {u"ONAYKOD"_s, u"2"_s},
                     {u"ACIKLAMA"_s, u"FATURA GÖNDERİLDİ"_s},
                     {u"ACIKLAMA2"_s, u"Kuyrukta"_s},
                     {u"ACIKLAMA3"_s, QString()},
                     {u"ACIKLAMA4"_s, QString()}});
            // The claim goes in the same transaction that stores the identifier and the log row,
            // so others see the invoice either claimed or recorded, not neither.
            raw.run(u"DELETE FROM EFGONDERIM WHERE DOSYA = :DOSYA AND FISNO = :FISNO"_s, claim);
            tx.commit();
        }
    }
    state.SetItemsProcessed(state.iterations() * Invoices);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    // One send before the runs: its exchanges are the bare's bodies, and
    // the counter of the log's keys exists.
    if (sendAll(*runs) != Invoices)
        qFatal("%s: not every invoice was sent", backend);
    // The requests are taken in the order they arrived, which the bare run relies on to find the
    // right three for an invoice.
    for (const vexa::testing::LoopbackHttp::Request &request : runs->integrator.requests()) {
        QByteArray action = request.header("SOAPAction");
        action.replace('"', QByteArray());
        runs->exchanges << Exchange{action, request.body};
    }
    // One request more or less would shift the exchanges of the invoices after it, so the count is
    // checked before anything is timed.
    if (runs->exchanges.size() != 3 * Invoices)
        qFatal("%s: %lld exchanges, not three an invoice", backend, qlonglong(runs->exchanges.size()));
    bench::registerTimed(backend, runs, {{"Send/BareExchanges", bareExchanges}, {"Send/InvoiceSend", send}});
}

} // namespace

int main(int argc, char **argv)
{
    // The fill has to be done before registerFor is called, since that already sends every stored
    // invoice once.
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema);
}
