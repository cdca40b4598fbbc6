/*
 * Keeps a screen's controls as a list of items for a designer to edit, and converts between that
 * list and stored design rows. Items come in through load or add, are changed by setGeometry and
 * setProperty, and go out through designRows, numbered by their place in the list. The selection
 * holds indexes into that list; its first entry supplies the values that propertyRows shows and
 * the point from which walk moves on. Property names tie together the Rows table, applies,
 * propertyRows and setProperty, so a new property has to be considered in all four.
 */
#include "framework/screens/formdesignermodel.h"

#include "platform/logicerror.h"
#include "platform/usererror.h"

#include <algorithm>

namespace vexa::framework {

namespace {

// The stored text of a set yes/no mark; mark writes an empty text for one that is not set.
const QString Marked = QStringLiteral("E");

// One line of the property list. The editor also tells setProperty whether the text has to be a
// whole number.
struct RowDefinition
{
    const char *name;
    // Read as UTF-8 because of its Turkish letters, while the name is plain ASCII and compared as
    // Latin-1.
    const char *caption;
    PropertyEditor editor;
};

// propertyRows walks this table from top to bottom, so its order is the order of the rows shown.
const RowDefinition Rows[] = {
    {"XLEFT", "Sol", PropertyEditor::Integer},
    {"XTOP", "Üst", PropertyEditor::Integer},
    {"XWIDTH", "Genişlik", PropertyEditor::Integer},
    {"XHEIGHT", "Yükseklik", PropertyEditor::Integer},
    {"XFLDNAME", "Alan Adı", PropertyEditor::LookupText},
    {"XCAPTION", "Başlık", PropertyEditor::Text},
    {"XLTABLE", "Sorgu Dosya", PropertyEditor::LookupText},
    {"XLFILTER", "Sorgu Filtre", PropertyEditor::Text},
    {"XLORDER", "Sorgu Sıralama", PropertyEditor::LookupText},
    {"XLKEY", "Sorgu Anahtar Alan", PropertyEditor::LookupText},
    {"XINDEX", "Index Alan", PropertyEditor::YesNo},
    {"XREADONLY", "Salt Okunur", PropertyEditor::YesNo},
    {"XNULL", "Boş Geçilemez", PropertyEditor::YesNo},
    {"XDEFVALUE", "Ön Değer", PropertyEditor::Text},
    {"XITEMLIST", "Liste Elemeanları", PropertyEditor::Text},
    {"XITEMVALUE", "Liste Değerleri", PropertyEditor::Text},
    {"XVISUSERS", "Görebilecek Kullanıcılar", PropertyEditor::Text},
    {"XUPDUSERS", "Düzeltebilecek Kullanıcılar", PropertyEditor::Text},
    {"XTAB", "Nesne Sırası", PropertyEditor::Integer},
};

// Finds a row by its exact name, case included; null for an unknown one, which setProperty turns
// into a LogicError.
const RowDefinition *rowDefinition(const QString &name)
{
    for (const RowDefinition &row : Rows)
        if (name == QLatin1String(row.name))
            return &row;
    return nullptr;
}

bool is(const QString &name, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [&name](const char *n) { return name == QLatin1String(n); });
}

/// Whether a row applies to an item of that kind.
bool applies(const QString &row, ControlKind kind)
{
    const bool label = kind == ControlKind::Label;
    const bool dataText = kind == ControlKind::DataLabel;
    if (is(row, {"XFLDNAME", "XDEFVALUE"}))
        return !label;
    if (row == QLatin1String("XCAPTION"))
        return label;
    if (is(row, {"XLTABLE", "XLFILTER", "XLORDER", "XLKEY"}))
        return kind == ControlKind::LookupEdit;
    // Tested apart from the marks below because an image has no index mark; designRows leaves
    // XINDEX out for images as well.
    if (row == QLatin1String("XINDEX"))
        return !label && !dataText && kind != ControlKind::Image;
    if (is(row, {"XREADONLY", "XNULL", "XTAB"}))
        return !label && !dataText;
    if (is(row, {"XITEMLIST", "XITEMVALUE"}))
        return kind == ControlKind::ComboEdit;
    // What no test above names applies to every kind: position, size and the two user lists.
    return true;
}

QString mark(int marks, int bit)
{
    return marks & bit ? Marked : QString();
}

/// The size a control of a kind is made in when it is added.
QSize defaultSize(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::DataLabel:
        return {65, 17};
    case ControlKind::CheckBox:
        return {97, 17};
    case ControlKind::ComboEdit:
        return {145, 21};
    case ControlKind::Memo:
        return {185, 89};
    case ControlKind::Image:
        return {105, 105};
    case ControlKind::TrackBar:
        return {150, 45};
    // These kinds share the common size after the switch.
    case ControlKind::Edit:
    case ControlKind::LookupEdit:
    case ControlKind::Time:
    case ControlKind::Button:
        break;
    }
    return {121, 21};
}

// The XITMTIP text by which designRows records what sort of edit a ControlKind::Edit is. A plain
// one gets V.
QString itmtipOf(EditKind kind)
{
    switch (kind) {
    case EditKind::Date:
        return QStringLiteral("D");
    case EditKind::Number:
        return QStringLiteral("F");
    case EditKind::Password:
        return QStringLiteral("P");
    case EditKind::Mail:
        return QStringLiteral("Eee");
    case EditKind::Web:
        return QStringLiteral("Www");
    case EditKind::Plain:
        break;
    }
    return QStringLiteral("V");
}

/// The design's kind name of a control the designer writes itself.
QString typeOf(ControlKind kind)
{
    // On the next load controlKindFromName has to recognise the name written here, since load
    // passes over rows whose kind it does not know.
    switch (kind) {
    case ControlKind::Label:
        return QStringLiteral("label");
    case ControlKind::DataLabel:
        return QStringLiteral("dblabel");
    case ControlKind::Edit:
        return QStringLiteral("dbedit");
    case ControlKind::LookupEdit:
        return QStringLiteral("dbledit");
    case ControlKind::ComboEdit:
        return QStringLiteral("dbcedit");
    case ControlKind::Time:
        return QStringLiteral("dbtime");
    case ControlKind::CheckBox:
        return QStringLiteral("dbchkbx");
    case ControlKind::Memo:
        return QStringLiteral("dbmemo");
    case ControlKind::Image:
        return QStringLiteral("dbimage");
    case ControlKind::TrackBar:
        return QStringLiteral("dbtkbar");
    case ControlKind::Button:
        return QStringLiteral("button");
    }
    return QString();
}

// Labels take no part in the tab order, so walk does not begin at one when nothing is selected.
bool tabStop(ControlKind kind)
{
    return kind != ControlKind::Label && kind != ControlKind::DataLabel;
}

} // namespace

// The codes are independent of the order in the list: add searches for the code, so entries can be
// moved without changing what a code makes. The list is built on the first call and the reference
// stays valid afterwards.
const QList<DesignerKindEntry> &FormDesignerModel::kindEntries()
{
    static const QList<DesignerKindEntry> entries{
        {1, QStringLiteral("Etiket, Bilgi (Label)"), ControlKind::Label, EditKind::Plain},
        {2, QStringLiteral("Metin Kutusu, Normal (DBEdit)"), ControlKind::Edit, EditKind::Plain},
        {3, QStringLiteral("Etiket, Veri (DBText)"), ControlKind::DataLabel, EditKind::Plain},
        {5, QStringLiteral("Metin Kutusu, Sayı (DBCalcEdit)"), ControlKind::Edit, EditKind::Number},
        {4, QStringLiteral("Metin Kutusu, Tarih (DBDateEdit)"), ControlKind::Edit, EditKind::Date},
        {8, QStringLiteral("Metin Kutusu, Saat (DbTimeEdit)"), ControlKind::Time, EditKind::Plain},
        {6, QStringLiteral("Metin Kutusu, Seçimli (DBComEdit)"), ControlKind::LookupEdit, EditKind::Plain},
        {10, QStringLiteral("Metin Kutusu, Geniş (DBMemo)"), ControlKind::Memo, EditKind::Plain},
        {7, QStringLiteral("Liste Kutusu (DBComboBox)"), ControlKind::ComboEdit, EditKind::Plain},
        {9, QStringLiteral("İşaret Kutusu (DBCheckBox)"), ControlKind::CheckBox, EditKind::Plain},
        {11, QStringLiteral("Resim Kutusu (DBImage)"), ControlKind::Image, EditKind::Plain},
        {12, QStringLiteral("Bölümlü Giriş Kutusu (DBTrackBar)"), ControlKind::TrackBar, EditKind::Plain},
    };
    return entries;
}

// Replaces all items. The selection is cleared with them, because its indexes refer to the old
// list.
void FormDesignerModel::load(const QList<ScreenDesignRow> &rows)
{
    m_items.clear();
    m_selection.clear();
    ScreenBuildContext context;
    context.dataSource = DataSourceGiven::No;
    context.formRow = FormRow::Ignore;
    // What the builder made of each row: the rows of a kind give its items, in order.
    const ScreenItems built = ScreenItems::build(rows, context);
    // Counts only the rows of a known kind, which relies on the builder making exactly one item
    // for each of them. If the first of three rows has no known kind, the second takes built item
    // 0 and the third item 1.
    qsizetype next = 0;
    for (const ScreenDesignRow &row : rows) {
        if (!controlKindFromName(row.XTYP))
            continue;
        const ScreenItem &screenItem = built.items.at(next++);
        DesignerItem item;
        item.kind = screenItem.kind;
        item.editKind = screenItem.editKind;
        item.geometry = screenItem.geometry;
        item.field = screenItem.field;
        item.caption = screenItem.caption;
        item.lookupTable = screenItem.lookupTable;
        item.lookupFilter = screenItem.lookupFilter;
        item.lookupOrder = screenItem.lookupOrder;
        item.lookupKey = screenItem.lookupKey;
        // Keeps just the three marks that the property list can show and change.
        item.marks = screenItem.marks & (MarkKey | MarkReadOnly | MarkRequired);
        // The lists come from the row itself, not from the built item. An empty text splits into
        // one empty entry, which join turns back into an empty text, so an unused list survives
        // loading and writing.
        item.listTexts = row.ITEMLIST.split(QLatin1Char(';'));
        item.listValues = row.ITEMVALUE.split(QLatin1Char(';'));
        item.visUsers = row.VISUSERS;
        item.updUsers = row.UPDUSERS;
        item.defaultValue = row.XDEFVALUE;
        item.tabOrder = row.XTAB;
        // For these the whole row is kept, so that designRows can write back its other columns as
        // they were read.
        if (item.kind == ControlKind::Button || item.editKind == EditKind::Mail || item.editKind == EditKind::Web)
            item.kept = row;
        m_items << item;
    }
}

// Appends an item of the kind with this code, near the top left corner, and returns its index. The
// selection is not changed, so the caller has to select the new item if it should be.
int FormDesignerModel::add(int kindCode)
{
    const auto &entries = kindEntries();
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [kindCode](const DesignerKindEntry &e) { return e.code == kindCode; });
    if (entry == entries.end())
        throw platform::LogicError(QStringLiteral("Bilinmeyen öğe türü: %1").arg(kindCode));
    DesignerItem item;
    item.kind = entry->kind;
    item.editKind = entry->editKind;
    item.geometry = QRect(QPoint(5, 5), defaultSize(entry->kind));
    // Starting at -1 gives the first item of an empty screen the order 0. With orders 0, 3 and 7
    // present the new one gets 8; gaps are not filled.
    int last = -1;
    for (const DesignerItem &other : std::as_const(m_items))
        last = std::max(last, other.tabOrder);
    item.tabOrder = last + 1;
    m_items << item;
    return count() - 1;
}

// The index has to be that of an existing item.
void FormDesignerModel::setGeometry(int index, const QRect &geometry)
{
    m_items[index].geometry = geometry;
}

// With Replace, an index outside the list, such as -1, simply empties the selection. An item
// already selected is not added again, so the first one selected keeps its leading place and
// removeSelection meets each index once.
void FormDesignerModel::select(int index, Selecting mode)
{
    if (mode == Selecting::Replace)
        m_selection.clear();
    if (index >= 0 && index < count() && m_items.at(index).selectable() && !m_selection.contains(index))
        m_selection << index;
}

QList<int> FormDesignerModel::removeSelection()
{
    QList<int> removed = m_selection;
    // Highest index first, so that a removal does not shift the ones still to come: taking out 1
    // before 4 would make 4 point at the item that was 5. The result keeps this descending order,
    // so a caller can remove its own matching entries one by one in the same way.
    std::sort(removed.begin(), removed.end(), std::greater<int>());
    for (int index : std::as_const(removed))
        m_items.removeAt(index);
    m_selection.clear();
    return removed;
}

// Moves the selection to the next or previous selectable item and returns its index, or -1 if
// there is none. The steps follow the order of the list; the tab order only decides where to begin
// when nothing is selected.
int FormDesignerModel::walk(TabStep step)
{
    const int n = count();
    int index = -1;
    bool fresh = false;
    if (!m_selection.isEmpty()) {
        index = m_selection.first();
    } else {
        // The first control in the tab order, which Tab takes itself.
        for (int i = 0; i < n; ++i)
            if (tabStop(m_items.at(i).kind) && (index < 0 || m_items.at(i).tabOrder < m_items.at(index).tabOrder))
                index = i;
        // Makes the first forward step take the starting control itself. A backward step ignores
        // this and goes to the item before it.
        fresh = true;
    }
    // Cleared before the search, so nothing stays selected when -1 is returned.
    m_selection.clear();
    // Also keeps the remainder below from dividing by zero.
    if (n == 0)
        return -1;
    // Items that cannot be selected are stepped over.
    for (int tries = 0; tries < n; ++tries) {
        if (step == TabStep::Forward) {
            if (!fresh || tries > 0)
                ++index;
        } else if (--index < 0) {
            index = n - 1;
        }
        // Wraps the forward step: with 5 items, going on from index 4 gives 5, which becomes 0.
        // After n tries the walk is back where it started, so a sole selectable item is selected
        // again.
        index %= n;
        // Still negative only when a forward step had no tab stop to begin from.
        if (index < 0)
            return -1;
        if (m_items.at(index).selectable()) {
            m_selection << index;
            return index;
        }
    }
    return -1;
}

// Lists the properties that the whole selection has in common, with the values of the item
// selected first. Differing values among the others are not indicated.
QList<DesignerPropertyRow> FormDesignerModel::propertyRows() const
{
    QList<DesignerPropertyRow> rows;
    if (m_selection.isEmpty())
        return rows;
    const DesignerItem &first = m_items.at(m_selection.first());
    for (const RowDefinition &definition : Rows) {
        const QString name = QLatin1String(definition.name);
        // setProperty writes one value to all selected items, which would give them the same field
        // or the same place in the tab order.
        if (m_selection.size() > 1 && is(name, {"XFLDNAME", "XTAB"}))
            continue;
        // With a label and an edit selected, the caption fits only the label and the field
        // settings only the edit, so just position, size and the two user lists remain.
        if (!std::all_of(m_selection.begin(), m_selection.end(),
                         [&](int index) { return applies(name, m_items.at(index).kind); }))
            continue;
        // A row of the table without a branch here would be shown with an empty value.
        QString value;
        if (name == QLatin1String("XLEFT"))
            value = QString::number(first.geometry.left());
        else if (name == QLatin1String("XTOP"))
            value = QString::number(first.geometry.top());
        else if (name == QLatin1String("XWIDTH"))
            value = QString::number(first.geometry.width());
        else if (name == QLatin1String("XHEIGHT"))
            value = QString::number(first.geometry.height());
        else if (name == QLatin1String("XFLDNAME"))
            value = first.field;
        else if (name == QLatin1String("XCAPTION"))
            value = first.caption;
        else if (name == QLatin1String("XLTABLE"))
            value = first.lookupTable;
        else if (name == QLatin1String("XLFILTER"))
            value = first.lookupFilter;
        else if (name == QLatin1String("XLORDER"))
            value = first.lookupOrder;
        else if (name == QLatin1String("XLKEY"))
            value = first.lookupKey;
        else if (name == QLatin1String("XINDEX"))
            value = mark(first.marks, MarkKey);
        else if (name == QLatin1String("XREADONLY"))
            value = mark(first.marks, MarkReadOnly);
        else if (name == QLatin1String("XNULL"))
            value = mark(first.marks, MarkRequired);
        else if (name == QLatin1String("XDEFVALUE"))
            value = first.defaultValue;
        else if (name == QLatin1String("XITEMLIST"))
            value = first.listTexts.join(QLatin1Char(';'));
        else if (name == QLatin1String("XITEMVALUE"))
            value = first.listValues.join(QLatin1Char(';'));
        else if (name == QLatin1String("XVISUSERS"))
            value = first.visUsers;
        else if (name == QLatin1String("XUPDUSERS"))
            value = first.updUsers;
        else if (name == QLatin1String("XTAB"))
            value = QString::number(first.tabOrder);
        rows << DesignerPropertyRow{name, QString::fromUtf8(definition.caption), definition.editor, value};
    }
    return rows;
}

// Writes one property to every selected item. The name and the number are checked before the loop,
// so an error leaves all items unchanged.
void FormDesignerModel::setProperty(const QString &name, const QString &text)
{
    const RowDefinition *definition = rowDefinition(name);
    if (!definition)
        throw platform::LogicError(QStringLiteral("Bilinmeyen özellik: %1").arg(name));
    int number = 0;
    if (definition->editor == PropertyEditor::Integer) {
        bool ok = false;
        // Spaces around the number are accepted; an empty text or one like 12a is refused with a
        // UserError.
        number = text.trimmed().toInt(&ok);
        if (!ok)
            throw platform::UserError(QStringLiteral("\"%1\" geçerli bir tam sayı değil").arg(text));
    }
    // Only the text E sets the bit and any other clears it; the item's other marks stay as they
    // are.
    const auto setMark = [&text](DesignerItem &item, int bit) {
        item.marks = text == Marked ? item.marks | bit : item.marks & ~bit;
    };
    // Does not ask applies; instead the branches for field, caption, lookup and list settings test
    // the kind themselves and pass over items that do not fit.
    for (int index : std::as_const(m_selection)) {
        DesignerItem &item = m_items[index];
        // The move functions shift the rectangle and keep its size, and setting the width or
        // height keeps its top left corner, so the four numbers can be changed independently.
        if (name == QLatin1String("XLEFT"))
            item.geometry.moveLeft(number);
        else if (name == QLatin1String("XTOP"))
            item.geometry.moveTop(number);
        else if (name == QLatin1String("XWIDTH"))
            item.geometry.setWidth(number);
        else if (name == QLatin1String("XHEIGHT"))
            item.geometry.setHeight(number);
        else if (name == QLatin1String("XTAB"))
            item.tabOrder = number;
        else if (name == QLatin1String("XFLDNAME") && item.kind != ControlKind::Label)
            item.field = text;
        else if (name == QLatin1String("XCAPTION") && item.kind == ControlKind::Label)
            item.caption = text;
        else if (item.kind == ControlKind::LookupEdit && name == QLatin1String("XLTABLE"))
            item.lookupTable = text;
        else if (item.kind == ControlKind::LookupEdit && name == QLatin1String("XLFILTER"))
            item.lookupFilter = text;
        else if (item.kind == ControlKind::LookupEdit && name == QLatin1String("XLORDER"))
            item.lookupOrder = text;
        else if (item.kind == ControlKind::LookupEdit && name == QLatin1String("XLKEY"))
            item.lookupKey = text;
        else if (name == QLatin1String("XINDEX"))
            setMark(item, MarkKey);
        else if (name == QLatin1String("XREADONLY"))
            setMark(item, MarkReadOnly);
        else if (name == QLatin1String("XNULL"))
            setMark(item, MarkRequired);
        else if (item.kind == ControlKind::ComboEdit && name == QLatin1String("XITEMLIST"))
            item.listTexts = text.split(QLatin1Char(';'));
        else if (item.kind == ControlKind::ComboEdit && name == QLatin1String("XITEMVALUE"))
            item.listValues = text.split(QLatin1Char(';'));
        else if (name == QLatin1String("XVISUSERS"))
            item.visUsers = text;
        else if (name == QLatin1String("XUPDUSERS"))
            item.updUsers = text;
        else if (name == QLatin1String("XDEFVALUE"))
            item.defaultValue = text;
    }
}

// Describes the lookup behind a property, with the text typed so far as the search text. The four
// names answered are those with a LookupText editor in Rows; for others there is no request.
std::optional<LookupRequest> FormDesignerModel::propertyLookup(const QString &name, const QString &table,
                                                               const QString &text) const
{
    LookupRequest request;
    request.searchText = text;
    if (name == QLatin1String("XLTABLE")) {
        request.table = QStringLiteral("YDOSYAL");
        request.order = request.keyField = QStringLiteral("DOSYA");
        return request;
    }
    if (name == QLatin1String("XFLDNAME") || name == QLatin1String("XLORDER") || name == QLatin1String("XLKEY")) {
        // A lookup's order and key are columns of its own table.
        const QString columnsOf = name == QLatin1String("XFLDNAME") || m_selection.isEmpty()
                                      ? table
                                      : m_items.at(m_selection.first()).lookupTable;
        request.table = QStringLiteral("YSAHA");
        // Limits the list to the columns of one table: the one passed in for a field name, the
        // lookup table of the first selected item for its order and key. With nothing selected the
        // passed table serves for these too.
        request.condition = platform::SqlCondition::equals(QStringLiteral("DOSYA"), columnsOf);
        request.order = request.keyField = QStringLiteral("SADI");
        return request;
    }
    return std::nullopt;
}

// Writes the form's own row first and then one row for each item, in list order. It changes
// nothing in the model, so what it adds to a row does not appear in the property list.
QList<ScreenDesignRow> FormDesignerModel::designRows(const DesignedScreen &screen, const QStringList &notNullColumns) const
{
    QList<ScreenDesignRow> rows;
    ScreenDesignRow form;
    form.XOBJ = screen.objkod;
    form.XOBJNAME = screen.caption;
    // The form takes number 0000, so the items begin at 0001.
    form.XITM = QStringLiteral("0000");
    form.XLEFT = screen.geometry.left();
    form.XTOP = screen.geometry.top();
    form.XWIDTH = screen.geometry.width();
    form.XHEIGHT = screen.geometry.height();
    rows << form;

    for (int i = 0; i < count(); ++i) {
        const DesignerItem &item = m_items.at(i);
        // A kept row is the starting point where there is one; its number, object code and
        // geometry are then overwritten like those of any other item.
        ScreenDesignRow row = item.kept.value_or(ScreenDesignRow());
        row.XOBJ = screen.objkod;
        // The position in the list, padded to four digits: the third item gets 0003. Numbers
        // therefore close up again after a removal.
        row.XITM = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        row.XLEFT = item.geometry.left();
        row.XTOP = item.geometry.top();
        row.XWIDTH = item.geometry.width();
        row.XHEIGHT = item.geometry.height();
        // Kept rows skip all of this, so their kind, texts and marks go out as load found them.
        if (!item.kept) {
            row.XTYP = typeOf(item.kind);
            row.VISUSERS = item.visUsers;
            row.UPDUSERS = item.updUsers;
            row.XDEFVALUE = item.defaultValue;
            switch (item.kind) {
            case ControlKind::Label:
                // Labels are written 6 higher than their item stands, data labels 4: a label at 50
                // goes out as 44. On loading, the geometry comes from ScreenItems::build and not
                // directly from the row, so these offsets have to be weighed together with what it
                // returns.
                row.XTOP -= 6;
                // Only the first 40 characters of the caption are written.
                row.XITMSAY = item.caption.left(40);
                break;
            case ControlKind::DataLabel:
                row.XTOP -= 4;
                row.XITMGET = item.field;
                break;
            // Everything but the two label kinds has a field, a tab order and marks.
            default:
                row.XITMGET = item.field;
                row.XTAB = item.tabOrder;
                row.XREADONLY = mark(item.marks, MarkReadOnly);
                row.XNULL = mark(item.marks, MarkRequired);
                if (item.kind != ControlKind::Image)
                    row.XINDEX = mark(item.marks, MarkKey);
                break;
            }
            // The edit kind has meaning only for this control kind, so XITMTIP stays unset for the
            // others.
            if (item.kind == ControlKind::Edit)
                row.XITMTIP = itmtipOf(item.editKind);
            if (item.kind == ControlKind::LookupEdit) {
                row.XLTABLE = item.lookupTable;
                row.XLFILTER = item.lookupFilter;
                row.XLORDER = item.lookupOrder;
                row.XLKEY = item.lookupKey;
            }
            if (item.kind == ControlKind::ComboEdit) {
                row.ITEMLIST = item.listTexts.join(QLatin1Char(';'));
                row.ITEMVALUE = item.listValues.join(QLatin1Char(';'));
            }
        }
        // A column that may not be null is always required.
        const bool text = item.kind == ControlKind::Label || item.kind == ControlKind::DataLabel;
        // Stands after the block above so that it covers kept rows too, and reads the field from
        // the row for that reason. The case of the name does not matter: a field adi matches the
        // column ADI. Labels are left out because they take no input.
        if (!text && row.XNULL != Marked && !row.XITMGET.isEmpty()
            && notNullColumns.contains(row.XITMGET, Qt::CaseInsensitive))
            row.XNULL = Marked;
        rows << row;
    }
    return rows;
}

} // namespace vexa::framework
