#include "shell/dispatcher/menudispatcher.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "core/users/personnel.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "framework/forms/formclasses.h"
#include "shell/dispatcher/menuactions.h"
#include "shell/dispatcher/menucodes.h"

#include <QStringList>
#include <QWidget>
#include <optional>

namespace vexa::shell {

MenuWindow::~MenuWindow() = default;

namespace {

/// What the dispatcher reads of a code's row of the firm's menu.
struct MenuRow
{
    QString rightCode;
    /// A row the rights editor shows but no menu offers.
    bool rightsOnly = false;
    /// A menu group or a separator line: the menu opens it, no code runs.
    bool noEntry = false;
};

/// The firm's menu row of `code`, compared exactly.
std::optional<MenuRow> menuRow(core::Session &session, const QString &code)
{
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
        return MenuRow{right, q.text(QStringLiteral("YTKONLY")) == QLatin1String("E") || right == QLatin1String("M_YTK"),
                       q.value(QStringLiteral("ALTSATIR")).toInt() > 0 || right == QLatin1String("MENU_SEPARATOR")};
    }
    return std::nullopt;
}

bool alwaysAllowed(const MenuCode *entry)
{
    return entry && entry->kind == MenuActionKind::Window
           && (entry->window == WindowAction::Close || entry->window == WindowAction::FormShow);
}

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

core::OpenerCall openerCall(core::Session &session, MenuWindow &window, const MenuCode &entry)
{
    core::OpenerCall call{.session = session,
                          .lsorgu = (entry.flags & MenuCode::Query) != 0,
                          .lyeni = (entry.flags & MenuCode::New) != 0,
                          .csorgu = {},
                          .cActivePage = {},
                          .sender = entry.flags & MenuCode::Sender ? window.senderForm() : nullptr,
                          .extras = {}};
    for (const MenuArgument &argument : entry.arguments) {
        const QString name = utf8(argument.name);
        switch (argument.kind) {
        case MenuArgument::Kind::None:
            break;
        case MenuArgument::Kind::Flag:
            call.extras.insert(name, true);
            break;
        case MenuArgument::Kind::Text:
            call.extras.insert(name, utf8(argument.text));
            break;
        case MenuArgument::Kind::Number:
            call.extras.insert(name, argument.number);
            break;
        case MenuArgument::Kind::WorkingDate:
            call.extras.insert(name, session.Bugun);
            break;
        case MenuArgument::Kind::OneEmptyEntry:
            call.extras.insert(name, QStringList{QString()});
            break;
        case MenuArgument::Kind::Condition:
            call.csorgu = platform::SqlCondition(utf8(argument.text));
            break;
        case MenuArgument::Kind::OwnPersonnel: {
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

QString textArgument(const MenuCode &entry, const char *name)
{
    for (const MenuArgument &argument : entry.arguments)
        if (argument.kind == MenuArgument::Kind::Text && qstrcmp(argument.name, name) == 0)
            return utf8(argument.text);
    return {};
}

void runWindowAction(MenuWindow &window, const MenuCode &entry)
{
    switch (entry.window) {
    case WindowAction::None:
        break;
    case WindowAction::Close:
        window.closeProgram();
        break;
    case WindowAction::FormShow:
        window.FormShow();
        break;
    case WindowAction::GnlApp:
        window.gnlApp(textArgument(entry, "cApp"));
        break;
    case WindowAction::GunlukKasaRap:
        window.gunluk_kasa_rap();
        break;
    }
}

void perform(core::Session &session, MenuWindow &window, const MenuCode &entry)
{
    const core::FormOpeners &openers = session.registry().part<core::FormOpeners>();
    switch (entry.kind) {
    case MenuActionKind::Opener:
        openers.open(utf8(entry.target), openerCall(session, window, entry));
        break;
    case MenuActionKind::Report: {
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
    case MenuActionKind::FormClass:
        framework::FormSinifAc(session, utf8(entry.target),
                               entry.flags & MenuCode::Modal ? framework::FormModality::Modal
                                                             : framework::FormModality::Modeless);
        break;
    case MenuActionKind::Window:
        runWindowAction(window, entry);
        break;
    }
}

} // namespace

void dispatchMenuCode(core::Session &session, MenuWindow &window, const QString &code)
{
    const MenuCode *entry = findMenuCode(code);
    if (alwaysAllowed(entry)) {
        runWindowAction(window, *entry);
        return;
    }
    const MenuActions &actions = session.registry().part<MenuActions>();
    const bool registered = actions.hasAction(code);
    const std::optional<MenuRow> row = menuRow(session, code);
    if ((!registered && !entry && !row) || (row && (row->rightsOnly || row->noEntry)))
        throw platform::Abort();
    if (!core::MenuYetkisi(session, row ? row->rightCode : QString(), core::Notify::Show))
        throw platform::Abort();
    if (registered)
        actions.dispatch({session, code, window.senderForm()});
    else if (entry)
        perform(session, window, *entry);
    else
        core::notYetAvailable();
}

} // namespace vexa::shell
