#pragma once

#include "framework/lookups/lookuprequest.h"
#include "framework/screens/screendesign.h"
#include "framework/screens/screenitems.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::framework {

/// One item on the screen designer's surface, as the design will store it.
struct DesignerItem
{
    ControlKind kind = ControlKind::Edit;
    EditKind editKind = EditKind::Plain;
    /// As the control stands on the surface: a label 6 and a data text 4
    /// pixels below the top its row gives.
    QRect geometry;
    QString field;
    /// A label's caption.
    QString caption;
    QString lookupTable, lookupFilter, lookupOrder, lookupKey;
    /// MarkKey, MarkReadOnly, MarkRequired.
    int marks = 0;
    QStringList listTexts, listValues;
    QString visUsers, updUsers, defaultValue;
    int tabOrder = 0;
    /// A button or a mail or web edit: the row it was loaded from, saved
    /// again with its new number and place only. Such an item cannot be
    /// selected.
    std::optional<ScreenDesignRow> kept;

    bool selectable() const { return !kept; }
};

/// An entry of "Eleman Ekle": the kind code, the caption and the control.
struct DesignerKindEntry
{
    int code;
    QString caption;
    ControlKind kind;
    EditKind editKind;
};

/// The editor of a property row.
enum class PropertyEditor { Integer, Text, LookupText, YesNo };

/// One row of the property grid, with the first selected item's value.
struct DesignerPropertyRow
{
    QString name;
    QString caption;
    PropertyEditor editor;
    QString value;
};

/// Whether a selected item joins the selection (Ctrl held) or replaces it.
enum class Selecting { Replace, Add };
enum class TabStep { Forward, Backward };

/// The screen as a whole when it is saved: the form row's values.
struct DesignedScreen
{
    QString objkod;
    QString caption;
    /// The window without the property grid.
    QRect geometry;
};

/// The screen designer without its window: the items of the surface in the
/// order of the surface's children, the selection in the order the items
/// were selected, the property rows the selection shows and what a change of
/// one does, the Tab walk, and the rows a save writes. The first selected
/// item is the one whose values the rows show.
class FormDesignerModel
{
public:
    /// The entries of "Eleman Ekle" in menu order; a separator follows the
    /// second.
    static const QList<DesignerKindEntry> &kindEntries();

    /// One item per row of a known kind, in the rows' order (as the screen
    /// builder creates their controls); the selection is cleared. Heights
    /// the controls choose themselves are 0 until setGeometry().
    void load(const QList<ScreenDesignRow> &rows);
    const QList<DesignerItem> &items() const { return m_items; }
    const DesignerItem &item(int index) const { return m_items.at(index); }
    int count() const { return int(m_items.size()); }

    /// Adds an item of an "Eleman Ekle" kind code at 5,5 in the kind's
    /// default size, without a field, after the others in the tab order; it
    /// is not selected. Returns its index.
    int add(int kindCode);
    /// Where a control now stands (after a drag or a size from the handles).
    void setGeometry(int index, const QRect &geometry);

    void select(int index, Selecting mode);
    void clearSelection() { m_selection.clear(); }
    const QList<int> &selection() const { return m_selection; }
    bool isSelected(int index) const { return m_selection.contains(index); }
    /// Removes the selected items and clears the selection; returns their
    /// former indices, highest first.
    QList<int> removeSelection();

    /// Tab and Shift+Tab: from the first selected item, or without a
    /// selection from the first item in the tab order (which Tab then
    /// takes itself), to the next or previous item that can be selected, in
    /// the surface's order, wrapping round. Returns the item selected, or -1.
    int walk(TabStep step);

    /// The rows the property grid shows: none without a selection, else the
    /// rows that apply to every selected item, with the first one's values.
    QList<DesignerPropertyRow> propertyRows() const;
    /// Applies a row's new text to every selected item. A number row's text
    /// that is not a whole number throws UserError and changes nothing.
    void setProperty(const QString &name, const QString &text);
    /// The lookup a row's button opens, for the screen's table `table` and
    /// the row's current text; none for a row without a button.
    std::optional<LookupRequest> propertyLookup(const QString &name, const QString &table, const QString &text) const;

    /// The rows a save writes: the form row "0000", then one per item in
    /// the surface's order, numbered from "0001". An item bound to one of
    /// `notNullColumns` (the dictionary's, compared ignoring case) is saved
    /// as required, but for labels and data texts.
    QList<ScreenDesignRow> designRows(const DesignedScreen &screen, const QStringList &notNullColumns) const;

private:
    QList<DesignerItem> m_items;
    QList<int> m_selection;
};

} // namespace vexa::framework
