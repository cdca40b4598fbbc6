#include "quotations/document/quotationdocument.h"
#include "quotations/save/quotationeditor.h"
#include "quotations/tools/amount/amountchange.h"
#include "quotations/tools/discounts/sectiondiscounts.h"
#include "quotations/tools/split/quotationmerge.h"
#include "quotations/tools/split/quotationsplit.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "documents/quotes/quotationdraft.h"
#include "documents/quotes/teklifkopyalasecili.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using platform::Dataset;
using quotations::QuotationDocument;
using quotations::QuotationEditor;

namespace {
namespace quotationtools {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

/// One quotation without a window: its document and the editor that saves
/// it as the quotation form does.
struct Quotation
{
    std::unique_ptr<QuotationDocument> document;
    std::unique_ptr<QuotationEditor> editor;

    Dataset &header() const { return document->teklif; }
    Dataset &lines() const { return document->tekhar; }
    double key() const { return header().fieldByName(s("FISNO")).asFloat(); }
};

void set(Dataset &d, const char *field, const QVariant &value)
{
    d.fieldByName(QLatin1String(field)).setValue(value);
}

/// The customer 120; screws (VIDA), nuts (SOMUN) and a kit (KIT, a package
/// of 4 screws and 2 nuts); the user "7" is the personnel P7; a new
/// quotation's approval code is "Onay Bekliyor".
class QuotationTools : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.CarDecTeklif = 2;
        f.DovKod1 = s("TL");
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(s("KDV"), s("20"));
        setParameter(s("TEKONAY"), s("Onay Bekliyor"));
        exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri'), ('320', 'Tedarikçi')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI) VALUES ('VIDA', 'Vida', 'ADET', 'S'), "
             "('SOMUN', 'Somun', 'ADET', 'S'), ('KIT', 'Kit', 'ADET', 'P')");
        exec("INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, ORAN) VALUES ('KIT', 'VIDA', 4, 0.75), "
             "('KIT', 'SOMUN', 2, 0.25)");
        exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P7', 'Hazırlayan', '7')");
        session().registry().part<core::UserPersonnel>().setReader(
            [](core::Session &) -> std::optional<core::UserPersonnelRecord> { return core::UserPersonnelRecord{.code = s("P7")}; });
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    /// The rows of `sql`, each its columns joined by "|".
    QStringList rows(const QString &sql)
    {
        platform::Query q(db(), sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList columns;
            for (int i = 0; i < q.fieldCount(); ++i)
                columns << q.value(i).toString();
            out << columns.join(u'|');
        }
        return out;
    }

    /// A quotation's document and editor, its datasets open.
    Quotation document(const QString &kind = s("Verilen"))
    {
        Quotation q;
        q.document = std::make_unique<QuotationDocument>(session(), kind);
        q.editor = std::make_unique<QuotationEditor>(session(), *q.document);
        q.header().open();
        q.lines().open();
        return q;
    }

    /// A line typed in, its amount as the line editor leaves it.
    static void addLine(const Quotation &q, const char *stock, double quantity, double price, const char *section = "",
                        double discount = 0)
    {
        Dataset &l = q.lines();
        l.append();
        set(l, "STOKKOD", QLatin1String(stock));
        set(l, "BIRIM", s("ADET"));
        set(l, "MIKTAR", quantity);
        set(l, "FIYAT", price);
        set(l, "TUTAR", quantity * price);
        set(l, "TUTARTL", quantity * price);
        set(l, "TEKGRUP", s(section));
        set(l, "ISKONTO", discount);
        l.post();
    }

    static bool save(const Quotation &q)
    {
        try {
            q.editor->save();
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }

    /// The stored quotation `fisno` as another window opens it: read, not
    /// edited.
    Quotation opened(double fisno)
    {
        Quotation q = document();
        load(q, fisno);
        return q;
    }

    void load(Quotation &q, double fisno)
    {
        platform::QueryDataset row(db());
        row.setSql(s("SELECT FISNO FROM TEKLIF WHERE FISNO = :FISNO"), {{s("FISNO"), fisno}});
        row.open();
        q.editor->editor().Data2Temp(row);
        q.document->loadLines();
    }

    /// A sales quotation of five lines in four sections (one without a
    /// name, one written in another case), saved.
    double storedSections()
    {
        Quotation q = document();
        q.header().append();
        set(q.header(), "KODU", s("120"));
        addLine(q, "VIDA", 10, 5, "Salon", 7);
        addLine(q, "SOMUN", 4, 2, "Mutfak", 3);
        addLine(q, "KIT", 1, 100);
        addLine(q, "VIDA", 2, 5, "salon");
        addLine(q, "SOMUN", 1, 3, "Banyo");
        EXPECT_TRUE(save(q)) << qPrintable(messages.lastText());
        return q.key();
    }

    quotations::SectionDiscountWrite writeOf(Quotation &q)
    {
        return {.save = [&q] { q.editor->saveQuietly({}); },
                .reload =
                    [this, &q] {
                        q.header().cancel();
                        load(q, q.key());
                    }};
    }

    QString key(double fisno) const { return QString::number(fisno, 'f', 0); }
};

// The sections come in the order of their first lines, the lines without
// one making the empty section, a name in another case the same section;
// no lines, no sections.
TEST_P(QuotationTools, TheSectionsComeInTheOrderOfTheirFirstLines)
{
    Quotation q = opened(storedSections());
    QStringList names;
    for (const quotations::SectionDiscount &section : quotations::quotationSections(q.lines())) {
        names << section.section;
        EXPECT_EQ(section.rate, 0);
    }
    EXPECT_EQ(names, (QStringList{s("Salon"), s("Mutfak"), QString(), s("Banyo")}));
    Quotation empty = document();
    EXPECT_TRUE(quotations::quotationSections(empty.lines()).isEmpty());
}

// "Uygula" gives every line its section's rate, a section at 0 clearing
// the discount its lines had, and writes lines, nets and totals at once;
// a Hayır changes nothing.
TEST_P(QuotationTools, TheSectionDiscountWritesEveryLineAndTheTotals)
{
    const double fisno = storedSections();
    Quotation q = opened(fisno);
    const QList<quotations::SectionDiscount> rates{
        {s("Salon"), 10}, {s("Mutfak"), 0}, {QString(), 5}, {s("Banyo"), 20}};
    const QString lines = s("SELECT STOKKOD, TEKGRUP, ISKONTO, NETTUTAR FROM TEKHAR WHERE FISNO = %1 "
                            "AND COALESCE(REFNOK, 0) = 0 ORDER BY SIRANO")
                              .arg(key(fisno));
    const QStringList before = rows(lines);

    messages.clear();
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(quotations::applySectionDiscounts(session(), *q.document, rates, writeOf(q)));
    EXPECT_EQ(rows(lines), before);

    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_TRUE(quotations::applySectionDiscounts(session(), *q.document, rates, writeOf(q)));
    EXPECT_EQ(messages.takeTexts(), (QStringList{s("Iskonto uygulamasına devam edecek misiniz?"), s("İşlem tamamlanmıştır")}));
    EXPECT_EQ(rows(lines), (QStringList{s("VIDA|Salon|10|45"), s("SOMUN|Mutfak|0|8"), s("KIT||5|95"), s("VIDA|salon|10|9"),
                                        s("SOMUN|Banyo|20|2.4")}));
    EXPECT_EQ(rows(s("SELECT TOPTUTAR, ISKTUTAR, ARATUTAR, GENTOP FROM TEKLIF WHERE FISNO = %1").arg(key(fisno))),
              QStringList{s("171|11.6|159.4|191.28")});
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TEKHAR WHERE FISNO = %1 AND COALESCE(REFNOK, 0) <> 0").arg(key(fisno))), 2)
        << "the kit's components once";
    EXPECT_FALSE(q.header().isModified()) << "saved";
}

// A write that fails (the components' table gone) leaves the stored lines
// and header as they were, and the quotation is read again as stored; a
// quotation another workstation holds is not changed at all.
TEST_P(QuotationTools, AFailedOrRefusedSectionDiscountChangesNoLine)
{
    const double fisno = storedSections();
    const QString stored = s("SELECT ISKONTO, NETTUTAR FROM TEKHAR WHERE FISNO = %1 ORDER BY REFNO").arg(key(fisno));
    const QString header = s("SELECT ARATUTAR, GENTOP FROM TEKLIF WHERE FISNO = %1").arg(key(fisno));
    const QStringList linesBefore = rows(stored);
    const QStringList headerBefore = rows(header);
    const QList<quotations::SectionDiscount> rates{{s("Salon"), 50}, {s("Mutfak"), 50}, {QString(), 50}, {s("Banyo"), 50}};

    Quotation q = opened(fisno);
    exec("ALTER TABLE STOKPAKET RENAME TO STOKPAKET_YOK");
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_FALSE(quotations::applySectionDiscounts(session(), *q.document, rates, writeOf(q)));
    exec("ALTER TABLE STOKPAKET_YOK RENAME TO STOKPAKET");
    EXPECT_TRUE(messages.lastText().startsWith(s("Kayıt işlemi tamamlanamadı"))) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(stored), linesBefore);
    EXPECT_EQ(rows(header), headerBefore);
    q.lines().first();
    EXPECT_EQ(q.lines().fieldByName(s("ISKONTO")).asFloat(), 7) << "read again as stored";
    EXPECT_FALSE(q.header().isModified());

    auto other = newSession(s("8"));
    QuotationDocument theirs(*other, s("Verilen"));
    QuotationEditor theirEditor(*other, theirs);
    theirs.teklif.open();
    theirs.tekhar.open();
    platform::QueryDataset row(other->DBConn);
    row.setSql(s("SELECT FISNO FROM TEKLIF WHERE FISNO = :FISNO"), {{s("FISNO"), fisno}});
    row.open();
    theirEditor.editor().Data2Temp(row);
    theirs.teklif.edit();
    Quotation mine = opened(fisno);
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_THROW(quotations::applySectionDiscounts(session(), *mine.document, rates, writeOf(mine)), platform::Abort);
    EXPECT_TRUE(messages.lastText().startsWith(s("Kayıt şu an kullanımdadır."))) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(stored), linesBefore);
    mine.lines().first();
    EXPECT_EQ(mine.lines().fieldByName(s("ISKONTO")).asFloat(), 7);
    theirs.teklif.cancel();
}

// The amount change refuses a rate below 1 and a target equal to the total;
// a target gives the rate that reaches it; prices of 0 stay.
TEST_P(QuotationTools, TheAmountChangeScalesEveryPriceButZero)
{
    using quotations::PriceDirection;
    const struct
    {
        const char *name;
        double total;
        double rate;
        PriceDirection direction;
        double target;
        bool refused;
        double expectedRate;
        PriceDirection expectedDirection;
    } cases[] = {
        {"half a percent", 200, 0.5, PriceDirection::Lower, 0, true, 0.5, PriceDirection::Lower},
        {"one percent", 200, 1, PriceDirection::Raise, 0, false, 1, PriceDirection::Raise},
        {"the total itself", 200, 30, PriceDirection::Raise, 200, true, 0, PriceDirection::Lower},
        {"a lower total", 200, 0, PriceDirection::Raise, 150, false, 25, PriceDirection::Lower},
        {"a higher total", 200, 0, PriceDirection::Lower, 250, false, 25, PriceDirection::Raise},
        {"a target over no total", 0, 0, PriceDirection::Lower, 250, true, 0, PriceDirection::Raise},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const quotations::PriceChangeAnswer answer = quotations::priceChange(c.total, {c.rate, c.direction}, c.target);
        EXPECT_EQ(answer.refusal.has_value(), c.refused);
        if (answer.refusal) {
            EXPECT_EQ(*answer.refusal, s("Birden büyük değer giriniz"));
        }
        EXPECT_DOUBLE_EQ(answer.change.rate, c.expectedRate);
        EXPECT_EQ(answer.change.direction, c.expectedDirection);
    }

    Quotation q = opened(storedSections());
    exec("UPDATE TEKHAR SET FIYAT = 0, TUTAR = 0, TUTARTL = 0 WHERE STOKKOD = 'SOMUN' AND TEKGRUP = 'Banyo'");
    load(q, q.key());
    quotations::changeLinePrices(session(), *q.document, {10, PriceDirection::Lower});
    QStringList prices;
    for (q.lines().first(); !q.lines().eof(); q.lines().next())
        prices << QString::number(q.lines().fieldByName(s("FIYAT")).asFloat()) + u'='
                      + QString::number(q.lines().fieldByName(s("TUTAR")).asFloat());
    EXPECT_EQ(prices, (QStringList{s("4.5=45"), s("1.8=7.2"), s("90=90"), s("4.5=9"), s("0=0")}));
    EXPECT_DOUBLE_EQ(q.header().fieldByName(s("TOPTUTAR")).asFloat(), 151.2);
    EXPECT_TRUE(q.header().isEditing());
    quotations::changeLinePrices(session(), *q.document, {50, PriceDirection::Raise});
    q.lines().first();
    EXPECT_DOUBLE_EQ(q.lines().fieldByName(s("FIYAT")).asFloat(), 6.75);
    EXPECT_EQ(rows(s("SELECT FIYAT FROM TEKHAR WHERE STOKKOD = 'VIDA' AND COALESCE(REFNOK, 0) = 0 ORDER BY REFNO")), (QStringList{s("5"), s("5")}))
        << "nothing is saved";
}

VEXA_INSTANTIATE_BACKENDS(QuotationTools);

/// Quotation 10 ("T-10"): lines in the living room, without a location
/// (NULL and empty), in the kitchen, and a package component stored in the
/// depot.
class QuotationSplitAndMerge : public QuotationTools
{
protected:
    void SetUp() override
    {
        QuotationTools::SetUp();
        if (IsSkipped())
            return;
        exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TEKLIFKONU) VALUES (10, 'Verilen', 'T-10', '120', 'Otel')");
        exec("INSERT INTO TEKHAR (REFNO, FISNO, REFNOK, SIRANO, STOKKOD, MAHAL, MIKTAR) VALUES "
             "(1, 10, 0, 1, 'VIDA', 'Salon', 1), (2, 10, 0, 2, 'SOMUN', NULL, 2), (3, 10, NULL, 3, 'VIDA', '', 3), "
             "(4, 10, 0, 4, 'SOMUN', 'Mutfak', 4), (5, 10, 1, 5, 'VIDA', 'Depo', 5)");
        // The quotation form's opener, as it takes a draft: a new sales
        // quotation of the draft's values.
        session().registry().part<core::FormOpeners>().registerOpener(s("teklifAc"), [this](const core::OpenerCall &call) {
            opened = std::make_unique<Quotation>(document(call.extras.value(s("cFisTuru")).toString()));
            opened->header().append();
            opened->document->takeDraft(documents::QuotationDraftHandoff::of(call)->take());
        });
    }

    /// The opened quotation's editor holds statements of the session's
    /// connection: it goes before the session does.
    void TearDown() override
    {
        opened.reset();
        QuotationTools::TearDown();
    }

    /// The new quotation's lines as "STOKKOD MIKTAR MAHAL".
    QStringList openedLines() const
    {
        QStringList out;
        Dataset &l = opened->lines();
        for (l.first(); !l.eof(); l.next())
            out << l.fieldByName(s("STOKKOD")).asString() + u' ' + QString::number(l.fieldByName(s("MIKTAR")).asFloat())
                       + u' ' + l.fieldByName(s("MAHAL")).asString();
        return out;
    }

    std::unique_ptr<Quotation> opened;
};

// The split lists each location of the quotation's own lines once, the
// lines without one as the empty entry; splitting on the empty entry copies
// exactly those lines; nothing ticked is refused.
TEST_P(QuotationSplitAndMerge, TheSplitOnTheEmptyLocationCopiesTheLinesWithoutOne)
{
    EXPECT_EQ(quotations::quotationLocations(session(), 10), (QStringList{QString(), s("Mutfak"), s("Salon")}));
    EXPECT_TRUE(quotations::quotationLocations(session(), 99).isEmpty());
    EXPECT_EQ(quotations::splitCaptionSuffix(session(), 10), s(" [ 10 , T-10 ]"));

    messages.clear();
    EXPECT_FALSE(quotations::splitQuotation(session(), 10, {}, nullptr));
    EXPECT_EQ(messages.takeTexts(), QStringList{s("En az 1 konum seçmelisiniz")});
    EXPECT_FALSE(opened);

    ASSERT_TRUE(quotations::splitQuotation(session(), 10, {QString()}, nullptr));
    ASSERT_TRUE(opened);
    EXPECT_EQ(openedLines(), (QStringList{s("SOMUN 2 "), s("VIDA 3 ")}));
    EXPECT_EQ(opened->header().fieldByName(s("TEKLIFKONU")).asString(), s("Otel"));
    EXPECT_EQ(opened->header().fieldByName(s("EVRAKNO")).asString(), s("11")) << "the next number after T-10";

    ASSERT_TRUE(quotations::splitQuotation(session(), 10, {QString(), s("SALON")}, nullptr));
    EXPECT_EQ(openedLines(), (QStringList{s("VIDA 1 Salon"), s("SOMUN 2 "), s("VIDA 3 ")}));
}

// A merge whose header source is an approved, closed and accepted purchase
// quotation opens a new sales quotation awaiting approval with none of that
// state, each line under its quotation's subject and no component; its save
// writes the kit's components once.
TEST_P(QuotationSplitAndMerge, AMergedQuotationInheritsNoStateAndSavesItsComponentsOnce)
{
    db().exec(s("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TEKLIFKONU, ONAYKODU, KAPALI, TAKIPTE, TEKKABUL, "
                "KABULTAR, KABULEDEN, TESLIMEDILDI, TAKIPREFNO, RECINSUSER, TOPTUTAR) VALUES (20, 'Alınan', 'A-20', '320', "
                "'Villa', 'Onaylandı', 'E', 'H', 'E', :TARIH, 'Alıcı', 'E', '320_240101', '9', 999)"),
              {{s("TARIH"), QDateTime(QDate(2024, 2, 1), QTime())}});
    exec("INSERT INTO TEKHAR (REFNO, FISNO, REFNOK, SIRANO, STOKKOD, BIRIM, MIKTAR, FIYAT, TUTAR, TUTARTL) VALUES "
         "(21, 20, 0, 1, 'KIT', 'ADET', 1, 100, 100, 100), (22, 20, 21, 2, 'VIDA', 'ADET', 4, 18.75, 75, 75), "
         "(23, 20, 21, 3, 'SOMUN', 'ADET', 2, 12.5, 25, 25)");
    quotations::QuotationMerge merge(session());
    ASSERT_TRUE(merge.add(20));
    EXPECT_EQ(merge.nDefMasterFisNo(), 20);
    ASSERT_TRUE(merge.add(10));
    EXPECT_EQ(merge.nDefMasterFisNo(), 20) << "the first one stays the header source";
    ASSERT_TRUE(merge.merge(nullptr));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->lines().recNo(), 1) << "on its first line";

    const Dataset &h = opened->header();
    const auto value = [&h](const char *field) { return h.fieldByName(QLatin1String(field)).asString(); };
    EXPECT_EQ(value("FISTURU"), s("Verilen"));
    EXPECT_EQ(value("KODU"), s("320"));
    EXPECT_EQ(value("ONAYKODU"), s("Onay Bekliyor"));
    EXPECT_EQ(value("KAPALI"), s("H"));
    EXPECT_EQ(value("TAKIPTE"), s("E"));
    EXPECT_EQ(value("TEKKABUL"), s("H"));
    EXPECT_TRUE(h.fieldByName(s("KABULTAR")).isNull());
    EXPECT_EQ(value("KABULEDEN"), QString());
    EXPECT_EQ(value("TESLIMEDILDI"), s("H"));
    EXPECT_EQ(value("TAKIPREFNO"), QString());
    EXPECT_EQ(value("RECINSUSER"), s("7"));
    EXPECT_EQ(openedLines(), (QStringList{s("KIT 1 Villa"), s("VIDA 1 Otel"), s("SOMUN 2 Otel"), s("VIDA 3 Otel"),
                                          s("SOMUN 4 Otel")}));
    EXPECT_EQ(h.fieldByName(s("TOPTUTAR")).asFloat(), 100) << "the totals of its lines, not its header's quotation's";

    ASSERT_TRUE(save(*opened)) << qPrintable(messages.lastText());
    const QString fisno = key(opened->key());
    EXPECT_EQ(rows(s("SELECT FISTURU, ONAYKODU, KAPALI FROM TEKLIF WHERE FISNO = ") + fisno),
              QStringList{s("Verilen|Onay Bekliyor|H")});
    EXPECT_EQ(rows(s("SELECT STOKKOD, MIKTAR FROM TEKHAR WHERE FISNO = %1 AND REFNOK <> 0 ORDER BY STOKKOD").arg(fisno)),
              (QStringList{s("SOMUN|2"), s("VIDA|4")}));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM TEKHAR WHERE FISNO = %1").arg(fisno)), 7);
    EXPECT_EQ(rows(s("SELECT ONAYKODU, KAPALI FROM TEKLIF WHERE FISNO = 20")), QStringList{s("Onaylandı|E")})
        << "the sources stay as they were";
}

// The merge list refuses a quotation twice; removing the header source
// makes the first listed one the header source, removing the last leaves
// none; fewer than two listed quotations are refused; the grid lists them
// in the order they were added.
TEST_P(QuotationSplitAndMerge, RemovingTheHeaderSourcePicksTheFirstListed)
{
    exec("INSERT INTO TEKLIF (FISNO, FISTURU, KODU) VALUES (20, 'Verilen', '120'), (30, 'Alınan', '320')");
    quotations::QuotationMerge merge(session());
    for (double fisno : {30.0, 10.0, 20.0})
        ASSERT_TRUE(merge.add(fisno));
    messages.clear();
    EXPECT_FALSE(merge.add(10));
    EXPECT_EQ(messages.takeTexts(), QStringList{s("Belirttiğiniz teklif zaten eklenmiş")});
    EXPECT_EQ(merge.lstSecilen(), (QList<double>{30, 10, 20}));
    EXPECT_EQ(merge.nDefMasterFisNo(), 30);

    const framework::SqlStatement grid = merge.gridStatement(s("KODU"));
    platform::Query q(db(), grid.sql);
    q.bind(grid.params).exec();
    QStringList shown;
    while (q.next())
        shown << key(q.number(s("FISNO"))) + u'|' + q.text(s("KODU"));
    EXPECT_EQ(shown, (QStringList{s("30|320"), s("10|120"), s("20|120")}));

    merge.setHeaderSource(20);
    merge.remove(10);
    EXPECT_EQ(merge.nDefMasterFisNo(), 20) << "another than the header source goes";
    merge.remove(20);
    EXPECT_EQ(merge.nDefMasterFisNo(), 30);
    messages.clear();
    EXPECT_FALSE(merge.merge(nullptr));
    EXPECT_EQ(messages.takeTexts(), QStringList{s("En az 2 teklif belirtmelisiniz")});
    ASSERT_TRUE(merge.add(20));
    exec("DELETE FROM TEKLIF WHERE FISNO = 20");
    EXPECT_EQ(merge.listed(), QList<double>{30});
    EXPECT_FALSE(merge.merge(nullptr)) << "a quotation deleted meanwhile is not listed";
    EXPECT_FALSE(opened);
    merge.remove(30);
    EXPECT_EQ(merge.nDefMasterFisNo(), -1);
}

VEXA_INSTANTIATE_BACKENDS(QuotationSplitAndMerge);

} // namespace quotationtools
} // namespace
