#pragma once

#include "printing/office/packagelimits.h"
#include "printing/word/worddocument.h"

#include <memory>

namespace vexa::printing {

/// A .docx document (a zip of XML parts) read whole into memory and
/// written whole by save(). Its bookmarks are those of the body, the
/// headers and the footers; its tables those of the body. Pictures become
/// image parts of their own, each file stored once, with their relations
/// and content type. Every other part passes through untouched.
class DocxDocument : public WordDocument
{
public:
    /// Opens `path`, its parts read within `limits` (the installation's:
    /// readPackageLimits); a file that is no Word document, or one whose
    /// parts are past the limits, throws UserError.
    explicit DocxDocument(const QString &path, const PackageLimits &limits = PackageLimits());
    ~DocxDocument() override;

    int bookmarkCount() const override;
    QString bookmarkName(int bookmark) const override;
    void setBookmarkText(int bookmark, const QList<WordRun> &runs) override;
    void removeBookmark(int bookmark) override;

    int tableCount() const override;
    int rowCount(int table) const override;
    int cellCount(int table, int row) const override;
    QList<WordParagraph> cellText(int table, int row, int cell) const override;
    bool cellHasText(int table, int row, int cell) const override;
    void appendRowCopies(int table, int first, int count) override;
    void clearCell(int table, int row, int cell) override;
    void startCellParagraph(int table, int row, int cell) override;
    void setCellMarkFont(int table, int row, int cell, const WordFont &font) override;
    void appendCellText(int table, int row, int cell, const QList<WordParagraph> &paragraphs) override;
    void setCellPicture(int table, int row, int cell, const WordPicture &picture) override;

    void save(const QString &path) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::printing
