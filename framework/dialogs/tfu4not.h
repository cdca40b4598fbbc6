#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The notes editor: a toolbar with "Yazdır", Tamam and "Vazgeç", the
/// prompt in a strip at the top and the memo of the note's lines filling
/// the rest; the title bar has only the maximise button. Tamam runs FSave
/// with the memo's lines and closes the editor, unless the save failed
/// (the failure is shown and the lines stay for another try). Vazgeç and
/// Esc close it without saving. Yazdır asks "Yazıcı hazır mı?" and on Evet
/// prints the memo's lines on the printer.
class Tfu4not : public QDialog
{
public:
    explicit Tfu4not(core::Session &session, QWidget *parent = nullptr);
    ~Tfu4not() override;

    QString FDialogCaption;
    QString FInputPrompt;
    /// The lines the memo shows when the editor opens.
    QStringList FLines;
    std::function<void(const QStringList &lines)> FSave;

    /// The memo's lines as they stand.
    QStringList lines() const;
    /// Where Yazdır prints: the default printer unless set otherwise.
    QPrinter &printer();

    QToolBar *ToolBar1;
    QToolButton *btnYazdir;
    QToolButton *btnTamam;
    QToolButton *btnVazgec;
    QLabel *lblPrompt;
    QPlainTextEdit *Memo1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void YazdirClick();
    void TamamClick();

    core::Session &m_session;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace vexa::framework
