/*
 * Checks that Qt's own buttons, file dialog, file type names and default locale are Turkish while
 * a TurkishInterface exists and as before once it is gone. The button texts and the locale are
 * noted first, the Turkish state is checked inside a block that owns the object, and the same
 * values are compared again after the block.
 */
#include "framework/dialogs/turkishinterface.h"

#include "tests/support/qtprinters.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vexa;

namespace {

QStringList standardButtons()
{
    // A new box on each call: its buttons take their texts when they are created, so the result
    // shows the language in force at that moment.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No
                         | QDialogButtonBox::Save | QDialogButtonBox::Close);
    QStringList texts;
    for (const QDialogButtonBox::StandardButton b : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel,
                                                     QDialogButtonBox::Yes, QDialogButtonBox::No,
                                                     QDialogButtonBox::Save, QDialogButtonBox::Close})
        texts << box.button(b)->text();
    return texts;
}

TEST(TurkishInterface, QtsOwnDialogsAndButtonsSpeakTurkishWhileItLives)
{
    const QStringList english = standardButtons();
    const QLocale before;
    {
        framework::TurkishInterface turkish(*qApp);
        ASSERT_TRUE(turkish.hasQtTexts()) << "qt6-translations-l10n is installed by scripts/install.sh";
        EXPECT_EQ(standardButtons(),
                  (QStringList{"Tamam", "İptal", "&Evet", "&Hayır", "Kaydet", "Kapat"}));

        QFileDialog dialog(nullptr, QStringLiteral("Dosya seçiniz"));
        // A native dialog would have no Qt child widgets to look up by name.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text(), QStringLiteral("Arama konumu:"));
        const auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->itemText(0), QStringLiteral("Tüm Dosyalar (*)"));
        const auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        // The file dialog sets its own text on this button, hence the mnemonic that the plain
        // box's Kaydet lacks.
        EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("&Kaydet"));
        // The temporary folder merely serves as a folder that exists.
        EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Klasör"))
            << "the kind of a folder in the file list";

        EXPECT_EQ(QLocale().monthName(12), QStringLiteral("Aralık")) << "calendars name Turkish months";
    }
    EXPECT_EQ(standardButtons(), english) << "the translation goes with it";
    EXPECT_EQ(QLocale(), before);
}

} // namespace
