#pragma once

#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookuprequest.h"
#include "framework/lookups/tfu4list.h"
#include "platform/data/dataset.h"
#include "platform/data/memorydataset.h"
#include "tests/core/dictionarytest.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace vexa::testing {

/// A dictionary test for the lookup lists: list designs of the firm, a
/// record for the filters' placeholders, and the device tables of the
/// technical service (a fixture: the subsystem that owns them comes later).
class LookupTest : public DictionaryTest
{
protected:
    using Columns = QList<std::pair<QString, QString>>;

    /// A firm list design: its title (may be empty) and its columns as
    /// field and caption.
    void design(const QString &code, const QString &title, const Columns &columns)
    {
        double key = 1 + db().scalar(QStringLiteral("SELECT COALESCE(MAX(RAPHARNO), 0) FROM YRAPHAR")).toDouble();
        const auto row = [&](const QString &sectip, const QString &caption, const QString &field) {
            db().exec(QStringLiteral("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, SAHA, BOY) "
                                     "VALUES (:N, :RKODU, '01', 'L', :SECTIP, :SADI, :SAHA, 80)"),
                      {{QStringLiteral("N"), key++},
                       {QStringLiteral("RKODU"), code},
                       {QStringLiteral("SECTIP"), sectip},
                       {QStringLiteral("SADI"), caption},
                       {QStringLiteral("SAHA"), field}});
        };
        row(QStringLiteral("M"), title, QString());
        for (const auto &[field, caption] : columns)
            row(QString(), caption, field);
    }

    /// One field's values over the rows, in order; the cursor ends on the
    /// first row.
    static QStringList values(platform::Dataset &rows, const QString &field)
    {
        QStringList result;
        for (rows.first(); !rows.eof(); rows.next())
            result << rows.fieldByName(field).asString();
        rows.first();
        return result;
    }

    /// A record of one row holding `fields` (name, value) as texts, the
    /// caller's dataset of a filter's placeholders.
    void fillRecord(platform::MemoryDataset &record, const QList<std::pair<QString, QString>> &fields)
    {
        for (const auto &field : fields)
            record.addField(field.first, platform::FieldType::Text, 50);
        record.open();
        record.append();
        for (const auto &[name, value] : fields)
            record.fieldByName(name).setValue(value);
        record.post();
    }

    /// The devices TEKNIKT (keyed by SISNO, a device under its USTSISNO) and
    /// the account view TEKNIKT_VIEW over them, whose XCHZ is "0" for a
    /// device in state "P".
    void defineDevices()
    {
        QList<Column> columns;
        for (const char *name : {"SISNO", "KODU", "USTSISNO", "SERINO", "SISTEM", "UKODU", "MARKA", "MOD", "SEMT",
                                 "DURUM", "STOKKOD", "SERINO2"})
            columns << Column{QLatin1String(name), QLatin1Char('V'), 30};
        columns << Column{QStringLiteral("GBITTAR"), QLatin1Char('D'), 8};
        defineTable(QStringLiteral("TEKNIKT"), columns, {QStringLiteral("SISNO")});
        db().exec(QStringLiteral("DROP VIEW IF EXISTS TEKNIKT_VIEW"));
        db().exec(QStringLiteral(
            "CREATE VIEW TEKNIKT_VIEW AS SELECT KODU, SISNO, SERINO, SISTEM, UKODU, MARKA, MOD, SEMT, DURUM, "
            "GBITTAR, STOKKOD, USTSISNO, SERINO2, CASE WHEN DURUM = 'P' THEN '0' ELSE '1' END AS XCHZ FROM TEKNIKT"));
    }

    void device(const QString &sisno, const QString &kodu, const QString &ustsisno, const QString &serino,
                const QString &durum = QString())
    {
        db().exec(QStringLiteral("INSERT INTO TEKNIKT (SISNO, KODU, USTSISNO, SERINO, DURUM) "
                                 "VALUES (:SISNO, :KODU, :UST, :SERINO, :DURUM)"),
                  {{QStringLiteral("SISNO"), sisno},
                   {QStringLiteral("KODU"), kodu},
                   {QStringLiteral("UST"), ustsisno},
                   {QStringLiteral("SERINO"), serino},
                   {QStringLiteral("DURUM"), durum}});
    }

    /// Runs the launcher and `whileOpen` on the list window once it is up; a
    /// window still open after five seconds is closed, failing the test.
    framework::LookupResult launch(const framework::LookupRequest &r,
                                   const std::function<void(framework::Tfu4list &)> &whileOpen)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the list was still open";
            if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                open->reject();
        });
        guard.start(5000);
        QTimer::singleShot(0, qApp, [&] {
            auto *form = dynamic_cast<framework::Tfu4list *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr) << "no list open";
            whileOpen(*form);
        });
        return framework::ListedenSec(session(), r);
    }

    /// A request for `table` returning `fields` (";"-separated).
    static framework::LookupRequest request(const QString &table, const QString &fields)
    {
        framework::LookupRequest r;
        r.table = table;
        r.returnFields = fields.split(QLatin1Char(';'));
        return r;
    }
};

} // namespace vexa::testing
