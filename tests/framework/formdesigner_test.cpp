#include "framework/forms/tfbaseformdbm.h"
#include "framework/screens/formdesignermodel.h"
#include "framework/screens/screendesign.h"
#include "framework/screens/selectionhandles.h"
#include "framework/screens/tfformdizayn.h"
#include "platform/db/query.h"
#include "tests/framework/singletabletest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using framework::DesignerPropertyRow;
using framework::FormDesignerModel;
using framework::ScreenDesignRow;
using framework::Tfformdizayn;

namespace {

const QString LongCaption = QStringLiteral("Müşterinin fişte görünen numarası ve açıklaması");

ScreenDesignRow row(const char *itm, const char *typ, const char *itmtip, const char *field, int tab, QRect geometry)
{
    ScreenDesignRow r;
    r.XOBJ = QStringLiteral("9002");
    r.XITM = QLatin1String(itm);
    r.XTYP = QLatin1String(typ);
    r.XITMTIP = QLatin1String(itmtip);
    r.XITMGET = QLatin1String(field);
    r.XTAB = tab;
    r.XLEFT = geometry.left();
    r.XTOP = geometry.top();
    r.XWIDTH = geometry.width();
    r.XHEIGHT = geometry.height();
    return r;
}

/// The firm's design of the sample screen 9002: an item of every kind, as
/// the designer writes them, but numbered out of their tab order; the label
/// too long, the key NO (not null in the dictionary) not marked required.
QList<ScreenDesignRow> firmDesign()
{
    QList<ScreenDesignRow> rows;
    ScreenDesignRow form = row("0000", "", "", "", 0, {30, 40, 420, 300});
    form.XOBJNAME = QStringLiteral("Örnek Fiş Dizaynı");
    rows << form;
    ScreenDesignRow label = row("0009", "label", "", "", 0, {10, 10, 80, 17});
    label.XITMSAY = LongCaption;
    rows << label;
    rows << row("0012", "dblabel", "", "ADI", 0, {100, 10, 150, 18});
    ScreenDesignRow key = row("0003", "dbedit", "V", "NO", 1, {100, 40, 80, 21});
    key.XINDEX = QStringLiteral("E");
    rows << key;
    ScreenDesignRow date = row("0001", "dbedit", "D", "TARIH", 2, {100, 65, 100, 21});
    date.XNULL = QStringLiteral("E");
    rows << date;
    ScreenDesignRow number = row("0002", "dbedit", "F", "TUTAR", 3, {100, 90, 100, 21});
    number.XREADONLY = QStringLiteral("E");
    rows << number;
    ScreenDesignRow lookup = row("0005", "dbledit", "", "FISNO", 4, {100, 115, 120, 21});
    lookup.XLTABLE = QStringLiteral("ORNEKFIS");
    lookup.XLFILTER = QStringLiteral("ADI <> ''");
    lookup.XLORDER = QStringLiteral("FISNO");
    lookup.XLKEY = QStringLiteral("FISNO");
    lookup.XNULL = lookup.XREADONLY = QStringLiteral("E");
    rows << lookup;
    ScreenDesignRow list = row("0004", "dbcedit", "", "DURUM", 5, {100, 140, 120, 21});
    list.ITEMLIST = QStringLiteral("Açık;Kapalı");
    list.ITEMVALUE = QStringLiteral("A;K");
    rows << list;
    rows << row("0006", "dbchkbx", "", "ACIL", 6, {100, 165, 60, 17});
    ScreenDesignRow picture = row("0007", "dbimage", "", "RESIM", 7, {260, 40, 100, 60});
    picture.XREADONLY = QStringLiteral("E");
    rows << picture;
    ScreenDesignRow memo = row("0008", "dbmemo", "", "ACIKLAMA", 8, {260, 110, 150, 50});
    memo.VISUSERS = QStringLiteral("3;7");
    memo.UPDUSERS = QStringLiteral("7");
    memo.XDEFVALUE = QStringLiteral("Yok");
    rows << memo;
    rows << row("0010", "dbtime", "", "SAAT", 9, {260, 170, 80, 21});
    rows << row("0011", "dbtkbar", "", "DERECE", 10, {260, 195, 150, 44});
    rows << row("0013", "dbedit", "P", "GIZLI", 11, {100, 190, 100, 21});
    ScreenDesignRow web = row("0015", "dbedit", "Www", "WEB", 12, {100, 215, 140, 21});
    web.XREADONLY = QStringLiteral("E");
    web.XDEFVALUE = QStringLiteral("ornek.com.tr");
    rows << web;
    ScreenDesignRow button = row("0014", "button", "", "", 13, {100, 245, 90, 25});
    button.XITMSAY = QStringLiteral("Yazdır");
    rows << button;
    return rows;
}

/// What a saved row holds, the heights a control chooses itself left out.
QString describe(const ScreenDesignRow &r)
{
    const QString kind = r.XTYP.toUpper();
    const bool ownHeight = kind == QLatin1String("DBLABEL") || kind == QLatin1String("DBIMAGE")
                           || kind == QLatin1String("DBMEMO") || kind == QLatin1String("DBTKBAR");
    return QStringList{r.XITM, r.XTYP, r.XITMTIP, r.XITMGET, r.XITMSAY,
                       QStringLiteral("%1,%2 %3x%4")
                           .arg(r.XLEFT)
                           .arg(r.XTOP)
                           .arg(r.XWIDTH)
                           .arg(ownHeight ? QString::number(r.XHEIGHT) : QStringLiteral("-")),
                       r.XLTABLE, r.XLFILTER, r.XLORDER, r.XLKEY, QStringLiteral("K") + r.XINDEX,
                       QStringLiteral("R") + r.XREADONLY, QStringLiteral("N") + r.XNULL, QString::number(r.XTAB),
                       r.XDEFVALUE, r.ITEMLIST, r.ITEMVALUE, r.VISUSERS, r.UPDUSERS}
        .join(QLatin1Char('|'));
}

QStringList describe(const QList<ScreenDesignRow> &rows)
{
    QStringList lines;
    for (const ScreenDesignRow &r : rows)
        if (r.XITM != QLatin1String("0000"))
            lines << describe(r);
    return lines;
}

/// A base form over the sample table whose entry page is screen 9002.
class FisForm : public framework::TfBaseFormDBM
{
public:
    explicit FisForm(core::Session &session)
        : TfBaseFormDBM(session)
    {
        setObjectName(QStringLiteral("fOrnekFis"));
    }
    void MasterShow() override
    {
        cTblName = QStringLiteral("ORNEKFIS");
        cmodul = QStringLiteral("M_ORNEKFIS");
        objkod = QStringLiteral("9002");
        TfBaseFormDBM::MasterShow();
    }
};

class FormDesigner : public vexa::testing::SingleTableTest
{
protected:
    void SetUp() override
    {
        SingleTableTest::SetUp();
        if (IsSkipped())
            return;
        grant(QStringLiteral("M_ORNEKFIS"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        grant(QStringLiteral("M_YTK"), {QStringLiteral("YTK_EKRDIZAYN")});
        for (const ScreenDesignRow &r : firmDesign())
            store(r);
    }

    void store(const ScreenDesignRow &r)
    {
        // Empty texts, as the designer writes them, not nulls.
        const auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
        conn().exec(QStringLiteral("INSERT INTO YITMLKD (PRJKOD, XOBJ, XOBJNAME, XSEKTOR, XITM, XTYP, XLEFT, XTOP, "
                                   "XWIDTH, XHEIGHT, XPARENT, XITMGET, XITMTIP, XITMSAY, XLTABLE, XLFILTER, XLORDER, "
                                   "XLKEY, XINDEX, XTAB, XNULL, XTABLE, ITEMLIST, ITEMVALUE, XREADONLY, XDEFVALUE, "
                                   "VISUSERS, UPDUSERS) VALUES ('Vexadesk4', :XOBJ, :XOBJNAME, '', :XITM, :XTYP, "
                                   ":XLEFT, :XTOP, :XWIDTH, :XHEIGHT, '', :XITMGET, :XITMTIP, :XITMSAY, :XLTABLE, "
                                   ":XLFILTER, :XLORDER, :XLKEY, :XINDEX, :XTAB, :XNULL, '', :ITEMLIST, :ITEMVALUE, "
                                   ":XREADONLY, :XDEFVALUE, :VISUSERS, :UPDUSERS)"),
                    {{"XOBJ", r.XOBJ},
                     {"XOBJNAME", text(r.XOBJNAME)},
                     {"XITM", r.XITM},
                     {"XTYP", text(r.XTYP)},
                     {"XLEFT", r.XLEFT},
                     {"XTOP", r.XTOP},
                     {"XWIDTH", r.XWIDTH},
                     {"XHEIGHT", r.XHEIGHT},
                     {"XITMGET", text(r.XITMGET)},
                     {"XITMTIP", text(r.XITMTIP)},
                     {"XITMSAY", text(r.XITMSAY)},
                     {"XLTABLE", text(r.XLTABLE)},
                     {"XLFILTER", text(r.XLFILTER)},
                     {"XLORDER", text(r.XLORDER)},
                     {"XLKEY", text(r.XLKEY)},
                     {"XINDEX", text(r.XINDEX)},
                     {"XTAB", r.XTAB},
                     {"XNULL", text(r.XNULL)},
                     {"ITEMLIST", text(r.ITEMLIST)},
                     {"ITEMVALUE", text(r.ITEMVALUE)},
                     {"XREADONLY", text(r.XREADONLY)},
                     {"XDEFVALUE", text(r.XDEFVALUE)},
                     {"VISUSERS", text(r.VISUSERS)},
                     {"UPDUSERS", text(r.UPDUSERS)}});
    }

    /// The firm's rows of screen 9002, in item order.
    QList<ScreenDesignRow> firmRows()
    {
        QList<ScreenDesignRow> rows = framework::readScreenDesign(conn(), QStringLiteral("9002"), framework::ScreenSource::Firm);
        std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.XITM < b.XITM; });
        return rows;
    }

    std::unique_ptr<Tfformdizayn> openDesigner()
    {
        auto form = std::make_unique<Tfformdizayn>(session());
        form->cItmlKod = QStringLiteral("9002");
        form->show();
        return form;
    }

    /// Types `text` into the property row `name` as a user does and presses Enter.
    static void typeProperty(Tfformdizayn &form, const QString &name, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(form.propertyEditor(name));
        ASSERT_NE(edit, nullptr) << qPrintable(name);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    /// Runs `whileOpen` on the modal designer once it is up; one still open
    /// after five seconds is closed, failing the test.
    void whileDesignerOpen(const std::function<void(Tfformdizayn &)> &whileOpen)
    {
        auto *guard = new QTimer(qApp);
        guard->setSingleShot(true);
        QObject::connect(guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the designer was still open";
            if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                open->reject();
        });
        guard->start(5000);
        QTimer::singleShot(0, qApp, [whileOpen, guard] {
            auto *form = dynamic_cast<Tfformdizayn *>(QApplication::activeModalWidget());
            if (!form)
                ADD_FAILURE() << "no designer open";
            else
                whileOpen(*form);
            delete guard;
        });
    }
};

TEST_P(FormDesigner, ASavedScreenKeepsEveryItemInTabOrderAndWhatTheDictionaryRequires)
{
    auto form = openDesigner();
    ASSERT_EQ(form->model().count(), 15);
    EXPECT_EQ(form->cTblName, QStringLiteral("ORNEKFIS"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Örnek Fiş Dizaynı"));
    // The stored width is the form's; the window holds the property grid too.
    EXPECT_EQ(form->width(), 420 + form->grdOzellik->width());

    messages.answer(core::mesajSonucu::Evet);
    form->btnKaydet->click();
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{QStringLiteral("Kaydetmek istediğinize emin misiniz?"), QStringLiteral("Kayıt işlemi tamamlanmıştır")}));

    QList<ScreenDesignRow> expected = firmDesign();
    for (int i = 1; i < expected.size(); ++i)
        expected[i].XITM = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    expected[1].XITMSAY = LongCaption.left(40);
    expected[3].XNULL = QStringLiteral("E");
    const QList<ScreenDesignRow> saved = firmRows();
    EXPECT_EQ(describe(saved), describe(expected));
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(saved.at(0).XOBJNAME, QStringLiteral("Örnek Fiş Dizaynı"));
    EXPECT_EQ(QRect(saved.at(0).XLEFT, saved.at(0).XTOP, saved.at(0).XWIDTH, saved.at(0).XHEIGHT), form->geometry().adjusted(0, 0, -form->grdOzellik->width(), 0));
    EXPECT_EQ(saved.at(0).XWIDTH, 420);
    EXPECT_EQ(text(QStringLiteral("SELECT XTABLE FROM YITMLKD WHERE XITM = '0000'")), QStringLiteral("ORNEKFIS"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YITMLKD WHERE PRJKOD = 'Vexadesk4' AND XSEKTOR = '' "
                                   "AND XPARENT = '' AND XOBJNAME IS NOT NULL")),
              16);
    // The surface is built again from what was saved.
    EXPECT_EQ(form->model().count(), 15);
    EXPECT_TRUE(form->pnlZemin->isVisible());
}

TEST_P(FormDesigner, AFailingRowLeavesTheEarlierDesignWhole)
{
    const QStringList before = describe(firmRows());
    auto form = openDesigner();
    // A server rule that refuses the fourth row the save writes (the third item).
    if (isPostgres()) {
        conn().exec(QStringLiteral("CREATE FUNCTION YITMLKD_ARIZA() RETURNS trigger LANGUAGE plpgsql AS "
                                   "$$ BEGIN IF NEW.XITM = '0003' THEN RAISE EXCEPTION 'ariza'; END IF; RETURN NEW; END $$"));
        conn().exec(QStringLiteral("CREATE TRIGGER YITMLKD_ARIZA BEFORE INSERT ON YITMLKD FOR EACH ROW "
                                   "EXECUTE FUNCTION YITMLKD_ARIZA()"));
    } else {
        conn().exec(QStringLiteral("CREATE TRIGGER YITMLKD_ARIZA BEFORE INSERT ON YITMLKD WHEN NEW.XITM = '0003' "
                                   "BEGIN SELECT RAISE(ABORT, 'ariza'); END"));
    }

    messages.answer(core::mesajSonucu::Evet);
    form->btnKaydet->click();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown().at(1).caption, QStringLiteral("Hata"));
    EXPECT_EQ(describe(firmRows()), before);
    EXPECT_EQ(conn().transactionDepth(), 0);
    // The design on the surface stays for another try.
    EXPECT_TRUE(form->pnlZemin->isVisible());
    EXPECT_EQ(form->model().count(), 15);
}

TEST_P(FormDesigner, TheStandardScreenReplacesNothingUntilSaved)
{
    const QStringList before = describe(firmRows());

    // Without the right nothing opens.
    grant(QStringLiteral("M_YTK"), {});
    framework::formdizaynAc(session(), QStringLiteral("9002"));
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Bu bölüm için yetkiniz yok")});
    grant(QStringLiteral("M_YTK"), {QStringLiteral("YTK_EKRDIZAYN")});

    auto fis = std::make_unique<FisForm>(session());
    fis->MasterShow();
    QAction *design = fis->findChild<QAction *>(QStringLiteral("mEkranDizayni"));
    ASSERT_NE(design, nullptr);
    int shown = 0;
    whileDesignerOpen([&](Tfformdizayn &form) {
        EXPECT_EQ(form.cItmlKod, QStringLiteral("9002"));
        shown = form.model().count();
        messages.answer(core::mesajSonucu::Evet);
        form.btnStandartEkran->click();
        EXPECT_EQ(messages.lastText(), QStringLiteral("Standart ekranı yüklemek istediğinize emin misiniz?"));
        // The shipped screen's five labels and five edits.
        EXPECT_EQ(form.model().count(), 10);
        form.btnCikis->click();
    });
    design->trigger();
    EXPECT_EQ(shown, 15);
    EXPECT_EQ(describe(firmRows()), before);
    EXPECT_EQ(framework::YItmlTabloAl(conn(), QStringLiteral("9002")), QStringLiteral("YITMLKD"));
}

TEST_P(FormDesigner, TwoSelectedItemsMoveTogetherAndHideTheRowsOfOne)
{
    auto form = openDesigner();
    // The key NO and the date TARIH.
    QTest::mouseClick(form->control(2), Qt::LeftButton);
    QTest::mouseClick(form->control(3), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(form->model().selection(), (QList<int>{2, 3}));
    EXPECT_EQ(form->StretchHandle1->controls(), (QList<QWidget *>{form->control(2), form->control(3)}));
    for (const char *hidden : {"XFLDNAME", "XTAB", "XCAPTION", "XLTABLE", "XITEMLIST"})
        EXPECT_EQ(form->propertyEditor(QLatin1String(hidden)), nullptr) << hidden;
    auto *left = qobject_cast<QLineEdit *>(form->propertyEditor(QStringLiteral("XLEFT")));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->text(), QStringLiteral("100")) << "the first selected item's";
    vexa::testing::saveScreenshot(*form, QStringLiteral("formdesigner"));

    typeProperty(*form, QStringLiteral("XLEFT"), QStringLiteral("40"));
    EXPECT_EQ(form->control(2)->x(), 40);
    EXPECT_EQ(form->control(3)->x(), 40);
    EXPECT_EQ(form->model().item(3).geometry.left(), 40);
    EXPECT_EQ(form->control(3)->y(), 65);

    // A number row takes whole numbers only; the items keep their places.
    typeProperty(*form, QStringLiteral("XTOP"), QStringLiteral("on"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("\"on\" geçerli bir tam sayı değil"));
    EXPECT_EQ(form->control(2)->y(), 40);
    EXPECT_EQ(form->control(3)->y(), 65);

    // A key mark cleared on both clears it on the one that had it.
    auto *index = form->propertyEditor(QStringLiteral("XINDEX"));
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(qobject_cast<QComboBox *>(index)->currentText(), QStringLiteral("E"));
    QComboBox *combo = qobject_cast<QComboBox *>(index);
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    EXPECT_EQ(form->model().item(2).marks & framework::MarkKey, 0);

    // Delete on the selection frees both items and their controls.
    QPointer<QWidget> gone = form->control(2);
    QTest::keyClick(form->StretchHandle1, Qt::Key_Delete);
    EXPECT_EQ(form->model().count(), 13);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(form->model().selection().isEmpty());
    EXPECT_EQ(form->grdOzellik->rowCount(), 0);
}

VEXA_INSTANTIATE_BACKENDS(FormDesigner);

/// Items as the model loads them: (XTYP, XITMTIP) per row, in order.
FormDesignerModel modelOf(const QList<std::pair<const char *, const char *>> &kinds)
{
    QList<ScreenDesignRow> rows;
    int tab = 0;
    for (const auto &[typ, itmtip] : kinds) {
        ++tab;
        rows << row(qPrintable(QStringLiteral("%1").arg(tab, 4, 10, QLatin1Char('0'))), typ, itmtip, "ALAN", tab,
                    {10, 10 * tab, 80, 21});
    }
    FormDesignerModel model;
    model.load(rows);
    return model;
}

QStringList rowNames(const FormDesignerModel &model)
{
    QStringList names;
    for (const DesignerPropertyRow &r : model.propertyRows())
        names << r.name;
    return names;
}

TEST(FormDesignerModel, TheRowsShownApplyToEverySelectedItem)
{
    // label, plain edit, data text, lookup, list box, picture, check box
    const FormDesignerModel base = modelOf({{"label", ""}, {"dbedit", "V"}, {"dblabel", ""}, {"dbledit", ""},
                                            {"dbcedit", ""}, {"dbimage", ""}, {"dbchkbx", ""}});
    const QString place = QStringLiteral("XLEFT XTOP XWIDTH XHEIGHT ");
    const QString users = QStringLiteral(" XVISUSERS XUPDUSERS");
    struct Case
    {
        QList<int> selected;
        QString rows;
    };
    const Case cases[] = {
        {{}, QString()},
        {{0}, place + "XCAPTION" + users},
        {{1}, place + "XFLDNAME XINDEX XREADONLY XNULL XDEFVALUE" + users + " XTAB"},
        {{2}, place + "XFLDNAME XDEFVALUE" + users},
        {{3}, place + "XFLDNAME XLTABLE XLFILTER XLORDER XLKEY XINDEX XREADONLY XNULL XDEFVALUE" + users + " XTAB"},
        {{4}, place + "XFLDNAME XINDEX XREADONLY XNULL XDEFVALUE XITEMLIST XITEMVALUE" + users + " XTAB"},
        {{5}, place + "XFLDNAME XREADONLY XNULL XDEFVALUE" + users + " XTAB"},
        {{1, 6}, place + "XINDEX XREADONLY XNULL XDEFVALUE" + users},
        {{0, 1}, place.trimmed() + users},
        {{3, 4}, place + "XINDEX XREADONLY XNULL XDEFVALUE" + users},
    };
    for (const Case &c : cases) {
        FormDesignerModel model = base;
        for (int index : c.selected)
            model.select(index, framework::Selecting::Add);
        EXPECT_EQ(rowNames(model).join(QLatin1Char(' ')), c.rows) << "selection of " << c.selected.size();
    }

    // The values are the first selected item's; the captions the grid's.
    FormDesignerModel model = base;
    model.select(4, framework::Selecting::Replace);
    model.select(1, framework::Selecting::Add);
    const QList<DesignerPropertyRow> rows = model.propertyRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.at(0).caption, QStringLiteral("Sol"));
    EXPECT_EQ(rows.at(1).value, QStringLiteral("50"));
}

TEST(FormDesignerModel, TabWalksTheSelectableItemsInSurfaceOrder)
{
    // The button (index 2) cannot be selected; the tab order starts at the check box.
    FormDesignerModel model;
    model.load({row("0001", "label", "", "", 5, {}), row("0002", "dbedit", "V", "A", 3, {}),
                row("0003", "button", "", "", 4, {}), row("0009", "dbchkbx", "", "ILK", 0, {})});
    using framework::TabStep;
    struct Step
    {
        TabStep step;
        int selected;
    };
    const Step walk[] = {{TabStep::Forward, 3}, {TabStep::Forward, 0}, {TabStep::Forward, 1},
                         {TabStep::Forward, 3}, {TabStep::Backward, 1}, {TabStep::Backward, 0},
                         {TabStep::Backward, 3}};
    for (const Step &s : walk) {
        EXPECT_EQ(model.walk(s.step), s.selected);
        EXPECT_EQ(model.selection(), QList<int>{s.selected});
    }
    model.clearSelection();
    EXPECT_EQ(model.walk(TabStep::Backward), 1) << "before the first in the tab order";
}

TEST(FormDesignerModel, AddedItemsAreSavedByTheirKind)
{
    FormDesignerModel model;
    for (const framework::DesignerKindEntry &entry : FormDesignerModel::kindEntries())
        model.add(entry.code);
    // Bound to the column the dictionary says may not be null: the edit is
    // saved as required, the data text is not.
    for (int index : {1, 2}) {
        model.select(index, framework::Selecting::Replace);
        model.setProperty(QStringLiteral("XFLDNAME"), QStringLiteral("NO"));
    }

    QStringList saved;
    for (const ScreenDesignRow &r : model.designRows({QStringLiteral("9002"), QStringLiteral("Yeni"), {}}, {QStringLiteral("no")}))
        saved << QStringList{r.XITM, r.XTYP, r.XITMTIP, QStringLiteral("%1,%2").arg(r.XLEFT).arg(r.XTOP),
                             r.XNULL, QString::number(r.XTAB)}
                     .join(QLatin1Char(' '));
    EXPECT_EQ(saved, (QStringList{
                         "0000   0,0  0",
                         "0001 label  5,-1  0",
                         "0002 dbedit V 5,5 E 1",
                         "0003 dblabel  5,1  0",
                         "0004 dbedit F 5,5  3",
                         "0005 dbedit D 5,5  4",
                         "0006 dbtime  5,5  5",
                         "0007 dbledit  5,5  6",
                         "0008 dbmemo  5,5  7",
                         "0009 dbcedit  5,5  8",
                         "0010 dbchkbx  5,5  9",
                         "0011 dbimage  5,5  10",
                         "0012 dbtkbar  5,5  11",
                     }));
}

} // namespace
