#pragma once

#include <QColor>
#include <QDialog>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

class TfParl2;
enum class ParameterEditor;

/// "Parametre": edits one parameter's value with the editor its kind
/// gives (parameterEditor) and writes it on "Kaydet" or Enter; "Vazgeç" or
/// Esc writes nothing. A save tells the list through its lRefresh.
class TfParl3 final : public QDialog
{
public:
    TfParl3(core::Session &session, TfParl2 *list, QWidget *parent = nullptr);
    ~TfParl3() override;

    QString cParAdi;
    QString cParKod;
    QString cPArData;
    QString cParTip;
    QString cParDataDet;
    QString cParPar;
    int nParboy = 0;

    /// Lays the dialog out for the fields above.
    void FormShow();
    /// Writes the value of the editor in use; a value the key may not hold
    /// is refused with a message and the dialog stays open.
    void tbListeClick();
    void tbCikisClick();

    ParameterEditor nSecim() const { return m_editor; }
    /// The colour editor's colour (invalid: none chosen).
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);
    /// Asks for a colour in the colour dialog, the palette's colours offered.
    void chooseColour();

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *tbCikis;
    QLabel *cxLabel1;
    QLabel *cxLabel2;
    QComboBox *cxComboBox1;
    QLineEdit *cxMaskEdit1;
    QToolButton *cxCb;
    QLineEdit *cxCalcEdit1;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    /// The value to store; none when the number editor holds no number.
    std::optional<QString> editorValue() const;

    core::Session &m_session;
    TfParl2 *m_list;
    ParameterEditor m_editor;
    QColor m_colour;
    bool m_shown = false;
};

/// Shows the value dialog for one setting, modally.
void Parl3Ac(core::Session &session, TfParl2 *list, const QString &caption, const QString &key, const QString &value,
             const QString &kind, const QString &explanation, const QString &choices, int length);

} // namespace vexa::shell
