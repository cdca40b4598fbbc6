#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class TaComboEdit;

/// The dialog in which the mail centre asks for the account and the subject
/// a mail is filed under as a document ("Döküman Bilgi"). "&Tamam" ends it
/// only with both an account and a subject; "&Vazgeç" sets `nCikis` 2.
class Tfdocbilgi : public QDialog
{
public:
    explicit Tfdocbilgi(core::Session &session, QWidget *parent = nullptr);

    QString cKodu;
    QString cYetser;
    QString cKonu;
    QWidget *SenderForm = nullptr;
    /// 2 when the user left with "&Vazgeç", else 0.
    int nCikis = 0;

    /// Fills the edits from the properties and shows the dialog modally.
    void MasterShow();
    void tbGonderAlClick();
    void tbCikisClick();

    QToolBar *ToolBar1;
    QAction *tbGonderAl;
    QAction *tbCikis;
    /// The account code, looked up in the table BELGE's KODU refers to.
    TaComboEdit *Edit1;
    /// The service code; hidden, it travels as `cYetser`.
    QLineEdit *Edit2;
    QLineEdit *Edit3;

private:
    core::Session &m_session;
};

/// What the dialog gave back.
struct DocumentInfo
{
    /// 2 when the user cancelled, else 0.
    int nCikis = 0;
    QString cKodu;
    QString cKonu;
};

/// Asks the account and subject of a mail to file, starting from `cKodu`
/// and `cKonu`.
DocumentInfo docbilgiAc(core::Session &session, const QString &cKodu, const QString &cKonu, QWidget *senderForm);

} // namespace vexa::framework
