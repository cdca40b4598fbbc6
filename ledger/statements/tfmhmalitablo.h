#pragma once

#include "ledger/statements/statementtemplate.h"

#include <QDialog>
#include <QTableWidget>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vexa::core {
class Session;
}

namespace vexa::ledger::statements {

/// The grid of one side's rows. Enter moves to the next column (from the
/// last back to the first), a cell being edited written first; Down on the
/// last row adds a row after it.
class TemplateRowsGrid final : public QTableWidget
{
public:
    /// `typedKinds`: the row kind's cell also takes a typed text.
    TemplateRowsGrid(bool typedKinds, QWidget *parent = nullptr);

    void setRows(const QList<TemplateRow> &rows);
    /// The rows as shown, in grid order.
    QList<TemplateRow> rows() const;
    /// A new row (newTemplateRow) before `row`; at the end past the last one.
    void insertTemplateRow(int row);
    /// Writes the cell being edited, if any.
    void finishEditing();
    /// The column of the row's field `name` ("SATIRTURU", …).
    static int column(const QString &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void moveToNextColumn();
};

/// "Bilanço/Gelir Tablosu/Satışların Maliyeti Tablosu Raporu": one
/// template's name, description, the rows of each of its sides and its
/// footnote, edited in memory and written whole by "Kaydet". The template
/// stays locked while the editor is open.
class TfmhMaliTablo final : public QDialog
{
public:
    TfmhMaliTablo(core::Session &session, QWidget *parent = nullptr);
    ~TfmhMaliTablo() override;

    /// Takes the template's lock and loads it, its caption and pages those
    /// of `kind` (the stored kind when empty); false when refused (told) or
    /// gone.
    bool open(const QString &kind, double fisno);
    /// Shows the stored template again.
    void TabloYukle();

    StatementTemplate &tablo() { return m_tablo; }
    /// The grid of `side` ("Aktif", "Pasif"); nullptr for a side the kind has not.
    TemplateRowsGrid *grid(const QString &side) const;

    void btnSatirEkleClick();
    void btnSatirSilClick();
    void tbKaydetClick();
    void tbVazgecClick();
    void tbCikisClick();

    QLineEdit *edtRaporAdi;
    QLineEdit *edtAciklama;
    QTabWidget *PageControl1;
    TemplateRowsGrid *aktifler;
    TemplateRowsGrid *pasifler;
    QPlainTextEdit *memDipnot;
    QPushButton *btnSatirEkle;
    QPushButton *btnSatirSil;
    QAction *tbVazgec;
    QAction *tbKaydet;
    QAction *tbCikis;

private:
    /// The grid of the page shown; nullptr on the footnote page.
    TemplateRowsGrid *shownGrid() const;
    void arrangePages(const QString &kind);

    core::Session &m_session;
    StatementTemplate m_tablo;
};

/// mhMaliTabloAc: the editor of template `fisno` of `kind`, modal, freed
/// when it closes; nothing when its template is held by another (told).
void mhMaliTabloAc(core::Session &session, const QString &kind, double fisno);

} // namespace vexa::ledger::statements
