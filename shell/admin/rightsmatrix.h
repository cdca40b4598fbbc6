#pragma once

#include <QList>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The rights of every active desktop user on one sheet: the user codes in
/// the first row from column E on (one column each, however many), then the
/// menu depth-first from the root, each entry's name in the column of its
/// depth and its actions one column deeper, "X" under each user who holds
/// the right as the right views give it ("99" holds all). Rows and columns
/// are 0-based.
struct RightsMatrix
{
    struct Cell
    {
        int row;
        int column;
        QString text;
    };

    static constexpr int FirstUserColumn = 4;

    QList<Cell> cells;
    int lastRow = 0;
    int lastColumn = FirstUserColumn;
};

RightsMatrix rightsMatrix(core::Session &session);

/// Writes the matrix as an xlsx file: column D 30 characters wide, the
/// columns from E as wide as their texts, the block from E1 to the last cell
/// bordered and centred, its header bold and left-aligned, the first row
/// frozen. Throws std::runtime_error with the writer's reason.
void writeRightsMatrix(const RightsMatrix &matrix, const QString &path);

/// "Excel" of the rights editor: refused with unsaved changes ("Önce
/// kaydetmelisiniz"); otherwise the matrix goes to the user's file in the
/// work folder, which the desktop opens. A failure says "Hata oluştu".
void YetkiMatrisiAc(core::Session &session, bool unsavedChanges);

} // namespace vexa::shell
