#pragma once

#include "framework/screens/screendesign.h"
#include "framework/widgets/controlkind.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace vexa::framework {

/// The mark word every control built from a screen design carries.
enum ScreenItemMark : int {
    MarkKey = 1,
    MarkReadOnly = 2,
    MarkRequired = 4,
    /// Built from a design; the next build on the same parent frees it.
    MarkDesigned = 8,
};

/// What a DBEDIT item edits, by its XITMTIP (case-sensitive).
enum class EditKind { Plain, Date, Number, Mail, Web, Password };

/// Who builds the screen: with a data source the user's rights count and key
/// items are disabled; the screen designer builds without one.
enum class DataSourceGiven { No, Yes };
/// Whether the form row (XITM "0000") sizes and captions the owner form.
enum class FormRow { Ignore, Apply };

/// What a screen build needs of its surroundings.
struct ScreenBuildContext
{
    QString parentName;
    /// The session's KullaniciKodu.
    QString user;
    DataSourceGiven dataSource = DataSourceGiven::Yes;
    FormRow formRow = FormRow::Apply;
    /// The decimals of amounts: the firm's CarDec, unless the owner form
    /// says otherwise (ScreenOwner).
    int amountDecimals = 2;
    int CarDovDec = 4;
    int StkMikDec = 2;
};

/// One control to create, everything the design says of it decided.
struct ScreenItem
{
    ControlKind kind = ControlKind::Edit;
    EditKind editKind = EditKind::Plain;
    QString name;
    /// Empty for a label or a button.
    QString field;
    /// Height 0: the control's own.
    QRect geometry;
    /// -1 for the kinds outside the tab order (labels).
    int tabOrder = -1;
    int marks = MarkDesigned;
    bool visible = true;
    bool enabled = true;
    /// The control refuses edits (it keeps its colours for a time edit,
    /// a track bar and a picture, which are disabled instead).
    bool readOnly = false;
    bool required = false;
    QString caption;
    /// VISUSERS "~" UPDUSERS "~" XDEFVALUE, read back by the screen designer.
    QString helpKeyword;
    /// Number edits: the decimals and their display format.
    int decimals = -1;
    QString displayFormat;
    QStringList comboTexts, comboValues;
    QString lookupTable, lookupFilter, lookupOrder, lookupKey;
    /// XLTABLE "XCOLOR": a colour chooser, without the code check on exit.
    bool colourLookup = false;
};

/// The owner form's place and caption from the form row.
struct ScreenFormGeometry
{
    /// Null when one of the four numbers is 0.
    QRect geometry;
    QString caption;
};

/// A field's default value as a screen design gives it.
struct FieldDefault
{
    QString field;
    QString value;
    friend bool operator==(const FieldDefault &, const FieldDefault &) = default;
};

/// A screen design turned into items, without a window, and the three lists
/// the base forms keep: the names of the key controls, the required fields
/// and the fields' defaults, in the order of the rows.
struct ScreenItems
{
    QList<ScreenItem> items;
    QStringList keyItems;
    QStringList requiredFields;
    QList<FieldDefault> defaultValues;
    std::optional<ScreenFormGeometry> form;

    /// Decides every item of `rows` (in their order).
    static ScreenItems build(const QList<ScreenDesignRow> &rows, const ScreenBuildContext &context);

    /// Whether `user` is in a ";"-separated user list; an empty list names
    /// everybody. Compared in Turkish upper case, entries untrimmed.
    static bool userListed(const QString &users, const QString &user);

    /// The address a mail or web item opens for a stored value: only mailto:,
    /// http: and https: addresses; a bare mail address gets "mailto:", a bare
    /// web address "http://". Invalid for anything else.
    static QUrl linkUrl(EditKind kind, const QString &value);
};

} // namespace vexa::framework
