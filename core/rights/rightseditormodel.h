#pragma once

#include "platform/db/sqlcondition.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace vexa::core {

class Session;

/// A user or group the editor lists (every KULLAN row but "99").
struct RightsUser
{
    QString KNO;
    QString ADI;
    QString KULTIP;
    QString KULTIPD;
    QString KULTIPW;
    QString KULTIPM;
    QString AKTIF;

    bool isGroup() const { return KULTIP != QLatin1String("K"); }
    bool isActive() const { return AKTIF != QLatin1String("H"); }
};

/// One YMENUSYS entry as the selected user holds it. YETKI is what the right
/// views give now ("E" / "H"), YETKIOLD what they gave at the load, YETKIGRUP
/// what the user's groups give ("E", "H", empty when no group has a row).
struct MenuRight
{
    int ID = 0;
    int PARENT_ID = -1;
    QString MENU_ADI;
    QString MODUL;
    QString MENU_SIRA;
    QString PRGADI;
    QString YETKI;
    QString YETKIGRUP;
    QString YETKIOLD;
    QString MOBILMENU;

    /// The tree's node image: 0 granted, 1 refused.
    int YETKI2() const { return YETKI == QLatin1String("E") ? 0 : 1; }
};

/// One action of the catalogue YETKIHM as the selected user holds it.
struct ActionRight
{
    QString MODUL;
    QString YETKIKODU;
    QString ACIKLAMA;
    QString YETKI;
    QString YETKIGRUP;
    QString YETKIOLD;
};

/// The rights editor without its window: the menu and action rights of one
/// user or group as the right views YETKI_FUNC / YETKIH_FUNC give them, the
/// changes made to them, and their save, which writes the user's own YETKI
/// and YETKIH rows that now differ from the load. Saving and copying are one
/// transaction each. Questions and warnings go through the message service.
class RightsEditorModel
{
public:
    explicit RightsEditorModel(Session &session);

    /// Every user and group but the administrator, by code.
    QList<RightsUser> Kullanicilar();

    /// Loads the rights of `kno` (an empty code loads nothing) and clears the
    /// changes.
    void MenuDoldur(const QString &kno);
    /// Loads the current user again, dropping the changes ("&Vazgeç").
    void Vazgec();

    const QString &kno() const { return m_kno; }
    const QList<MenuRight> &menuRows() const { return m_menu; }
    const QList<ActionRight> &actionRows() const { return m_actions; }
    /// The index of the entry `id` in menuRows(), or -1.
    int menuIndex(int id) const;
    /// The indexes in actionRows() of the actions of module `modul`.
    QList<int> actionsOf(const QString &modul) const;

    /// Sets entry `id`, every entry beneath it and all actions of their
    /// modules to `value`; the entries above stay as they are.
    void EkleCikar(int id, const QString &value);
    /// Sets every action of module `modul` to `value`.
    void EkleCikarH(const QString &modul, const QString &value);
    /// Space on a tree entry: grants it (and its subtree) unless granted,
    /// refuses it otherwise.
    void toggleEntry(int id);
    /// Space on an action: "E" and "H" swap, any other value stays.
    void toggleAction(int index);
    /// "Tümüne Evet" / "Tümüne Hayır": every entry and action to `value`.
    void yetkiver(const QString &value);

    /// Changed since the load ("&Kaydet" and "&Vazgeç" enabled).
    bool isDirty() const { return m_dirty; }

    /// The parent check: the refusal of the first granted entry whose parent
    /// entry is refused, or none.
    std::optional<QString> parentError() const;
    /// The parent check, then the changed rows, one transaction; reloads
    /// afterwards. False, with the warning shown and nothing written, when
    /// the check refuses. A database error leaves the tables and the changes
    /// as they were.
    bool Kaydet();
    /// With unsaved changes asks whether to save them and saves on yes; false
    /// when the save was refused, so the caller keeps the current user.
    bool degisiklikSor();

    /// Asks whether to replace the current user's rights with another's;
    /// false without a current user or when the answer is no.
    bool kopyalamaSor() const;
    /// The users a copy may take rights from: all but "99" and the target.
    platform::SqlCondition kopyaKaynaklari() const;
    /// Replaces the current user's own rows by those of `source` (only its
    /// own rows, not what it has through groups), one transaction, drops the
    /// unsaved changes, reloads and reports the end.
    void YetkiKopyala(const QString &source);

private:
    void setEntry(int index, const QString &value);
    void setSubtree(int id, const QString &value, QSet<int> &visited);
    void loadMenu();
    void loadActions();

    Session &m_session;
    QString m_kno;
    QList<MenuRight> m_menu;
    QList<ActionRight> m_actions;
    bool m_dirty = false;
};

} // namespace vexa::core
