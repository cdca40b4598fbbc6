/*
 * Keeps one user's menu and action rights in two lists, lets callers change them in memory and
 * saves the difference. A load reads what the views YETKI_FUNC and YETKIH_FUNC give, beside what
 * the groups alone give; edits touch the YETKI fields; the save compares YETKI with YETKIOLD and
 * writes to the tables beneath the views. MenuDoldur comes first, because the edits, the save and
 * the copy work on the code and lists it sets. Save and copy end in a reload, which makes the
 * stored state the new baseline.
 */
#include "core/rights/rightseditormodel.h"

#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSet>
#include <functional>

namespace vexa::core {

using platform::Query;
using platform::SqlCondition;

namespace {

// The SQL texts here and in the views spell these two letters out, so a change of either constant
// has to be made there as well.
const QString Granted = QStringLiteral("E");
const QString Refused = QStringLiteral("H");

// `held` comes from the view side of a left join: null means the view has no row for this right,
// which counts as refused. The content of a non-null value plays no part.
QString viewValue(const QVariant &held)
{
    return held.isNull() ? Refused : Granted;
}

/// What the groups of `kno` give, by key: "H" when one of them refuses, "E"
/// when one grants and none refuses ("E" sorts before "H").
QHash<QString, QString> groupRights(Session &session, const QString &sql, const QString &kno,
                                    const std::function<QString(const Query &)> &key)
{
    QHash<QString, QString> rights;
    Query q(session.DBConn, sql);
    q.bind(QStringLiteral("KNO"), kno).exec();
    while (q.next())
        rights.insert(key(q), q.text(QStringLiteral("GRUPYETKI")));
    return rights;
}

// The separator keeps the two parts apart: without it "AB" + "C" and "A" + "BC" would both give
// the key "ABC" and share one group right.
QString actionKey(const QString &modul, const QString &yetkikodu)
{
    return modul + QChar(0x1f) + yetkikodu;
}

} // namespace

RightsEditorModel::RightsEditorModel(Session &session)
    : m_session(session)
{
}

QList<RightsUser> RightsEditorModel::Kullanicilar()
{
    QList<RightsUser> users;
    Query q(m_session.DBConn, QStringLiteral("SELECT KNO, ADI, KULTIP, KULTIPD, KULTIPW, KULTIPM, AKTIF FROM KULLAN\n"
                                             "WHERE KNO <> '99' ORDER BY KNO"));
    q.exec();
    while (q.next())
        users.append({q.text(QStringLiteral("KNO")), q.text(QStringLiteral("ADI")), q.text(QStringLiteral("KULTIP")),
                      q.text(QStringLiteral("KULTIPD")), q.text(QStringLiteral("KULTIPW")),
                      q.text(QStringLiteral("KULTIPM")), q.text(QStringLiteral("AKTIF"))});
    return users;
}

void RightsEditorModel::MenuDoldur(const QString &kno)
{
    // Vazgec passes m_kno itself, so `kno` can be the same object; the assignment to itself leaves
    // it intact for the loads below.
    m_kno = kno;
    // Both loads append to the lists, so a second load without this clearing would show each entry
    // twice.
    m_menu.clear();
    m_actions.clear();
    m_dirty = false;
    if (kno.isEmpty())
        return;
    loadMenu();
    loadActions();
}

void RightsEditorModel::Vazgec()
{
    MenuDoldur(m_kno);
}

void RightsEditorModel::loadMenu()
{
    // The views merge own and group rights, so the groups' share has to be read separately. A user
    // with an own "E" whose group has "H" ends with YETKI "E" and YETKIGRUP "H".
    const QHash<QString, QString> groups = groupRights(
        m_session,
        QStringLiteral("SELECT GY.MODUL, MAX(GY.YETKI) AS GRUPYETKI FROM KULGRUP G JOIN YETKI GY ON GY.KNO = G.GRUPKOD\n"
                       "WHERE G.KNO = :KNO AND GY.YETKI IN ('E', 'H') GROUP BY GY.MODUL"),
        m_kno, [](const Query &q) { return q.text(QStringLiteral("MODUL")); });
    // The left join keeps entries the user does not hold, and the view's UNION yields a right once
    // per user, so the join does not multiply rows. COALESCE is needed because a comparison with a
    // null MENU_DEFINE is not true and would drop that entry.
    Query q(m_session.DBConn,
            QStringLiteral("SELECT M.ID, M.PARENT_ID, M.MENU_ADI, M.MENU_DEFINE, M.MENU_SIRA, M.MOBILMENU,\n"
                           "F.MENU_DEFINE AS HELD FROM YMENUSYS M\n"
                           "LEFT JOIN YETKI_FUNC F ON F.MENU_DEFINE = M.MENU_DEFINE AND F.KNO = :KNO\n"
                           "WHERE COALESCE(M.MENU_DEFINE, '') <> 'MENU_SEPARATOR' ORDER BY M.MENU_SIRA, M.ID"));
    q.bind(QStringLiteral("KNO"), m_kno).exec();
    while (q.next()) {
        MenuRight row;
        row.ID = q.value(QStringLiteral("ID")).toInt();
        const QVariant parent = q.value(QStringLiteral("PARENT_ID"));
        // toInt() on a null gives 0, which could be taken for an entry with ID 0; -1 keeps a root
        // entry apart.
        row.PARENT_ID = parent.isNull() ? -1 : parent.toInt();
        row.MENU_ADI = q.text(QStringLiteral("MENU_ADI"));
        row.MODUL = q.text(QStringLiteral("MENU_DEFINE"));
        row.MENU_SIRA = q.text(QStringLiteral("MENU_SIRA"));
        row.PRGADI = row.MENU_ADI;
        row.YETKI = viewValue(q.value(QStringLiteral("HELD")));
        // This is the baseline Kaydet compares with, so edits must leave it alone.
        row.YETKIOLD = row.YETKI;
        row.YETKIGRUP = groups.value(row.MODUL);
        row.MOBILMENU = q.text(QStringLiteral("MOBILMENU"));
        m_menu.append(row);
    }
}

void RightsEditorModel::loadActions()
{
    const QHash<QString, QString> groups = groupRights(
        m_session,
        QStringLiteral("SELECT GH.MODUL, GH.YETKIKODU, MAX(GH.YETKI) AS GRUPYETKI FROM KULGRUP G\n"
                       "JOIN YETKIH GH ON GH.KNO = G.GRUPKOD\n"
                       "WHERE G.KNO = :KNO AND GH.YETKI IN ('E', 'H') GROUP BY GH.MODUL, GH.YETKIKODU"),
        m_kno, [](const Query &q) { return actionKey(q.text(QStringLiteral("MODUL")), q.text(QStringLiteral("YETKIKODU"))); });
    // Driven by the catalogue, not by the grants: an action nobody holds is listed too, as
    // refused. The join needs both MODUL and YETKIKODU, since a module can have several actions.
    Query q(m_session.DBConn,
            QStringLiteral("SELECT H.MODUL, H.YETKIKODU, H.ACIKLAMA, F.MODUL AS HELD FROM YETKIHM H\n"
                           "LEFT JOIN YETKIH_FUNC F ON F.MODUL = H.MODUL AND F.YETKIKODU = H.YETKIKODU AND F.KNO = :KNO\n"
                           "ORDER BY H.MODUL, H.YETKIKODU"));
    q.bind(QStringLiteral("KNO"), m_kno).exec();
    while (q.next()) {
        ActionRight row;
        row.MODUL = q.text(QStringLiteral("MODUL"));
        row.YETKIKODU = q.text(QStringLiteral("YETKIKODU"));
        row.ACIKLAMA = q.text(QStringLiteral("ACIKLAMA"));
        row.YETKI = viewValue(q.value(QStringLiteral("HELD")));
        row.YETKIOLD = row.YETKI;
        row.YETKIGRUP = groups.value(actionKey(row.MODUL, row.YETKIKODU));
        m_actions.append(row);
    }
}

int RightsEditorModel::menuIndex(int id) const
{
    for (qsizetype i = 0; i < m_menu.size(); ++i)
        if (m_menu[i].ID == id)
            return int(i);
    return -1;
}

QList<int> RightsEditorModel::actionsOf(const QString &modul) const
{
    QList<int> indexes;
    for (qsizetype i = 0; i < m_actions.size(); ++i)
        if (m_actions[i].MODUL == modul)
            indexes.append(int(i));
    return indexes;
}

// Sets the entry and then the actions of its module, overwriting values set on single actions
// before. `index` is not checked and must come from menuIndex or a loop over m_menu.
void RightsEditorModel::setEntry(int index, const QString &value)
{
    m_menu[index].YETKI = value;
    EkleCikarH(m_menu[index].MODUL, value);
}

// Walks down depth first and sets the entries below `id`, not `id` itself. `visited` ends loops in
// the data: if 1 has parent 2 and 2 has parent 1, a start at 1 sets 2, then finds 1 already
// visited and stops.
void RightsEditorModel::setSubtree(int id, const QString &value, QSet<int> &visited)
{
    visited.insert(id);
    for (qsizetype i = 0; i < m_menu.size(); ++i) {
        if (m_menu[i].PARENT_ID != id || visited.contains(m_menu[i].ID))
            continue;
        setEntry(int(i), value);
        setSubtree(m_menu[i].ID, value, visited);
    }
}

// An unknown `id` changes nothing and leaves the dirty flag alone. As the entries above are not
// touched, granting a child of a refused parent is possible here and is caught by parentError at
// the save.
void RightsEditorModel::EkleCikar(int id, const QString &value)
{
    const int index = menuIndex(id);
    if (index < 0)
        return;
    setEntry(index, value);
    QSet<int> visited;
    setSubtree(id, value, visited);
    m_dirty = true;
}

void RightsEditorModel::EkleCikarH(const QString &modul, const QString &value)
{
    for (int index : actionsOf(modul))
        m_actions[index].YETKI = value;
}

// The new value depends on this entry alone and then goes to the whole subtree, so a mixed subtree
// becomes uniform.
void RightsEditorModel::toggleEntry(int id)
{
    const int index = menuIndex(id);
    if (index >= 0)
        EkleCikar(id, m_menu[index].YETKI == Granted ? Refused : Granted);
}

void RightsEditorModel::toggleAction(int index)
{
    if (index < 0 || index >= m_actions.size())
        return;
    // A reference into the list, so the assignments below change the row itself. The module's menu
    // entry keeps its value.
    QString &value = m_actions[index].YETKI;
    if (value == Granted)
        value = Refused;
    else if (value == Refused)
        value = Granted;
    else
        return;
    m_dirty = true;
}

void RightsEditorModel::yetkiver(const QString &value)
{
    // With no entries loaded there is nothing to set, and the dirty flag stays down.
    if (m_menu.isEmpty())
        return;
    for (MenuRight &row : m_menu)
        row.YETKI = value;
    // Reaches the actions directly, including those whose module has no menu entry, which
    // EkleCikar would not find.
    for (ActionRight &row : m_actions)
        row.YETKI = value;
    m_dirty = true;
}

// Looking one level up is enough: with a refused grandparent, either the parent is refused and
// this row fails, or the parent is granted and fails in its own turn. Entries whose parent is not
// in the list pass.
std::optional<QString> RightsEditorModel::parentError() const
{
    for (const MenuRight &row : m_menu) {
        if (row.YETKI != Granted)
            continue;
        const int parent = menuIndex(row.PARENT_ID);
        if (parent >= 0 && row.PARENT_ID != row.ID && m_menu[parent].YETKI == Refused)
            return QLatin1Char('\'') + row.PRGADI.trimmed() + QStringLiteral("' yetkilendirmesinde hata var. Kayıt Tamamlanamadı.");
    }
    return std::nullopt;
}

bool RightsEditorModel::Kaydet()
{
    // Checked before the transaction opens, so a refusal has nothing to undo.
    if (const std::optional<QString> error = parentError()) {
        UyariGoster(*error);
        return false;
    }
    platform::Database &db = m_session.DBConn;
    // Inserts or updates one own row. The loaded value cannot tell which is needed: "E" may come
    // from a group, and "H" may mean an own refusal or no row at all, hence the count. The text of
    // key.where() is appended directly after the table name or the SET part.
    const auto write = [&db](const QString &table, const SqlCondition &key, const QString &insert,
                             const platform::SqlParams &values, const QString &yetki) {
        if (db.scalar(QLatin1String("SELECT COUNT(*) FROM ") + table + key.where(), key.params()).toInt() == 0) {
            db.exec(insert, values);
            return;
        }
        platform::SqlParams params = key.params();
        params.append({QStringLiteral("NEWYETKI"), yetki});
        db.exec(QLatin1String("UPDATE ") + table + QStringLiteral(" SET YETKI = :NEWYETKI") + key.where(), params);
    };
    platform::Transaction tx(db);
    // Unchanged rows are skipped for more than speed: writing them would turn rights held through
    // a group into own rows, which then overrule the group. Example: a group grants a module, the
    // user has no row and the entry is set to "H"; the count is 0, and the inserted "H" takes the
    // right away from this user alone.
    for (const MenuRight &row : std::as_const(m_menu)) {
        if (row.YETKI == row.YETKIOLD)
            continue;
        write(QStringLiteral("YETKI"),
              SqlCondition::equals(QStringLiteral("KNO"), m_kno) && SqlCondition::equals(QStringLiteral("MODUL"), row.MODUL),
              QStringLiteral("INSERT INTO YETKI (KNO, MODUL, PRGADI, YETKI) VALUES (:KNO, :MODUL, :PRGADI, :YETKI)"),
              {{QStringLiteral("KNO"), m_kno},
               {QStringLiteral("MODUL"), row.MODUL},
               {QStringLiteral("PRGADI"), row.PRGADI},
               {QStringLiteral("YETKI"), row.YETKI}},
              row.YETKI);
    }
    // The same for actions, with YETKIKODU in the key as well; MODUL alone would hit all actions
    // of the module.
    for (const ActionRight &row : std::as_const(m_actions)) {
        if (row.YETKI == row.YETKIOLD)
            continue;
        write(QStringLiteral("YETKIH"),
              SqlCondition::equals(QStringLiteral("KNO"), m_kno) && SqlCondition::equals(QStringLiteral("MODUL"), row.MODUL)
                  && SqlCondition::equals(QStringLiteral("YETKIKODU"), row.YETKIKODU),
              QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, ACIKLAMA, YETKI)\n"
                             "VALUES (:KNO, :MODUL, :YETKIKODU, :ACIKLAMA, :YETKI)"),
              {{QStringLiteral("KNO"), m_kno},
               {QStringLiteral("MODUL"), row.MODUL},
               {QStringLiteral("YETKIKODU"), row.YETKIKODU},
               {QStringLiteral("ACIKLAMA"), row.ACIKLAMA},
               {QStringLiteral("YETKI"), row.YETKI}},
              row.YETKI);
    }
    tx.commit();
    // Reads the views after the commit, so YETKIOLD matches the tables again and the dirty flag is
    // cleared.
    Vazgec();
    return true;
}

// On "no" the result is true and the edits stay in the lists until the next load, so a caller that
// goes on has to load a user or call Vazgec.
bool RightsEditorModel::degisiklikSor()
{
    if (!m_dirty)
        return true;
    if (MesajGoster(QStringLiteral("Kullanıcı yetkilerinde değişiklik yapılmış.\r\n\r\nKayıt etmek istiyor musunuz?"),
                    QStringLiteral("Uyarı"), MesajTipi::EvetHayir)
        != mesajSonucu::Evet)
        return true;
    return Kaydet();
}

bool RightsEditorModel::kopyalamaSor() const
{
    // The test for a current user stands first, so without one no question appears.
    return !m_kno.isEmpty()
        && MesajGoster(QStringLiteral("Aktif kullanıcıya seçilecek kullanıcının yetkileri kopyalanır.\r\n"
                                      "İşlem tamamlandığında otomatik kaydedilecek ve işlem geri alınamayacaktır.\r\n"
                                      "Devam etmek istediğinize emin misiniz"),
                       QStringLiteral("Uyarı"), MesajTipi::EvetHayir)
        == mesajSonucu::Evet;
}

SqlCondition RightsEditorModel::kopyaKaynaklari() const
{
    return !SqlCondition::equals(QStringLiteral("KNO"), AdministratorUser) && !SqlCondition::equals(QStringLiteral("KNO"), m_kno);
}

// `source` must differ from m_kno, since the deletes would take the very rows the inserts read;
// kopyaKaynaklari leaves that code out.
void RightsEditorModel::YetkiKopyala(const QString &source)
{
    if (m_dirty)
        Vazgec();
    platform::Database &db = m_session.DBConn;
    const platform::SqlParams target{{QStringLiteral("TARGET"), m_kno}};
    const platform::SqlParams both{{QStringLiteral("TARGET"), m_kno}, {QStringLiteral("SOURCE"), source}};
    platform::Transaction tx(db);
    // The deletes go first, so the target keeps no own row that `source` lacks, and the copied
    // rows meet no old ones.
    db.exec(QStringLiteral("DELETE FROM YETKI WHERE KNO = :TARGET"), target);
    db.exec(QStringLiteral("DELETE FROM YETKIH WHERE KNO = :TARGET"), target);
    // Copies from the table and not from the view, so the "H" rows come along; the view holds
    // grants alone.
    db.exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, PRGADI, YETKI)\n"
                           "SELECT :TARGET, MODUL, PRGADI, YETKI FROM YETKI WHERE KNO = :SOURCE"),
            both);
    db.exec(QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, ACIKLAMA, YETKI)\n"
                           "SELECT :TARGET, MODUL, YETKIKODU, ACIKLAMA, YETKI FROM YETKIH WHERE KNO = :SOURCE"),
            both);
    tx.commit();
    Vazgec();
    UyariGoster(QStringLiteral("Yetki kopyalama işlemi tamamlanmıştır"));
}

} // namespace vexa::core
