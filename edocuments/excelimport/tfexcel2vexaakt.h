#pragma once

#include "edocuments/excelimport/importgrid.h"

#include <QDialog>
#include <memory>

class QAbstractButton;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace vexa::core {
class Session;
struct OpenerCall;
} // namespace vexa::core
namespace vexa::framework {
class TaComboEdit;
}

namespace vexa::edocuments {

enum class ImportMode;

/// "Excel'den İçeri Alım İşlemleri": rows copied from a spreadsheet are
/// pasted into a grid whose columns name fields of a dictionary table, by
/// hand or from a stored template, and imported by TableImport. The first
/// page ("Giriş") chooses the template or the table and the mode, the
/// second ("Aktarım") holds the grid and its tools.
class Tfexcel2vexaakt : public QDialog
{
public:
    explicit Tfexcel2vexaakt(core::Session &session, QWidget *parent = nullptr);
    ~Tfexcel2vexaakt() override;

    /// The target table.
    QString cTblName;
    /// The template loaded by "Devam" or last saved.
    QString cActiveSablon;

    // Page "Giriş".
    QRadioButton *rbMevcutSablon;
    QRadioButton *rbYeniSablon;
    framework::TaComboEdit *MevcutSablon;
    framework::TaComboEdit *YeniSablon;
    QToolButton *btnSablonSil;
    QRadioButton *rbSilerek;
    QRadioButton *rbDuzelterek;
    QRadioButton *rbYenileri;
    // Page "Aktarım".
    QTableWidget *sg1;
    QPlainTextEdit *Memo1;
    QFrame *pnlProgress;
    QProgressBar *ProgressBar1;
    QToolButton *tbSablonSil;

    const ImportGrid &grid() const { return m_grid; }
    /// Whether the second page shows.
    bool onImportPage() const;
    ImportMode mode() const;

    void FormShow();
    void ToolButton3Click();
    void ToolButton12Click();
    void RadioGroup1Click();
    void MevcutSablonChange();
    void YeniSablonChange();
    void tbYapistirClick();
    void tbSutunEkleClick();
    void tbSutunSilClick();
    void tbSutunDuzeltClick();
    void ToolButton7Click();
    void ToolButton8Click();
    void tbAktarClick();
    void tbCikisClick();

private:
    /// The grid shows m_grid again, the current column kept.
    void showGrid();
    void gridEdited(int row, int column);
    int currentColumn() const;

    core::Session &m_session;
    ImportGrid m_grid;
    QStackedWidget *m_pages;
    bool m_showing = false;
};

/// The window's target, which the menu leaves empty.
struct SpreadsheetImportOpening
{
    QString cTblName{};

    static SpreadsheetImportOpening fromCall(const core::OpenerCall &call);
};

/// excel2vexaaktAc: the window on `cTblName`, shown modally.
void excel2vexaaktAc(core::Session &session, const SpreadsheetImportOpening &opening);

} // namespace vexa::edocuments
