/*
 * Turns a menu code into the action behind it. A code is looked up in four places: the window
 * codes, the registered actions, the menu entries and the firm's menu table; the table's row also
 * supplies the right to check and can veto the code. Closing the program and showing the main form
 * bypass every check. Any other code must pass the row and right checks, then either brings
 * forward a window it opened earlier or runs. Windows that appear during the run are tagged with
 * the code, and the next call relies on that tag to find them.
 */
#include "shell/dispatcher/menudispatcher.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "core/users/personnel.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "framework/forms/formclasses.h"
#include "shell/dispatcher/menuactions.h"
#include "shell/dispatcher/windowcodes.h"

#include <QStringList>
#include <QWidget>
#include <optional>

namespace vexa::shell {

MenuWindow::~MenuWindow() = default;

namespace {

/// What the dispatcher reads of a code's row of the firm's menu.
struct MenuRow
{
    // Taken from MENU_DEFINE and handed to MenuYetkisi; a code without a row is checked with an
    // empty string instead.
    QString rightCode;
    /// A row the rights editor shows but no menu offers.
    bool rightsOnly = false;
    /// A menu group or a separator line: the menu opens it, no code runs.
    bool noEntry = false;
};

/// The firm's menu row of `code`, compared exactly.
std::optional<MenuRow> menuRow(core::Session &session, const QString &code)
{
    // The subquery counts the rows that name this one as parent, so a group is recognised by
    // having children. ORDER BY ID makes the lowest ID win when several rows carry exactly the
    // same code.
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT MENU_SIRA, MENU_DEFINE, YTKONLY, (SELECT COUNT(*) FROM YMENUSYS C "
                                     "WHERE C.PARENT_ID = M.ID) AS ALTSATIR FROM YMENUSYS M "
                                     "WHERE MENU_SIRA = :MENU_SIRA ORDER BY ID"));
    q.bind(QStringLiteral("MENU_SIRA"), code).exec();
    while (q.next()) {
        // The collation of the column may ignore case; a code may not.
        if (q.text(QStringLiteral("MENU_SIRA")) != code)
            continue;
        const QString right = q.text(QStringLiteral("MENU_DEFINE"));
        // Either test alone sets a flag: a row with three children has ALTSATIR 3 and becomes
        // noEntry whatever its MENU_DEFINE says.
        return MenuRow{right, q.text(QStringLiteral("YTKONLY")) == QLatin1String("E") || right == QLatin1String("M_YTK"),
                       q.value(QStringLiteral("ALTSATIR")).toInt() > 0 || right == QLatin1String("MENU_SEPARATOR")};
    }
    // No row is not a refusal by itself; the dispatcher still accepts the code if another source
    // knows it.
    return std::nullopt;
}

/// The property that names the menu code which opened a window.
constexpr const char *OpenedByCode = "vexaMenuCode";

// Accepts nullptr, the result for a code that is no window code. GnlApp and GunlukKasaRap yield
// false and so go through the same checks as other codes.
bool alwaysAllowed(const WindowCode *code)
{
    return code && (code->action == WindowAction::Close || code->action == WindowAction::FormShow);
}

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Translates an entry into the call its opener receives. Extras collect one value per argument,
// while Condition and OwnPersonnel both assign csorgu, so the later of the two in the argument
// order replaces the earlier.
core::OpenerCall openerCall(core::Session &session, MenuWindow &window, const core::MenuEntry &entry)
{
    core::OpenerCall call{.session = session,
                          .lsorgu = (entry.flags & core::MenuEntry::Query) != 0,
                          .lyeni = (entry.flags & core::MenuEntry::New) != 0,
                          .csorgu = {},
                          .cActivePage = {},
                          .sender = entry.flags & core::MenuEntry::Sender ? window.senderForm() : nullptr,
                          .extras = {}};
    // The break of a None argument leaves only the switch, so arguments after an unused slot are
    // still read.
    for (const core::MenuArgument &argument : entry.arguments) {
        const QString name = utf8(argument.name);
        switch (argument.kind) {
        case core::MenuArgument::Kind::None:
            break;
        case core::MenuArgument::Kind::Flag:
            call.extras.insert(name, true);
            break;
        case core::MenuArgument::Kind::Text:
            call.extras.insert(name, utf8(argument.text));
            break;
        case core::MenuArgument::Kind::Number:
            call.extras.insert(name, argument.number);
            break;
        case core::MenuArgument::Kind::WorkingDate:
            call.extras.insert(name, session.Bugun);
            break;
        case core::MenuArgument::Kind::OneEmptyEntry:
            // The list has size 1, which an opener can tell apart from an empty list.
            call.extras.insert(name, QStringList{QString()});
            break;
        case core::MenuArgument::Kind::Condition:
            call.csorgu = platform::SqlCondition(utf8(argument.text));
            break;
        case core::MenuArgument::Kind::OwnPersonnel: {
            // A user without a personnel card compares with an empty text,
            // not with NULL, which no row would equal.
            QString own = core::PersKoduAl(session);
            if (own.isNull())
                own = QStringLiteral("");
            call.csorgu = platform::SqlCondition::equals(name, own)
                          || platform::SqlCondition::equals(utf8(argument.text), own);
            break;
        }
        }
    }
    return call;
}

// Reached from two places in dispatchMenuCode: before the checks for the always allowed actions,
// after them for the others. An action without a case here does nothing.
void runWindowAction(MenuWindow &window, const WindowCode &code)
{
    switch (code.action) {
    case WindowAction::Close:
        window.closeProgram();
        break;
    case WindowAction::FormShow:
        window.FormShow();
        break;
    case WindowAction::GnlApp:
        window.gnlApp(utf8(code.cApp));
        break;
    case WindowAction::GunlukKasaRap:
        window.gunluk_kasa_rap();
        break;
    }
}

void perform(core::Session &session, MenuWindow &window, const core::MenuEntry &entry)
{
    const core::FormOpeners &openers = session.registry().part<core::FormOpeners>();
    switch (entry.kind) {
    case core::MenuEntry::Kind::Opener:
        openers.open(utf8(entry.target), openerCall(session, window, entry));
        break;
    case core::MenuEntry::Kind::Report: {
        // A report ignores the entry's flags and arguments: filter, new record and sender stay
        // off, and only the report code and right code travel, as extras of the one shared report
        // opener.
        const core::OpenerCall call{.session = session,
                                    .lsorgu = false,
                                    .lyeni = false,
                                    .csorgu = {},
                                    .cActivePage = {},
                                    .sender = nullptr,
                                    .extras = {{QStringLiteral("cRKodu"), utf8(entry.target)},
                                               {QStringLiteral("cModul"), utf8(entry.module)}}};
        openers.open(QLatin1String(ReportOpener), call);
        break;
    }
    case core::MenuEntry::Kind::FormClass:
        framework::FormSinifAc(session, utf8(entry.target),
                               entry.flags & core::MenuEntry::Modal ? framework::FormModality::Modal
                                                                    : framework::FormModality::Modeless);
        break;
    }
}

} // namespace

void dispatchMenuCode(core::Session &session, MenuWindow &window, const QString &code)
{
    // Looked up before anything else, so that closing and showing the form need neither a menu row
    // nor a right.
    const WindowCode *windowCode = findWindowCode(code);
    if (alwaysAllowed(windowCode)) {
        runWindowAction(window, *windowCode);
        return;
    }
    const MenuActions &actions = session.registry().part<MenuActions>();
    const bool registered = actions.hasAction(code);
    const core::MenuEntry *entry = session.registry().part<core::MenuEntries>().find(code);
    const std::optional<MenuRow> row = menuRow(session, code);
    // One source is enough to know a code, but a rights-only, group or separator row stops it even
    // when an action is registered for it.
    if ((!registered && !windowCode && !entry && !row) || (row && (row->rightsOnly || row->noEntry)))
        throw platform::Abort();
    // The right is checked before the search for open windows, so a user who lacks it cannot bring
    // forward a window opened earlier either.
    if (!core::MenuYetkisi(session, row ? row->rightCode : QString(), core::Notify::Show))
        throw platform::Abort();
    // This list is taken before the action runs and serves twice: to find an earlier window of the
    // code and, afterwards, to tell new windows from old ones.
    const QList<QWidget *> before = window.openWindows();
    for (QWidget *open : before) {
        if (open->property(OpenedByCode).toString() == code) {
            window.bringForward(open);
            return;
        }
    }
    // The order decides when several sources know the code: a registered action wins over a window
    // code, and that over a menu entry. The last branch is left for a code known only by its menu
    // row.
    if (registered)
        actions.dispatch({session, code, window.senderForm()});
    else if (windowCode)
        runWindowAction(window, *windowCode);
    else if (entry)
        perform(session, window, *entry);
    else
        core::notYetAvailable();
    // If the action opens two windows, both get the code, and the next call brings forward
    // whichever is listed first. A window that was already open keeps its earlier tag, and an
    // exception from the action skips the tagging.
    for (QWidget *open : window.openWindows())
        if (!before.contains(open))
            open->setProperty(OpenedByCode, code);
}

} // namespace vexa::shell
