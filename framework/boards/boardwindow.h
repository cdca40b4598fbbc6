#pragma once

#include "framework/boards/boarddescription.h"
#include "framework/forms/tfbaseform.h"

#include "platform/db/sqlparam.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace vexa::framework {

class BoardPanelFrame;
class StageChooser;
class TVexaEkip5;
class TVexaEkipDetay5;
struct BoardCell;
struct StageRow;

/// The frame every board stands on, described by a BoardDescription: a
/// toolbar; the host `EkipZemin` on which one panel per stage of the open
/// screen set stands ("N_" and the stage's number), with at most one detail
/// panel following the current record; the screen sets (open, save,
/// complete, delete, each change one transaction); the user's layout file
/// ("set;sortcol") read on showing and written on closing; the stage
/// chooser; the standard arrangement and tiling; moving and sizing panels
/// by keys; the search; the reload timer; the panel menu.
///
/// The board itself (a derived class) says what its panels list and how
/// their rows look: it sets a new panel up from its stage row, reloads a
/// panel (`EkipRefresh`), paints its cells, opens a record and makes a new
/// one. While the busy flag (`lEkipCalisiyor`) is set the timer skips its
/// tick and the detail panel does not follow; every reload of all panels
/// hides them until it ends, so the host is drawn once.
class BoardWindow : public TfBaseForm
{
public:
    /// Sets the busy flag for a scope, restoring what it was.
    class Busy
    {
    public:
        explicit Busy(BoardWindow &window);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        BoardWindow &m_window;
        bool m_was;
    };

    ~BoardWindow() override;

    const BoardDescription &board() const;

    /// Runs on the first showing: the board's parameters, the screen-set
    /// menu, the layout file, the open set and the timer.
    void FormShow() override;
    void EkranMenuOlustur();
    /// A screen-set menu item: puts `name` on the screen button and opens it.
    void EkranSelect(const QString &name);
    /// Opens the set named on the screen button; none named: an empty board.
    void EkranAc();
    /// Creates or updates the panel of stage `row` (and reloads a column
    /// panel).
    void EkipOlustur(const StageRow &row);
    /// Reloads every column panel, hidden meanwhile, under the busy flag.
    void EkipAc2();
    /// The stage chooser (only with a set open).
    void AsamaSecimi();
    /// "Ekr.Kaydet": asks the name and stores what the host shows.
    void EkranKaydet();
    void EkranTamamla(const QString &name);
    void EkranSil(const QString &name);
    /// "Ekr.İptal": deletes the open set after the question.
    void EkranIptal();
    void EkipGoster(bool shown);
    /// Frees every panel and forgets the detail panel.
    void EkipTemizle();
    /// The standard arrangement and the tiling (only with a set open).
    void StandartYerlesim();
    void EkranDose();
    /// "Ara" (F5): asks the text and focuses the first panel listing it.
    void Ara();
    /// The first column panel (host order) whose rows hold a value of
    /// `column` beginning with `value` (ignoring case), its cursor on that
    /// row and focused; nullptr when none.
    TVexaEkip5 *findPanelOf(const QString &column, const QVariant &value);
    /// The detail panel follows the panel's current record.
    void VexaEkipDataSetAfterScroll(TVexaEkip5 &panel);
    /// A sort item: its caption and column on the sort button, then every
    /// column panel reloaded.
    void chooseSort(const BoardSortItem &item);
    /// One tick of the reload timer.
    void timerTick();
    /// The keys of the board for the control `focused` (true: consumed).
    bool boardKey(QWidget *focused, QKeyEvent &key);

    /// The open set's name (the screen button's caption).
    QString screenSet() const;
    void setScreenSet(const QString &name);
    /// The column every panel is sorted by (the sort button's hint).
    QString sortColumn() const;
    bool lEkipCalisiyor() const;
    /// The panels on the host in host order (raising a panel moves it last).
    QList<BoardPanelFrame *> panels() const;
    QList<TVexaEkip5 *> columnPanels() const;
    /// The panel named "N_" + `ekipno`, or nullptr.
    BoardPanelFrame *panelOf(double ekipno) const;
    /// The column panel the focused control stands on, or nullptr.
    TVexaEkip5 *focusedColumnPanel() const;
    TVexaEkipDetay5 *FVexaEkipDetay() const;
    QTimer &timer() const;

    /// Pixels of a keyboard move or resize.
    int nTasiDuyar = 5;
    /// The last search text.
    QString cArananKod;

    QToolBar *ToolBar1;
    QAction *tbAsama;
    QToolButton *tbDiger;
    QMenu *PopupDiger;
    QAction *HesapMakinasi1;
    QAction *EkranDose1;
    QAction *StdEkran1;
    QToolButton *tbOrder;
    QMenu *PopupOrder;
    QToolButton *tbEkran;
    QMenu *PopupEkran;
    QAction *tbKaydet;
    QAction *tbIptal;
    QAction *tbCikis;
    QWidget *EkipZemin;
    QMenu *EkipMenu;
    QAction *YeniKayit1;
    QAction *EkipIslem1;
    QAction *Ara1;
    QAction *StandartEkran1;
    QAction *AracCubugu1;

protected:
    BoardWindow(core::Session &session, BoardDescription board, QWidget *parent);

    /// The description, for a board whose parameters change it (read
    /// before the rest of FormShow).
    BoardDescription &boardDescription();
    /// The board's parameters, read first on showing.
    virtual void readParameters() = 0;
    /// Seconds between automatic reloads; 0 or less: none.
    virtual int refreshSeconds() const = 0;
    /// A new column panel of stage `row`: its column code (before its key),
    /// its key and free value, its grid columns and its own events.
    virtual void columnPanelCreated(TVexaEkip5 &panel, const StageRow &row) = 0;
    /// The persons of a column panel, new or existing, before its reload.
    virtual void columnPanelPersons(TVexaEkip5 &panel, const StageRow &row) = 0;
    /// Reloads one column panel.
    virtual void EkipRefresh(TVexaEkip5 &panel) = 0;
    /// Paints a cell of a column panel.
    virtual void cellPaint(TVexaEkip5 &panel, BoardCell &cell) = 0;
    /// Opens the current record of a panel that lists rows.
    virtual void openRecord(TVexaEkip5 &panel) = 0;
    /// "Yeni Kayıt" (F2).
    virtual void newRecord() = 0;
    /// The layout file's lines after its first as read on showing (none
    /// without a file), and those the board writes there on closing.
    virtual void layoutRead(const QStringList &) {}
    virtual QStringList layoutLines() const { return {}; }
    /// What the board adds to its chooser before it is shown.
    virtual void chooserOpening(StageChooser &) {}
    /// After the chooser's OK: the column panels rebuilt from ticked rows.
    virtual void chooserApplied(const QList<TVexaEkip5 *> &) {}
    /// Reloads `panel` on `sql` under the busy flag; `opened` runs once its
    /// rows are read, before its cursor goes back to the record it stood on
    /// (the first row when that one is gone).
    void reloadColumnPanel(TVexaEkip5 &panel, const QString &sql, const platform::SqlParams &params,
                           const std::function<void()> &opened = {});
    /// "Yukarı" (`down` false) and "Aşağı": only while sorted by the working
    /// order ("Sıralama iş sıra no'ya göre olmalı"), on the focused panel
    /// listing more than one record, under the busy flag. `swap` notes the
    /// current record, calls `step` to reach its neighbour and trades their
    /// places (false: nothing written); then the panel reloads and the
    /// cursor steps once more, staying on the record it moved.
    void moveInWorkingOrder(bool down, const std::function<bool(TVexaEkip5 &panel, const std::function<void()> &step)> &swap);
    /// Adds an item to the panel menu (and its shortcut to the window).
    QAction *addPanelMenuItem(const QString &caption, const QKeySequence &shortcut);
    /// Adds a button to the toolbar, before "Çıkış".
    QAction *addToolButton(const QString &caption);
    /// Adds a button opening `menu` to the toolbar, before "Çıkış".
    QToolButton *addMenuButton(const QString &name, QMenu *menu);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createDetailPanel(const StageRow &row);
    /// The detail panel's lines of the record `key`.
    void showDetailLines(const QVariant &key);
    void buildToolbar();
    void buildPanelMenu();
    void startTimer();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
