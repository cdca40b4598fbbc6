#include "app/programmodules.h"
#include "core/connection/sqlfunctions.h"
#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/rights/documentrights.h"
#include "core/rights/rights.h"
#include "core/settings/formats.h"
#include "documents/copier/copykinds.h"
#include "documents/copier/evrakaktar.h"
#include "framework/forms/tfbaseformdbmd.h"
#include "framework/lookups/tacomboedit.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "invoicing/waybills/waybillkinds.h"
#include "orders/documents/siparisac.h"
#include "orders/documents/tfsiparis.h"
#include "orders/followup/ordertransfer.h"
#include "orders/followup/tfsiphtakip2.h"
#include "orders/kinds/orderkinds.h"
#include "orders/requests/requestlist.h"
#include "orders/requests/requeststates.h"
#include "orders/requests/requestwindows.h"
#include "orders/requests/tftalepyonetim.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "quotations/conversion/quotationorder.h"
#include "quotations/records/quotationrecords.h"
#include "tests/core/sessiontest.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

const QString RightsWarning = core::NoRightWarning;

/// One way into the documents of one kind: what it is, the right the kind
/// asks for, the table its documents are written to and the call.
struct DocumentRoute
{
    QString what;
    QString right;
    QString table;
    std::function<void()> call;
};

/// What one call did: its messages, the forms of the route's documents it
/// opened (and of those a new one) and whether it ended in a silent abort.
struct RouteOutcome
{
    QStringList messages;
    int windows = 0;
    int newDocuments = 0;
    bool aborted = false;
};

/// The whole program on a firm of the shipped menu, user "7" holding no
/// right but those a test gives: a customer 120 and a supplier 320, screws
/// in stock in depot D1, the period 2024.
class DocumentRightsTest : public vexa::testing::SessionTest
{
protected:
    void addSqlFunctions(core::SqlFunctions &functions) override
    {
        core::Registry registry;
        const app::ProgramModules modules(registry);
        for (const core::SqlFunction &function : registry.part<core::SqlFunctions>().all())
            functions.add(function);
    }

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        m_modules = std::make_unique<app::ProgramModules>(session().registry());
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.CarDec = 2;
        f.BFiyatDec = 4;
        f.StkMikDec = 2;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KURAL"_s, u"Yok"_s);
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
        exec("DELETE FROM DOVIZ");
        exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
        exec("INSERT INTO KART (KODU, FIRMA, CKP, SEVKENGEL, VALOR) VALUES ('120', 'Müşteri', 'K', 'H', 0), "
             "('320', 'Tedarikçi', 'T', 'H', 0)");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, STOKTIPI) "
             "VALUES ('VIDA', 'Vida', 'ADET', 18, 4, 'TL', 2, 'TL', 'S')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 'ADET', 1)");
        exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, REFNOK, FISNO, IFISNO) "
             "VALUES (1, 'VIDA', 'D1', 'G', 500, 1, 0, 0, 0)");
        withoutRights();
    }

    void TearDown() override
    {
        closeWindows();
        m_modules.reset();
        SessionTest::TearDown();
    }

    void exec(const char *sql, const platform::SqlParams &params = {}) { db().exec(QString::fromUtf8(sql), params); }
    int count(const QString &table) { return db().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); }

    core::DocumentRights &documentRights() { return session().registry().part<core::DocumentRights>(); }

    void withoutRights()
    {
        exec("DELETE FROM YETKI WHERE KNO = '7'");
        exec("DELETE FROM YETKIH WHERE KNO = '7'");
    }
    /// The menu right of `module` alone.
    void grantMenu(const QString &module)
    {
        db().exec(u"INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', :M, 'E')"_s, {{u"M"_s, module}});
    }

    /// Every counter, to show that a refusal takes none.
    QStringList counters() { return rows(u"SELECT * FROM NOLAR ORDER BY 1"_s); }

    /// Runs `route`'s call as a user's click does, every question answered
    /// yes, and closes what it opened.
    RouteOutcome click(const DocumentRoute &route)
    {
        RouteOutcome outcome;
        const QSet<QWidget *> before = shownWindows();
        messages.clear();
        for (int i = 0; i < 4; ++i)
            messages.answer(core::mesajSonucu::Evet);
        outcome.aborted = !run(route.call);
        QCoreApplication::processEvents();
        for (QWidget *w : shownWindows() - before) {
            const auto *form = dynamic_cast<framework::TfBaseFormDBMD *>(w);
            if (!form || form->cTblName != route.table)
                continue;
            ++outcome.windows;
            if (form->record().state() == platform::Dataset::State::Insert)
                ++outcome.newDocuments;
        }
        for (const core::ScriptedMessages::Shown &box : messages.shown())
            outcome.messages << box.text;
        closeWindows();
        return outcome;
    }

    /// The route refused: the rights message, no window and nothing written
    /// to its table nor to a counter.
    void expectRefused(const DocumentRoute &route, const char *state)
    {
        SCOPED_TRACE(u"%1, %2"_s.arg(route.what, QLatin1String(state)).toStdString());
        const int stored = count(route.table);
        const QStringList taken = counters();
        const RouteOutcome outcome = click(route);
        EXPECT_TRUE(outcome.messages.contains(RightsWarning)) << qPrintable(outcome.messages.join(u" / "_s));
        EXPECT_EQ(outcome.windows, 0);
        EXPECT_EQ(count(route.table), stored) << "nothing written";
        EXPECT_EQ(counters(), taken) << "no counter taken";
    }

    /// The route gone through: a window open, no rights message, and
    /// `written` more rows in its table.
    void expectThrough(const DocumentRoute &route, const char *state, int written)
    {
        SCOPED_TRACE(u"%1, %2"_s.arg(route.what, QLatin1String(state)).toStdString());
        const int stored = count(route.table);
        const RouteOutcome outcome = click(route);
        EXPECT_FALSE(outcome.messages.contains(RightsWarning)) << qPrintable(outcome.messages.join(u" / "_s));
        EXPECT_GE(outcome.windows, 1);
        EXPECT_EQ(count(route.table), stored + written) << qPrintable(outcome.messages.join(u" / "_s));
    }

    /// The route's opener showing its form, on a new document when `made`,
    /// and nothing written.
    void expectNewDocument(const DocumentRoute &route, const char *state, bool made)
    {
        SCOPED_TRACE(u"%1, %2"_s.arg(route.what, QLatin1String(state)).toStdString());
        const int stored = count(route.table);
        const RouteOutcome outcome = click(route);
        EXPECT_EQ(outcome.windows, 1);
        EXPECT_EQ(outcome.newDocuments, made ? 1 : 0) << qPrintable(outcome.messages.join(u" / "_s));
        EXPECT_FALSE(outcome.messages.contains(RightsWarning));
        EXPECT_EQ(count(route.table), stored);
    }

    /// A conversion refused without the target kind's rights, with the
    /// menu right alone and then gone through with "INS" too; the rights of
    /// its source, `sourceRights`, held all along.
    void expectGuarded(const DocumentRoute &route, const std::function<void()> &sourceRights, int written)
    {
        withoutRights();
        sourceRights();
        expectRefused(route, "without the right");
        grantMenu(route.right);
        expectRefused(route, "with the menu right alone");
        grant(route.right, {u"INS"_s, u"UPD"_s});
        expectThrough(route, "with the right", written);
        withoutRights();
    }

    QSet<QWidget *> shownWindows() const
    {
        QSet<QWidget *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w;
        return shown;
    }

    /// Closes every window as its user does, dropping what it holds, so
    /// that its locks are given back.
    void closeWindows()
    {
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() || dynamic_cast<framework::TfBaseForm *>(w))
                open << w;
        messages.clear();
        for (int i = 0; i < 4 * open.size(); ++i)
            messages.answer(core::mesajSonucu::Hayir);
        for (const QPointer<QWidget> &w : std::as_const(open))
            if (w)
                w->close();
        for (const QPointer<QWidget> &w : std::as_const(open))
            delete w.data();
        QCoreApplication::processEvents();
        messages.clear();
    }

    /// The right code of menu code `code`'s shipped row.
    QString menuRight(const QString &code)
    {
        return db().scalar(u"SELECT MENU_DEFINE FROM YMENUSYS WHERE MENU_SIRA = :C"_s, {{u"C"_s, code}}).toString();
    }

    std::unique_ptr<app::ProgramModules> m_modules;
};

/// The arguments a menu entry gives its opener beyond the shared ones.
QVariantHash entryExtras(core::Session &session, const core::MenuEntry &entry)
{
    QVariantHash extras;
    for (const core::MenuArgument &argument : entry.arguments) {
        const QString name = QString::fromUtf8(argument.name);
        switch (argument.kind) {
        case core::MenuArgument::Kind::Text: extras.insert(name, QString::fromUtf8(argument.text)); break;
        case core::MenuArgument::Kind::Flag: extras.insert(name, true); break;
        case core::MenuArgument::Kind::Number: extras.insert(name, argument.number); break;
        case core::MenuArgument::Kind::WorkingDate: extras.insert(name, session.Bugun); break;
        default: break;
        }
    }
    return extras;
}

// Every opener of a document table, from every menu code that names it and
// for the slip kinds no code opens, whoever calls it: without the kind's
// right nothing opens, with its menu right alone its documents open but no
// new one, with "INS" a new one opens too; the administrator opens both.
TEST_P(DocumentRightsTest, EveryDocumentOpenerAsksTheRightsOfItsKind)
{
    struct OpenerRoute
    {
        QString what;
        QString opener;
        QString right;
        QString table;
        QVariantHash extras;
    };
    QList<OpenerRoute> routes;
    const QList<const core::DocumentTable *> tables = documentRights().all();
    QStringList registered;
    for (const core::DocumentTable *table : tables)
        registered << table->table;
    EXPECT_EQ(registered, (QStringList{u"IRSM"_s, u"MHFISM"_s, u"SIPM"_s, u"STKFIS"_s, u"TEKLIF"_s}));
    for (const core::DocumentTable *table : tables) {
        EXPECT_TRUE(session().registry().part<core::FormOpeners>().hasOpener(table->opener)) << qPrintable(table->opener);
        int reached = 0;
        for (const core::MenuEntry *entry : session().registry().part<core::MenuEntries>().all()) {
            if (entry->kind != core::MenuEntry::Kind::Opener || table->opener != QLatin1String(entry->target))
                continue;
            const QString code = QString::fromUtf8(entry->code);
            QVariantHash extras = entryExtras(session(), *entry);
            // A new voucher's type as its chooser would give it.
            if (table->table == u"MHFISM")
                extras.insert(u"cFisTuru"_s, u"54"_s);
            routes << OpenerRoute{u"menu code "_s + code, table->opener, menuRight(code), table->table, extras};
            ++reached;
        }
        EXPECT_GT(reached, 0) << "no menu code opens " << qPrintable(table->table);
    }
    for (const invoicing::SlipKind &kind : invoicing::slipKinds())
        if (kind.enteredInSlipForm() && kind.menuCode.isEmpty())
            routes << OpenerRoute{u"slip kind "_s + kind.code, u"furetimharAc"_s, kind.right, u"STKFIS"_s,
                                  {{u"cno"_s, kind.code}, {u"cObjKod"_s, kind.objectCode}}};
    ASSERT_GE(routes.size(), 30);

    for (const OpenerRoute &r : routes) {
        ASSERT_FALSE(r.right.isEmpty()) << qPrintable(r.what);
        const auto call = [&](bool yeni) {
            return [this, &r, yeni] {
                session().registry().part<core::FormOpeners>().open(
                    r.opener, {.session = session(), .lyeni = yeni, .extras = r.extras});
            };
        };
        const DocumentRoute open{r.what + u" open"_s, r.right, r.table, call(false)};
        const DocumentRoute create{r.what + u" new"_s, r.right, r.table, call(true)};
        withoutRights();
        expectRefused(open, "without the right");
        expectRefused(create, "without the right");
        grantMenu(r.right);
        expectThrough(open, "with the menu right", 0);
        expectRefused(create, "with the menu right alone");
        grant(r.right, {u"INS"_s});
        // Count slips come from the count's acceptance only: their form
        // opens on none new.
        const bool made = r.extras.value(u"cObjKod"_s) != u"0059"_s;
        expectNewDocument(create, "with the right", made);
        withoutRights();
        session().KullaniciKodu = core::AdministratorUser;
        expectThrough(open, "as the administrator", 0);
        expectNewDocument(create, "as the administrator", made);
        session().KullaniciKodu = u"7"_s;
    }
}

// Every kind of the copier makes its new document only for a user who may
// add one of the target's kind: the rights of every other kind held, the
// target's missing, nothing is written and no counter taken; with them the
// copy is made. A document whose subsystem has not come yet has no right to
// grant: only the administrator copies it.
TEST_P(DocumentRightsTest, EveryCopyKindAsksTheRightOfTheDocumentItMakes)
{
    const platform::SqlParams day{{u"T"_s, platform::civilDateTime(QDate(2024, 3, 5))}};
    exec("INSERT INTO TEKLIF (FISNO, KODU, FISTURU, EVRAKNO) VALUES (10, '120', 'Verilen', 'T-10')");
    exec("INSERT INTO TEKHAR (REFNO, FISNO, REFNOK, STOKKOD, MIKTAR, BIRIM, BCARPAN) VALUES (1, 10, 0, 'VIDA', 2, 'ADET', 1)");
    exec("INSERT INTO TEKLIF_LOG (LOGREFNO, LOGREFNOUST, LOGTIP, LOGUSER, LOGTARIH, FISNO, KODU, FISTURU, EVRAKNO) "
         "VALUES (50, 0, 'R', '7', :T, 11, '320', 'Alınan', 'REV-1')",
         day);
    exec("INSERT INTO IRSM (FISNO, FISTURU, KODU, EVRAKNO, GC, TARIH, DEPOKOD, FATFISNO) "
         "VALUES (70, 'Satış', '120', 'W-70', 'C', :T, 'D1', 0)",
         day);
    exec("INSERT INTO STOKHAR (REFNO, FISNO, IFISNO, FISTURU, GC, STOKKOD, BIRIM, BCARPAN, MIKTAR, DEPOKOD, REFNOK, KODU) "
         "VALUES (71, 0, 70, 'Satış', 'C', 'VIDA', 'ADET', 1, 3, 'D1', 0, '120')");
    exec("INSERT INTO SIPM (SIPNO, KODU, FISTURU, KAPALI) VALUES (20, '320', 'Verilen', 'H')");
    exec("INSERT INTO ARZ (AFIS, KODU, BTARIH) VALUES (30, '120', :T)", day);
    exec("INSERT INTO FIRSAT (FISNO, KODU, TAKIPTE) VALUES (40, '120', 'H')");
    exec("INSERT INTO SEREGITIM (EGNO, PKODU, DERSKODU) VALUES (60, 'P1', 'ISG')");
    exec("INSERT INTO MHFISM (FISNO, EVRAKNO, KAPALI, KAYNAK) VALUES (3, '000007', 'H', 'O')");

    struct CopyRoute
    {
        int kind;
        double source;
        const char *table;
        const char *fisTuru; ///< of the document the copy makes
    };
    // The kinds whose document's subsystem has not come: no module grants
    // their right yet.
    const QStringList toCome{u"ARZ"_s, u"FIRSAT"_s, u"SEREGITIM"_s};
    const QList<CopyRoute> known{
        {0, 10, "TEKLIF", "Verilen"},  {1, 50, "TEKLIF", "Alınan"},   {3, 70, "STKFIS", "Satış"},
        {4, 20, "SIPM", "Verilen"},    {6, 30, "ARZ", ""},            {7, 30, "TEKLIF", "Verilen"},
        {8, 40, "FIRSAT", ""},         {9, 40, "TEKLIF", "Verilen"},  {10, 60, "SEREGITIM", ""},
        {11, 10, "STKFIS", "Satış"},   {12, 10, "IRSM", "Satış"},     {13, 3, "MHFISM", ""},
    };
    QList<DocumentRoute> routes;
    QStringList rights;
    for (int kind : documents::copyKindNumbers()) {
        const auto it = std::find_if(known.cbegin(), known.cend(), [kind](const CopyRoute &r) { return r.kind == kind; });
        if (it == known.cend()) {
            ADD_FAILURE() << "copy kind " << kind << " has no route here";
            continue;
        }
        const QString table = QLatin1String(it->table);
        EXPECT_EQ(documentRights().find(table) == nullptr, toCome.contains(table)) << qPrintable(table);
        const QString right = documentRights().rightOf(table, {QString::fromUtf8(it->fisTuru), {}});
        EXPECT_EQ(right.isEmpty(), toCome.contains(table)) << qPrintable(table);
        const double source = it->source;
        routes << DocumentRoute{u"copy kind %1"_s.arg(kind), right, table, [this, kind, source] {
                            if (documents::EvrakAktar(session(), kind, source) <= 0)
                                throw platform::Abort();
                        }};
        rights << right;
    }
    EXPECT_EQ(routes.size(), known.size());

    for (const DocumentRoute &route : routes) {
        const auto otherRights = [&] {
            for (const QString &right : std::as_const(rights))
                if (!right.isEmpty() && right != route.right)
                    grant(right, {u"INS"_s});
        };
        withoutRights();
        otherRights();
        expectRefused(route, "without the right");
        if (!route.right.isEmpty()) {
            grantMenu(route.right);
            expectRefused(route, "with the menu right alone");
            grant(route.right, {u"INS"_s});
        }
        SCOPED_TRACE(route.what.toStdString());
        const int stored = count(route.table);
        const RouteOutcome outcome = click(route);
        if (route.right.isEmpty()) {
            EXPECT_EQ(outcome.messages, QStringList{RightsWarning});
            EXPECT_EQ(count(route.table), stored);
            session().KullaniciKodu = core::AdministratorUser;
            const RouteOutcome administrator = click(route);
            session().KullaniciKodu = u"7"_s;
            EXPECT_FALSE(administrator.aborted) << qPrintable(administrator.messages.join(u" / "_s));
            EXPECT_EQ(count(route.table), stored + 1);
        } else {
            EXPECT_FALSE(outcome.aborted) << qPrintable(outcome.messages.join(u" / "_s));
            EXPECT_EQ(count(route.table), stored + 1);
        }
    }
}

// "Fatura Geçiş" of a waybill of every kind makes the invoice of the kind's
// invoice kind only for a user who may add one: refused, the waybill stays
// unstamped and its lines its own; with the right the invoice is saved and
// opened.
TEST_P(DocumentRightsTest, EveryWaybillKindIsInvoicedOnlyWithTheInvoicesRights)
{
    const platform::SqlParams day{{u"T"_s, platform::civilDateTime(QDate(2024, 3, 5))}};
    double fisno = 100;
    for (const invoicing::WaybillKind &kind : invoicing::waybillKinds()) {
        fisno += 1;
        db().exec(u"INSERT INTO IRSM (FISNO, FISTURU, KODU, EVRAKNO, GC, TARIH, DEPOKOD, FATFISNO, FKDV, FISKONTO, SISKONTO) "
                  "VALUES (:F, :K, '120', :E, :GC, :T, 'D1', 0, 18, 0, 0)"_s,
                  {{u"F"_s, fisno},
                   {u"K"_s, kind.name},
                   {u"E"_s, u"W-%1"_s.arg(fisno)},
                   {u"GC"_s, kind.gcLetter()},
                   {u"T"_s, day.first().value}});
        db().exec(u"INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, IFISNO, FISTURU, GC, STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, "
                  "KDV, DOVKOD, DEPOKOD, SIPHNO, REFNOK, TARIH, KODU) VALUES (:F, 1, 0, :F, :K, :GC, 'VIDA', 'ADET', 1, 2, "
                  "4, 18, 'TL', 'D1', 0, 0, :T, '120')"_s,
                  {{u"F"_s, fisno}, {u"K"_s, kind.name}, {u"GC"_s, kind.gcLetter()}, {u"T"_s, day.first().value}});
        const QString invoiceRight = documentRights().rightOf(u"STKFIS"_s, {kind.invoiceKind, {}});
        EXPECT_EQ(invoiceRight, invoicing::slipKindOfCode(kind.invoiceCode)->right);
        const DocumentRoute route{u"Fatura Geçiş of "_s + kind.name, invoiceRight, u"STKFIS"_s, [this, &kind, fisno] {
                              auto *waybill = invoicing::irsaliyeAc(
                                  session(), {.csorgu = platform::SqlCondition::equals(u"FISNO"_s, fisno),
                                              .cActivePage = u"1"_s,
                                              .cFisTuru = kind.name});
                              waybill->Faturalastir1->trigger();
                          }};
        expectGuarded(
            route, [&] { grant(kind.right, {u"INS"_s, u"UPD"_s, invoicing::waybillactions::Invoicing}); }, 1);
        EXPECT_EQ(rows(u"SELECT FISTURU FROM STKFIS WHERE FISNO = (SELECT FATFISNO FROM IRSM WHERE FISNO = :F)"_s,
                       {{u"F"_s, fisno}}),
                  QStringList{kind.invoiceKind})
            << qPrintable(kind.name);
    }
}

// "İrsaliye Geçiş" and "Fatura Geçiş" of an order of every kind make the
// kind's waybill and invoice only for a user who may add one; a refusal
// gives the order's lock back, so that the conversion goes through once the
// right is given.
TEST_P(DocumentRightsTest, EveryOrderKindIsDeliveredOnlyWithTheTargetsRights)
{
    double sipno = 0;
    for (const orders::OrderKind &kind : orders::orderKinds()) {
        sipno += 1;
        const QString account = kind.received() ? u"120"_s : u"320"_s;
        db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, FISTURU2, EVRAKNO, KODU, KAPALI, SIPIPTAL, SIPONAY, SEVKTAR, TARIH) "
                  "VALUES (:N, :K, :K2, :E, :A, 'H', 'H', 'Sevkedilebilir', :D, :D)"_s,
                  {{u"N"_s, sipno},
                   {u"K"_s, kind.fisTuru},
                   {u"K2"_s, kind.fisTuru2},
                   {u"E"_s, u"S-%1"_s.arg(sipno)},
                   {u"A"_s, account},
                   {u"D"_s, platform::civilDateTime(QDate(2024, 3, 5))}});
        db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, KAPALI, "
                  "REZERVE, DURUM, VERILEN, TESLIMEDILEN, DOVKOD, KDV, KODU) VALUES (:H, :N, 1, :K, 'VIDA', 10, 'ADET', 1, "
                  "2.5, 'H', 'H', 'S', 1, 0, 'TL', 18, :A)"_s,
                  {{u"H"_s, sipno * 10}, {u"N"_s, sipno}, {u"K"_s, kind.fisTuru}, {u"A"_s, account}});
        const invoicing::SlipKind *invoice = invoicing::slipKindOfCode(kind.slipCode);
        ASSERT_TRUE(invoice);
        const QString mark = kind.isImport() ? u"T"_s : QString();
        const auto deliver = [this, &kind, sipno](bool waybill) {
            return [this, &kind, sipno, waybill] {
                auto *order = orders::siparisAc(session(), {.nFisNo = sipno, .cFisTuru = kind.fisTuru, .cFisTuru2 = kind.fisTuru2});
                // Given as another window stored it: showing the order gave
                // its lines' quantities back.
                db().exec(u"UPDATE SIPH SET VERILEN = 1 WHERE SIPNO = :N"_s, {{u"N"_s, sipno}});
                if (waybill)
                    order->rsaliyeletir1Click();
                else
                    order->Faturalatr1Click();
            };
        };
        const auto orderRights = [&] { grant(kind.module, {u"INS"_s, u"UPD"_s}); };
        expectGuarded({u"İrsaliye Geçiş of "_s + kind.caption, documentRights().rightOf(u"IRSM"_s, {kind.waybillKind, {}}),
                       u"IRSM"_s, deliver(true)},
                      orderRights, 1);
        expectGuarded({u"Fatura Geçiş of "_s + kind.caption, documentRights().rightOf(u"STKFIS"_s, {invoice->name, mark}),
                       u"STKFIS"_s, deliver(false)},
                      orderRights, 1);
        EXPECT_EQ(rows(u"SELECT FISTURU, FISTURU2 FROM STKFIS WHERE SIPNO = :E"_s, {{u"E"_s, u"S-%1"_s.arg(sipno)}}),
                  QStringList{invoice->name + u'|' + mark});
    }
}

// A delivery refused by the waybill's rights gives the order's lock back:
// the same order form delivers once the right is given.
TEST_P(DocumentRightsTest, ARefusedDeliveryGivesTheOrdersLockBack)
{
    exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, KAPALI, SIPIPTAL, SIPONAY, SEVKTAR, TARIH) "
         "VALUES (1, 'Alınan', 'A-1', '120', 'H', 'H', 'Sevkedilebilir', :D, :D)",
         {{u"D"_s, platform::civilDateTime(QDate(2024, 3, 5))}});
    exec("INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, KAPALI, REZERVE, "
         "DURUM, VERILEN, TESLIMEDILEN, DOVKOD, KDV, KODU) VALUES (11, 1, 1, 'Alınan', 'VIDA', 10, 'ADET', 1, 2.5, 'H', "
         "'H', 'S', 4, 0, 'TL', 18, '120')");
    // Shown, not edited: the conversion takes the order's lock itself.
    grantMenu(u"M_SIP_ESKI"_s);
    QPointer<orders::Tfsiparis> order = orders::siparisAc(session(), {.nFisNo = 1, .cFisTuru = u"Alınan"_s});
    ASSERT_TRUE(order);
    exec("UPDATE SIPH SET VERILEN = 4");
    EXPECT_EQ(count(u"YKILIT"_s), 0);
    messages.clear();
    EXPECT_FALSE(run([&] { order->rsaliyeletir1Click(); }));
    EXPECT_TRUE(messages.takeTexts().contains(RightsWarning));
    EXPECT_EQ(count(u"IRSM"_s), 0);
    EXPECT_EQ(count(u"YKILIT"_s), 0) << "the order is free again";

    grant(invoicing::waybillRight(u"Satış"_s), {u"INS"_s, u"UPD"_s});
    exec("UPDATE SIPH SET VERILEN = 4");
    messages.clear();
    ASSERT_TRUE(run([&] { order->rsaliyeletir1Click(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT FISTURU, SIPNO FROM IRSM"_s), QStringList{u"Satış|A-1"_s}) << qPrintable(messages.lastText());
}

// "Siparişe Geçiş" of a given and of a received quotation makes the order
// of the other side only for a user who may add one.
TEST_P(DocumentRightsTest, EveryQuotationKindBecomesAnOrderOnlyWithTheOrdersRights)
{
    double fisno = 40;
    for (const QString &kind : {u"Verilen"_s, u"Alınan"_s}) {
        fisno += 1;
        db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, KODU, EVRAKNO, ONAYKODU, TEKKABUL, KABULTAR, DOVKOD) "
                  "VALUES (:F, :K, :A, :E, 'Onaylandı', 'E', :D, 'TL')"_s,
                  {{u"F"_s, fisno},
                   {u"K"_s, kind},
                   {u"A"_s, kind == u"Verilen"_s ? u"120"_s : u"320"_s},
                   {u"E"_s, u"T-%1"_s.arg(fisno)},
                   {u"D"_s, platform::civilDateTime(QDate(2024, 3, 4))}});
        db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, REFNOK, STOKKOD, BIRIM, MIKTAR, BCARPAN, FIYAT, DOVKOD, KDV) "
                  "VALUES (:R, :F, 1, 0, 'VIDA', 'ADET', 4, 1, 2, 'TL', 18)"_s,
                  {{u"R"_s, fisno * 10}, {u"F"_s, fisno}});
        const auto shown = std::make_shared<platform::MemoryDataset>();
        shown->addField(u"FISNO"_s, platform::FieldType::Float);
        shown->addField(u"ONAYKODU"_s, platform::FieldType::Text, 20);
        shown->open();
        shown->append();
        shown->fieldByName(u"FISNO"_s).setValue(fisno);
        shown->fieldByName(u"ONAYKODU"_s).setValue(u"Onaylandı"_s);
        shown->post();
        const QString orderKind = quotations::orderKindOfQuotation(kind);
        expectGuarded({u"Siparişe Geçiş of "_s + kind, documentRights().rightOf(u"SIPM"_s, {orderKind, {}}), u"SIPM"_s,
                       [this, shown] {
                           if (quotations::SiparisGec2(session(), *shown, nullptr) <= 0)
                               throw platform::Abort();
                       }},
                      [&] { grant(quotations::quotationModule(kind), {u"INS"_s, u"UPD"_s}); }, 1);
    }
}

// The order tracking list's transfers make their given order or waybill
// only for a user who may add one: refused, nothing opens; with the right
// the waybill is saved and the order opens for its user to save.
TEST_P(DocumentRightsTest, TheOrderTrackingTransfersAskTheRightsOfWhatTheyMake)
{
    exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, KAPALI, SIPIPTAL, SIPONAY, TARIH) "
         "VALUES (1, 'Alınan', 'A-1', '120', 'H', 'H', 'Sevkedilebilir', :T)",
         {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 5))}});
    // A line of its own for each transfer; an order is proposed for what the
    // stock on hand does not cover.
    exec("INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, KODU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, KAPALI, "
         "REZERVE, DURUM, DOVKOD, KDV, TESLIMEDILEN) VALUES "
         "(11, 1, 1, 'Alınan', '120', 'VIDA', 1000, 'ADET', 1, 2.5, 'H', 'E', 'S', 'TL', 18, 0), "
         "(12, 1, 2, 'Alınan', '120', 'VIDA', 10, 'ADET', 1, 2.5, 'H', 'E', 'S', 'TL', 18, 0), "
         "(13, 1, 3, 'Alınan', '120', 'VIDA', 10, 'ADET', 1, 2.5, 'H', 'E', 'S', 'TL', 18, 0), "
         "(14, 1, 4, 'Alınan', '120', 'VIDA', 1000, 'ADET', 1, 2.5, 'H', 'E', 'S', 'TL', 18, 0)");
    const struct
    {
        orders::TransferKind kind;
        double line;
        const char *table;
        const char *fisTuru;
        const char *fisTuru2;
        const char *account;
        int written;
    } transfers[] = {
        {orders::TransferKind::GivenOrder, 11, "SIPM", "Verilen", "", "320", 0},
        {orders::TransferKind::SalesWaybill, 12, "IRSM", "Satış", "", "120", 1},
        {orders::TransferKind::PurchaseWaybill, 13, "IRSM", "Alış", "", "320", 1},
        {orders::TransferKind::GivenImportOrder, 14, "SIPM", "Verilen", "T", "320", 0},
    };
    for (const auto &t : transfers) {
        const QString table = QLatin1String(t.table);
        const QString right =
            documentRights().rightOf(table, {QString::fromUtf8(t.fisTuru), QString::fromUtf8(t.fisTuru2)});
        const QString account = QLatin1String(t.account);
        const orders::TransferKind kind = t.kind;
        const double line = t.line;
        expectGuarded({u"the transfer %1"_s.arg(int(t.kind)), right, table,
                       [this, kind, line, account] {
                           orders::Tfsiphtakip2 *transfer = orders::siphtakip2Ac(session(), kind, u"Aktarım"_s, {line}, nullptr);
                           transfer->edtBayi->setText(account);
                           transfer->PngBitBtn1Click();
                       }},
                      [] {}, t.written);
    }
}

// The request list's conversions into purchase documents open the document
// they fill only for a user who may add one.
TEST_P(DocumentRightsTest, TheRequestListsConversionsAskTheRightsOfWhatTheyMake)
{
    using orders::requests::Tftalepyonetim;
    exec("INSERT INTO TALEP (REFNO, TAKIPREFNO, TARIH, KODU, STOKKOD, MIKTAR, BIRIM, TALEPONAY, KAPALI) "
         "VALUES (1, 'T1', :D, '320', 'VIDA', 10, 'ADET', 'Onaylandı', 'H')",
         {{u"D"_s, platform::civilDateTime(QDate(2024, 3, 4))}});
    const struct
    {
        const char *what;
        void (Tftalepyonetim::*convert)();
        const char *table;
        const char *fisTuru;
    } conversions[] = {
        {"Teklif Oluştur", &Tftalepyonetim::TeklifOlustur1Click, "TEKLIF", "Alınan"},
        {"Sipariş Oluştur", &Tftalepyonetim::SiparisOlustur1Click, "SIPM", "Verilen"},
        {"Depo Transfer Fişi Oluştur", &Tftalepyonetim::DepoTransferFisiOlustur1Click, "STKFIS", "Depo Transfer"},
        {"Depo Teslim (İrsaliye)", &Tftalepyonetim::DepoTeslimIrsaliye1Click, "IRSM", "Alış"},
        {"Depo Teslim (Fatura)", &Tftalepyonetim::DepoTeslimFatura1Click, "STKFIS", "Alış"},
    };
    for (const auto &c : conversions) {
        const QString table = QLatin1String(c.table);
        const auto convert = c.convert;
        // The document is filled and left for its user to save.
        expectGuarded({QString::fromUtf8(c.what), documentRights().rightOf(table, {QString::fromUtf8(c.fisTuru), {}}), table,
                       [this, convert] {
                           Tftalepyonetim *list = orders::requests::talepyonetimAc(session(), {});
                           list->setFilter(orders::requests::RequestFilter::Open);
                           platform::Dataset &rows = list->list().taleplist();
                           rows.first();
                           rows.edit();
                           rows.fieldByName(u"SEC"_s).setValue(u"E"_s);
                           rows.post();
                           (list->*convert)();
                       }},
                      [this] { grant(u"M_TALEPYONETIM"_s, {u"INS"_s, u"ONAY"_s, u"TALEP_GECIS"_s}); }, 0);
    }
}

VEXA_INSTANTIATE_BACKENDS(DocumentRightsTest);

} // namespace
