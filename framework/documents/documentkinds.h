#pragma once

#include <QList>
#include <QString>

namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

/// One kind of owner that has a folder of its own below the store's root:
/// the BELGE key column that holds the owner's key and the parameter that
/// names the folder.
struct DocumentKind
{
    /// How the key column holds the owner's key.
    enum class Key { Number, Text };

    QString keyColumn;
    QString folderParameter;
    Key key = Key::Number;
};

/// The owner kinds with a kind folder, in the order they are tried.
const QList<DocumentKind> &documentKinds();

/// The kind-folder parameter of a document key column (compared ignoring
/// case); empty for an owner without a kind folder.
QString kindFolderParameter(const QString &keyColumn);

/// The kind-folder parameter of the BELGE row at the cursor of `row`: the
/// first kind whose column is set there (a number above 0, a text not
/// blank); empty when none is.
QString kindFolderParameterOf(const platform::Dataset &row);

/// The personal levels a document of an owner kind lies in when it is
/// stored without the folder question.
struct PersonalLevels
{
    /// The parameter ("E") that puts it in a folder of the user's code.
    QString userParameter;
    /// The parameter ("E") that puts that in a folder of the user's group.
    QString groupParameter;
};

/// The personal levels of a first document key column: quotations,
/// opportunities and cost studies have both, price requests the user's.
PersonalLevels personalLevels(const QString &keyColumn);

} // namespace vexa::framework
