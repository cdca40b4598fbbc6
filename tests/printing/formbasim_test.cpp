/*
 * Runs FormBasim, which lays a design out as pages of text and sends them where cDokum says: "S"
 * returns lines, "Y" writes raw bytes to a printer, "M" opens mail windows, and with no
 * destination a dialog asks. The fixture fills line, header and account datasets, and master() and
 * item() put a design into the firm's table YRAPHAR or the shipped one, YRAPHARM. Plain files
 * stand for printers, so their bytes can be compared. The tests also watch the messages shown and
 * where the datasets stand after a print.
 */
#include "printing/engine/formbasim.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "printing/page/rawpage.h"
#include "printing/page/tformyazici.h"
#include "printing/printingmessages.h"
#include "tests/core/sessiontest.h"
#include "tests/printing/golden.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace vexa;
using platform::FieldType;
using printing::FormBasim;
using printing::FormBasimRequest;
namespace answer = core::mesajSonucu;

namespace {

/// A design row for YRAPHAR or YRAPHARM.
struct DesignRow
{
    QString sectip;
    QString saha;
    // The page line, counted from 1, with dikey as the column: 4 and 3 put the first stock code
    // where Yaz(4, 3, ...) of TFormYazici does.
    int yatay = 0;
    int dikey = 0;
    int boy = 0;
    QString doktip;
    QString dosya = QStringLiteral("SIPARIS");
};

class FormBasimTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The base SetUp can skip the test, and that ends just its own body; without this check
        // the database work below would still run.
        if (IsSkipped())
            return;
        db().exec("DELETE FROM YRAPHAR");
        // The orders ship a design of this code; the test's own stand alone.
        db().exec("DELETE FROM YRAPHARM WHERE RKODU = 'F_SIP1'");
        lines.addField(QStringLiteral("STOKKOD"), FieldType::Text, 20);
        for (const char *name : {"TUTARTL", "ISKONTO", "ISKONTO2", "ISKONTO3", "NETTUTAR", "TUTAR", "NETTUTARD"})
            lines.addField(QLatin1String(name), FieldType::Float);
        lines.open();
        for (const char *code : {"A1", "A2", "A3", "A4"}) {
            lines.append();
            lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QLatin1String(code));
            lines.post();
        }
        header.addField(QStringLiteral("EVRAKNO"), FieldType::Text, 20);
        header.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        header.open();
        header.append();
        header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S-7"));
        header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("C2"));
        header.post();
        accounts.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        accounts.addField(QStringLiteral("FIRMA"), FieldType::Text, 100);
        accounts.addField(QStringLiteral("ADRES"), FieldType::Text, 250);
        accounts.open();
        for (const char *code : {"C1", "C2", "C3"}) {
            accounts.append();
            accounts.fieldByName(QStringLiteral("KODU")).setValue(QLatin1String(code));
            accounts.fieldByName(QStringLiteral("FIRMA")).setValue(QString(QStringLiteral("Firma ") + QLatin1String(code)));
            accounts.fieldByName(QStringLiteral("ADRES")).setValue(QString(QStringLiteral("Cadde ") + QLatin1String(code)));
            accounts.post();
        }
        // Left on C3 while the requests ask for C2, so a print has to move the cursor to find the
        // account, and the tests can see whether it was put back.
        accounts.setRecNo(3);
    }

    /// A design of two lines a page, 12 lines long: the document number on
    /// every page, the lines from line 4, a closing row below them.
    void orderDesign(const QString &table, const QString &number, const QString &defrap,
                     const QString &printer = QString())
    {
        master(table, QStringLiteral("F_SIP1"), number, defrap, 12, 2, printer);
        item(table, QStringLiteral("F_SIP1"), number, {{}, QStringLiteral("'Sipariş '+EVRAKNO"), 2, 3, 0, {}});
        item(table, QStringLiteral("F_SIP1"), number, {{}, QStringLiteral("STOKKOD"), 4, 3, 10, QStringLiteral("H"), QStringLiteral("GECFAT")});
        item(table, QStringLiteral("F_SIP1"), number, {{}, QStringLiteral("'Son'"), 5, 3, 0, QStringLiteral("S")});
    }

    void master(const QString &table, const QString &code, const QString &number, const QString &defrap, int height,
                int width, const QString &printer = QString())
    {
        // The master row, SECTIP 'M', holds what counts for the whole design: page length, lines a
        // page and printer. The items belong to it through the same RKODU and RAPNO.
        db().exec(QStringLiteral("INSERT INTO %1 (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, DEFRAP, SADI, XTOP, XLEFT, "
                                 "XHEIGHT, XWIDTH, YCINS, YAZTIP, YAZPRNNAME) VALUES (:N, :RKODU, :RAPNO, 'F', 'M', "
                                 ":DEFRAP, 'Deneme', 0, 0, :H, :W, 'D', 'D', :P)")
                      .arg(table),
                  {{"N", ++m_key}, {"RKODU", code}, {"RAPNO", number}, {"DEFRAP", defrap}, {"H", height}, {"W", width},
                   {"P", printer}});
    }

    void item(const QString &table, const QString &code, const QString &number, const DesignRow &r)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, DOSYA, SAHA, YATAY, DIKEY, "
                                 "BOY, DOKTIP, GETDEC) VALUES (:N, :RKODU, :RAPNO, 'F', NULL, 'Alan', :DOSYA, :SAHA, :YATAY, "
                                 ":DIKEY, :BOY, :DOKTIP, 2)")
                      .arg(table),
                  {{"N", ++m_key}, {"RKODU", code}, {"RAPNO", number}, {"DOSYA", r.dosya}, {"SAHA", r.saha},
                   {"YATAY", r.yatay}, {"DIKEY", r.dikey}, {"BOY", r.boy}, {"DOKTIP", r.doktip}});
    }

    FormBasimRequest request(const QString &destination)
    {
        FormBasimRequest r;
        r.cRKodu = QStringLiteral("F_SIP1");
        r.DSetDetail = &lines;
        r.DSetMaster = &header;
        r.LocateDataSet = &accounts;
        r.LocateKeyField = QStringLiteral("KODU");
        // Lower case, while the account is "C2": the search must not mind the case, as the invoice
        // test shows by printing "Firma C2".
        r.LocateKeyValue = QStringLiteral("c2");
        // The design rows name this dataset SIPARIS in capitals; the names match all the same.
        r.datasets = {{QStringLiteral("siparis"), &header}};
        r.cDokum = destination;
        return r;
    }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    platform::MemoryDataset lines;
    platform::MemoryDataset header;
    platform::MemoryDataset accounts;
    int m_key = 100000;
};

// Destination "S" gives back the lines of the last page alone. Column 3 shows as two blanks before
// the text, save on the first line returned, and the page's empty lines are left out.
TEST_P(FormBasimTest, SmsLinesAreTheLastPageWithoutEmptyLines)
{
    orderDesign(QStringLiteral("YRAPHAR"), QStringLiteral("01"), QStringLiteral("E"));
    lines.setRecNo(3);
    EXPECT_EQ(FormBasim(session(), request(QStringLiteral("S"))), (QStringList{"Sipariş S-7", "  A3", "  A4", "  Son"}));
    // No page prompt for lines; the datasets as they were.
    EXPECT_TRUE(messages.shown().isEmpty());
    // The lines began on record 3 and end on record 1, while the accounts return to the record
    // they stood on.
    EXPECT_EQ(lines.recNo(), 1);
    EXPECT_EQ(accounts.recNo(), 3);
    EXPECT_EQ(accounts.state(), platform::Dataset::State::Browse);
}

// The design is in the shipped table alone. A changed, unposted header stops the print with a
// message and an empty result. A design number that the firm's table lacks throws. Without a
// number the search goes on to the shipped default.
TEST_P(FormBasimTest, RefusesAHeaderBeingEditedAndADesignItCannotFind)
{
    orderDesign(QStringLiteral("YRAPHARM"), QStringLiteral("01"), QStringLiteral("E"));
    header.edit();
    header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("S-8"));
    EXPECT_TRUE(FormBasim(session(), request(QStringLiteral("S"))).isEmpty());
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::SaveFirst});
    // Drops the change, as the prints below need a header that would not be refused.
    header.cancel();

    // A number asks the firm's designs only.
    FormBasimRequest r = request(QStringLiteral("S"));
    r.cRapNo = QStringLiteral("01");
    try {
        FormBasim(session(), r);
        ADD_FAILURE() << "printed from the shipped design";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), printing::messages::NoDesign);
    }
    EXPECT_EQ(accounts.recNo(), 3);
    // Without a number the shipped default serves.
    EXPECT_EQ(FormBasim(session(), request(QStringLiteral("S"))).value(0), QStringLiteral("Sipariş S-7"));
}

TEST_P(FormBasimTest, PrinterPagesGoRawToTheDesignsPrinterOrTheInstallations)
{
    QTemporaryDir dir;
    // An ordinary file path serves as the printer's name, so the raw output ends in a file that
    // read() can fetch.
    const QString device = dir.filePath(QStringLiteral("lp0"));
    orderDesign(QStringLiteral("YRAPHAR"), QStringLiteral("01"), QStringLiteral("E"), device);
    FormBasimRequest r = request(QStringLiteral("Y"));
    FormBasim(session(), r);
    // The page prompt between the pages; no closing word for a destination
    // the caller chose.
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::NextPage});
    printing::TFormYazici last;
    last.FSayfaBoyu = 12;
    last.FKarakterBoyu = QStringLiteral("D");
    last.Yaz(2, 3, QStringLiteral("Sipariş S-7"));
    last.Yaz(4, 3, QStringLiteral("A3"));
    last.Yaz(5, 3, QStringLiteral("A4"));
    last.Yaz(6, 3, QStringLiteral("Son"));
    EXPECT_EQ(read(device), printing::rawPageBytes(last));

    // A page length of the caller's; the printer of the installation when
    // the design names none.
    db().exec("UPDATE YRAPHAR SET YAZPRNNAME = NULL");
    const QString installed = dir.filePath(QStringLiteral("lp1"));
    const QString ini = dir.filePath(QStringLiteral("vexa-raw.ini"));
    // The temporary QSettings writes the file when it is destroyed at the end of the statement, so
    // the setting is on disk before the session below is made from it.
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("Printing/RawPrinter"), installed);
    // A separate session, because the installation's printer comes from the ini file a session is
    // given. It is connected to the same database and so finds the same design.
    core::Session other(ini);
    other.installation().setConnection(firm().settings());
    ASSERT_TRUE(core::VeritabaniBaglan(other, QStringLiteral("TEST"), firm().settings().host, firm().settings().database));
    r.nSayfaBoyu = 20;
    FormBasim(other, r);
    const QByteArray bytes = read(installed);
    ASSERT_GE(bytes.size(), 7);
    // The seventh byte, 0x14, is 20: the caller's page length in place of the design's 12, and the
    // page has as many line ends. \x43 is written as an escape because a plain C after \x1b would
    // be read as another hex digit.
    EXPECT_EQ(bytes.mid(0, 7), QByteArray("\x0f   \x1b\x43\x14"));
    EXPECT_EQ(bytes.count("\r\n"), 20);
}

// The page length goes out as one byte, and 32 is 0x20, so trimming blanks from the output would
// take that byte with it. The comparison with the golden file is byte for byte.
TEST_P(FormBasimTest, ThirtyTwoLineDesignPrintsEveryLineOnceAndItsControlBytesWhole)
{
    // A page length of 32 is the blank byte; a line row parked at line 0
    // among the line rows.
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("lp0"));
    const QString code = QStringLiteral("F_SIP1");
    const QString number = QStringLiteral("01");
    // A width of 0 sets no limit on the lines of a page: the four stock lines stay on one, and no
    // page prompt comes.
    master(QStringLiteral("YRAPHAR"), code, number, QStringLiteral("E"), 32, 0, device);
    item(QStringLiteral("YRAPHAR"), code, number, {{}, QStringLiteral("'Sipariş '+EVRAKNO"), 2, 3, 0, {}});
    item(QStringLiteral("YRAPHAR"), code, number, {{}, QStringLiteral("STOKKOD"), 0, 20, 10, QStringLiteral("H"), QStringLiteral("GECFAT")});
    item(QStringLiteral("YRAPHAR"), code, number, {{}, QStringLiteral("STOKKOD"), 4, 3, 10, QStringLiteral("H"), QStringLiteral("GECFAT")});
    item(QStringLiteral("YRAPHAR"), code, number, {{}, QStringLiteral("'Son'"), 5, 3, 0, QStringLiteral("S")});
    FormBasim(session(), request(QStringLiteral("Y")));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(read(device), vexa::testing::goldenFile(QStringLiteral("order32.prn")));
}

// Choosing the printer in the dialog adds two messages to those of destination "Y": the question
// whether the printer is ready, before the first page, and the closing word after the last. "No"
// to the question ends the print before the device file is created.
TEST_P(FormBasimTest, PrinterChosenInTheDialogIsAskedForAndReportedDone)
{
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("lp0"));
    orderDesign(QStringLiteral("YRAPHAR"), QStringLiteral("01"), QStringLiteral("E"), device);
    const auto choose = [](const char *button) {
        // The print blocks in its modal dialog, so the click is queued first and runs in that
        // dialog's event loop. The button name is captured by value, as choose() has returned by
        // then.
        QTimer::singleShot(0, [button] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QPushButton *>(QLatin1String(button))->click();
        });
    };
    choose("btnYazici");
    messages.answer(answer::Hayir);
    EXPECT_TRUE(FormBasim(session(), request(QString())).isEmpty());
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::PrinterReady});
    EXPECT_FALSE(QFile::exists(device));

    choose("btnYazici");
    messages.answer(answer::Evet);
    FormBasim(session(), request(QString()));
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{printing::messages::PrinterReady, printing::messages::NextPage, printing::messages::PrintFinished}));
    EXPECT_TRUE(QFile::exists(device));
}

TEST_P(FormBasimTest, MailPagesOpenOneComposeWindowEach)
{
    orderDesign(QStringLiteral("YRAPHAR"), QStringLiteral("01"), QStringLiteral("E"));
    QStringList bodies;
    // Declared before it is assigned so that the lambda can name itself. It reads one window,
    // rejects it and queues itself for the next, until it has two bodies; with no window open it
    // stops.
    std::function<void()> closeMail;
    closeMail = [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        bodies << dialog->findChild<QTextEdit *>()->toPlainText();
        static_cast<QDialog *>(dialog)->reject();
        if (bodies.size() < 2)
            QTimer::singleShot(0, closeMail);
    };
    QTimer::singleShot(0, closeMail);
    // Rejecting the first window does not cancel the second page.
    EXPECT_TRUE(FormBasim(session(), request(QStringLiteral("M"))).isEmpty());
    ASSERT_EQ(bodies.size(), 2) << qPrintable(messages.takeTexts().join(QLatin1Char('|')));
    for (const char *text : {"Sipariş S-7", "A1", "A2"})
        EXPECT_TRUE(bodies[0].contains(QString::fromUtf8(text))) << qPrintable(bodies[0]);
    for (const char *text : {"A3", "A4", "Son"})
        EXPECT_TRUE(bodies[1].contains(QLatin1String(text))) << qPrintable(bodies[1]);
    EXPECT_FALSE(bodies[0].contains(QStringLiteral("Son")));
    // Trailing blanks are not mailed.
    EXPECT_FALSE(bodies[1].contains(QStringLiteral("Son ")));
}

// With FATADRSOR at "E" an invoice asks whether to change the address, and the design reads FIRMA
// and ADRES from KARTADR, a buffer filled from the located account. "No" prints the account's own
// text, for C2 "Firma C2 / Cadde C2".
TEST_P(FormBasimTest, InvoicesPrintTheAccountsAddressForThisPrintOnly)
{
    master(QStringLiteral("YRAPHAR"), QStringLiteral("F_FAT1"), QStringLiteral("01"), QStringLiteral("E"), 6, 0);
    item(QStringLiteral("YRAPHAR"), QStringLiteral("F_FAT1"), QStringLiteral("01"),
         {{}, QStringLiteral("FIRMA+' / '+ADRES"), 1, 1, 0, {}, QStringLiteral("KARTADR")});
    setParameter(QStringLiteral("FATADRSOR"), QStringLiteral("E"));
    messages.answer(answer::Hayir);
    FormBasimRequest r = request(QStringLiteral("S"));
    r.cRKodu = QStringLiteral("F_FAT1");
    EXPECT_EQ(FormBasim(session(), r), QStringList{QStringLiteral("Firma C2 / Cadde C2")});
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::AskAddressChange});
    // Changed for this print: "Tamam" prints the edit, "Vazgeç" the account's.
    for (const auto &[button, printed] : {std::pair{"btnTamam", "Yeni Ünvan / Cadde C2"}, std::pair{"btnVazgec", "Firma C2 / Cadde C2"}}) {
        // The same new name is typed in both passes. The one with btnVazgec comes second, so its
        // "Firma C2" also shows that the first edit did not reach the account.
        messages.answer(answer::Evet);
        QTimer::singleShot(0, [button] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Adres Değişikliği"));
            dialog->findChild<QLineEdit *>(QStringLiteral("edtFirma"))->setText(QStringLiteral("Yeni Ünvan"));
            vexa::testing::saveScreenshot(*dialog, QStringLiteral("tffbasadrsor"));
            dialog->findChild<QToolButton *>(QLatin1String(button))->click();
        });
        EXPECT_EQ(FormBasim(session(), r), QStringList{QString::fromUtf8(printed)}) << button;
        messages.clear();
    }
    // The cursor is back on C3.
    EXPECT_EQ(accounts.fieldByName(QStringLiteral("FIRMA")).asString(), QStringLiteral("Firma C3"));

    // Other documents have no address buffer.
    r.cRKodu = QStringLiteral("F_SIP1");
    orderDesign(QStringLiteral("YRAPHAR"), QStringLiteral("01"), QStringLiteral("E"));
    item(QStringLiteral("YRAPHAR"), QStringLiteral("F_SIP1"), QStringLiteral("01"),
         {{}, QStringLiteral("FIRMA"), 3, 1, 0, {}, QStringLiteral("kartAdr")});
    // FATADRSOR is still "E", yet this document code neither asks nor fills the buffer, and FIRMA
    // of kartAdr prints no account name.
    EXPECT_FALSE(FormBasim(session(), r).join(QLatin1Char('|')).contains(QStringLiteral("Firma C2")));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// No design is inserted here: F_CARIHARTOPLU comes from YRAPHARM, from which SetUp removes just
// F_SIP1. The request names no accounts to locate, so the print has to do without them.
TEST_P(FormBasimTest, ShippedVoucherDesignPrintsLinesAndTotals)
{
    platform::MemoryDataset voucher;
    voucher.addField(QStringLiteral("EVRAKNO"), FieldType::Text, 30);
    voucher.addField(QStringLiteral("TARIH"), FieldType::DateTime);
    voucher.addField(QStringLiteral("ACIKLAMA"), FieldType::Text, 255);
    voucher.addField(QStringLiteral("TBORCTL"), FieldType::Float);
    voucher.addField(QStringLiteral("TALACAKTL"), FieldType::Float);
    voucher.open();
    voucher.append();
    voucher.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("V-1"));
    voucher.fieldByName(QStringLiteral("TARIH")).setValue(QDateTime(QDate(2024, 3, 5), QTime()));
    voucher.fieldByName(QStringLiteral("TBORCTL")).setValue(3000.0);
    voucher.fieldByName(QStringLiteral("TALACAKTL")).setValue(3000.0);
    voucher.post();
    platform::MemoryDataset movements;
    for (const char *name : {"KODU", "CACIKLAMA", "BA", "DOVKOD"})
        movements.addField(QLatin1String(name), FieldType::Text, 40);
    movements.addField(QStringLiteral("TUTAR"), FieldType::Float);
    movements.addField(QStringLiteral("TUTARTL"), FieldType::Float);
    movements.open();
    const auto add = [&](const char *kodu, const char *ba, double tutar, const char *dovkod, double tl) {
        movements.append();
        movements.fieldByName(QStringLiteral("KODU")).setValue(QLatin1String(kodu));
        movements.fieldByName(QStringLiteral("BA")).setValue(QLatin1String(ba));
        movements.fieldByName(QStringLiteral("TUTAR")).setValue(tutar);
        movements.fieldByName(QStringLiteral("DOVKOD")).setValue(QLatin1String(dovkod));
        movements.fieldByName(QStringLiteral("TUTARTL")).setValue(tl);
        movements.post();
    };
    add("C1", "B", 100, "D", 3000);
    add("C2", "A", 3000, "TL", 3000);
    FormBasimRequest r;
    r.cRKodu = QStringLiteral("F_CARIHARTOPLU");
    r.DSetDetail = &movements;
    r.DSetMaster = &voucher;
    r.datasets = {{QStringLiteral("CARIHARM"), &voucher}};
    r.cDokum = QStringLiteral("S");
    const QStringList printed = FormBasim(session(), r);
    const QString text = printed.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Evrak No : V-1"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Tarih : 05.03.2024"))) << qPrintable(text);
    // Finds the first movement by its code and counts the following lines from there, so the test
    // does not depend on how many heading lines the design has. If none matches, the index equals
    // the size and the assertion stops the test before it is used.
    const qsizetype first = std::find_if(printed.cbegin(), printed.cend(),
                                         [](const QString &l) { return l.trimmed().startsWith(QStringLiteral("C1 ")); })
                            - printed.cbegin();
    ASSERT_LT(first, printed.size()) << qPrintable(text);
    // The line ends with BA, TUTAR, DOVKOD and TUTARTL in that order, with two decimals and a dot
    // for thousands: 3000 becomes 3.000,00.
    EXPECT_TRUE(printed[first].endsWith(QStringLiteral("B           100,00  D           3.000,00")))
        << qPrintable(printed[first]);
    // Past the end value() gives an empty text, so a print that is too short fails the check
    // without reading outside the list.
    EXPECT_TRUE(printed.value(first + 1).trimmed().startsWith(QStringLiteral("C2"))) << qPrintable(text);
    EXPECT_TRUE(printed.value(first + 2).contains(QStringLiteral("Toplam Borç"))) << qPrintable(text);
    EXPECT_TRUE(printed.value(first + 2).endsWith(QStringLiteral("3.000,00"))) << qPrintable(text);
}

// The copy is needed because the prints below give a design number, and a number is looked for in
// YRAPHAR alone.
TEST_P(FormBasimTest, ShippedReceiptPrintsFromTheFirmsCopy)
{
    // The firm's copy, row for row (decimals included).
    db().exec(QStringLiteral("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, DEFRAP, SADI, DOSYA, SAHA, "
                             "YATAY, DIKEY, BOY, DOKTIP, GETDEC, XLEFT, XTOP, XHEIGHT, XWIDTH, YCINS, YAZTIP) "
                             "SELECT RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, DEFRAP, SADI, DOSYA, SAHA, YATAY, DIKEY, "
                             "BOY, DOKTIP, GETDEC, XLEFT, XTOP, XHEIGHT, XWIDTH, YCINS, YAZTIP FROM YRAPHARM "
                             "WHERE RKODU = 'F_CAR1'"));
    platform::MemoryDataset movement;
    for (const char *name : {"KODU", "CEVRAK", "CACIKLAMA", "DOVKOD"})
        movement.addField(QLatin1String(name), FieldType::Text, 40);
    movement.addField(QStringLiteral("HTARIH"), FieldType::DateTime);
    movement.addField(QStringLiteral("TUTAR"), FieldType::Float);
    movement.addField(QStringLiteral("TUTARTL"), FieldType::Float);
    movement.open();
    movement.append();
    movement.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("C2"));
    movement.fieldByName(QStringLiteral("CEVRAK")).setValue(QStringLiteral("M-9"));
    movement.fieldByName(QStringLiteral("DOVKOD")).setValue(QStringLiteral("TL"));
    movement.fieldByName(QStringLiteral("HTARIH")).setValue(QDateTime(QDate(2024, 3, 5), QTime()));
    movement.fieldByName(QStringLiteral("TUTAR")).setValue(1250.0);
    movement.fieldByName(QStringLiteral("TUTARTL")).setValue(1250.0);
    movement.post();
    // The movement form holds its record in edit: unchanged, it prints and
    // stays as the form holds it.
    movement.edit();
    for (const auto &[number, title] : {std::pair{"01", "TAHSİLAT MAKBUZU"}, std::pair{"02", "TEDİYE MAKBUZU"}}) {
        FormBasimRequest r;
        r.cRKodu = QStringLiteral("F_CAR1");
        r.cRapNo = QLatin1String(number);
        // One dataset serves as both lines and header, so the single movement supplies the whole
        // receipt.
        r.DSetDetail = &movement;
        r.DSetMaster = &movement;
        r.LocateDataSet = &accounts;
        r.LocateKeyField = QStringLiteral("KODU");
        r.LocateKeyValue = QStringLiteral("C2");
        // The design reads KART from the accounts themselves. The fixture left them on C3, so
        // "Firma C2" in the text depends on the locate.
        r.datasets = {{QStringLiteral("CARIHAR"), &movement}, {QStringLiteral("KART"), &accounts}};
        r.cDokum = QStringLiteral("S");
        const QString text = FormBasim(session(), r).join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QString::fromUtf8(title))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Sayın     : Firma C2"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Makbuz No : M-9"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Tutar     :        1.250,00 TL"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Yalnız    : BİNİKİYÜZELLİ TÜRKLİRASI"))) << qPrintable(text);
        // An edit with no changed field is not refused, unlike the changed header in the refusal
        // test, and the print neither posts nor cancels it.
        EXPECT_EQ(movement.state(), platform::Dataset::State::Edit);
    }
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(FormBasimTest);
