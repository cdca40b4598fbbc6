#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace vexa::printing {

/// The character formatting a run sets itself; what it leaves unset it
/// takes from where it stands (the paragraph, its style).
struct WordFont
{
    std::optional<QString> name;
    std::optional<double> points;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    /// 0xRRGGBB.
    std::optional<int> color;

    bool operator==(const WordFont &) const = default;
};

/// A stretch of text in one formatting; "\n" in it is a line break, "\t" a
/// tab.
struct WordRun
{
    QString text;
    WordFont font;

    bool operator==(const WordRun &) const = default;
};

using WordParagraph = QList<WordRun>;

/// A picture to place in a document: its file's bytes (a JPEG) and its size
/// in pixels at its resolution.
struct WordPicture
{
    /// The file it was read from: the same file is stored once however many
    /// places show it.
    QString path;
    QByteArray data;
    int width = 0;
    int height = 0;
    double dpiX = 96;
    double dpiY = 96;
};

/// The document the Word merge fills: its bookmarks, its tables of rows of
/// cells, each cell's text as paragraphs of formatted runs, and pictures.
/// Bookmarks are numbered in document order and keep their numbers when
/// one is removed; tables are the document's own (not those nested in a
/// cell); rows and cells count from 0 within their table and row. Failures
/// throw platform::UserError.
class WordDocument
{
public:
    virtual ~WordDocument() = default;

    virtual int bookmarkCount() const = 0;
    virtual QString bookmarkName(int bookmark) const = 0;
    /// Writes `runs` in place of the text the bookmark spans, or at its
    /// place when it spans none, each run in the formatting of the text
    /// there overlaid with its own.
    virtual void setBookmarkText(int bookmark, const QList<WordRun> &runs) = 0;
    /// Removes the bookmark, keeping its text.
    virtual void removeBookmark(int bookmark) = 0;

    virtual int tableCount() const = 0;
    virtual int rowCount(int table) const = 0;
    virtual int cellCount(int table, int row) const = 0;
    /// The cell's paragraphs, each run with the formatting it sets itself.
    virtual QList<WordParagraph> cellText(int table, int row, int cell) const = 0;
    /// Whether the cell shows any text other than blanks.
    virtual bool cellHasText(int table, int row, int cell) const = 0;
    /// Appends copies of the rows `first` … `first + count − 1` at the
    /// table's end.
    virtual void appendRowCopies(int table, int first, int count) = 0;
    /// Empties the cell down to one paragraph, whose mark takes the
    /// formatting of the cell's first text, so that what is written next
    /// looks as the cell's text did.
    virtual void clearCell(int table, int row, int cell) = 0;
    /// Starts a new paragraph at the cell's end, formatted as its last one.
    virtual void startCellParagraph(int table, int row, int cell) = 0;
    /// Gives the mark of the cell's last paragraph `font` (and nothing
    /// else), which the text appended next takes.
    virtual void setCellMarkFont(int table, int row, int cell, const WordFont &font) = 0;
    /// Appends the first paragraph to the cell's last paragraph and each
    /// further one as a paragraph of its own; each run in the formatting of
    /// the paragraph's mark overlaid with its own.
    virtual void appendCellText(int table, int row, int cell, const QList<WordParagraph> &paragraphs) = 0;
    /// Replaces the cell's content by the picture, shrunk to the cell's
    /// width when wider.
    virtual void setCellPicture(int table, int row, int cell, const WordPicture &picture) = 0;

    /// Writes the document to `path`: to a new file beside it, put in its
    /// place once whole, so a failed save leaves what was there.
    virtual void save(const QString &path) = 0;
};

} // namespace vexa::printing
