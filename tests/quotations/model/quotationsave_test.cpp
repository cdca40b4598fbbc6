#include "quotations/document/quotationdocument.h"
#include "quotations/save/quotationeditor.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "invoicing/invoicingmessages.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using quotations::QuotationDocument;
using quotations::QuotationEditor;

namespace {

/// One quotation without a window: its document and the editor that saves
/// and deletes it.
struct Quotation
{
    std::unique_ptr<QuotationDocument> document;
    std::unique_ptr<QuotationEditor> editor;

    Dataset &header() const { return document->teklif; }
    Dataset &lines() const { return document->tekhar; }
    double key() const { return header().fieldByName(u"FISNO"_s).asFloat(); }
};

void set(Dataset &d, const char *field, const QVariant &value)
{
    d.fieldByName(QLatin1String(field)).setValue(value);
}

/// A customer 120 and a supplier 320; screws (VIDA) and nuts (SOMUN), and a
/// kit (KIT, a package of 4 screws and 2 nuts sharing its price 3:1); the
/// user "7" is the personnel P7.
class QuotationSaveTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        useFormats(session());
        setParameter(u"KDV"_s, u"20"_s);
        setParameter(u"TEKONAY"_s, u"Onaylanmadı"_s);
        exec("INSERT INTO KART (KODU, FIRMA, SEHIRDISI) VALUES ('120', 'Müşteri', 'H'), ('320', 'Tedarikçi', 'E')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI, GIRFIYAT, GIRPCNS, DIPFIYAT, SATPCNS, ALISKATSAYI, "
             "ALISKATSAYI2) VALUES ('VIDA', 'Vida', 'ADET', 'S', 2, 'TL', 3, 'TL', 1.5, 1.8), "
             "('SOMUN', 'Somun', 'ADET', 'S', 1, 'TL', 0, 'TL', 1.2, 1.4), "
             "('KIT', 'Kit', 'ADET', 'P', 0, 'TL', 0, 'TL', 0, 0)");
        exec("INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, ORAN) VALUES ('KIT', 'VIDA', 4, 0.75), "
             "('KIT', 'SOMUN', 2, 0.25)");
        exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P7', 'Hazırlayan', '7'), ('P8', 'Başkası', '8')");
        personnel = u"P7"_s;
        session().registry().part<core::UserPersonnel>().setReader(
            [this](core::Session &) -> std::optional<core::UserPersonnelRecord> {
                if (personnel.isEmpty())
                    return std::nullopt;
                return core::UserPersonnelRecord{.code = personnel};
            });
    }

    static void useFormats(core::Session &s)
    {
        core::Formats &f = s.slot<core::Formats>();
        f.CarDec = 2;
        f.CarDecTeklif = 2;
        f.DovKod1 = u"TL"_s;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    /// A new quotation of `kind` on `account`, in `s` (the test's session
    /// when none).
    Quotation quotation(const QString &kind = u"Verilen"_s, const char *account = "120", core::Session *s = nullptr)
    {
        core::Session &in = s ? *s : session();
        Quotation q;
        q.document = std::make_unique<QuotationDocument>(in, kind);
        q.editor = std::make_unique<QuotationEditor>(in, *q.document);
        q.header().open();
        q.lines().open();
        q.header().append();
        set(q.header(), "KODU", QLatin1String(account));
        return q;
    }

    /// A line typed in, its amount computed as the line editor leaves it;
    /// returns its key.
    static double addLine(const Quotation &q, const char *stock, double quantity, double price)
    {
        Dataset &l = q.lines();
        l.append();
        set(l, "STOKKOD", QLatin1String(stock));
        set(l, "BIRIM", u"ADET"_s);
        set(l, "MIKTAR", quantity);
        set(l, "FIYAT", price);
        set(l, "TUTAR", quantity * price);
        set(l, "TUTARTL", quantity * price);
        l.post();
        return l.fieldByName(u"REFNO"_s).asFloat();
    }

    /// Whether the save went through; a refusal or failure was told.
    static bool save(const Quotation &q, const std::function<void()> &openerCheck = {})
    {
        try {
            q.editor->save(openerCheck);
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }

    /// The stored rows of a quotation: header, lines, approval rows.
    int storedRows(double fisno)
    {
        const QString key = QString::number(fisno, 'f', 0);
        return count(u"SELECT COUNT(*) FROM TEKLIF WHERE FISNO = "_s + key)
               + count(u"SELECT COUNT(*) FROM TEKHAR WHERE FISNO = "_s + key)
               + count(u"SELECT COUNT(*) FROM KAYITONAY WHERE XWHERE = 'FISNO="_s + key + u"'"_s);
    }

    /// A quotation of two lines (a kit and screws) saved once.
    Quotation storedQuotation()
    {
        Quotation q = quotation();
        addLine(q, "KIT", 2, 100);
        addLine(q, "VIDA", 10, 5);
        EXPECT_TRUE(save(q)) << qPrintable(messages.lastText());
        return q;
    }

    /// A saved revision numbered "R-1" of another quotation, 901.
    void storeRevision()
    {
        exec("INSERT INTO TEKLIF_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, FISNO, FISTURU, EVRAKNO, LOGTIP) "
             "VALUES (9001, 0, '7', CURRENT_TIMESTAMP, 901, 'Verilen', 'R-1', 'R')");
    }

    /// The stored quotation's row, as the list holds it.
    std::unique_ptr<platform::QueryDataset> stored(double fisno)
    {
        auto row = std::make_unique<platform::QueryDataset>(db());
        row->setSql(u"SELECT FISNO FROM TEKLIF WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisno}});
        row->open();
        return row;
    }

    /// The quotation read again as the entry page shows it.
    void reload(Quotation &q)
    {
        q.editor->editor().Data2Temp(*stored(q.key()));
        q.document->loadLines();
    }

    /// The stored sales quotation `fisno` opened by another window.
    Quotation opened(double fisno)
    {
        Quotation q;
        q.document = std::make_unique<QuotationDocument>(session(), u"Verilen"_s);
        q.editor = std::make_unique<QuotationEditor>(session(), *q.document);
        q.header().open();
        q.lines().open();
        q.editor->editor().Data2Temp(*stored(fisno));
        q.document->loadLines();
        return q;
    }

    QString personnel;
};

// Each check stops the save with its own message, and nothing of the
// quotation is stored: no header, line or approval row.
TEST_P(QuotationSaveTest, EachCheckRefusesWithItsMessageAndStoresNothing)
{
    exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU) VALUES (900, 'Alınan', 'T-1', '320')");
    storeRevision();
    exec("UPDATE KART SET RISKLIMITI = 100, RISKTEKISLEM = '2' WHERE KODU = '120'");
    const struct
    {
        const char *what;
        std::function<void(Quotation &)> make;
        QString message;
    } cases[] = {
        {"a date outside the period", [](Quotation &q) { set(q.header(), "TARIH", QDate(2023, 12, 31)); },
         u"Dönem dışı, işlem yapamazsınız"_s},
        {"an authorisation code not the user's", [](Quotation &q) { set(q.header(), "YETKIKODU", u"GIZLI"_s); },
         u"Bu işlemi yapmaya yetkiniz yoktur"_s},
        {"no account", [](Quotation &q) { set(q.header(), "KODU", u" "_s); }, u"Eksik bilgi girdiniz (CARI KOD)"_s},
        {"an account not on file", [](Quotation &q) { set(q.header(), "KODU", u"999"_s); },
         u"999\n\n Kod bulunamadı. Yeni Kayıt?"_s},
        {"a description beyond 5000 characters",
         [](Quotation &q) { set(q.header(), "TEKLIFACIK", QString(5001, u'a')); },
         u"Açıklama çok uzun(5001), devam edemezsiniz."_s},
        {"a discount above MAXISKONTO",
         [this](Quotation &q) {
             setParameter(u"MAXISKONTO"_s, u"10"_s);
             set(q.header(), "ISKYUZDETOP", 10.5);
         },
         u"Maximum iskonto sınırını aştınız. Kayıt işlemi yapılamadı."_s},
        {"a closed quotation under the workflow",
         [this](Quotation &q) {
             setParameter(u"ISKONTOYETKI"_s, u"E"_s);
             set(q.header(), "KAPALI", u"E"_s);
         },
         u"Teklif kapalı, kilidi sadece yönetici açabilir. Devam edemezsiniz."_s},
        {"a user without a personnel card under the workflow",
         [this](Quotation &) {
             setParameter(u"ISKONTOYETKI"_s, u"E"_s);
             personnel.clear();
         },
         u"Personel kartınıza kullanıcı kodunuz tanımlanmamış.\r\nDevam edemezsiniz."_s},
        {"a device not on file", [](Quotation &q) { set(q.header(), "SISNO", u"CIHAZ-1"_s); },
         u"Belirtilen sistem mevcut değil"_s},
        {"a project not on file", [](Quotation &q) { set(q.header(), "PRJNO", 77); }, u"Proje no bulunamadı"_s},
        {"no lines",
         [](Quotation &q) {
             q.lines().first();
             q.lines().deleteRecord();
         },
         u"Hareket girilmemiş"_s},
        {"a number another quotation carries",
         [this](Quotation &q) {
             setParameter(u"TEKEVRTEKRAR"_s, u"H"_s);
             set(q.header(), "EVRAKNO", u"T-1"_s);
         },
         u"Aynı evrak no mevcut"_s},
        {"a number a revision carries",
         [this](Quotation &q) {
             setParameter(u"TEKEVRTEKRAR"_s, u"H"_s);
             setParameter(u"TEKEVRTEKRARREV"_s, u"E"_s);
             set(q.header(), "EVRAKNO", u"R-1"_s);
         },
         u"Aynı evrak no revizyonlar arasında mevcut"_s},
        {"a line without a stock code under TEKSTKODNOTNULL",
         [this](Quotation &q) {
             setParameter(u"TEKSTKODNOTNULL"_s, u"E"_s);
             addLine(q, "", 1, 1);
         },
         u"Kalemlerde stok kodu girilmemiş satır var"_s},
        {"a line's stock not on file", [](Quotation &q) { addLine(q, "YOK", 1, 1); },
         u"YOK\n\n Kod bulunamadı. Yeni Kayıt?"_s},
        {"a line's project not on file",
         [](Quotation &q) {
             q.lines().edit();
             set(q.lines(), "PRJNO", 55);
             q.lines().post();
         },
         u"Proje no bulunamadı"_s},
        {"the account's risk at the total of its lines", [](Quotation &q) { addLine(q, "SOMUN", 10, 10); },
         u"Bakiye risk limitini aştı. Kayıt yapamazsınız."_s},
        {"a price below the floor",
         [this](Quotation &q) {
             setParameter(u"STK_DIPFIYAT_KO"_s, u"İşlemi durdur"_s);
             addLine(q, "VIDA", 1, 2.5);
         },
         u"Stok Kod: VIDA\r\n İlgili fiyat dip fiyatın altındadır"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *key : {"MAXISKONTO", "ISKONTOYETKI", "TEKEVRTEKRAR", "TEKEVRTEKRARREV", "TEKSTKODNOTNULL",
                                "STK_DIPFIYAT_KO"})
            db().exec(u"DELETE FROM PARL WHERE PARKOD = :K"_s, {{u"K"_s, QLatin1String(key)}});
        personnel = u"P7"_s;
        Quotation q = quotation();
        addLine(q, "SOMUN", 1, 10);
        c.make(q);
        messages.clear();
        EXPECT_FALSE(save(q));
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(storedRows(q.key()), 0);
        EXPECT_TRUE(q.header().isEditing()) << "the quotation stays as typed";
    }
}

// A new quotation takes its preparer, its kind's team when the setting is a
// positive whole number, the preparer's discount in the field PERSISKFLD
// names, the user's authorisation code and the print template the user
// chose, else anyone's.
TEST_P(QuotationSaveTest, ANewQuotationTakesItsPreparerTeamDiscountAndTemplate)
{
    setParameter(u"TEK2SATIS"_s, u"5"_s);
    setParameter(u"TEK2SATINALMA"_s, u"x"_s);
    setParameter(u"TEK2YENIKOD"_s, u"YK"_s);
    setParameter(u"PERSISKFLD"_s, u"FISKONTO2"_s);
    setParameter(u"YETKIKODUOTM"_s, u"E"_s);
    exec("UPDATE PERS SET DISKONTO = '12,5' WHERE PKODU = 'P7'");
    exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'SATIS')");
    exec("INSERT INTO FORMPRN (FRMNAME, SECDIZ, KNO, SABLONKOD) VALUES ('teklif', 'E', '8', 'T8'), "
         "('teklif', 'E', '7', 'T7'), ('teklif', 'H', '7', 'TX')");
    const struct
    {
        QString kind;
        const char *team;
        const char *stored;
    } cases[] = {
        {u"Verilen"_s, "5", "T7"},
        {u"Alınan"_s, "", "T8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        Quotation q = quotation(c.kind);
        const Dataset &h = q.header();
        EXPECT_EQ(h.fieldByName(u"HAZIRLAYA2"_s).asString(), u"P7"_s);
        EXPECT_EQ(h.fieldByName(u"RECINSUSER"_s).asString(), u"7"_s);
        EXPECT_EQ(h.fieldByName(u"ISLAH"_s).asString(), u"YK"_s);
        EXPECT_EQ(h.fieldByName(u"EKIPNO"_s).asString(), QLatin1String(c.team));
        EXPECT_DOUBLE_EQ(h.fieldByName(u"FISKONTO2"_s).asFloat(), 12.5);
        EXPECT_EQ(h.fieldByName(u"YETKIKODU"_s).asString(), u"SATIS"_s);
        EXPECT_EQ(h.fieldByName(u"SABLONKOD"_s).asString(), QLatin1String(c.stored));
        q.header().cancel();
        exec("DELETE FROM FORMPRN WHERE KNO = '7'");
    }
}

// Under the workflow a stored quotation is changed only by someone its
// approval rows name.
TEST_P(QuotationSaveTest, UnderTheWorkflowOnlyThoseItWasRoutedToChangeIt)
{
    Quotation q = storedQuotation();
    setParameter(u"ISKONTOYETKI"_s, u"E"_s);
    exec("UPDATE KAYITONAY SET PKODU = 'P8'");
    q.header().edit();
    EXPECT_FALSE(save(q));
    EXPECT_EQ(messages.lastText(), u"Ancak teklifin yönlendirildiği kişi düzenleme yapabilir"_s);
    exec("UPDATE KAYITONAY SET PKODU = 'P7' WHERE ONAYKOD = '-'");
    EXPECT_TRUE(save(q)) << qPrintable(messages.lastText());
}

// A number already stored is asked about under TEKEVRTEKRAR "E": Evet
// saves it, Hayır stops; the copy's own number never counts.
TEST_P(QuotationSaveTest, ADuplicateNumberIsAskedAboutWithTEKEVRTEKRAR)
{
    setParameter(u"TEKEVRTEKRAR"_s, u"E"_s);
    setParameter(u"TEKEVRTEKRARREV"_s, u"E"_s);
    exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU) VALUES (900, 'Verilen', 'T-1', '120')");
    storeRevision();
    const struct
    {
        const char *number;
        int answer;
        bool saved;
        QString question;
    } cases[] = {
        {"T-1", core::mesajSonucu::Hayir, false, u"Aynı evrak no mevcut, devam edilsin mi?"_s},
        {"T-1", core::mesajSonucu::Evet, true, u"Aynı evrak no mevcut, devam edilsin mi?"_s},
        {"R-1", core::mesajSonucu::Hayir, false, u"Aynı evrak no revizyonlar arasında mevcut, devam edilsin mi?"_s},
        {"R-1", core::mesajSonucu::Evet, true, u"Aynı evrak no revizyonlar arasında mevcut, devam edilsin mi?"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.number) + (c.saved ? " Evet" : " Hayır"));
        Quotation q = quotation();
        set(q.header(), "EVRAKNO", QLatin1String(c.number));
        addLine(q, "SOMUN", 1, 10);
        messages.clear();
        messages.answer(c.answer);
        EXPECT_EQ(save(q), c.saved) << qPrintable(messages.lastText());
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown().first().text, c.question);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIF WHERE FISNO = "_s + QString::number(q.key(), 'f', 0)), c.saved ? 1 : 0);
        if (c.saved) {
            // Saved again, the quotation's own number is no duplicate of itself.
            q.header().edit();
            set(q.header(), "ACIKLAMA", u"Tekrar"_s);
            messages.clear();
            messages.answer(core::mesajSonucu::Evet);
            EXPECT_TRUE(save(q)) << qPrintable(messages.lastText());
        }
    }
}

// A new quotation starts its approval chain ("Y" then a pending "-" for its
// preparer, keyed "FISNO=" and the whole number), its package lines get
// their components in the table but never in the editor, and saving again
// regenerates them from the lines as they stand.
TEST_P(QuotationSaveTest, ASaveWritesTheChainAndRegeneratesTheComponentsWithoutShowingThem)
{
    Quotation q = storedQuotation();
    const QString key = QString::number(q.key(), 'f', 0);
    EXPECT_EQ(rows(u"SELECT ONAYKOD, PKODU, XWHERE, DOSYA FROM KAYITONAY ORDER BY REFNO"_s),
              (QStringList{u"Y|P7|FISNO="_s + key + u"|TEKLIF"_s, u"-|P7|FISNO="_s + key + u"|TEKLIF"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAY K JOIN KAYITONAY Y ON Y.REFNO = K.ONCEKIREFNO WHERE K.ONAYKOD = '-' "
                    "AND Y.ONAYKOD = 'Y'"_s),
              1);
    const QString components = u"SELECT STOKKOD, MIKTAR FROM TEKHAR WHERE FISNO = "_s + key
                               + u" AND COALESCE(REFNOK, 0) <> 0 ORDER BY STOKKOD"_s;
    EXPECT_EQ(rows(components), (QStringList{u"SOMUN|4"_s, u"VIDA|8"_s}));
    EXPECT_EQ(q.lines().recordCount(), 2) << "the editor holds the lines only";
    EXPECT_FALSE(text(u"SELECT TAKIPREFNO FROM TEKLIF WHERE FISNO = "_s + key).isEmpty());

    // The kit's quantity changes, then the kit goes: its components follow.
    q.header().edit();
    q.lines().first();
    ASSERT_EQ(q.lines().fieldByName(u"STOKKOD"_s).asString(), u"KIT"_s);
    q.lines().edit();
    set(q.lines(), "MIKTAR", 3);
    q.lines().post();
    ASSERT_TRUE(save(q)) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(components), (QStringList{u"SOMUN|6"_s, u"VIDA|12"_s}));
    EXPECT_EQ(q.lines().recordCount(), 2);
    q.header().edit();
    q.lines().first();
    q.lines().deleteRecord();
    ASSERT_TRUE(save(q)) << qPrintable(messages.lastText());
    EXPECT_TRUE(rows(components).isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAY"_s), 2) << "a stored quotation starts no second chain";
}

// GIRFIYAT (under TEKGIRFIYAT), DIPFIYAT and ALISKATSAYI typed on a line
// survive its saves while its stock stays; a new stock reloads all three,
// the factor by the account's SEHIRDISI.
TEST_P(QuotationSaveTest, TypedPricesSurviveWhileTheStockStaysAndReloadWhenItChanges)
{
    setParameter(u"TEKGIRFIYAT"_s, u"E"_s);
    for (const char *account : {"120", "320"}) {
        SCOPED_TRACE(account);
        Quotation q = quotation(u"Verilen"_s, account);
        addLine(q, "VIDA", 2, 10);
        ASSERT_TRUE(save(q)) << qPrintable(messages.lastText());
        const QString line = u"SELECT GIRFIYAT, DIPFIYAT, DIPTUTAR, ALISKATSAYI, STOKKODOLD FROM TEKHAR WHERE FISNO = "_s
                             + QString::number(q.key(), 'f', 0);
        const QString factor = QLatin1String(account) == QLatin1String("320") ? u"1.8"_s : u"1.5"_s;
        EXPECT_EQ(rows(line), QStringList{u"2|3|6|"_s + factor + u"|VIDA"_s});

        q.header().edit();
        q.lines().edit();
        set(q.lines(), "GIRFIYAT", 2.5);
        set(q.lines(), "DIPFIYAT", 4);
        set(q.lines(), "ALISKATSAYI", 1.1);
        q.lines().post();
        ASSERT_TRUE(save(q)) << qPrintable(messages.lastText());
        EXPECT_EQ(rows(line), QStringList{u"2.5|4|8|1.1|VIDA"_s});

        q.header().edit();
        q.lines().edit();
        set(q.lines(), "STOKKOD", u"SOMUN"_s);
        q.lines().post();
        ASSERT_TRUE(save(q)) << qPrintable(messages.lastText());
        const QString nutFactor = QLatin1String(account) == QLatin1String("320") ? u"1.4"_s : u"1.2"_s;
        EXPECT_EQ(rows(line), QStringList{u"1|0|0|"_s + nutFactor + u"|SOMUN"_s});
    }
}

// A failure after the lines are written (the components' table gone) rolls
// back every line, component and approval row, and tells the header's
// failure before the save's.
TEST_P(QuotationSaveTest, AFailureAfterTheLinesLeavesNothing)
{
    Quotation q = quotation();
    addLine(q, "KIT", 1, 100);
    exec("ALTER TABLE STOKPAKET RENAME TO STOKPAKET_YOK");
    messages.clear();
    EXPECT_FALSE(save(q));
    const QStringList shown = messages.takeTexts();
    ASSERT_EQ(shown.size(), 2) << qPrintable(shown.join(u" / "_s));
    EXPECT_EQ(shown.at(0), u"Master fiş kaydınız işlenemedi"_s);
    EXPECT_TRUE(shown.at(1).startsWith(u"Kayıt işlemi tamamlanamadı"_s));
    EXPECT_EQ(storedRows(q.key()), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKHAR"_s), 0);
    exec("ALTER TABLE STOKPAKET_YOK RENAME TO STOKPAKET");
    EXPECT_TRUE(q.header().isEditing());
    EXPECT_EQ(q.lines().recordCount(), 1) << "the editor keeps the typed lines";
    EXPECT_TRUE(save(q)) << qPrintable(messages.lastText());
    EXPECT_EQ(storedRows(q.key()), 6) << "header, the kit and its two components, two approval rows";
}

// A second workstation opening the quotation is told who holds it and
// cannot edit; with the workflow on a closed one warns on edit, its save is
// refused, and only the unlock right reopens it.
TEST_P(QuotationSaveTest, TheLockTheClosedWarningAndTheUnlock)
{
    Quotation q = storedQuotation();
    auto other = newSession(u"8"_s);
    useFormats(*other);
    QuotationDocument theirs(*other, u"Verilen"_s);
    QuotationEditor theirEditor(*other, theirs);
    theirs.teklif.open();
    theirs.tekhar.open();

    q.header().edit();
    theirEditor.editor().Data2Temp(*stored(q.key()));
    messages.clear();
    EXPECT_THROW(theirs.teklif.edit(), platform::Abort);
    EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt şu an kullanımdadır."_s)
                && messages.lastText().endsWith(u"Kullanıcı kodu: 7"_s))
        << qPrintable(messages.lastText());
    EXPECT_FALSE(theirs.teklif.isEditing());
    q.header().cancel();

    setParameter(u"ISKONTOYETKI"_s, u"E"_s);
    exec("UPDATE TEKLIF SET KAPALI = 'E'");
    reload(q);
    messages.clear();
    q.header().edit();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Teklif kapalıdır, değişiklik yapmayınız."_s});
    EXPECT_FALSE(save(q));
    EXPECT_EQ(messages.lastText(), u"Teklif kapalı, kilidi sadece yönetici açabilir. Devam edemezsiniz."_s);
    q.header().cancel();

    const auto unlock = [&] { return q.editor->unlock(u"M_TEKLIF"_s); };
    messages.clear();
    EXPECT_FALSE(unlock());
    EXPECT_EQ(messages.lastText(), u"Teklifin kilidini açmak için yetkiniz yok"_s);
    grant(u"M_TEKLIF"_s, {u"TEKLIF_KILITAC"_s});
    messages.clear();
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(unlock());
    EXPECT_EQ(text(u"SELECT KAPALI FROM TEKLIF"_s), u"E"_s);
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_TRUE(unlock());
    EXPECT_EQ(text(u"SELECT KAPALI FROM TEKLIF"_s), u"H"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKHAR WHERE COALESCE(REFNOK, 0) <> 0"_s), 2) << "the components rewritten";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0);
}

// Two workstations saving one number at once store it once: the second
// save's number test waits for the first under the numbering lock.
TEST_P(QuotationSaveTest, TwoSessionsSavingOneNumberStoreItOnce)
{
    setParameter(u"TEKEVRTEKRAR"_s, u"E"_s);
    auto other = newSession(u"8"_s);
    useFormats(*other);
    Quotation mine = quotation();
    Quotation theirs = quotation(u"Verilen"_s, "120", other.get());
    for (Quotation *q : {&mine, &theirs}) {
        set(q->header(), "EVRAKNO", u"A-1"_s);
        addLine(*q, "SOMUN", 1, 10);
    }
    // Both pass the checks before either has stored the number.
    bool theirsSaved = false;
    EXPECT_FALSE(save(mine, [&] { theirsSaved = save(theirs); }));
    EXPECT_TRUE(theirsSaved) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.lastText(), u"Aynı evrak no mevcut"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIF WHERE EVRAKNO = 'A-1'"_s), 1);
    EXPECT_EQ(storedRows(mine.key()), 0) << "nothing of the refused quotation";
    EXPECT_TRUE(mine.header().isEditing());
}

// A number completed from a typed prefix that another workstation stores
// first is taken again under the numbering lock, and the quotation shows
// it; a number typed whole stays refused.
TEST_P(QuotationSaveTest, AProposedNumberStoredMeanwhileIsTakenAgain)
{
    // A number taken is refused, not asked about.
    setParameter(u"TEKEVRTEKRAR"_s, u"H"_s);
    auto other = newSession(u"8"_s);
    useFormats(*other);
    Quotation mine = quotation();
    Quotation theirs = quotation(u"Verilen"_s, "120", other.get());
    for (Quotation *q : {&mine, &theirs}) {
        set(q->header(), "EVRAKNO", u"T-"_s);
        addLine(*q, "SOMUN", 1, 10);
    }
    ASSERT_EQ(mine.header().fieldByName(u"EVRAKNO"_s).asString(), u"T-1"_s);
    bool theirsSaved = false;
    EXPECT_TRUE(save(mine, [&] { theirsSaved = save(theirs); })) << qPrintable(messages.lastText());
    EXPECT_TRUE(theirsSaved) << qPrintable(messages.lastText());
    EXPECT_EQ(mine.header().fieldByName(u"EVRAKNO"_s).asString(), u"T-2"_s);
    EXPECT_EQ(rows(u"SELECT EVRAKNO FROM TEKLIF ORDER BY EVRAKNO"_s), (QStringList{u"T-1"_s, u"T-2"_s}));

    Quotation typed = quotation();
    set(typed.header(), "EVRAKNO", u"T-2"_s);
    addLine(typed, "SOMUN", 1, 10);
    EXPECT_FALSE(save(typed));
    EXPECT_EQ(messages.lastText(), u"Aynı evrak no mevcut"_s);
}

// A discount rate outside 0 … 100 is refused as it is typed and at the save,
// naming the line; discounts beyond the quotation stop its save.
TEST_P(QuotationSaveTest, DiscountsOutsideTheirBoundsAreRefusedAtEntryAndAtTheSave)
{
    const QString outOfRange = invoicing::messages::DiscountRateOutOfRange;
    Quotation typing = quotation();
    addLine(typing, "SOMUN", 1, 10);
    typing.lines().edit();
    messages.clear();
    EXPECT_THROW(set(typing.lines(), "ISKONTO3", 101), platform::Abort);
    EXPECT_THROW(set(typing.header(), "FISKONTO", 150), platform::Abort);
    EXPECT_EQ(messages.takeTexts(), (QStringList{outOfRange, outOfRange}));
    EXPECT_EQ(typing.lines().fieldByName(u"ISKONTO3"_s).asFloat(), 0);
    typing.lines().cancel();

    const struct
    {
        const char *what;
        std::function<void(Quotation &)> make;
        QString message;
    } cases[] = {
        {"a line's rate of 150 % given past the entry",
         [](Quotation &q) {
             addLine(q, "SOMUN", 1, 10);
             addLine(q, "VIDA", 1, 10);
             q.document->NoChange = true;
             q.lines().edit();
             set(q.lines(), "ISKONTO", 150);
             q.lines().post();
             q.document->NoChange = false;
         },
         u"2. satır (VIDA): "_s + outOfRange},
        {"an amount discount beyond the quotation",
         [](Quotation &q) {
             addLine(q, "SOMUN", 1, 10);
             set(q.header(), "SISKONTO", 11);
         },
         invoicing::messages::DiscountsExceedTotal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Quotation q = quotation();
        c.make(q);
        messages.clear();
        EXPECT_FALSE(save(q));
        EXPECT_EQ(messages.takeTexts(), QStringList{c.message});
        EXPECT_EQ(storedRows(q.key()), 0);
    }
}

// Deleting takes the quotation's lines, components, revisions, optional
// items, payment plan, approval rows and notes with it, unlinks its service
// tickets, keeps its documents on "Hayır" and logs "SERTEKLIF"; an approved
// one is refused under the workflow.
TEST_P(QuotationSaveTest, DeletingRemovesTheCompanionsAndKeepsDocumentsOnHayir)
{
    for (const int answer : {core::mesajSonucu::Hayir, core::mesajSonucu::Evet}) {
        SCOPED_TRACE(answer == core::mesajSonucu::Evet ? "Evet" : "Hayır");
        exec("DELETE FROM BELGE");
        exec("DELETE FROM ARZ");
        exec("DELETE FROM TEKLIF_LOG WHERE LOGREFNO >= 70000");
        exec("DELETE FROM TEKHAR_LOG WHERE LOGREFNO >= 70000");
        Quotation q = storedQuotation();
        const QString key = QString::number(q.key(), 'f', 0);
        for (const QString &sql : {u"INSERT INTO TEKLIF_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, FISNO, LOGTIP) VALUES "
                                   "(7000%1, 0, '7', CURRENT_TIMESTAMP, %1, 'R'), (8000%1, 0, '7', CURRENT_TIMESTAMP, %1, 'U')"_s,
                                   u"INSERT INTO TEKHAR_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, REFNO, FISNO, LOGTIP) VALUES "
                                   "(7000%1, 7000%1, '7', CURRENT_TIMESTAMP, 7000%1, %1, 'R')"_s,
                                   u"INSERT INTO TEKHAROP (REFNO, FISNO) VALUES (%1, %1)"_s,
                                   u"INSERT INTO ODEMEPLNM (ODMFISNO, TEKLIFNO) VALUES (%1, %1), (%1 + 1, 0)"_s,
                                   u"INSERT INTO ODEMEPLNH (ODMFISNO) VALUES (%1), (%1 + 1)"_s,
                                   u"INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('TEKLIF~%1', '000', 'Not')"_s,
                                   u"INSERT INTO BELGE (DOCNO, TEKLIFNO) VALUES (%1, %1)"_s,
                                   u"INSERT INTO ARZ (AFIS, TEKREFNO) VALUES (%1, %1)"_s})
            db().exec(sql.arg(key));
        messages.clear();
        messages.answer(answer);
        ASSERT_TRUE(q.editor->remove()) << qPrintable(messages.lastText());
        EXPECT_EQ(messages.shown().first().text, u"Döküman/Belge linkleri silinsin mi?"_s);
        EXPECT_EQ(messages.shown().first().caption, u"Dikkat"_s);
        EXPECT_EQ(storedRows(q.key()), 0);
        EXPECT_EQ(rows(u"SELECT LOGTIP FROM TEKLIF_LOG WHERE FISNO = "_s + key + u" AND LOGTIP IN ('R', 'U')"_s),
                  QStringList{u"U"_s})
            << "the history of the quotation stays, its revisions go";
        for (const char *table : {"TEKHAR_LOG WHERE LOGTIP = 'R'", "TEKHAROP", "ODEMEPLNM WHERE TEKLIFNO <> 0", "NOTYAZ"})
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QLatin1String(table)), 0) << table;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM ODEMEPLNH"_s), 1) << "another plan's line stays";
        EXPECT_EQ(text(u"SELECT TEKREFNO FROM ARZ"_s).toDouble(), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM BELGE"_s), answer == core::mesajSonucu::Evet ? 0 : 1);
        EXPECT_EQ(rows(u"SELECT TIP, XWHERE, BILGI FROM LOGBILGI WHERE DOSYA = 'SERTEKLIF' AND XWHERE = 'OLDFISNO="_s + key
                       + u"'"_s),
                  QStringList{u"D|OLDFISNO="_s + key + u"|Tarih: 05.03.2024,Müş.K: 120"_s});
        exec("DELETE FROM ODEMEPLNH");
        exec("DELETE FROM ODEMEPLNM");
    }

    setParameter(u"ISKONTOYETKI"_s, u"E"_s);
    Quotation approved = storedQuotation();
    exec("UPDATE TEKLIF SET ONAYKODU = 'Onaylandı'");
    reload(approved);
    messages.clear();
    EXPECT_FALSE(approved.editor->remove());
    EXPECT_EQ(messages.lastText(), u"Teklif onaylanmış, işlem yapamazsınız"_s);
    EXPECT_EQ(storedRows(approved.key()), 7);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0) << "the deletion's lock released";
}

// The risk is that of the total the save stores, from the lines as they
// stand: a stored quotation raised over the limit is refused and keeps its
// stored total, one lowered under it is saved.
TEST_P(QuotationSaveTest, TheRiskIsThatOfTheTotalBeingSaved)
{
    exec("UPDATE KART SET RISKLIMITI = 100 WHERE KODU = '120'");
    const QString stored = u"SELECT GENTOP FROM TEKLIF WHERE FISNO = "_s;
    const auto quantity = [](Quotation &q, double miktar) {
        q.header().edit();
        q.lines().first();
        q.lines().edit();
        set(q.lines(), "MIKTAR", miktar);
        set(q.lines(), "TUTAR", miktar * 10);
        set(q.lines(), "TUTARTL", miktar * 10);
        q.lines().post();
    };

    exec("UPDATE KART SET RISKTEKISLEM = '2' WHERE KODU = '120'");
    Quotation under = quotation();
    addLine(under, "SOMUN", 5, 10);
    ASSERT_TRUE(save(under)) << qPrintable(messages.lastText());
    const QString underKey = QString::number(under.key(), 'f', 0);
    const double underTotal = text(stored + underKey).toDouble();
    EXPECT_GT(underTotal, 50);
    EXPECT_LT(underTotal, 100);
    quantity(under, 10);
    messages.clear();
    EXPECT_FALSE(save(under));
    EXPECT_EQ(messages.lastText(), u"Bakiye risk limitini aştı. Kayıt yapamazsınız."_s);
    EXPECT_DOUBLE_EQ(text(stored + underKey).toDouble(), underTotal);
    under.header().cancel();

    exec("UPDATE KART SET RISKTEKISLEM = '0' WHERE KODU = '120'");
    Quotation over = quotation();
    addLine(over, "SOMUN", 10, 10);
    ASSERT_TRUE(save(over)) << qPrintable(messages.lastText());
    const QString overKey = QString::number(over.key(), 'f', 0);
    EXPECT_GT(text(stored + overKey).toDouble(), 100);
    exec("UPDATE KART SET RISKTEKISLEM = '2' WHERE KODU = '120'");
    quantity(over, 5);
    EXPECT_TRUE(save(over)) << qPrintable(messages.lastText());
    EXPECT_DOUBLE_EQ(text(stored + overKey).toDouble(), underTotal);
}

// Under the workflow the gates read the quotation as stored once its lock
// is held: approved by another workstation after this one loaded it, its
// deletion is refused; closed meanwhile, its save is refused.
TEST_P(QuotationSaveTest, TheGatesReadTheQuotationAsStored)
{
    setParameter(u"ISKONTOYETKI"_s, u"E"_s);
    const struct
    {
        const char *what;
        const char *elsewhere;
        std::function<bool(Quotation &)> act;
        QString message;
    } cases[] = {
        {"approved, then deleted", "UPDATE TEKLIF SET ONAYKODU = 'Onaylandı' WHERE FISNO = %1",
         [](Quotation &q) { return q.editor->remove(); }, u"Teklif onaylanmış, işlem yapamazsınız"_s},
        {"closed, then saved", "UPDATE TEKLIF SET KAPALI = 'E' WHERE FISNO = %1",
         [](Quotation &q) {
             q.header().edit();
             set(q.header(), "ACIKLAMA", u"Değişti"_s);
             return save(q);
         },
         u"Teklif kapalı, kilidi sadece yönetici açabilir. Devam edemezsiniz."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Quotation q = storedQuotation();
        const QString key = QString::number(q.key(), 'f', 0);
        db().exec(QString::fromUtf8(c.elsewhere).arg(key));
        messages.clear();
        EXPECT_FALSE(c.act(q));
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(storedRows(q.key()), 7) << "header, two lines, two components, two approval rows";
        EXPECT_TRUE(text(u"SELECT ACIKLAMA FROM TEKLIF WHERE FISNO = "_s + key).isEmpty());
        if (q.header().isEditing())
            q.header().cancel();
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0);
    }
}

// A database failure in the deletion's checks releases the lock the
// deletion took.
TEST_P(QuotationSaveTest, AFailureInTheDeletionsChecksReleasesItsLock)
{
    setParameter(u"ISKONTOYETKI"_s, u"E"_s);
    Quotation q = storedQuotation();
    exec("ALTER TABLE TEKLIF RENAME TO TEKLIF_YOK");
    EXPECT_THROW(q.editor->remove(), platform::DbError);
    exec("ALTER TABLE TEKLIF_YOK RENAME TO TEKLIF");
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0);
    EXPECT_EQ(storedRows(q.key()), 7);
}

// A quotation stored with a number accepted as a duplicate is reopened by
// another window, which answered no question: the unlock changes KAPALI
// alone and tests no number.
TEST_P(QuotationSaveTest, TheUnlockTestsNoNumber)
{
    setParameter(u"TEKEVRTEKRAR"_s, u"E"_s);
    grant(u"M_TEKLIF"_s, {u"TEKLIF_KILITAC"_s});
    exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU) VALUES (900, 'Verilen', 'T-1', '120')");
    Quotation q = quotation();
    set(q.header(), "EVRAKNO", u"T-1"_s);
    addLine(q, "SOMUN", 1, 10);
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(save(q)) << qPrintable(messages.lastText());
    setParameter(u"ISKONTOYETKI"_s, u"E"_s);
    const QString key = QString::number(q.key(), 'f', 0);
    exec("UPDATE TEKLIF SET KAPALI = 'E'");

    Quotation elsewhere = opened(q.key());
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    bool reopened = false;
    EXPECT_NO_THROW(reopened = elsewhere.editor->unlock(u"M_TEKLIF"_s)) << qPrintable(messages.lastText());
    EXPECT_TRUE(reopened);
    EXPECT_EQ(text(u"SELECT KAPALI FROM TEKLIF WHERE FISNO = "_s + key), u"H"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEKLIF WHERE EVRAKNO = 'T-1'"_s), 2);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(QuotationSaveTest);
