#pragma once

#include "framework/screens/screendesign.h"
#include "framework/screens/screenitems.h"

#include <QString>

class QLabel;
class QObject;
class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

/// The dynamic properties a built control carries: its mark word
/// (ScreenItemMark bits) and the designer's "users~users~default" text; the
/// parent carries the object code.
inline constexpr char MarkProperty[] = "Tag";
inline constexpr char HelpKeywordProperty[] = "HelpKeyword";
inline constexpr char HintProperty[] = "Hint";
/// The lookup settings of a DBLEDIT control (TQVLDBComEdit5's properties).
inline constexpr char LookupTableProperty[] = "XlTable";
inline constexpr char LookupFilterProperty[] = "XlFilter";
inline constexpr char LookupOrderProperty[] = "XlOrder";
inline constexpr char LookupKeyProperty[] = "XlKey";

/// The mark word of a control (0 for one not built from a design).
int controlMark(const QObject *control);

/// The three lists a build returns: the names of the key controls, the
/// required fields and the fields' defaults; and the rows the build read, in
/// their order, for the screen designer, which keeps what the controls do
/// not show.
struct ScreenLists
{
    QStringList aindex;
    QStringList aNotNull;
    QList<FieldDefault> aDefValue;
    QList<ScreenDesignRow> rows;
};

/// Builds the items of screen `objkod` on `parent`: frees the controls an
/// earlier build left there (mark bit 8), reads the rows (ScreenItems
/// decides each), creates the controls through the editor factory, bound to
/// `dataSource` (nullptr in the designer) and, with FormRow::Apply, places
/// and captions `owner` from the form row unless the user has a stored
/// position of it. Errors (the database, a duplicate control name) reach
/// the caller.
ScreenLists EkranItemleriOlustur(core::Session &session, QWidget &owner, const QString &objkod,
                                 platform::Dataset *dataSource, QWidget &parent, FormRow formRow,
                                 ScreenSource source);

/// The last child of `parent` whose name, after the parent's name and
/// "_N_0000_", equals `field` exactly; nullptr for a blank field.
QWidget *EkranItemBul(const QWidget &parent, const QString &field);
/// The first child label captioned exactly `caption`.
QLabel *LabelBul(const QWidget &parent, const QString &caption);
/// The greatest top of the parent's child labels, 0 without labels.
int LabelMaxTop(const QWidget &parent);
/// Makes the widget's font bold, as captions and data labels show.
void setBold(QWidget &w);
/// The index of `control` among the children of `panel`, -1 when it is none.
int KontrolIndeks(const QWidget &panel, const QWidget *control);

} // namespace vexa::framework
