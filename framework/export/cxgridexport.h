#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class GridLevel;

/// The grid view's exports: the top level's rows as the grid shows them,
/// every group expanded (a group's header row, its records, its footer row
/// when the level has group summaries), under a row of the visible
/// columns' captions and above the footer row when the level has footer
/// summaries. Each replaces its fixed file in the user's work folder and
/// opens it.
///
/// ExportCxGridToXls: GenelYol/<user code>Sheet1.xlsx, values as their
/// types (numbers as numbers in their display format, dates as dates,
/// rich text as its plain text); summaries as numbers.
void ExportCxGridToXls(const core::Session &session, const GridLevel &grid);

/// ExportCxGridToText: GenelYol/<user code>Text.txt, UTF-8, the cells'
/// display texts separated by ",", lines ended by CR LF; a text holding a
/// comma, a double quote or a line break is enclosed in double quotes, its
/// quotes doubled.
void ExportCxGridToText(const core::Session &session, const GridLevel &grid);

} // namespace vexa::framework
