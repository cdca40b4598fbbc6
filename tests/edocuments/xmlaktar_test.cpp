// The XML export window offscreen, on both backends: its opening by kind,
// the listing and its file name, the choice, the export with its messages
// and warnings, and what it refuses.
#include "edocuments/edocumentsmessages.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/exchange/exportkinds.h"
#include "edocuments/exchange/exportmessages.h"
#include "edocuments/exchange/tfxmlaktar.h"
#include "edocuments/exchange/tfxmlkdv.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/edocuments/exchange/exportfixture.h"
#include "tests/schema/refusedrows.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::TfXmlAktar;
namespace messages = edocuments::messages;

namespace {

// Runs the XML export window on a small data set, from opening by kind to the written file and the
// marked records. XmlAktarForm sets the paths and the working day before a window is opened, since
// the window takes its folder and dates from them. A test then lists with sorguac, may change the
// ticks, and exports with btnfisolusturClick. The export reports in tmpMesaj and tmpUyari, and
// stops such as a missing folder come as message boxes. After an export, done or failed, the list
// is closed, so another one needs a new listing.
class XmlAktarForm : public vexa::testing::ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        if (IsSkipped())
            return;
        edocuments::EDocumentsModule().registerInto(session().registry());
        setParameter(u"DOCPATH"_s, folder());
        // A relative XML path is taken from the document folder, so the files are expected in
        // "xml" below folder().
        setParameter(u"XMLPATH"_s, u"xml"_s);
        // The working day is fixed in the middle of December 2024, which makes the expected period
        // 1 to 31 December whatever day the test runs.
        session().Bugun = QDate(2024, 12, 14);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<edocuments::Tfxmlkdv>();
        vexa::testing::deleteWindows<TfXmlAktar>();
        ExportFixture::TearDown();
    }

    TfXmlAktar *open(int nIslem) { return edocuments::XmlAktarAc(session(), {.nIslem = nIslem}); }

    // Reads by record number and leaves the current row alone, which matters to callers that go on
    // to toggle the focused row.
    static QStringList column(platform::Dataset &d, const char *field)
    {
        QStringList values;
        // A closed list gives no values, so a test sees an empty list here instead of a failed
        // field lookup.
        if (!d.isActive())
            return values;
        const int f = d.fieldByName(QLatin1String(field)).index();
        // Records are counted from 1, so the last one is recordCount itself.
        for (int r = 1; r <= d.recordCount(); ++r)
            values << d.valueAt(r, f).toString();
        return values;
    }

    QString xmlFolder() const { return QDir(folder()).filePath(u"xml"_s); }
};

// Kinds 1 and 2 export cards, 3 and 6 documents with a date. The date boxes are filled with the
// working month for all four, but only the dated kinds leave them enabled.
TEST_P(XmlAktarForm, OpensOnTheKindAndTheWorkingMonth)
{
    const struct
    {
        int nIslem;
        const char *caption;
        bool dated;
    } kinds[] = {{1, "Cari Kart Aktarımı", false}, {2, "Stok Kart Aktarımı", false},
                 {3, "Satış Faturası Aktarımı", true}, {6, "Alış İrsaliyesi Aktarımı", true}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.caption);
        TfXmlAktar *form = open(k.nIslem);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->findChild<QLabel *>(u"Label5"_s)->text(), QString::fromUtf8(k.caption));
        EXPECT_EQ(form->cXMLPath, xmlFolder());
        EXPECT_EQ(form->BaslangicTarihi()->date(), QDate(2024, 12, 1));
        EXPECT_EQ(form->BitisTarihi()->date(), QDate(2024, 12, 31));
        EXPECT_EQ(form->BaslangicTarihi()->isEnabled(), k.dated);
        EXPECT_FALSE(form->qchM().isActive()) << "nothing is listed before Listele";
        form->close();
    }
    // "KDV Hesapları" opens the card of the VAT accounts.
    TfXmlAktar *form = open(3);
    form->tbKdv->trigger();
    edocuments::Tfxmlkdv *card = vexa::testing::shownWindow<edocuments::Tfxmlkdv>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->cTblName, u"XMLKDV"_s);
    card->close();
}

// Listing, unticking one invoice and exporting: the file under the listed
// name in the XML folder, the messages, the one invoice marked, the list
// emptied; a second press does nothing.
TEST_P(XmlAktarForm, ExportsTheTickedInvoicesOfTheListing)
{
    TfXmlAktar *form = open(3);
    ASSERT_TRUE(form);
    // Pressed before anything is listed, the button shows no message and writes no row.
    form->btnfisolusturClick();
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_EQ(form->tmpMesaj().recordCount(), 0);

    form->sorguac();
    // The grid's new view shows once the events queued for it have run.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"xmlaktar-342203"_s);
    EXPECT_TRUE(QRegularExpression(u"^FSAT_\\d{12}\\.XML$"_s).match(form->fileName()).hasMatch()) << qPrintable(form->fileName());
    EXPECT_EQ(form->findChild<QLineEdit *>(u"edXmlFile"_s)->text(), form->fileName());
    platform::QueryDataset &list = form->qchM();
    QStringList keys = column(list, "FISNO");
    // Only which invoices are listed matters here, not their order, so the keys are sorted before
    // the comparison.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(column(list, "SEC"), (QStringList{u"E"_s, u"E"_s}));
    form->TopluSec(u"H"_s);
    EXPECT_EQ(column(list, "SEC"), (QStringList{u"H"_s, u"H"_s}));
    form->TopluSec(u"E"_s);
    // toggleFocused works on the current row, so the loop stops on invoice 1 and leaves it there.
    // All rows were ticked just before, so the toggle turns its "E" into "H" and only invoice 2
    // remains to be exported.
    for (list.first(); !list.eof(); list.next())
        if (list.fieldByName(u"FISNO"_s).asFloat() == 1) {
            form->toggleFocused();
            break;
        }
    // The name is kept before the export, so that the file is looked for under the name the
    // listing had shown.
    const QString name = form->fileName();
    form->btnfisolusturClick();
    // A run leaves three rows: the start with the kind's caption, the marking, and the count, 1
    // for the single ticked invoice.
    EXPECT_EQ(column(form->tmpMesaj(), "UYARI"),
              (QStringList{u"Satış Faturası Aktarımı"_s + messages::ExportStarts, messages::ExportMarking,
                           messages::ExportCount + u"1"_s}));
    EXPECT_EQ(form->tmpUyari().recordCount(), 0);
    EXPECT_EQ(marked(u"STKFIS"_s, u"FISNO"_s), QStringList{u"2"_s});
    EXPECT_TRUE(QFile::exists(QDir(xmlFolder()).filePath(name)));
    EXPECT_TRUE(QDir(xmlFolder()).exists(u"arsiv"_s));
    EXPECT_FALSE(list.isActive());
    form->btnfisolusturClick();
    // Still the three rows of the first run: with the list closed, the second press adds none.
    EXPECT_EQ(form->tmpMesaj().recordCount(), 3);
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

// Three stops in turn, each with a new window, because the folder parameter is set before the
// window opens. The first two end in a message box, the third in a row of tmpUyari.
TEST_P(XmlAktarForm, TheExportStopsWithItsWarning)
{
    // No folder named.
    setParameter(u"XMLPATH"_s, QString());
    TfXmlAktar *form = open(1);
    form->sorguac();
    form->btnfisolusturClick();
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::NoFolder});
    EXPECT_EQ(form->tmpMesaj().recordCount(), 0);
    form->close();

    // A folder that cannot be made: a file stands in its place.
    setParameter(u"XMLPATH"_s, u"xml"_s);
    {
        // An empty file takes the folder's name, so the folder cannot be created. The inner block
        // closes the file before the export tries.
        QFile blocker(xmlFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    form = open(1);
    form->sorguac();
    form->btnfisolusturClick();
    EXPECT_EQ(messages.takeTexts(), QStringList{QDir::toNativeSeparators(xmlFolder()) + messages::MakeFolder});
    form->close();
    // The blocking file must go, or the last case would stop at the folder and never reach the
    // marking.
    QFile::remove(xmlFolder());

    // A marking refused: the warning with the failure's text, nothing
    // written or marked, the list emptied.
    vexa::testing::refuseRows(db(), u"KART"_s, u"LAKTAR"_s, u"(%1 = 'E' AND KODU = '121')"_s, true);
    form = open(1);
    form->sorguac();
    form->btnfisolusturClick();
    EXPECT_EQ(messages.takeTexts(), QStringList());
    const QStringList warnings = column(form->tmpUyari(), "UYARI");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(messages::ExportFailed)) << qPrintable(warnings[0]);
    // The warning has to be longer than its fixed opening, which shows that the failure's own text
    // follows it without tying the test to one backend's wording.
    EXPECT_GT(warnings[0].size(), messages::ExportFailed.size());
    EXPECT_EQ(column(form->tmpUyari(), "REFNO"), QStringList{u"0"_s});
    // Card 121 must not be among the marked ones after the refusal.
    EXPECT_EQ(marked(u"KART"_s, u"KODU"_s), QStringList{u"122"_s});
    // Only files are counted, so a subfolder made by the export would not disturb this check.
    EXPECT_EQ(QDir(xmlFolder()).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(form->qchM().isActive());
}

VEXA_INSTANTIATE_BACKENDS(XmlAktarForm);

} // namespace
