/*
 * Gives a suite one header row and one line row in memory, plus helpers that evaluate a
 * form-design item over them. SetUp fills both datasets on top of the session that the base class
 * prepares, so it has to run before eval. Evaluation goes through eval, which wraps the datasets
 * in a DesignContext. text keeps just the text of the result, and error turns a thrown UserError
 * into its message.
 */
#pragma once

#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "printing/engine/designlanguage.h"
#include "tests/core/sessiontest.h"

namespace vexa::testing {

/// A document header and one line, as a form's datasets hold them, and
/// items of the form-design language evaluated over them in the session,
/// whose currencies are "TL", "USD" and "EUR". A suite of a subsystem's
/// words registers them into the session's registry.
class DesignLanguageTest : public SessionTest
{
protected:
    // The \'xx escapes are bytes of code page 1254: dc is "Ü", e7 is "ç" and fd is "ı", so the
    // first paragraph reads "Üç kanatlı pencere". The \par before "ikinci satir" makes it a
    // two-paragraph note.
    static inline const QString RtfNote = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0 Arial;}}\\f0 \\'dc\\'e7 kanatl\\'fd pencere\\par ikinci satir\\par}");

    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it is checked again
        // here before the session is touched.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("USD");
        f.DovKod3 = QStringLiteral("EUR");

        using platform::FieldType;
        header.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        // Filled with 5 March 2024; a QDateTime made from a valid date and an empty QTime stands
        // at midnight.
        header.addField(QStringLiteral("TARIH"), FieldType::DateTime);
        header.addField(QStringLiteral("GC"), FieldType::Text, 1);
        header.addField(QStringLiteral("GENTOP"), FieldType::Float);
        header.addField(QStringLiteral("GENTOPC"), FieldType::Float);
        header.addField(QStringLiteral("ARATUTAR"), FieldType::Float);
        header.addField(QStringLiteral("TUTAR"), FieldType::Float);
        header.addField(QStringLiteral("SIFIR"), FieldType::Float);
        header.addField(QStringLiteral("ADET"), FieldType::Integer);
        header.addField(QStringLiteral("FLAG"), FieldType::Text, 2);
        // A text field, so its "30.12.1899" reaches the language as characters and not as a date
        // value like TARIH.
        header.addField(QStringLiteral("BOSTARIH"), FieldType::Text, 10);
        header.addField(QStringLiteral("ACIKLAMA"), FieldType::Text, 100);
        header.addField(QStringLiteral("AFIS"), FieldType::Float);
        header.addField(QStringLiteral("SISNO"), FieldType::Text, 30);
        header.open();
        header.append();
        set(header, "KODU", "C1");
        set(header, "TARIH", QDateTime(QDate(2024, 3, 5), QTime()));
        set(header, "GC", "C");
        set(header, "GENTOP", 300.0);
        set(header, "GENTOPC", 10.0);
        set(header, "ARATUTAR", 50.0);
        set(header, "TUTAR", 1234.5);
        set(header, "SIFIR", 0.0);
        set(header, "ADET", 7);
        set(header, "FLAG", "E");
        set(header, "BOSTARIH", "30.12.1899");
        set(header, "ACIKLAMA", "  Açıklama  ");
        set(header, "AFIS", 12.0);
        set(header, "SISNO", "D1");
        header.post();

        line.addField(QStringLiteral("STOKKOD"), FieldType::Text, 20);
        line.addField(QStringLiteral("STOKACIK"), FieldType::Memo);
        line.addField(QStringLiteral("FIYAT"), FieldType::Float);
        line.addField(QStringLiteral("DOVKUR"), FieldType::Float);
        line.addField(QStringLiteral("MIKTAR"), FieldType::Float);
        line.addField(QStringLiteral("REFNO"), FieldType::Float);
        line.open();
        line.append();
        set(line, "STOKKOD", "A'1");
        set(line, "STOKACIK", RtfNote);
        set(line, "FIYAT", 2.5);
        set(line, "DOVKUR", 30.0);
        set(line, "MIKTAR", 4.0);
        set(line, "REFNO", 40.0);
        line.post();
    }

    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }

    printing::DesignValue eval(printing::DesignSection section, const QString &item, int boy = 20, int decimals = 2)
    {
        printing::DesignContext c;
        c.section = section;
        // The Line section reads its fields from the line and any other section from the header,
        // while both datasets stay reachable through line and master.
        c.row = section == printing::DesignSection::Line ? &line : &header;
        c.line = &line;
        c.master = &header;
        c.BOY = boy;
        c.GETDEC = decimals;
        c.lineNumber = 3;
        // A new DesignLanguage for each call, so nothing held in that object passes from one item
        // to the next.
        return printing::DesignLanguage(session()).evaluate(c, item);
    }

    QString text(printing::DesignSection section, const QString &item, int boy = 20) { return eval(section, item, boy).text; }

    QString error(printing::DesignSection section, const QString &item)
    {
        // Only a UserError is caught; another exception leaves the helper and fails the test. An
        // item that evaluates without an error gives the empty string.
        try {
            eval(section, item);
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return QString();
    }

    platform::MemoryDataset header;
    platform::MemoryDataset line;
};

} // namespace vexa::testing
