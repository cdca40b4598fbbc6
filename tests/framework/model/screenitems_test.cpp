/*
 * Checks how design rows, one per control of a screen, turn into named and placed items, and what
 * follows from them. Rows and a build context go into ScreenItems::build, which returns the items
 * in row order together with the key items, required fields, default values and, when there is
 * one, the form's own caption and geometry. The user and the data source in the context decide
 * what is visible and changeable, and its decimal settings decide how numbers are shown. The two
 * static helpers, for user lists and for links, are also tested directly, without a build. No
 * database or window is needed.
 */
#include "framework/screens/screenitems.h"

#include <gtest/gtest.h>

using namespace vexa::framework;

namespace {

// XHEIGHT is not set here, which is why most heights expected below are 0. The left, top and width
// are the same for every row, so a different top in a result comes from the control's type.
ScreenDesignRow row(const char *itm, const char *typ, const char *field = "", int tab = 0)
{
    ScreenDesignRow r;
    r.XOBJ = QStringLiteral("0027");
    r.XITM = QLatin1String(itm);
    r.XTYP = QLatin1String(typ);
    r.XITMGET = QString::fromUtf8(field);
    r.XLEFT = 10;
    r.XTOP = 20;
    r.XWIDTH = 100;
    r.XTAB = tab;
    return r;
}

// The three decimal settings differ (2, 4 and 1), so the number of decimals on an item shows which
// setting it was taken from. The user is 7 unless a test passes another.
ScreenBuildContext context(const QString &user = QStringLiteral("7"), DataSourceGiven source = DataSourceGiven::Yes)
{
    ScreenBuildContext c;
    c.parentName = QStringLiteral("pnl");
    c.user = user;
    c.dataSource = source;
    c.amountDecimals = 2;
    c.CarDovDec = 4;
    c.StkMikDec = 1;
    return c;
}

TEST(ScreenItems, NamesMarksAndTabOrderOfEveryKind)
{
    ScreenDesignRow key = row("0002", "dbedit", "FISNO", 2);
    key.XINDEX = "E";
    // The blanks around the type are part of the test: the row must still be recognised as a
    // DBLEDIT.
    ScreenDesignRow required = row("0003", " DBLEDIT ", "KODU", 3);
    required.XNULL = "E";
    required.XREADONLY = "E";
    ScreenDesignRow readOnlyTime = row("0004", "DBTIME", "SAAT", 4);
    readOnlyTime.XREADONLY = "E";
    ScreenDesignRow image = row("0005", "DBIMAGE", "RESIM", 5);
    // An image with all three flags is still listed among the key items and required fields, but
    // its marks show only the read-only one, and being a key does not disable it.
    image.XNULL = image.XINDEX = image.XREADONLY = "E";
    image.XHEIGHT = 80;
    // Nine rows give eight items, because the unknown type XYZ produces none.
    const ScreenItems s = ScreenItems::build({row("0001", "LABEL", "", 1), key, required, readOnlyTime, image,
                                              row("0006", "DBLABEL", "ADI", 6), row("0007", "BUTTON", "", 7),
                                              row("0008", "DBTKBAR", "DERECE", 8), row("0009", "XYZ", "BOS", 9)},
                                             context());
    struct Expected
    {
        const char *name;
        int marks;
        int tab;
        int top;
        int height;
        bool enabled;
        bool readOnly;
    };
    // Marks add up as bits: 8 for designed, 1 for key, 2 for read-only and 4 for required, so the
    // required, read-only KODU has 8 + 4 + 2 = 14. Labels take no tab position (-1) and sit lower
    // than designed: 20 becomes 26 for LABEL and 24 for DBLABEL. A read-only DBTIME is disabled
    // instead of being set read-only, and a key field is disabled when a data source is given.
    const Expected expected[] = {
        {"pnl_N_0001", 8, -1, 26, 0, true, false},
        {"pnl_N_0002_FISNO", 9, 2, 20, 0, false, false},
        {"pnl_N_0003_KODU", 14, 3, 20, 0, true, true},
        {"pnl_N_0004_SAAT", 10, 4, 20, 0, false, false},
        {"pnl_N_0005_RESIM", 10, 5, 20, 80, true, true},
        {"pnl_N_0006_ADI", 8, -1, 24, 16, true, false},
        {"pnl_N_0007", 8, 7, 20, 0, true, false},
        {"pnl_N_0008_DERECE", 8, 8, 20, 44, true, false},
    };
    // This has to stop the test on a mismatch, since the loop indexes both lists with the same
    // counter.
    ASSERT_EQ(s.items.size(), std::size(expected));
    for (qsizetype i = 0; i < s.items.size(); ++i) {
        const ScreenItem &item = s.items[i];
        const Expected &e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(item.name, QLatin1String(e.name));
        EXPECT_EQ(item.marks, e.marks);
        EXPECT_EQ(item.tabOrder, e.tab);
        EXPECT_EQ(item.geometry, QRect(10, e.top, 100, e.height));
        EXPECT_EQ(item.enabled, e.enabled);
        EXPECT_EQ(item.readOnly, e.readOnly);
    }
    EXPECT_TRUE(s.items[2].required);
    EXPECT_EQ(s.keyItems, (QStringList{QStringLiteral("pnl_N_0002_FISNO"), QStringLiteral("pnl_N_0005_RESIM")}));
    EXPECT_EQ(s.requiredFields, (QStringList{QStringLiteral("KODU"), QStringLiteral("RESIM")}));
    EXPECT_FALSE(s.form.has_value());
}

TEST(ScreenItems, UserListsDecideVisibilityAndChange)
{
    struct Case
    {
        const char *users;
        const char *user;
        bool listed;
    };
    // A blank list admits everyone, while ";;" is not blank and admits nobody, not even an empty
    // user. Entries are compared whole and untrimmed, so " 7" does not match 7. Case is ignored by
    // Turkish rules: "ALI" lowers to "alı" and misses "ali", while "ALİ" matches it.
    const Case cases[] = {
        {"", "7", true},       {"  ", "7", true},         {"3;7", "7", true},  {"3;9", "7", false},
        {"ali;ışık", "ALI", false}, {"ali;ışık", "ALİ", true}, {"IŞIK", "ışık", true}, {";;", "", false},
        {" 7", "7", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScreenItems::userListed(QString::fromUtf8(c.users), QString::fromUtf8(c.user)), c.listed)
            << c.users << " / " << c.user;

    ScreenDesignRow hidden = row("0001", "DBEDIT", "A", 1);
    hidden.VISUSERS = "3;99";
    ScreenDesignRow locked = row("0002", "DBEDIT", "B", 2);
    locked.UPDUSERS = "3";
    ScreenDesignRow lockedLabel = row("0003", "LABEL", "", 3);
    lockedLabel.UPDUSERS = "3";
    const QList<ScreenDesignRow> rows{hidden, locked, lockedLabel};

    // The administrator gets no exception.
    const ScreenItems admin = ScreenItems::build(rows, context(QStringLiteral("99")));
    // User 99 sees the first item because 99 stands in its list "3;99", and cannot change the
    // second because that list holds only 3.
    EXPECT_TRUE(admin.items[0].visible);
    EXPECT_TRUE(admin.items[1].visible);
    EXPECT_TRUE(admin.items[1].readOnly);
    EXPECT_EQ(admin.items[1].marks, MarkDesigned | MarkReadOnly);
    // A label has no text to protect, so a user outside its change list gets it disabled instead
    // of read-only.
    EXPECT_FALSE(admin.items[2].enabled);
    const ScreenItems other = ScreenItems::build(rows, context(QStringLiteral("5")));
    EXPECT_FALSE(other.items[0].visible);
    const ScreenItems listed = ScreenItems::build(rows, context(QStringLiteral("3")));
    EXPECT_TRUE(listed.items[0].visible);
    EXPECT_FALSE(listed.items[1].readOnly);
    EXPECT_EQ(listed.items[0].helpKeyword, QStringLiteral("3;99~~"));

    // The designer builds without a data source: everything visible and
    // changeable, keys not disabled, marks kept.
    ScreenDesignRow key = row("0004", "DBEDIT", "K", 4);
    key.XINDEX = key.XNULL = "E";
    // User 5 is in neither list, so with a data source the first item would be hidden and the
    // second read-only.
    const ScreenItems designer = ScreenItems::build({hidden, locked, key}, context("5", DataSourceGiven::No));
    EXPECT_TRUE(designer.items[0].visible);
    EXPECT_FALSE(designer.items[1].readOnly);
    EXPECT_TRUE(designer.items[2].enabled);
    EXPECT_EQ(designer.items[2].marks, MarkDesigned | MarkKey | MarkRequired);
}

TEST(ScreenItems, EditKindsDecimalsAndChoices)
{
    struct Case
    {
        const char *tip;
        const char *field;
        bool quotation;
        EditKind kind;
        int decimals;
    };
    // The type letter is case-sensitive: "D" is a date and "d" plain text. Decimals follow the
    // field: MIKTAR takes StkMikDec even in a quotation, USDDOVKUR takes CarDovDec, and TUTAR
    // takes amountDecimals. Kinds other than numbers have -1.
    const Case cases[] = {
        {"D", "TARIH", false, EditKind::Date, -1},   {"d", "TARIH", false, EditKind::Plain, -1},
        {"F", "MIKTAR", true, EditKind::Number, 1},  {"F", "USDDOVKUR", false, EditKind::Number, 4},
        {"F", "TUTAR", false, EditKind::Number, 2},  {"F", "TUTAR", true, EditKind::Number, 3},
        {"Eee", "EMAIL", false, EditKind::Mail, -1}, {"www", "WEB", false, EditKind::Plain, -1},
        {"Www", "WEB", false, EditKind::Web, -1},    {"P", "SIFRE", false, EditKind::Password, -1},
        {"V", "ADI", false, EditKind::Plain, -1},
    };
    for (const Case &c : cases) {
        ScreenDesignRow r = row("0001", "DBEDIT", c.field, 1);
        r.XITMTIP = QLatin1String(c.tip);
        ScreenBuildContext ctx = context();
        if (c.quotation)
            ctx.amountDecimals = 3; // the quotation form's own, as its ScreenOwner says
        const ScreenItem item = ScreenItems::build({r}, ctx).items.value(0);
        SCOPED_TRACE(c.tip);
        EXPECT_EQ(item.editKind, c.kind);
        EXPECT_EQ(item.decimals, c.decimals);
        if (c.decimals >= 0) {
            // With 4 decimals the format is ",0.0000".
            EXPECT_EQ(item.displayFormat, QStringLiteral(",0.") + QString(c.decimals, QLatin1Char('0')));
        }
    }

    ScreenDesignRow combo = row("0001", "DBCEDIT", "DURUM", 1);
    // Empty entries are dropped from both lists before texts and values are matched by position,
    // so "Açık" still goes with "A" and "Kapalı" with "K" although the stray semicolons stand in
    // different places.
    combo.ITEMLIST = "Açık;;Kapalı;";
    combo.ITEMVALUE = ";A;K";
    ScreenDesignRow colour = row("0002", "DBLEDIT", "RENK", 2);
    colour.XLTABLE = " xcolor ";
    const ScreenItems s = ScreenItems::build({combo, colour}, context());
    EXPECT_EQ(s.items[0].comboTexts, QStringList({"Açık", "Kapalı"}));
    EXPECT_EQ(s.items[0].comboValues, QStringList({"A", "K"}));
    EXPECT_TRUE(s.items[1].colourLookup);
}

TEST(ScreenItems, FormRowAndDefaults)
{
    ScreenDesignRow form = row("0000", "", "", 0);
    form.XOBJNAME = "Servis Fişi";
    form.XHEIGHT = 500;
    ScreenDesignRow withDefault = row("0001", "DBEDIT", "DURUM", 1);
    // The leading blank must survive into the default value, whereas a default of blanks alone
    // counts as none.
    withDefault.XDEFVALUE = " A";
    ScreenDesignRow blankDefault = row("0002", "DBEDIT", "TIP", 2);
    blankDefault.XDEFVALUE = "  ";
    const ScreenItems s = ScreenItems::build({form, withDefault, blankDefault}, context());
    ASSERT_TRUE(s.form.has_value());
    EXPECT_EQ(s.form->geometry, QRect(10, 20, 100, 500));
    EXPECT_EQ(s.form->caption, QStringLiteral("Servis Fişi"));
    EXPECT_EQ(s.items.size(), 2);
    ASSERT_EQ(s.defaultValues.size(), 1);
    EXPECT_EQ(s.defaultValues.first(), (FieldDefault{QStringLiteral("DURUM"), QStringLiteral(" A")}));

    // Without a height the form gets a null rectangle. QRect(10, 20, 100, 0) would not do, as
    // isNull needs both width and height to be 0.
    form.XHEIGHT = 0;
    ScreenBuildContext noForm = context();
    EXPECT_TRUE(ScreenItems::build({form}, noForm).form->geometry.isNull());
    noForm.formRow = FormRow::Ignore;
    EXPECT_FALSE(ScreenItems::build({form}, noForm).form.has_value());
}

TEST(ScreenItems, LinksOpenOnlyMailAndWebAddresses)
{
    struct Case
    {
        EditKind kind;
        const char *value;
        const char *url;
    };
    const Case cases[] = {
        {EditKind::Mail, "ali@ornek.com.tr", "mailto:ali@ornek.com.tr"},
        {EditKind::Mail, "mailto:ali@ornek.com.tr", "mailto:ali@ornek.com.tr"},
        {EditKind::Web, "www.ornek.com.tr", "http://www.ornek.com.tr"},
        {EditKind::Web, "https://ornek.com.tr/a", "https://ornek.com.tr/a"},
        {EditKind::Web, "file:///etc/passwd", ""},
        {EditKind::Web, "javascript:alert(1)", ""},
        {EditKind::Mail, "file:///etc/passwd", ""},
        {EditKind::Web, "", ""},
        {EditKind::Plain, "http://ornek.com.tr", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScreenItems::linkUrl(c.kind, QLatin1String(c.value)).toString(), QLatin1String(c.url)) << c.value;
}

} // namespace
