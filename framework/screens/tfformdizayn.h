#pragma once

#include "framework/screens/screendesign.h"

#include <QDialog>
#include <memory>

class QLabel;
class QMenu;
class QSplitter;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class FormDesignerModel;
class SelectionHandles;

/// Opens the screen designer of `objkod` modally, for a user with the
/// action right YTK_EKRDIZAYN of module M_YTK (a refused right is told);
/// a code blank after trimming opens nothing.
void formdizaynAc(core::Session &session, const QString &objkod, QWidget *parent = nullptr);

/// The screen designer "Form Dizaynı": the items of one screen, built as the
/// forms build them but without a data source, on the design surface
/// pnlZemin, where they are selected, moved, sized, added and deleted; the
/// property grid on the left shows and changes what the selection holds.
/// Nothing reaches the database before "Kaydet", which replaces the firm's
/// design of the screen; "Standart Ekran" shows the shipped design, "Çıkış"
/// closes without saving. The surface's items and the selection live in the
/// headless FormDesignerModel; the window keeps the controls in step.
class Tfformdizayn : public QDialog
{
public:
    explicit Tfformdizayn(core::Session &session, QWidget *parent = nullptr);
    ~Tfformdizayn() override;

    /// The object code (XOBJ) of the screen; set by the opener.
    QString cItmlKod;
    /// The screen's table: XTABLE of the shipped form row.
    QString cTblName;
    /// The property row that had the focus, kept while the grid is rebuilt.
    QString cSelRowName;

    QTableWidget *grdOzellik;
    QSplitter *Splitter1;
    QToolBar *ToolBar1;
    QToolButton *btnKaydet;
    QToolButton *btnStandartEkran;
    QToolButton *btnElemanEkle;
    QToolButton *btnBaslikDegistir;
    QToolButton *btnCikis;
    QLabel *lblGiris;
    QWidget *pnlZemin;
    SelectionHandles *StretchHandle1;
    /// The selection's popup menu: "Sil".
    QMenu *ppMenu;
    /// The kinds "Eleman Ekle" adds.
    QMenu *ppEleman;

    const FormDesignerModel &model() const;
    /// The control of item `index` on the surface.
    QWidget *control(int index) const;
    /// The property grid's editor of row `name`, or nullptr when the row is
    /// not shown.
    QWidget *propertyEditor(const QString &name) const;

    /// Builds the surface anew from the firm's design or the shipped one.
    void DizaynYukle(ScreenSource source);
    /// Selects item `index`, adding it to the selection when Ctrl is held.
    void ElemanSec(int index, Qt::KeyboardModifiers modifiers);
    /// Adds an item of an "Eleman Ekle" kind code at 5,5.
    void ElemanOlustur(int kindCode);
    /// Applies a property row's new text to the selection.
    void PropertiesChange(const QString &name, const QString &text);
    void SilClick();
    void KaydetClick();
    void StandartEkranClick();
    void BaslikDegistirClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void ElemanHazirla(int index);
    void OzellikleriGoster();
    void clearSelection();
    void showSelection();
    void refreshHints();
    void updateControl(int index);
    void commitPropertyEdit();
    void lookUpProperty(const QString &name);
    bool designKey(QKeyEvent *event);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
