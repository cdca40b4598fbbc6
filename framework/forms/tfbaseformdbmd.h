#pragma once

#include "framework/forms/lineswriter.h"
#include "framework/forms/tfbaseformdb.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>

class QGroupBox;
class QSplitter;
class QTableView;

namespace vexa::platform {
class MemoryDataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::framework {

class DataGrid;
class GridLevel;

/// The base of the document forms: one header row (the master) edited with
/// its lines (the detail), on the list and entry pages and the edit cycle of
/// the single-table bases. The master is an edit buffer, a copy of the row
/// read afresh by its key whose changed fields the save writes back, or a
/// table dataset edited in place, which writes its row itself.
///
/// The base keeps, for both kinds: the record lock from the first edit to
/// the save, cancel, delete or close; the lines editable only while the
/// header is edited (the detail refuses edits otherwise, the line delete
/// `SpeedButton1` "Satır iptal" is disabled); one transaction per save and
/// delete, with the history rows and, for a declared line table, the lines
/// and then linesWritten before the header (a savepoint inside a caller's
/// transaction, so a failing line undoes the header and every line); no
/// message while that transaction is open.
///
/// A derived form declares, in its constructor:
///
///     Tfornek::Tfornek(core::Session &session)
///         : Tfmastdet2(session)
///     {
///         setObjectName("fornek");
///         setMaster(belge, "ornekbelge");        // named after its table
///         setDetail(satirlar, "ornekbelgeh", {"ORNEKBELGEH", {"BELGENO"}, "SIRANO"});
///     }
///     void Tfornek::MasterShow()
///     {
///         cTblName = "ORNEKBELGE"; cPKey = {"BELGENO"};
///         cmodul = "M_ORNEKBELGE"; objkod = "9003";
///         Tfmastdet2::MasterShow();
///     }
///
/// and writes no SQL: the base reads the lines when the entry page shows a
/// document, writes them inside the save's transaction and deletes them
/// with the document. Handlers the derived form binds on the datasets are
/// bound before setMaster and setDetail.
class TfBaseFormDBMD : public TfBaseFormDB
{
public:
    ~TfBaseFormDBMD() override;

    /// The table of the buffer's statements, the history rows, the
    /// duplicate-key test and the filter dialog: an in-memory master's form
    /// sets it before MasterShow, a table master gives its table's name.
    QString cTblName;
    /// The columns that address the document (set before MasterShow); the
    /// table's key when left empty.
    QStringList cPKey;
    /// The opener's check of a save, before its transaction, with the form
    /// as sender; it refuses by its message and Abort.
    std::function<void(QWidget *sender)> u4BeforePost;
    /// True while "Ye&ni Kayıt" switches to the entry page and starts the
    /// new document.
    bool lInserting = false;
    /// While set the header records no changes and writes nothing back,
    /// state changes skip the rights and defaults, and the lines may be
    /// filled though the header is not edited.
    bool TempWorking() const;
    void setTempWorking(bool working);

    /// An in-memory master: the edit copy of one row of `cTblName` (fields
    /// from the dictionary when it has none). `componentName`, in upper
    /// case, names the table the list selects from, its design ("L_" +
    /// name), its key and its history (name + "_LOG").
    void setMaster(platform::MemoryDataset &master, const QString &componentName);
    /// A master edited in place on its table (prepared as the card base's):
    /// `tableName` in upper case, a leading "DBO." removed, becomes
    /// `cTblName`; `componentName` names the list's table as above.
    void setMaster(platform::QueryDataset &table, const QString &componentName, const QString &tableName);
    /// A detail the derived form reads and writes itself.
    void setDetail(platform::Dataset &detail, const QString &componentName);
    /// Lines that the base reads, writes and deletes in `table` (fields
    /// from the dictionary when the dataset has none).
    void setDetail(platform::MemoryDataset &lines, const QString &componentName, const LineTable &table);

    platform::Dataset &master() const;
    platform::Dataset &detail() const;
    /// The lines' grid level: the derived form adds its columns (every
    /// visible field when it adds none).
    GridLevel &detailLevel() const;
    /// The master's name in upper case.
    QString masterName() const;
    /// The history viewer's detail table: the line table's, else the
    /// detail's name, + "_LOG".
    QString detailHistoryTable() const;
    /// The document's key: the values of the key columns in the header.
    QVariantList documentKey() const;
    /// Whether the lines may change now: the header is edited, or the form
    /// fills them itself (TempWorking).
    bool linesEditable() const;
    /// Whether the lines hold changes not saved: a line edited, added or
    /// deleted since they were read.
    bool linesModified() const;

    void MasterShow() override;
    /// Loads the document of the list's current row: an in-memory master's
    /// copy (an empty row, which no save writes, when the row is gone) and
    /// the lines.
    void Data2Temp();

    void dSourceStateChange() override;
    /// The keys of the base; Page Down on the entry page then moves the
    /// focus to the lines' grid while GroupBox3 is enabled.
    void FormKeyDown(QKeyEvent &key, bool &consumed) override;
    /// The line delete: the current line goes from the lines, without a
    /// question, while the button is enabled; the table changes at the save.
    void SpeedButton1Click() override;
    /// The list's report.
    virtual void SpeedButton2Click();

    QMenu *PpMenuMD;
    QToolButton *SpeedButton2;
    QSplitter *Splitter1;
    QGroupBox *GroupBox3;
    QFrame *Panel2;

protected:
    TfBaseFormDBMD(core::Session &session, QWidget *parent);

    /// The variant's grid of the lines, right of Panel2 in GroupBox3, shown
    /// on the lines' level by MasterShow; its view of the lines is named
    /// `viewName`. Made in the variant's constructor.
    DataGrid *addDetailGrid(const char *name, const char *viewName);
    /// The view of the lines in that grid (nullptr before MasterShow).
    QTableView *detailView() const;
    /// Gives the cell editor of the lines' column of `fieldName` the "..."
    /// button, which runs detailButtonClick.
    void showEllipsisButton(const QString &fieldName);
    bool hasEllipsisButton(const QString &fieldName) const;
    /// Lays the lines' grid out by the list design `listCode` and gives each
    /// of `buttonColumns` it shows the "..." button; the lines' level.
    GridLevel &layOutDetailGrid(const QString &listCode, std::span<const QString> buttonColumns);
    /// A "..." button of the lines' grid was clicked (`sender`: its editor).
    virtual void detailButtonClick(const QString &fieldName, QObject *sender);
    /// The lines' field of the current column, or nullptr.
    platform::Field *currentDetailField() const;

    /// For a master that holds only the one document the entry page shows
    /// (its statement selects it by the parameter `key`): reads the list's
    /// current document into it, unless it is being edited.
    void readListedDocument(platform::QueryDataset &master, const QString &key);
    platform::Dataset *findDataset(const QString &componentName) override;
    void loadEntryRecord() override;
    void leaveEntryRecord() override;
    void releaseRecord() override;
    void BeforePostCalistir() override;
    /// Inside the save's transaction, once the declared lines are written
    /// and before the header is: what the document writes from its stored
    /// lines (derived lines, postings, links to other documents). It shows
    /// nothing and refuses by throwing; what it sets in the header is
    /// written with it. Nothing in the base.
    virtual void linesWritten();
    bool hasChanges() const override;
    void storeTypedValues() override;
    void prepareSave() override;
    void recordSaved() override;
    void cancelEdit() override;
    void startNewRecord() override;
    /// Reads the document's lines as they are stored (on showing a record,
    /// on cancelling its edit). A form whose line handlers must stay quiet
    /// while the rows arrive holds them around this.
    virtual void readLines();

private:
    void guardDetail(platform::Dataset &detail);

    struct Private;
    std::unique_ptr<Private> md;
};

} // namespace vexa::framework
