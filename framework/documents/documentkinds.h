#pragma once

#include <QHash>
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

    /// Where the kind is tried among all kinds, lower first, whichever
    /// module registers it: the shipped kinds stand at 10, 20, … in the
    /// design's order, and a new kind takes a free place between them.
    int place = 0;
    QString keyColumn{};
    QString folderParameter{};
    Key key = Key::Number;
};

/// The personal levels a document of an owner kind lies in when it is
/// stored without the folder question.
struct PersonalLevels
{
    /// The parameter ("E") that puts it in a folder of the user's code.
    QString userParameter{};
    /// The parameter ("E") that puts that in a folder of the user's group.
    QString groupParameter{};
};

/// The document store's owner kinds, a part of the application's registry:
/// the subsystem that owns a kind of record registers the BELGE key column
/// of its documents with the parameter of their folder, and the personal
/// levels of the documents it stores without the folder question, so that
/// the store names no subsystem's records (docs/documents.md). Key columns
/// are compared ignoring case.
class DocumentKinds
{
public:
    /// Adds a kind with a folder; one kind per key column.
    void addFolder(DocumentKind kind);
    /// Sets the personal levels of documents whose first key column is `keyColumn`.
    void addPersonalLevels(const QString &keyColumn, const PersonalLevels &levels);

    /// The kinds with a folder, in the order they are tried.
    const QList<DocumentKind> &folders() const { return m_folders; }
    /// The kind-folder parameter of a document key column; empty for an
    /// owner without a kind folder.
    QString folderParameter(const QString &keyColumn) const;
    /// The kind-folder parameter of the BELGE row at the cursor of `row`:
    /// the first kind whose column is set there (a number above 0, a text
    /// not blank); empty when none is.
    QString folderParameterOf(const platform::Dataset &row) const;
    /// The personal levels of a first document key column; none for a kind
    /// without them.
    PersonalLevels personalLevels(const QString &keyColumn) const;

private:
    QList<DocumentKind> m_folders;
    QHash<QString, PersonalLevels> m_personal;
};

} // namespace vexa::framework
