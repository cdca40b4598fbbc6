#pragma once

#include "framework/forms/liststatement.h"
#include "framework/forms/recordeditor.h"
#include "framework/forms/tfbaseform.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace vexa::platform {
class Database;
class Dataset;
class Field;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::framework {

class DataGrid;
class GridLevel;

/// Which base the machinery serves: their entry pages, report buttons and
/// a few rules differ.
enum class FormKind {
    /// TfBaseFormDBM: one row in an edit buffer.
    SingleTable,
    /// TForm1: one row of a table edited in place.
    Card,
    /// TfBaseFormDBMD: a document's header with its lines.
    MasterDetail,
};

/// The machinery that the edit-buffer base (TfBaseFormDBM), the in-place
/// card base (TForm1) and the document base (TfBaseFormDBMD) share: a list
/// page over the table with its design's columns, index chooser,
/// incremental search, re-query, report and export; an entry page built
/// from the screen design; the toolbar with the rights on its buttons; the
/// keyboard; and the edit cycle of the record through a RecordEditor.
///
/// Handlers carry the design's names and are virtual: a derived form
/// overrides one and calls the base's explicitly. The base binds buttons,
/// keys, pages and the record's notices to them, and its own calls between
/// handlers reach the base's (qualified) handlers. Checks that may show a
/// message belong in `u4BeforePost` or `dSetBeforePostCheck` (a deletion's
/// in `dSetBeforeDeleteCheck`); the record's beforePost and beforeDelete
/// handlers run inside the transaction and show nothing.
class TfBaseFormDB : public TfBaseForm
{
public:
    ~TfBaseFormDB() override;

    // Set by the opener and the derived form before MasterShow.
    QString cmodul;
    QString objkod;
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu;
    std::optional<SqlStatement> cSelect;
    platform::SqlCondition cFltWhere;
    std::optional<int> cFltMaxRec;
    QString cActivePage;
    /// Filled by MasterShow from the screen design: the key controls' names
    /// and the required fields, each followed by ";", and the defaults,
    /// "field~value;" each.
    QString aindex;
    QString aNotNull;
    QString aDefValue;
    /// Where the screen items are built and a new record's first edit is
    /// sought; TabGiris1 unless the derived form sets another.
    QWidget *TopLevelComponent = nullptr;

    /// The key columns, each followed by ";".
    QString apkey() const;
    /// The list's statement as opened, without its order (`cM_Sql`).
    const ListStatement &listStatement() const;
    /// The column the list is ordered by.
    QString orderColumn() const;
    /// The history viewer's condition: LOGTIP<>'R' and the record's key.
    platform::SqlCondition historyCondition() const;
    /// The history viewer's table: the list's table + "_LOG".
    QString historyTable() const;
    /// The record being edited: the buffer, or the table edited in place.
    platform::Dataset &record() const;
    RecordEditor &editor() const;
    /// The list (`qry`) and its grid level.
    platform::QueryDataset &qry() const;
    GridLevel &listLevel() const;

    virtual void MasterShow();

    /// Switches to the entry page: when the list page lets it go (it holds
    /// rows) or when forced; false when it did not. The list page as
    /// target changes nothing and gives true.
    bool SayfaGec(QWidget *page, bool force);
    /// A lookup's "Yeni Kayıt?": the entry page on a new record whose
    /// `field` starts as `value` (a blank value sets nothing); no new record
    /// when its right was refused.
    void openNewRecordWith(const QString &field, const QString &value);

    virtual void FormKeyDown(QKeyEvent &key, bool &consumed);
    virtual bool FormKeyPress(QKeyEvent &key);
    virtual void FormClose(QCloseEvent &event);
    virtual void FormResize();
    virtual void indexkey_al();
    virtual void indfieldsSelect();
    virtual void edt_araChange();
    /// Up, Down, Page Up and Page Down in the search box move the list.
    virtual void edt_araKeyDown(QKeyEvent &key, bool &consumed);
    virtual void kayara();
    virtual void DBGrid1DblClick();
    /// The list's report; on a document form the line delete.
    virtual void SpeedButton1Click();
    virtual void sbExcelExportClick();
    virtual void sbSorguClick();
    virtual void sbListDizClick();
    virtual void qryAfterOpen();
    virtual bool PageControl1Changing();
    virtual void TabSheet1Show();
    virtual void TabSheet2Show();
    virtual void PageGirisChange();
    virtual void dSourceStateChange();
    virtual void dSourceDataChange(const platform::Field *field);
    virtual void btnyeniClick();
    virtual void btniptalClick();
    virtual void btneditClick();
    virtual void btnpostClick();
    virtual void btncancelClick();
    virtual void btnCikisClick();
    virtual void tbIslemlerClick();
    virtual void mKayitGecmisiClick();
    virtual void mEkranDizayniClick();
    virtual void dSetBeforeEdit();
    virtual void dSetAfterPost();
    virtual void dSetAfterCancel();
    virtual void dSetBeforeDelete();
    virtual void dSetAfterDelete();
    /// The form's own checks of a save, before its transaction: a refusal
    /// shows its message and aborts. Nothing in the base.
    virtual void dSetBeforePostCheck();
    /// The form's own checks of a deletion the user has confirmed, before
    /// its transaction: a refusal shows its message and aborts. Nothing in
    /// the base.
    virtual void dSetBeforeDeleteCheck();

    // The components, under the design's names.
    QToolBar *ToolBar1;
    QAction *btnyeni;
    QAction *btniptal;
    QAction *btnedit;
    QAction *btnpost;
    QAction *btncancel;
    QAction *tbIslemler;
    QAction *btnCikis;
    QMenu *ppMenu;
    QTabWidget *PageControl1;
    QWidget *TabSheet2;
    DataGrid *DBGrid1;
    QFrame *pn_ara;
    QFrame *Pnl_ind;
    QLabel *lbl_index;
    QComboBox *indfields;
    QComboBox *indfields2;
    QLineEdit *edt_ara;
    QFrame *pn_lst;
    /// The list's report button; on a document form the line-delete button
    /// of the entry page (its report button is SpeedButton2).
    QToolButton *SpeedButton1;
    QToolButton *sbExcelExport;
    QToolButton *sbSorgu;
    QToolButton *sbListDiz;
    QLabel *lblKayitSay;
    QWidget *TabSheet1;
    QTabWidget *PageGiris;
    QWidget *TabGiris1;

    /// Whether the entry page is the one shown.
    bool entryPageActive() const;

protected:
    TfBaseFormDB(core::Session &session, FormKind kind, QWidget *parent);

    /// What the bases set up differently, called by MasterShow.
    struct Setup
    {
        /// The table the list selects from; its design, keys and history
        /// flag go by it.
        QString tableCode;
        /// The table the record is read, written, locked and logged in, and
        /// the filter dialog's.
        QString tableName;
        /// "L_" + this is the list design's code.
        QString listName;
        platform::Database *connection = nullptr;
        /// The columns that address the record; empty: the table's key.
        QStringList keys;
    };
    /// Binds the record the form edits and its editor; the derived base
    /// calls it once, before MasterShow.
    void bindRecord(platform::Dataset &record, EditMode mode);
    /// Binds a table dataset edited in place: one without fields gets the
    /// dictionary's, one without a statement reads the whole table, one
    /// without an updater gets the table's generated statements.
    void bindTable(platform::QueryDataset &table, const QString &tableName);
    /// A table's name in upper case, a leading "DBO." removed.
    static QString withoutOwner(const QString &name);
    /// The form's virtual lookup fields on its datasets (YDBLOOKUP rows of
    /// the form's name); a derived base calls it before its record opens.
    void createLookupFields();
    /// The form's dataset of a component name, for the lookup fields:
    /// "dSet" is the edit buffer; a derived form adds its own.
    virtual platform::Dataset *findDataset(const QString &componentName);
    /// Deletes the pages with the controls that show the datasets; a
    /// derived base that owns its record calls it in its destructor.
    void destroyPages();
    /// Steps of MasterShow: the table and list, then the rest.
    void showList(const Setup &setup);
    /// The text the incremental search looks for.
    virtual QString searchText() const;
    /// The entry page reads the list's current row into the record and
    /// starts editing it.
    virtual void loadEntryRecord() = 0;
    /// The list page ends the record's edit.
    virtual void leaveEntryRecord() = 0;
    /// Closing ends the record's edit and what the form opened.
    virtual void releaseRecord() = 0;
    /// Whether the record is being edited with changes of the user's.
    virtual bool hasChanges() const;
    /// Moves what the controls are typing into the record.
    virtual void storeTypedValues();
    /// What a save needs before its checks; nothing here.
    virtual void prepareSave();
    /// After a save has committed, before the list's refresh; it only
    /// reads, and a database failure in it or in the refresh is told as a
    /// saved record whose list could not be refreshed. Nothing here.
    virtual void recordSaved();
    /// Drops the record's edit.
    virtual void cancelEdit();
    /// "Ye&ni Kayıt": the entry page with a new record.
    virtual void startNewRecord();
    /// A key pressed in `control` that the form's keys left; nothing here.
    virtual void controlKeyDown(QWidget &control, QKeyEvent &key, bool &consumed);

    /// The entry record of an edit buffer: the list's row read afresh into
    /// it, then edited (shown read-only when the lock or the right is
    /// refused).
    void loadBufferedRecord(MissingRow missing);
    /// The entry record of a table edited in place: the table stands on the
    /// list's row, found by all its key values (read again when missing or
    /// gone from the table), then edited; a row deleted meanwhile is refused
    /// with a message, the list refreshed, and ends in Abort.
    void loadTableRecord(platform::QueryDataset &table);
    /// The list's report (with the right "R_RAPOR").
    void printListReport();
    QToolButton *reportButton() const;
    /// Makes `page` the active one and runs its show handler.
    void showPage(QWidget *page);
    /// Runs the opener's before-post hook; the card base has none.
    virtual void BeforePostCalistir();
    bool listTabVisible() const;
    void setListTabVisible(bool visible);
    /// Re-opens the list on the row it stood on, as the save leaves it.
    void refreshList(bool fromPrior);
    /// The column the list is ordered by stands first, in GridSecimRengi.
    void markOrderColumn();
    /// Opens the list with `statement`.
    void openList(const SqlStatement &statement);
    /// The list's columns from its layout ("L_" + the list's name), its
    /// order column and statement; returns the statement that opens it.
    SqlStatement layOutList();
    QString listCode() const;
    void closeForm();
    void focusFirstControl(QWidget *container, bool dataControlsOnly);
    /// Puts the focus on the entry control of the record's field (its entry
    /// page shown first); a field without a visible control: nothing moves.
    void focusFieldControl(const QString &fieldName);
    const Setup &setup() const;

    bool lClosing = false;
    bool lCancelWarn = true;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
