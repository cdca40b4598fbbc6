#pragma once

#include "printing/designs/designeditorwindow.h"

#include <QPointer>
#include <memory>

class QToolButton;

namespace vexa::framework {
struct ListDesignRequest;
}

namespace vexa::printing {

class ListDesignEdit;

/// The list-design editor over ListDesignEdit, on layout `Rkodu` `Rapno`
/// (kind `Secdiz`, "L"), set before it is shown, captioned `cCaption`. The
/// master panel "Liste Kodu", "Liste No", "Liste Başlığı", "Sıralama"; the
/// column rows in the grid ("Saha" with the field lookup, "Açıklama", "Tip",
/// "Boy", "Toplam"), "Satır Ekle" inserting before the current row and
/// "Satır iptal" (Ctrl+Delete) deleting it. Nothing is stored before
/// "Kaydet".
class Tfrapharm_lst final : public DesignEditorWindow
{
public:
    explicit Tfrapharm_lst(core::Session &session, QWidget *parent = nullptr);
    ~Tfrapharm_lst() override;

    QString cCaption;
    /// The design list that opened the editor, or nothing.
    QPointer<QWidget> SenderForm;
    QString Rkodu;
    QString Rapno;
    QString Secdiz;

    ListDesignEdit &edit() const;

    /// The layout read (the shipped one copied first when the firm has
    /// none), the caption.
    void FormShow();

    void btnyeniClick() override;
    /// Deletes the layout after "Kayıt silinecek ?" ("Dikkat"), then closes.
    void btniptalClick() override;
    void btneditClick() override;
    void btnpostClick() override;
    void btncancelClick() override;
    /// "Satır iptal" after its question.
    void SpeedButton1Click();
    /// "Satır Ekle".
    void SpeedButton2Click();

    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;

protected:
    void showEvent(QShowEvent *event) override;
    void rowLookup(const QString &fieldName, QWidget *editor) override;
    void rowDelete() override;
    void closeEditor() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// The list-design editor's opener (framework::ListDesignEditor), shown
/// modally.
void rapharmLstAc(core::Session &session, const framework::ListDesignRequest &request);

} // namespace vexa::printing
