/*
 * Prepares a small, fixed set of menu entries, actions, users and groups in the test database,
 * with helpers to add rights and read them back. SetUp empties six tables and fills in the menu,
 * the catalogue and the accounts but stores no rights, so a test adds its own with stored(),
 * storedAction() and member() before the code under test loads them. rows() then reads the tables
 * directly, without going through that code.
 */
#pragma once

#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

namespace vexa::testing {

/// A menu A > B > C beside D, with a separator under A, and a catalogue of
/// actions for each module; users "7", "8" and "99", groups "G1" and "G2".
class RightsFixture : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base class ends only its own SetUp, so this one has to stop by itself
        // before it touches the database.
        if (IsSkipped())
            return;
        for (const char *table : {"YMENUSYS", "YETKIHM", "YETKI", "YETKIH", "KULGRUP", "KULLAN"})
            db().exec(QLatin1String("DELETE FROM ") + QLatin1String(table));
        // Each MENU_SIRA starts with that of its parent, so sorting by it puts a child below its
        // parent. The blanks around B and C show whether names are trimmed. The separator takes id
        // 4, so D has id 5 although it is the fourth real entry.
        menu(1, -1, "01", "A", "M_A");
        menu(2, 1, "0101", " B ", "M_B");
        menu(3, 2, "010101", "C  ", "M_C");
        menu(4, 1, "0102", "-", "MENU_SEPARATOR");
        menu(5, -1, "02", "D", "M_D");
        // The first element spells out std::pair to give the list a type for the bare braces after
        // it. INS of M_B goes in before DEL, so a sorted result cannot come from the insert order.
        for (const auto &[modul, action] : {std::pair{"M_A", "INS"}, {"M_B", "INS"}, {"M_B", "DEL"}, {"M_C", "UPD"}, {"M_D", "INS"}})
            db().exec(QStringLiteral("INSERT INTO YETKIHM (MODUL, YETKIKODU, ACIKLAMA) VALUES (:M, :Y, :A)"),
                      {{QStringLiteral("M"), QString::fromLatin1(modul)},
                       {QStringLiteral("Y"), QString::fromLatin1(action)},
                       {QStringLiteral("A"), QString(QString::fromLatin1(modul) + QLatin1Char(' ') + QString::fromLatin1(action))}});
        for (const char *kno : {"7", "8", "99"})
            user(kno, "K");
        user("G1", "G", "H");
        user("G2", "G", "H");
    }

    void menu(int id, int parent, const char *sira, const char *name, const char *define)
    {
        db().exec(QStringLiteral("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE) VALUES (:I, :P, :S, :N, :D)"),
                  {{QStringLiteral("I"), id},
                   {QStringLiteral("P"), parent},
                   {QStringLiteral("S"), QString::fromLatin1(sira)},
                   {QStringLiteral("N"), QString::fromLatin1(name)},
                   {QStringLiteral("D"), QString::fromLatin1(define)}});
    }

    void user(const char *kno, const char *kind, const char *desktop = "E", const char *active = "E")
    {
        db().exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI, KULTIP, KULTIPD, AKTIF) VALUES (:K, :A, :T, :D, :E)"),
                  {{QStringLiteral("K"), QString::fromLatin1(kno)},
                   {QStringLiteral("A"), QString(QStringLiteral("Ad ") + QString::fromLatin1(kno))},
                   {QStringLiteral("T"), QString::fromLatin1(kind)},
                   {QStringLiteral("D"), QString::fromLatin1(desktop)},
                   {QStringLiteral("E"), QString::fromLatin1(active)}});
    }

    void stored(const char *kno, const char *modul, const char *yetki)
    {
        db().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, PRGADI, YETKI) VALUES (:K, :M, :M, :Y)"),
                  {{QStringLiteral("K"), QString::fromLatin1(kno)},
                   {QStringLiteral("M"), QString::fromLatin1(modul)},
                   {QStringLiteral("Y"), QString::fromLatin1(yetki)}});
    }

    void storedAction(const char *kno, const char *modul, const char *action, const char *yetki)
    {
        db().exec(QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, ACIKLAMA, YETKI) VALUES (:K, :M, :A, :A, :Y)"),
                  {{QStringLiteral("K"), QString::fromLatin1(kno)},
                   {QStringLiteral("M"), QString::fromLatin1(modul)},
                   {QStringLiteral("A"), QString::fromLatin1(action)},
                   {QStringLiteral("Y"), QString::fromLatin1(yetki)}});
    }

    // GRUPKOD holds the KNO of a group, so the rights of a group are stored with stored() and
    // storedAction() just like those of a user.
    void member(const char *group, const char *kno)
    {
        db().exec(QStringLiteral("INSERT INTO KULGRUP (GRUPKOD, KNO) VALUES (:G, :K)"),
                  {{QStringLiteral("G"), QString::fromLatin1(group)}, {QStringLiteral("K"), QString::fromLatin1(kno)}});
    }

    /// The stored rows of a user as "MODUL=YETKI" and "MODUL.YETKIKODU=YETKI", sorted.
    QStringList rows(const QString &kno)
    {
        QStringList found;
        platform::Query q(db(), QStringLiteral("SELECT MODUL, YETKI FROM YETKI WHERE KNO = :K"));
        q.bind(QStringLiteral("K"), kno).exec();
        while (q.next())
            found << q.text(QStringLiteral("MODUL")) + QLatin1Char('=') + q.text(QStringLiteral("YETKI"));
        platform::Query h(db(), QStringLiteral("SELECT MODUL, YETKIKODU, YETKI FROM YETKIH WHERE KNO = :K"));
        h.bind(QStringLiteral("K"), kno).exec();
        while (h.next())
            found << h.text(QStringLiteral("MODUL")) + QLatin1Char('.') + h.text(QStringLiteral("YETKIKODU")) + QLatin1Char('=')
                    + h.text(QStringLiteral("YETKI"));
        // Sorting makes the result independent of the order the database returns. '.' sorts before
        // '=', so M_A.INS=E stands before M_A=E.
        found.sort();
        return found;
    }

    /// A server rule refusing the insert of a right on M_C.
    void refuseInsertOfC()
    {
        // PostgreSQL needs a function behind the trigger, and RETURN NEW lets the other rows
        // through. In SQLite, ABORT undoes the failing insert alone, so rows written earlier in a
        // transaction go away only if the caller rolls back. Updates of an existing M_C row are
        // not refused.
        if (isPostgres()) {
            db().exec(QStringLiteral("CREATE FUNCTION YETKI_ARIZA() RETURNS trigger LANGUAGE plpgsql AS "
                                     "$$ BEGIN IF NEW.MODUL = 'M_C' THEN RAISE EXCEPTION 'ariza'; END IF; RETURN NEW; END $$"));
            db().exec(QStringLiteral("CREATE TRIGGER YETKI_ARIZA BEFORE INSERT ON YETKI FOR EACH ROW EXECUTE FUNCTION YETKI_ARIZA()"));
        } else {
            db().exec(QStringLiteral("CREATE TRIGGER YETKI_ARIZA BEFORE INSERT ON YETKI WHEN NEW.MODUL = 'M_C' "
                                     "BEGIN SELECT RAISE(ABORT, 'ariza'); END"));
        }
    }
};

} // namespace vexa::testing
