/*
 * Checks how a stored screen design becomes live controls on a panel, once per database backend.
 * Tests write design rows into YITML, the shipped design, or YITMLKD, the firm's own, then call
 * build(), which makes the controls under the parent panel and returns lists of key controls and
 * required fields. The session's user code is read during the build, so a change of user shows
 * only after another one. Controls are then found by generated name, by mark or by the finder
 * functions.
 */
#include "framework/screens/screenbuilder.h"
#include "framework/skin/skin.h"
#include "core/settings/formats.h"

#include "framework/widgets/datacontrol.h"
#include "framework/widgets/dbcombobox.h"
#include "framework/widgets/dbdateedit.h"
#include "framework/widgets/dbedit.h"
#include "framework/widgets/dblookupedit.h"
#include "framework/widgets/editorfactory.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

using namespace vexa;
using framework::FormRow;
using framework::ScreenSource;

namespace {

// One design row in short form. The trailing members default to empty, so a table entry needs to
// name only what its kind of control uses.
struct Item
{
    // Becomes the numeric part of the control's name: "0002" with field FISNO on the panel pnl
    // gives pnl_N_0002_FISNO.
    const char *itm;
    const char *typ;
    const char *field;
    // Selects the variant of an edit: D gives a date edit, F a number with the session's decimals,
    // P a password field.
    const char *itmtip = "";
    const char *flags = ""; // K key, R read-only, N required
    // User codes separated by semicolons. Both user lists are stored only for the firm's table.
    const char *visusers = "";
    const char *updusers = "";
    const char *say = "";
};

/// A service-ticket screen with an item of every kind, as the firm's
/// designer stored it.
const Item TicketScreen[] = {
    {"0001", "label", "", "", "", "", "", "Fiş No"},
    {"0002", "dbedit", "FISNO", "V", "K"},
    {"0003", "dbedit", "TARIH", "D", "N"},
    {"0004", "dbedit", "TUTAR", "F", "R"},
    {"0005", "dbledit", "KODU", "", "RN"},
    {"0006", "dbcedit", "DURUM"},
    {"0007", "dblabel", "FIRMA"},
    {"0008", "dbchkbx", "ACIL"},
    {"0009", "dbimage", "RESIM"},
    {"0010", "dbmemo", "ACIKLAMA", "", "", "", "3"},
    {"0011", "dbtime", "SAAT"},
    {"0012", "dbtkbar", "DERECE"},
    {"0013", "button", "", "", "", "", "", "Yazdır"},
    {"0014", "dbedit", "GIZLI", "P", "", "3;ışık"},
};

class ScreenBuild : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // This user is left out of both user lists in TicketScreen, so the first build shows the
        // restricted state.
        session().KullaniciKodu = QStringLiteral("7");
        // The decimals expected later on the TUTAR edit come from this setting, not from the
        // design row.
        session().slot<vexa::core::Formats>().CarDec = 2;
        for (const char *name : {"FISNO", "KODU", "DURUM", "FIRMA", "ACIL", "ACIKLAMA", "GIZLI"})
            data.addField(QLatin1String(name), platform::FieldType::Text, 50);
        data.addField("TUTAR", platform::FieldType::Float);
        data.addField("DERECE", platform::FieldType::Integer);
        data.addField("TARIH", platform::FieldType::DateTime);
        data.addField("SAAT", platform::FieldType::DateTime);
        data.addField("RESIM", platform::FieldType::Blob);
        data.open();
        // Leaves the dataset on a new record, so the data controls have one to show.
        data.append();
        owner.setObjectName("fservis");
        // The panel's object name is the prefix of every control name the tests look up.
        parent = new QWidget(&owner);
        parent->setObjectName("pnl");
    }

    void store(const QString &table, const QString &objkod, const Item &item, int tab)
    {
        const QString flags = QLatin1String(item.flags);
        // Only the firm's table receives the two user columns. The parameter list below names them
        // in both cases, though the statement for YITML has no place for them.
        const bool firm = table == QLatin1String("YITMLKD");
        // The top position is 25 times the tab number and the height is stored as 0, so a
        // control's height is settled by the builder. Every row gets the same two-entry list,
        // whatever its type.
        db().exec(QStringLiteral("INSERT INTO %1 (XOBJ, XITM, XTYP, XLEFT, XTOP, XWIDTH, XHEIGHT, XITMGET, XITMTIP, "
                                 "XITMSAY, XINDEX, XREADONLY, XNULL, XTAB, ITEMLIST, ITEMVALUE%2) VALUES (:XOBJ, :XITM, "
                                 ":XTYP, 10, :XTOP, 120, 0, :XITMGET, :XITMTIP, :XITMSAY, :XINDEX, :XREADONLY, :XNULL, "
                                 ":XTAB, 'Açık;Kapalı', 'A;K'%3)")
                      .arg(table, firm ? ", VISUSERS, UPDUSERS" : "", firm ? ", :VISUSERS, :UPDUSERS" : ""),
                  {{"XOBJ", objkod},
                   {"XITM", QLatin1String(item.itm)},
                   {"XTYP", QLatin1String(item.typ)},
                   {"XTOP", tab * 25},
                   {"XITMGET", QLatin1String(item.field)},
                   {"XITMTIP", QLatin1String(item.itmtip)},
                   {"XITMSAY", QString::fromUtf8(item.say)},
                   {"XINDEX", flags.contains('K') ? "E" : "H"},
                   {"XREADONLY", flags.contains('R') ? "E" : "H"},
                   {"XNULL", flags.contains('N') ? "E" : "H"},
                   {"XTAB", tab},
                   {"VISUSERS", QString::fromUtf8(item.visusers)},
                   {"UPDUSERS", QString::fromUtf8(item.updusers)}});
    }
    void storeTicketScreen(const QString &table)
    {
        int tab = 0;
        // The tab number is raised before it is stored, so the first item has tab 1 and top 25,
        // the second tab 2 and top 50.
        for (const Item &item : TicketScreen)
            store(table, "0027", item, ++tab);
    }
    framework::ScreenLists build(const QString &objkod = "0027", ScreenSource source = ScreenSource::Firm)
    {
        // The form row is applied on every build, so a design that has one also changes the owner
        // window.
        return framework::EkranItemleriOlustur(session(), owner, objkod, &data, *parent, FormRow::Apply, source);
    }
    QWidget *control(const QString &name) { return parent->findChild<QWidget *>(name); }
    QList<QWidget *> built() const
    {
        QList<QWidget *> list;
        // Looks at direct children in the order they were added and keeps those carrying the
        // designed mark, so the result follows the build order.
        for (QObject *child : parent->children())
            if (framework::controlMark(child) & framework::MarkDesigned)
                list << static_cast<QWidget *>(child);
        return list;
    }

    platform::MemoryDataset data;
    QWidget owner;
    QWidget *parent = nullptr;
};

TEST_P(ScreenBuild, EveryKindGetsItsControlNameAndMarks)
{
    storeTicketScreen("YITMLKD");
    const framework::ScreenLists lists = build();
    // The two lists speak differently: keys are given as control names, required items as field
    // names.
    EXPECT_EQ(lists.aindex, QStringList{QStringLiteral("pnl_N_0002_FISNO")});
    EXPECT_EQ(lists.aNotNull, (QStringList{QStringLiteral("TARIH"), QStringLiteral("KODU")}));
    EXPECT_EQ(parent->property(framework::HintProperty).toString(), QStringLiteral("0027"));

    struct Expected
    {
        const char *name;
        int marks;
    };
    // The marks add up from bits: 8 for a designed control, 1 for a key, 2 for read-only, 4 for
    // required. KODU has the flags RN and gives 8 + 2 + 4 = 14. ACIKLAMA has no flag, yet gives 8
    // + 2 = 10, because user 7 is missing from its UPDUSERS. Hiding GIZLI adds no bit.
    const Expected expected[] = {
        {"pnl_N_0001", 8},          {"pnl_N_0002_FISNO", 9},  {"pnl_N_0003_TARIH", 12},  {"pnl_N_0004_TUTAR", 10},
        {"pnl_N_0005_KODU", 14},    {"pnl_N_0006_DURUM", 8},  {"pnl_N_0007_FIRMA", 8},   {"pnl_N_0008_ACIL", 8},
        {"pnl_N_0009_RESIM", 8},    {"pnl_N_0010_ACIKLAMA", 10}, {"pnl_N_0011_SAAT", 8}, {"pnl_N_0012_DERECE", 8},
        {"pnl_N_0013", 8},          {"pnl_N_0014_GIZLI", 8},
    };
    const QList<QWidget *> controls = built();
    // Stops here on a wrong count, since the loop uses the same index for both lists.
    ASSERT_EQ(controls.size(), std::size(expected));
    for (qsizetype i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->objectName(), QLatin1String(expected[i].name));
        EXPECT_EQ(framework::controlMark(controls[i]), expected[i].marks) << expected[i].name;
    }

    EXPECT_TRUE(qobject_cast<QLabel *>(control("pnl_N_0001")));
    // The first item is stored at top 25. A label is placed 6 lower, hence 31.
    EXPECT_EQ(control("pnl_N_0001")->y(), 31);
    EXPECT_FALSE(control("pnl_N_0002_FISNO")->isEnabled());
    EXPECT_TRUE(dynamic_cast<framework::DbDateEdit *>(control("pnl_N_0003_TARIH")));
    EXPECT_EQ(dynamic_cast<framework::DbEdit *>(control("pnl_N_0004_TUTAR"))->decimals(), 2);
    auto *lookup = dynamic_cast<framework::DbLookupEdit *>(control("pnl_N_0005_KODU"));
    ASSERT_TRUE(lookup);
    EXPECT_TRUE(lookup->link().isMarkedReadOnly());
    // Two entries, from the stored list "Açık;Kapalı".
    EXPECT_EQ(dynamic_cast<framework::DbComboBox *>(control("pnl_N_0006_DURUM"))->count(), 2);
    EXPECT_EQ(qobject_cast<QSlider *>(control("pnl_N_0012_DERECE"))->maximum(), 8);
    // The design row stores height 0, so 44 is the builder's own height for a track bar.
    EXPECT_EQ(control("pnl_N_0012_DERECE")->height(), 44);
    EXPECT_EQ(qobject_cast<QPushButton *>(control("pnl_N_0013"))->text(), QStringLiteral("Yazdır"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(control("pnl_N_0014_GIZLI"))->echoMode(), QLineEdit::Password);

    // Required items take the highlight, the read-only required one too.
    const QColor highlight = framework::toQColor(session().slot<vexa::framework::Skin>().VurguRengi);
    EXPECT_EQ(control("pnl_N_0005_KODU")->palette().color(QPalette::Base), highlight);
    EXPECT_EQ(control("pnl_N_0003_TARIH")->palette().color(QPalette::Base), highlight);
    // TUTAR is read-only but not required, so it shows the plain read-only colour.
    EXPECT_EQ(control("pnl_N_0004_TUTAR")->palette().color(QPalette::Base), framework::toQColor(session().slot<vexa::framework::Skin>().SaltOkunurRengi));

    // User 7 is outside the memo's UPDUSERS and the hidden edit's VISUSERS.
    EXPECT_TRUE(framework::EditorFactory::dataControl(control("pnl_N_0010_ACIKLAMA"))->link().isReadOnly());
    // The owner window is never shown, which makes isVisible() false for every control. isHidden()
    // tells a control hidden on purpose from the others.
    EXPECT_TRUE(control("pnl_N_0014_GIZLI")->isHidden());
    EXPECT_FALSE(control("pnl_N_0013")->isHidden());
    EXPECT_EQ(control("pnl_N_0014_GIZLI")->property(framework::HelpKeywordProperty).toString(),
              QStringLiteral("3;ışık~~"));

    // Another user, listed in Turkish letters of another case.
    session().KullaniciKodu = QStringLiteral("IŞIK");
    build();
    EXPECT_FALSE(control("pnl_N_0014_GIZLI")->isHidden());
    // User 3 is the one entry in the memo's UPDUSERS, so the memo can now be edited.
    session().KullaniciKodu = QStringLiteral("3");
    build();
    EXPECT_FALSE(framework::EditorFactory::dataControl(control("pnl_N_0010_ACIKLAMA"))->link().isReadOnly());
    // A rebuild left one set of controls.
    EXPECT_EQ(built().size(), std::size(expected));
}

TEST_P(ScreenBuild, TheFirmDesignReplacesTheShippedOneWhole)
{
    storeTicketScreen("YITML");
    // One firm row against fourteen shipped ones. It reuses item number 0002 with another field,
    // so a merge of the two designs would show in both the count and the name.
    store("YITMLKD", "0027", {"0002", "dbedit", "KODU"}, 1);
    EXPECT_EQ(framework::YItmlTabloAl(db(), "0027"), QStringLiteral("YITMLKD"));
    // No firm row exists for object 0009, so the answer falls back to the shipped table.
    EXPECT_EQ(framework::YItmlTabloAl(db(), "0009"), QStringLiteral("YITML"));
    build();
    ASSERT_EQ(built().size(), 1);
    EXPECT_EQ(built()[0]->objectName(), QStringLiteral("pnl_N_0002_KODU"));

    // Restoring the standard screen reads the shipped rows alone.
    build("0027", ScreenSource::ShippedOnly);
    // The firm's row is still stored, yet all fourteen shipped items come back.
    EXPECT_EQ(built().size(), std::size(TicketScreen));
    EXPECT_TRUE(control("pnl_N_0002_FISNO"));
}

TEST_P(ScreenBuild, FindersWalkTheBuiltControls)
{
    storeTicketScreen("YITML");
    // A second item on FISNO, with a later tab. EkranItemBul must return this one and not item
    // 0002.
    store("YITML", "0027", {"0015", "dbedit", "FISNO"}, 20);
    build();
    EXPECT_EQ(framework::EkranItemBul(*parent, "FISNO"), control("pnl_N_0015_FISNO"));
    // Field names and captions are matched with their exact case, and a blank name finds nothing.
    EXPECT_EQ(framework::EkranItemBul(*parent, "fisno"), nullptr);
    EXPECT_EQ(framework::EkranItemBul(*parent, " "), nullptr);
    EXPECT_EQ(framework::LabelBul(*parent, QStringLiteral("Fiş No")), control("pnl_N_0001"));
    EXPECT_EQ(framework::LabelBul(*parent, QStringLiteral("fiş no")), nullptr);
    // 31 is the plain label at 25 + 6. The dblabel stored at 7 × 25 = 175 is lower on the panel
    // but does not count.
    EXPECT_EQ(framework::LabelMaxTop(*parent), 31);
    // The index counts from 0, so the third item gives 2. A widget outside the panel gives -1.
    EXPECT_EQ(framework::KontrolIndeks(*parent, control("pnl_N_0003_TARIH")), 2);
    EXPECT_EQ(framework::KontrolIndeks(*parent, &owner), -1);

    QWidget empty;
    EXPECT_EQ(framework::LabelMaxTop(empty), 0);
    EXPECT_EQ(framework::ArzObjkodAl("SERVIS"), QStringLiteral("0027"));
    EXPECT_EQ(framework::TekniktObjkodAl(), QStringLiteral("0009"));
}

TEST_P(ScreenBuild, ALabelHoldsTheMarksOverItsCapitalsAndUnderItsLetters)
{
    const Item labels[] = {
        {"0001", "label", "", "", "", "", "", "Önemli"},       {"0002", "label", "", "", "", "", "", "Özel Kod"},
        {"0003", "label", "", "", "", "", "", "İkinci Takip"}, {"0004", "label", "", "", "", "", "", "Şube Çıkışı"},
        {"0005", "label", "", "", "", "", "", "Ağırlık"},
    };
    int tab = 0;
    for (const Item &label : labels)
        store("YITML", "0027", label, ++tab);
    build();
    // Without this count, labels that were never built would let the loop pass unchecked.
    ASSERT_EQ(built().size(), std::size(labels));
    for (QWidget *control : built()) {
        auto *label = qobject_cast<QLabel *>(control);
        ASSERT_TRUE(label);
        // Where the label draws its caption: centred top to bottom, on the
        // font's baseline; every dot and cedilla must lie inside the label.
        const QFontMetrics metrics(label->font());
        const QRect area = label->contentsRect();
        // For an area 20 high starting at 0, a font height of 16 and an ascent of 12, the baseline
        // lies at (20 - 16) / 2 + 12 = 14.
        const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
        // The tight rectangle is measured from the baseline, with negative values above it, so it
        // is moved down to the label's own coordinates before comparing.
        const QRect glyphs = metrics.tightBoundingRect(label->text()).translated(0, baseline);
        EXPECT_GE(glyphs.top(), area.top()) << qPrintable(label->text());
        EXPECT_LE(glyphs.bottom(), area.bottom()) << qPrintable(label->text());
    }
}

TEST_P(ScreenBuild, FormRowPlacesAndCaptionsTheOwner)
{
    // Item 0000 describes the form and not a control: XOBJNAME becomes the window title, XWIDTH
    // and XHEIGHT its size.
    db().exec("INSERT INTO YITML (XOBJ, XITM, XOBJNAME, XLEFT, XTOP, XWIDTH, XHEIGHT, XTAB) "
              "VALUES ('0009', '0000', 'Cihaz Kartı', 15, 25, 640, 480, 0)");
    build("0009");
    EXPECT_EQ(owner.windowTitle(), QStringLiteral("Cihaz Kartı"));
    EXPECT_EQ(owner.geometry().size(), QSize(640, 480));
}

// Runs each ScreenBuild test once per configured backend.
VEXA_INSTANTIATE_BACKENDS(ScreenBuild);

} // namespace
