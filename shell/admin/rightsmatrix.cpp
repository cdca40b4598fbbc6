/*
 * Collects who holds which right as a sparse list of cells and writes that list out as a workbook.
 * MatrixBuilder reads the menu, the held rights, the users and the action catalogue up front and
 * then walks the menu in memory, so no query runs per row or per user. fillSheet turns the sparse
 * cells back into a full grid, because the bordered block needs its blank cells written too.
 * YetkiMatrisiAc runs both steps and turns a std::exception from either into a log line and a
 * message.
 */
#include "shell/admin/rightsmatrix.h"

#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/desktop/desktoproutines.h"
#include "platform/db/query.h"
#include "shell/shellmessages.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QtDebug>
#include <algorithm>
#include <stdexcept>
#include <xlsxwriter.h>

namespace vexa::shell {

using platform::Query;

namespace {

const QString Mark = QStringLiteral("X");

struct MenuEntry
{
    int id;
    QString name;
    QString code;
    int depth;
};

// Joins the parts of a right's key. Without a separator, user "1" with code "2A" and user "12"
// with code "A" would both give "12A".
QChar separator()
{
    return QChar(0x1f);
}

/// The menu entries by parent, each level in menu order; separators and
/// "-" rows are left out with everything beneath them.
QHash<int, QList<MenuEntry>> menuByParent(core::Session &session)
{
    QHash<int, QList<MenuEntry>> children;
    // COALESCE keeps rows whose name or define is NULL; a bare comparison with NULL is not true in
    // SQL and would drop them.
    Query q(session.DBConn, QStringLiteral("SELECT ID, PARENT_ID, MENU_ADI, MENU_DEFINE, MENU_SIRA FROM YMENUSYS\n"
                                           "WHERE COALESCE(MENU_ADI, '') <> '-' AND COALESCE(MENU_DEFINE, '') <> 'MENU_SEPARATOR'\n"
                                           "ORDER BY MENU_SIRA, ID"));
    q.exec();
    while (q.next()) {
        const QVariant parent = q.value(QStringLiteral("PARENT_ID"));
        // A NULL parent is filed under -1, the key build() starts from. The depth is half the
        // length of MENU_SIRA, two characters per level: "010203" gives 3.
        children[parent.isNull() ? -1 : parent.toInt()].append(
            {q.value(QStringLiteral("ID")).toInt(), q.text(QStringLiteral("MENU_ADI")), q.text(QStringLiteral("MENU_DEFINE")),
             int(q.text(QStringLiteral("MENU_SIRA")).trimmed().size() / 2)});
    }
    return children;
}

/// What the right views give every user, as "KNO␟code" (and "KNO␟module␟action").
QSet<QString> heldRights(core::Session &session)
{
    // Both kinds of key share one set: a menu right has one separator and an action right has two.
    QSet<QString> held;
    Query menu(session.DBConn, QStringLiteral("SELECT KNO, MENU_DEFINE FROM YETKI_FUNC"));
    menu.exec();
    while (menu.next())
        held.insert(menu.text(QStringLiteral("KNO")) + separator() + menu.text(QStringLiteral("MENU_DEFINE")));
    Query actions(session.DBConn, QStringLiteral("SELECT KNO, MODUL, YETKIKODU FROM YETKIH_FUNC"));
    actions.exec();
    while (actions.next())
        held.insert(actions.text(QStringLiteral("KNO")) + separator() + actions.text(QStringLiteral("MODUL")) + separator()
                    + actions.text(QStringLiteral("YETKIKODU")));
    return held;
}

// Good for one build() only, which moves the finished matrix out. The constructor already writes
// row 0, the user codes, so the menu rows follow beneath it.
class MatrixBuilder
{
public:
    explicit MatrixBuilder(core::Session &session)
        : m_children(menuByParent(session))
        , m_held(heldRights(session))
    {
        Query users(session.DBConn, QStringLiteral("SELECT KNO FROM KULLAN\n"
                                                   "WHERE COALESCE(KULTIPD, 'H') = 'E' AND COALESCE(AKTIF, 'H') = 'E' ORDER BY KNO"));
        users.exec();
        while (users.next()) {
            m_users.append(users.text(QStringLiteral("KNO")));
            // The user is already appended, hence the - 1: the first one lands in column 4, which
            // is E. addRow uses the same index for the marks.
            put(0, RightsMatrix::FirstUserColumn + int(m_users.size()) - 1, m_users.last());
        }
        Query catalogue(session.DBConn, QStringLiteral("SELECT MODUL, YETKIKODU, ACIKLAMA FROM YETKIHM ORDER BY MODUL, YETKIKODU"));
        catalogue.exec();
        while (catalogue.next())
            m_actions[catalogue.text(QStringLiteral("MODUL"))].append(
                {catalogue.text(QStringLiteral("YETKIKODU")), catalogue.text(QStringLiteral("ACIKLAMA"))});
    }

    RightsMatrix build()
    {
        // One set serves the whole walk, so an ID met again, through a loop of parents or a
        // repeated row, adds no second row and cannot recurse without end.
        QSet<int> visited;
        addChildren(-1, visited);
        return std::move(m_matrix);
    }

private:
    // Every cell must go through here, since fillSheet sizes its grid by lastRow and lastColumn.
    void put(int row, int column, const QString &text)
    {
        m_matrix.cells.append({row, column, text});
        m_matrix.lastRow = std::max(m_matrix.lastRow, row);
        m_matrix.lastColumn = std::max(m_matrix.lastColumn, column);
    }

    /// A row with `text` at `column` and the marks of those who hold `right`.
    void addRow(int column, const QString &text, const QString &right)
    {
        // Counted up before the row is written, so the first menu entry takes row 1 and row 0
        // stays with the user codes.
        ++m_row;
        put(m_row, column, text);
        for (qsizetype i = 0; i < m_users.size(); ++i)
            if (m_users[i] == core::AdministratorUser || m_held.contains(m_users[i] + separator() + right))
                put(m_row, RightsMatrix::FirstUserColumn + int(i), Mark);
    }

    void addChildren(int parent, QSet<int> &visited)
    {
        for (const MenuEntry &entry : m_children.value(parent)) {
            if (visited.contains(entry.id))
                continue;
            visited.insert(entry.id);
            // Depths 0 and 1 both give column 0, so the column is never negative; depth 3 gives
            // column 2.
            const int column = std::max(entry.depth, 1) - 1;
            addRow(column, entry.name, entry.code);
            // The whole subtree comes before the entry's own actions. A leaf has no list in
            // m_children, so value() yields an empty one and the recursion ends.
            addChildren(entry.id, visited);
            // Actions are found by MODUL equal to the entry's code; a module that no visited entry
            // names gets no row.
            for (const auto &[action, description] : m_actions.value(entry.code))
                addRow(column + 1, description, entry.code + separator() + action);
        }
    }

    QHash<int, QList<MenuEntry>> m_children;
    QSet<QString> m_held;
    QStringList m_users;
    QHash<QString, QList<std::pair<QString, QString>>> m_actions;
    RightsMatrix m_matrix;
    int m_row = 0;
};

// The xlsxwriter calls report failure by return code; this makes it an exception, so that
// writeRightsMatrix can clean up in one place.
void check(lxw_error error, const char *what)
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
}

/// A column's width in characters from its longest text (the header bold).
double textWidth(qsizetype characters, bool bold)
{
    // Ten characters give 13, or 14 in bold. 255 is the widest column Excel accepts.
    return std::min(255.0, double(characters) * (bold ? 1.2 : 1.1) + 2.0);
}

// The sheet and the formats belong to the workbook, which frees them on closing; nothing is
// released here.
void fillSheet(lxw_workbook *book, const RightsMatrix &matrix)
{
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *block = workbook_add_format(book);
    format_set_border(block, LXW_BORDER_THIN);
    format_set_align(block, LXW_ALIGN_CENTER);
    lxw_format *header = workbook_add_format(book);
    format_set_border(header, LXW_BORDER_THIN);
    format_set_align(header, LXW_ALIGN_LEFT);
    format_set_bold(header);

    constexpr int first = RightsMatrix::FirstUserColumn;
    QHash<std::pair<int, int>, QString> texts;
    // lastColumn starts at FirstUserColumn, so the list has at least one entry even without users.
    QList<double> widths(matrix.lastColumn - first + 1, 0.0);
    for (const RightsMatrix::Cell &cell : matrix.cells) {
        texts.insert({cell.row, cell.column}, cell.text);
        if (cell.column >= first)
            widths[cell.column - first] = std::max(widths[cell.column - first], textWidth(cell.text.size(), cell.row == 0));
    }
    for (int row = 0; row <= matrix.lastRow; ++row)
        for (int column = 0; column <= matrix.lastColumn; ++column) {
            const auto text = texts.constFind({row, column});
            // Columns before E have no format, so their empty cells are not written at all; from E
            // on blanks are written to carry the border.
            lxw_format *format = column < first ? nullptr : row == 0 ? header : block;
            if (text != texts.cend())
                check(worksheet_write_string(sheet, row, column, text->toUtf8().constData(), format), "cell");
            else if (format)
                check(worksheet_write_blank(sheet, row, column, format), "cell");
        }
    check(worksheet_set_column(sheet, 3, 3, 30, nullptr), "column D");
    for (int column = first; column <= matrix.lastColumn; ++column)
        check(worksheet_set_column(sheet, column, column, widths[column - first], nullptr), "column");
    worksheet_freeze_panes(sheet, 1, 0);
}

} // namespace

RightsMatrix rightsMatrix(core::Session &session)
{
    return MatrixBuilder(session).build();
}

void writeRightsMatrix(const RightsMatrix &matrix, const QString &path)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        throw std::runtime_error("cannot start the workbook " + QFile::encodeName(path).toStdString());
    try {
        fillSheet(book, matrix);
    } catch (...) {
        // Closing frees the workbook and may still write a partial file, so the removal has to
        // come after it. The result of the close is ignored in favour of the first error.
        workbook_close(book);
        QFile::remove(path);
        throw;
    }
    // The file itself is written on closing, so a path that cannot be written shows up here.
    check(workbook_close(book), "workbook");
}

void YetkiMatrisiAc(core::Session &session, bool unsavedChanges)
{
    // The matrix is read from the database, where unsaved changes would be missing.
    if (unsavedChanges) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    const QString name = session.KullaniciKodu + QStringLiteral("Yetkiler.xlsx");
    const QString path = QDir(session.GenelYol).filePath(name);
    try {
        writeRightsMatrix(rightsMatrix(session), path);
    } catch (const std::exception &error) {
        qWarning().noquote() << "Rights matrix" << path << "failed:" << error.what();
        core::UyariGoster(messages::RightsFailed);
        return;
    }
    // Stays outside the try block: by now the file is complete, and trouble in opening it is not a
    // failed export.
    framework::DosyaAc(session.GenelYol, name);
}

} // namespace vexa::shell
