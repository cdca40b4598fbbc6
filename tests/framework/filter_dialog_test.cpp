#include "framework/filter/tfmfilterfrm.h"

#include "framework/filter/sorguekraniac.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/skin/skin.h"
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"
#include "tests/framework/filtertest.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace vexa;
using framework::TfmFilterFrm;

namespace {

constexpr framework::WindowsColor Edit = 0xCCEEFF;
constexpr framework::WindowsColor Text = 0x402010;
constexpr framework::WindowsColor Content = 0xE0F0F8;

/// The filter dialog of FLTKART for user "7", stored filters in a folder of
/// the test's own and colours of the test's choosing.
class FilterDialog : public vexa::testing::FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        if (IsSkipped())
            return;
        session().SistemYolu = m_system.path();
        framework::Skin &skin = session().slot<framework::Skin>();
        skin.EditRengi = Edit;
        skin.YaziRengi = Text;
        skin.IcerikRengi = Content;
    }

    std::unique_ptr<TfmFilterFrm> open()
    {
        auto form = std::make_unique<TfmFilterFrm>(session());
        form->FTblName = QStringLiteral("FLTKART");
        form->FormShow();
        return form;
    }

    static QListWidgetItem *item(TfmFilterFrm &form, const QString &field)
    {
        for (int i = 0; i < form.CheckListBox2->count(); ++i) {
            if (form.CheckListBox2->item(i)->data(Qt::UserRole).toString() == field)
                return form.CheckListBox2->item(i);
        }
        ADD_FAILURE() << "no field " << qPrintable(field);
        return nullptr;
    }

    static void tick(TfmFilterFrm &form, const QString &field, bool on = true)
    {
        item(form, field)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    /// The rows' fields, top to bottom.
    static QStringList rows(TfmFilterFrm &form)
    {
        QList<QLabel *> labels = form.Panel2->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
        QStringList names;
        for (const QLabel *label : labels)
            names << label->objectName();
        return names;
    }

    template <typename T = QWidget> static T *control(TfmFilterFrm &form, const QString &name)
    {
        T *found = form.Panel2->findChild<T *>(name, Qt::FindDirectChildrenOnly);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }

    static void choose(TfmFilterFrm &form, const QString &box, const QString &op)
    {
        auto *combo = control<QComboBox>(form, box);
        combo->setCurrentIndex(combo->findText(op));
        Q_EMIT combo->activated(combo->currentIndex());
    }

    static QStringList items(QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    /// Runs the launcher and `whileOpen` on the dialog once it is up.
    std::optional<framework::FilterResult> launch(const std::function<void(TfmFilterFrm &)> &whileOpen)
    {
        bool seen = false;
        QTimer::singleShot(0, qApp, [&] {
            auto *form = dynamic_cast<TfmFilterFrm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            seen = true;
            whileOpen(*form);
            if (form->isVisible()) {
                ADD_FAILURE() << "the dialog was still open";
                form->reject();
            }
        });
        auto result = framework::SorguEkraniAc(session(), QStringLiteral("FLTKART"), QStringLiteral("Kartlar"));
        EXPECT_TRUE(seen);
        return result;
    }

    QTemporaryDir m_system;
};

TEST_P(FilterDialog, RowsStandAtTheirPlacesWithTheirEditorsAndColours)
{
    auto form = open();
    EXPECT_TRUE(form->Panel1->isHidden());
    QStringList offered;
    for (int i = 0; i < form->CheckListBox2->count(); ++i)
        offered << form->CheckListBox2->item(i)->text();
    EXPECT_EQ(offered,
              QStringList({"Kod", "Adı", "Tutar", "ADET", "Tarih", "Grup", "Yetki Kodu", "Not 1", "Not 2", "Not 3"}));
    EXPECT_EQ(form->palette().color(QPalette::Window), framework::toQColor(Content));
    EXPECT_EQ(form->CheckListBox2->palette().color(QPalette::Base), framework::toQColor(Content));

    const QStringList fields = {"ADI", "TUTAR", "TARIH", "GRUP"};
    for (const QString &f : fields)
        tick(*form, f);
    ASSERT_EQ(rows(*form), fields);
    for (int k = 0; k < int(fields.size()); ++k) {
        SCOPED_TRACE(qPrintable(fields[k]));
        const int top = 13 + 23 * k;
        QWidget *label = control(*form, fields[k]);
        QWidget *box = control(*form, fields[k] + "_cmb");
        QWidget *first = control(*form, fields[k] + "_edt1");
        QWidget *second = control(*form, fields[k] + "_edt2");
        EXPECT_EQ(QRect(label->x(), label->y(), label->width(), 0), QRect(10, top, 80, 0));
        EXPECT_EQ(QRect(box->x(), box->y(), box->width(), 0), QRect(100, top - 5, 80, 0));
        EXPECT_EQ(QRect(first->x(), first->y(), first->width(), 0), QRect(185, top - 5, 150, 0));
        EXPECT_EQ(QRect(second->x(), second->y(), second->width(), 0), QRect(350, top - 5, 150, 0));
        for (QWidget *c : {label, box, first, second}) {
            EXPECT_EQ(c->palette().color(c->backgroundRole()), framework::toQColor(Edit))
                << qPrintable(c->objectName());
            EXPECT_EQ(c->palette().color(c->foregroundRole()), framework::toQColor(Text))
                << qPrintable(c->objectName());
        }
    }
    EXPECT_EQ(control<QLabel>(*form, "ADI")->text(), "Adı");
    EXPECT_EQ(control<QLabel>(*form, "ADI")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    auto *number = dynamic_cast<framework::TaCalcEdit *>(control(*form, "TUTAR_edt1"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->decimals(), 0);
    EXPECT_NE(dynamic_cast<framework::TaDateEdit *>(control(*form, "TARIH_edt2")), nullptr);
    auto *lookup = dynamic_cast<framework::TaComboEdit *>(control(*form, "GRUP_edt1"));
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(QStringList({lookup->XlTable(), lookup->XlKey(), lookup->XlOrder(), lookup->XlFilter()}),
              QStringList({"KULLAN", "KNO", "KNO", "AKTIF = 'E'"}));
    QWidget *plain = control(*form, "ADI_edt1");
    EXPECT_TRUE(plain->metaObject() == &QLineEdit::staticMetaObject && !dynamic_cast<framework::TaCalcEdit *>(plain)
                && !dynamic_cast<framework::TaDateEdit *>(plain));

    const QStringList all = {"ARASINDA", "İÇİNDE", ">", "<", "=", ">=", "<=", "<>"};
    EXPECT_EQ(items(control<QComboBox>(*form, "ADI_cmb")), all);
    EXPECT_EQ(items(control<QComboBox>(*form, "GRUP_cmb")), all);
    for (const char *f : {"TUTAR_cmb", "TARIH_cmb"})
        EXPECT_EQ(items(control<QComboBox>(*form, f)), QStringList({"ARASINDA", ">", "<", "=", ">=", "<=", "<>"})) << f;
    const QStringList defaults = {"İÇİNDE", "ARASINDA", "ARASINDA", "İÇİNDE"};
    for (int k = 0; k < int(fields.size()); ++k) {
        EXPECT_EQ(control<QComboBox>(*form, fields[k] + "_cmb")->currentText(), defaults[k]);
        EXPECT_EQ(control(*form, fields[k] + "_edt2")->isHidden(), defaults[k] != "ARASINDA") << qPrintable(fields[k]);
    }
    choose(*form, "ADI_cmb", "ARASINDA");
    choose(*form, "TUTAR_cmb", ">=");
    EXPECT_FALSE(control(*form, "ADI_edt2")->isHidden());
    EXPECT_TRUE(control(*form, "TUTAR_edt2")->isHidden());
}

TEST_P(FilterDialog, RowsFollowTheFieldListAndKeepTheirValues)
{
    auto form = open();
    tick(*form, "TARIH");
    tick(*form, "ADI");
    EXPECT_EQ(rows(*form), QStringList({"ADI", "TARIH"}));
    control<QLineEdit>(*form, "ADI_edt1")->setText("abc");
    choose(*form, "ADI_cmb", "=");
    control<framework::TaDateEdit>(*form, "TARIH_edt2")->setDate(QDate(2024, 1, 31));

    tick(*form, "TUTAR");
    EXPECT_EQ(rows(*form), QStringList({"ADI", "TUTAR", "TARIH"}));
    EXPECT_EQ(control<QLineEdit>(*form, "ADI_edt1")->text(), "abc");
    EXPECT_EQ(control<QComboBox>(*form, "ADI_cmb")->currentText(), "=");
    EXPECT_EQ(control<QLineEdit>(*form, "TARIH_edt2")->text(), "31.01.2024");
    EXPECT_EQ(control<QLineEdit>(*form, "TUTAR_edt1")->text(), "0");

    tick(*form, "ADI", false);
    EXPECT_EQ(rows(*form), QStringList({"TUTAR", "TARIH"}));
    EXPECT_EQ(form->Panel2->findChild<QWidget *>("ADI_edt1"), nullptr);
    tick(*form, "ADI");
    EXPECT_EQ(control<QLineEdit>(*form, "ADI_edt1")->text(), "");
    EXPECT_EQ(control<QComboBox>(*form, "ADI_cmb")->currentText(), "İÇİNDE");
}

TEST_P(FilterDialog, TenthFieldIsRefused)
{
    auto form = open();
    for (int i = 0; i < form->CheckListBox2->count(); ++i)
        form->CheckListBox2->item(i)->setCheckState(Qt::Checked);
    EXPECT_EQ(messages.lastText(), "9 adetten fazla alan seçemezsiniz.");
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(form->CheckListBox2->item(9)->checkState(), Qt::Unchecked);
    EXPECT_EQ(rows(*form).size(), 9);
    EXPECT_EQ(rows(*form).last(), "NOT2");
}

TEST_P(FilterDialog, OkBuildsTheConditionAndTheLimit)
{
    auto form = open();
    form->show();
    tick(*form, "ADI");
    tick(*form, "TUTAR");
    control<QLineEdit>(*form, "ADI_edt1")->setText("O'Brien");
    control<framework::TaCalcEdit>(*form, "TUTAR_edt1")->setValue(5);
    form->SpinEdit1->setValue(250);

    form->ToolButton3->click();
    EXPECT_EQ(messages.lastText(), "\"Tutar\" alanını için \"ARASINDA\" seçilmiş fakat 2.değer girilmemiş");
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), QDialog::Accepted);

    control<framework::TaCalcEdit>(*form, "TUTAR_edt1")->setValue(0);
    control<framework::TaCalcEdit>(*form, "TUTAR_edt2")->setValue(100);
    form->ToolButton3->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Fmaxrec, 250);
    EXPECT_EQ(shape(form->Fwhere), "(ADI LIKE ? ESCAPE '\\') AND (COALESCE(TUTAR,0) BETWEEN 0 AND ?)");
    EXPECT_EQ(found(form->Fwhere), QStringList({"A"}));
}

TEST_P(FilterDialog, LauncherAddsTheRowFiltersAndEnterIsOk)
{
    const auto result = launch([](TfmFilterFrm &form) {
        EXPECT_EQ(form.windowTitle(), "Kartlar Sorgu Ekranı");
        tick(form, "ADI");
        auto *edit = control<QLineEdit>(form, "ADI_edt1");
        QTest::keyClicks(edit, "ay");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->maxRecords, 1000);
    EXPECT_TRUE(result->where.sql().contains("YETKIKODU"));
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y2')"));
    // "%100 pamuk" holds no "ay"; "Ayşe" does, and has no authorisation code.
    EXPECT_EQ(found(result->where), QStringList({"C"}));

    EXPECT_FALSE(launch([](TfmFilterFrm &form) {
        tick(form, "ADI");
        control<QLineEdit>(form, "ADI_edt1")->setText("x");
        QTest::keyClick(form.SpinEdit1, Qt::Key_Escape);
    }));
    EXPECT_FALSE(launch([](TfmFilterFrm &form) { form.ToolButton4->click(); }));
}

TEST_P(FilterDialog, StoredFilterComesBackInItsOrder)
{
    {
        auto form = open();
        tick(*form, "ADI");
        tick(*form, "TARIH");
        choose(*form, "ADI_cmb", "=");
        control<QLineEdit>(*form, "ADI_edt1")->setText("ğüşıöçİĞÜŞÖÇ");
        control<framework::TaDateEdit>(*form, "TARIH_edt1")->setDate(QDate(2024, 1, 1));
        control<framework::TaDateEdit>(*form, "TARIH_edt2")->setDate(QDate(2024, 1, 31));
        form->SpinEdit1->setValue(300);
        form->ToolButton5->click();
        EXPECT_EQ(messages.lastText(), "Kayıt Tamam");
    }
    EXPECT_TRUE(QFile::exists(m_system.filePath("7FLTKART.flt")));
    {
        auto form = open();
        form->show();
        EXPECT_EQ(rows(*form), QStringList({"ADI", "TARIH"}));
        EXPECT_EQ(control<QComboBox>(*form, "ADI_cmb")->currentText(), "=");
        EXPECT_EQ(control<QLineEdit>(*form, "ADI_edt1")->text(), "ğüşıöçİĞÜŞÖÇ");
        EXPECT_EQ(control<QLineEdit>(*form, "TARIH_edt1")->text(), "01.01.2024");
        EXPECT_EQ(control<QLineEdit>(*form, "TARIH_edt2")->text(), "31.01.2024");
        EXPECT_EQ(form->SpinEdit1->value(), 300);
        EXPECT_EQ(item(*form, "ADI")->checkState(), Qt::Checked);
        EXPECT_EQ(item(*form, "TUTAR")->checkState(), Qt::Unchecked);
        EXPECT_EQ(form->focusWidget(), control(*form, "ADI_edt1"));
    }

    // Rows come in the file's order; values and operators an editor cannot
    // take leave it empty or at its default.
    QFile file(m_system.filePath("7FLTKART.flt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("50\r\nTARIH;=;xyz;\r\nESKI;=;a;\r\nTUTAR;İ;12.345;\r\nADI;ARASINDA;a;b\r\n");
    file.close();
    auto form = open();
    EXPECT_EQ(rows(*form), QStringList({"TARIH", "TUTAR", "ADI"}));
    EXPECT_EQ(control<QLineEdit>(*form, "TARIH_edt1")->text(), "");
    EXPECT_EQ(control<QComboBox>(*form, "TUTAR_cmb")->currentText(), "ARASINDA");
    EXPECT_EQ(control<QLineEdit>(*form, "TUTAR_edt1")->text(), "12.345");
    EXPECT_FALSE(control(*form, "ADI_edt2")->isHidden());
    EXPECT_EQ(form->SpinEdit1->value(), 50);
    // A tick rebuilds them in the field list's order.
    tick(*form, "KODU");
    EXPECT_EQ(rows(*form), QStringList({"KODU", "ADI", "TUTAR", "TARIH"}));
    EXPECT_EQ(control<QLineEdit>(*form, "ADI_edt2")->text(), "b");
}

TEST_P(FilterDialog, FieldListMakesTheDialogTaller)
{
    auto form = open();
    form->show();
    QApplication::processEvents();
    const int closed = form->height();
    form->ToolButton6->click();
    QApplication::processEvents();
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_EQ(form->height(), closed + form->Panel1->height());
    form->ToolButton6->click();
    QApplication::processEvents();
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_EQ(form->height(), closed);
}

VEXA_INSTANTIATE_BACKENDS(FilterDialog);

} // namespace
