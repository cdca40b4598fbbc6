#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::framework {

struct ArrangedPanel;

/// The selected row's colour of the boards' painters (sky blue), red in the
/// lowest byte.
inline constexpr quint32 BoardSelectedRowColour = 15780518;

/// A rule of the standard arrangement that picks column panels: every part
/// it gives must hold (keys: the panel's key is one of them; code: the
/// panel's column code equals it; value: the panel's free value equals
/// it). A rule giving nothing matches no panel.
struct PanelMatch
{
    QList<double> keys;
    QString code;
    QString value;

    bool matches(const ArrangedPanel &panel) const;
};

/// A left of the standard arrangement: `columns` × C + M, and 20 pixels more
/// with `gap` (the columns standing apart on the right).
struct LeftPlace
{
    PanelMatch match;
    int columns = 0;
    bool gap = false;
};

/// Where the standard arrangement puts a board's column panels, as rules
/// of which the first that matches decides (geometry in boardgeometry.h).
struct StandardArrangement
{
    /// Which number of a panel the rules' keys compare: the number of its
    /// defining row (EkipCompNo) or its team number (EkipNo, 0 on a status
    /// column).
    enum class Key { DefiningRow, Team };

    Key key = Key::DefiningRow;
    /// Panels of the short height ⌊R/2⌋ + 33.
    QList<PanelMatch> shortPanels;
    /// Panels of the top row.
    QList<PanelMatch> topRow;
    QList<LeftPlace> lefts;
};

/// An item of a board's sort menu: its caption and the column every panel
/// is then sorted by.
struct BoardSortItem
{
    QString caption;
    QString column;
};

/// A table whose columns the detail panel may show beside the record's own:
/// card-field rows whose DOSYA is `kind` read `table`'s column of the row
/// whose `keyColumn` equals the record's `recordColumn`.
struct CardFieldSource
{
    QString kind;
    QString table;
    QString keyColumn;
    QString recordColumn;
};

/// One edit of the stage chooser: a column of the stage table, its caption
/// and its kind; a lookup names its table, filter and key (the key is its
/// order too).
struct ChooserEdit
{
    enum class Kind { Text, Lookup, Colour };

    QString column;
    QString caption;
    Kind kind = Kind::Text;
    QString lookupTable;
    QString lookupFilter;
    QString lookupKey;
};

/// A column of the detail panel's lines grid: the statement's field, its
/// title, its nominal width (the columns share the grid's width by these)
/// and its number format (empty: as the field shows).
struct DetailLineColumn
{
    QString field;
    QString caption;
    int width = 0;
    QString format;
};

/// The detail panel's lines: a statement binding the record's key under
/// its own name (empty: the panel has no lines grid) and its columns.
struct DetailLines
{
    QString sql;
    QList<DetailLineColumn> columns;
};

/// A board described as data: the tables it reads and writes, its layout
/// file, its sort items, its standard arrangement and the words of its
/// frame. The board engine (framework/boards) names no table of its own:
/// every name it puts into SQL comes from here, written by the module that
/// owns the board, never typed by a user.
struct BoardDescription
{
    /// The stages, one per panel: EKIPNO (key; the panel is "N_" and the
    /// number), EKIPADI, DETAY ("E": the detail panel), EKIPRENK, BTNRENK,
    /// and `stageColumns`, the board's own columns it reads beyond them.
    QString stageTable;
    QStringList stageColumns;
    /// The screen sets: EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP,
    /// AKTIF ("X": shown).
    QString screenSetTable;
    /// The detail panel's fields: DOSYA, SAHA, ACIKLAMA and the key
    /// `cardFieldKey`, in whose order they stand.
    QString cardFieldTable;
    QString cardFieldKey;
    /// The records the panels list and the detail panel shows, by their key.
    QString recordTable;
    QString recordKey;
    /// The tables of card-field rows beside the record's own.
    QList<CardFieldSource> cardFieldSources;
    /// The lines the detail panel lists under its fields.
    DetailLines detailLines;

    /// The layout file in the system folder, after the user code.
    QString layoutFileName;
    QList<BoardSortItem> sortItems;
    /// The sort column without a usable one in the layout file.
    QString defaultSort;
    /// The records' working-order column ("Yukarı"/"Aşağı" only while the
    /// panels are sorted by it); empty: none.
    QString sequenceColumn;
    StandardArrangement arrangement;
    /// Whether a typed character jumps to a panel by its column code too
    /// (besides its team number).
    bool jumpByCode = false;

    /// The window's title.
    QString title;
    /// The chooser's toolbar button and its panel menu item (F4).
    QString chooserButton;
    QString chooserMenuItem;
    /// The chooser dialog: its class name, title and edits (the title edit
    /// of EKIPADI first, the colour edits last).
    QString chooserClass;
    QString chooserTitle;
    /// The text over the chooser's grid (empty: none).
    QString chooserBanner;
    QList<ChooserEdit> chooserEdits;
    /// The search (F5): its menu item, input box caption and prompt, and
    /// the column it looks in.
    QString searchMenuItem;
    QString searchCaption;
    QString searchPrompt;
    QString searchColumn;
};

/// The sort column `column` names among the board's items (compared
/// ignoring case), else the board's default.
QString acceptedSortColumn(const BoardDescription &board, const QString &column);
/// The caption of the sort item of `column`, empty when none.
QString sortCaptionOf(const BoardDescription &board, const QString &column);

} // namespace vexa::framework
