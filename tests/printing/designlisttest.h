#pragma once

#include "framework/dialogs/scripteddialogs.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "printing/printingmodule.h"
#include "tests/core/sessiontest.h"
#include "tests/support/modalsteps.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace vexa::testing {

/// A firm with the shipped designs and none of its own yet, the printing
/// module registered, the input boxes scripted; a movement of account C2
/// ("Firma C2") and the accounts C1 to C3, as the movement form names them
/// for the receipts "F_CAR1".
class DesignListTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("DELETE FROM YRAPHAR");
        printing::PrintingModule().registerInto(session().registry());
        using platform::FieldType;
        for (const char *name : {"KODU", "CEVRAK", "CACIKLAMA", "DOVKOD", "BA"})
            movement.addField(QLatin1String(name), FieldType::Text, 40);
        movement.addField(QStringLiteral("HTARIH"), FieldType::DateTime);
        movement.addField(QStringLiteral("TUTAR"), FieldType::Float);
        movement.addField(QStringLiteral("TUTARTL"), FieldType::Float);
        movement.open();
        movement.append();
        set(movement, "KODU", QStringLiteral("C2"));
        set(movement, "CEVRAK", QStringLiteral("M-9"));
        set(movement, "DOVKOD", QStringLiteral("TL"));
        set(movement, "HTARIH", QDateTime(QDate(2024, 3, 5), QTime()));
        set(movement, "TUTAR", 1250.75);
        set(movement, "TUTARTL", 1250.75);
        movement.post();
        accounts.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        accounts.addField(QStringLiteral("FIRMA"), FieldType::Text, 100);
        accounts.open();
        for (const char *code : {"C1", "C2", "C3"}) {
            accounts.append();
            set(accounts, "KODU", QLatin1String(code));
            set(accounts, "FIRMA", QString(QStringLiteral("Firma ") + QLatin1String(code)));
            accounts.post();
        }
        accounts.first();
    }

    static void set(platform::Dataset &rows, const char *field, const QVariant &value)
    {
        rows.fieldByName(QLatin1String(field)).setValue(value);
    }

    /// The receipt's document as the movement form hands it over.
    framework::PrintListRequest receipt()
    {
        framework::PrintListRequest r;
        r.FRkodu = QStringLiteral("F_CAR1");
        r.FcSecDiz = QStringLiteral("F");
        r.FDSetDetail = &movement;
        r.FDSetMaster = &movement;
        r.FLocateDataSetName = &accounts;
        r.FLocateDataSetKeyField = QStringLiteral("KODU");
        r.FLocateDataSetKeyValue = QStringLiteral("C2");
        r.datasets = {{QStringLiteral("CARIHAR"), &movement}, {QStringLiteral("KART"), &accounts}};
        return r;
    }

    /// A row of the firm's designs (SECDIZ `kind`); `sectip` "M" a master.
    void firmRow(const QString &code, const QString &number, const QString &kind, const QString &sectip,
                 const QString &sadi, const QString &defrap = QString(), const QString &yetkikodu = QString())
    {
        db().exec("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, DEFRAP, YETKIKODU) "
                  "VALUES (:N, :RKODU, :RAPNO, :SECDIZ, :SECTIP, :SADI, :DEFRAP, :YETKIKODU)",
                  {{"N", ++m_key},
                   {"RKODU", code},
                   {"RAPNO", number},
                   {"SECDIZ", kind},
                   {"SECTIP", sectip},
                   {"SADI", sadi},
                   {"DEFRAP", defrap},
                   {"YETKIKODU", yetkikodu}});
    }

    int firmRows(const QString &condition = QStringLiteral("1=1"))
    {
        return db().scalar("SELECT COUNT(*) FROM YRAPHAR WHERE " + condition).toInt();
    }

    /// "DEFRAP SADI RAPNO" of each row of `rows`, the cursor left where it was.
    static QStringList listed(platform::Dataset &rows, const QStringList &fields = {"DEFRAP", "SADI", "RAPNO"})
    {
        QStringList out;
        if (!rows.isActive())
            return out;
        for (int r = 1; r <= rows.recordCount(); ++r) {
            QStringList values;
            for (const QString &f : fields)
                values << rows.valueAt(r, rows.fieldByName(f).index()).toString().trimmed();
            out << values.join(QLatin1Char(' ')).trimmed();
        }
        return out;
    }

    static void press(QWidget &target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&target, &event);
    }

    /// The steps of a print to the screen: the output dialog's "Ekran", then
    /// the preview's lines kept in `lines` and the preview closed.
    static void previewInto(ModalSteps &steps, QStringList &lines)
    {
        steps.then([](QWidget &choice) { choice.findChild<QPushButton *>(QStringLiteral("btnEkran"))->click(); });
        previewOnly(steps, lines);
    }
    /// The step of the preview alone (a print to "E").
    static void previewOnly(ModalSteps &steps, QStringList &lines)
    {
        steps.then(
            [&lines](QWidget &preview) {
                lines = preview.findChild<QPlainTextEdit *>()->toPlainText().split(QLatin1Char('\n'));
                static_cast<QDialog &>(preview).reject();
            },
            [](QWidget &window) { return window.findChild<QPlainTextEdit *>() != nullptr; });
    }

    framework::ScriptedDialogs dialogs;
    platform::MemoryDataset movement;
    platform::MemoryDataset accounts;
    int m_key = 500000;
};

} // namespace vexa::testing
