/*
 * Edits one text field of a dataset that belongs to the caller. teklif_RichEditAc makes the
 * window, bind ties it to the field and builds the editor, and the four buttons then work on that
 * same record. The codec picked in bind decides whether the field is read and written as RTF or as
 * plain text. Until bind has run there is no dataset and no editor, so each button handler tests
 * the pointer first.
 */
#include "quotations/texts/tfteklif_richedit.h"

#include "framework/dialogs/dialogservice.h"
#include "framework/forms/windowhost.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbrichedit.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/richtextbar.h"
#include "framework/widgets/richtextcodec.h"
#include "framework/widgets/toolbuttons.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/usererror.h"
#include "printing/text/rtfdocument.h"

#include <QFile>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// A memo-mode field holds its text as it is typed.
class PlainTextCodec final : public framework::RichTextCodec
{
public:
    void read(const QString &stored, QTextDocument &document) const override { document.setPlainText(stored); }
    QString write(const QTextDocument &document) const override { return document.toPlainText(); }
};

const PlainTextCodec &plainTextCodec()
{
    // Lives until the program ends, so a reference handed to an editor stays valid however long
    // the window is open.
    static const PlainTextCodec codec;
    return codec;
}

} // namespace

struct Tfteklif_RichEdit::Private
{
    platform::Dataset *data = nullptr;
    QString field;
    bool memoMode = false;
    QVBoxLayout *layout = nullptr;

    platform::Field &bound() const { return data->fieldByName(field); }
    void toEdit() const
    {
        // An edit the caller has already begun is carried on, not started a second time.
        if (!data->isEditing())
            data->edit();
    }
};

Tfteklif_RichEdit::Tfteklif_RichEdit(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , RichEdit(nullptr)
    , RichBar(nullptr)
    , d(std::make_unique<Private>())
{
    setObjectName(u"fteklif_RichEdit"_s);
    setWindowTitle(u"Açıklama Editör"_s);
    resize(760, 520);
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(2, 2, 2, 2);
    QToolBar *bar = framework::newToolBar(this, u"ToolBar1"_s);
    tbBelgeAc = framework::addToolButton(bar, u"tbBelgeAc"_s, u"Belge aç"_s);
    tbSil = framework::addToolButton(bar, u"tbSil"_s, u"Sil"_s);
    tbKaydet = framework::addToolButton(bar, u"tbKaydet"_s, u"Kaydet"_s);
    tbVazgec = framework::addToolButton(bar, u"tbVazgec"_s, u"Vazgeç"_s);
    d->layout->addWidget(bar);
    // Handlers go through runControlEvent instead of being connected directly, so whatever they
    // throw, such as the UserError of BelgeAcClick, is raised inside the dispatcher and not
    // straight into Qt's signal code.
    const auto run = [this](QToolButton *button, void (Tfteklif_RichEdit::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); });
    };
    run(tbBelgeAc, &Tfteklif_RichEdit::BelgeAcClick);
    run(tbSil, &Tfteklif_RichEdit::SilClick);
    run(tbKaydet, &Tfteklif_RichEdit::KaydetClick);
    run(tbVazgec, &Tfteklif_RichEdit::VazgecClick);
}

Tfteklif_RichEdit::~Tfteklif_RichEdit() = default;

void Tfteklif_RichEdit::bind(platform::Dataset &data, const QString &field, bool memoMode)
{
    // The result is not used: the lookup comes first so that, if it throws for a wrong name, the
    // earlier binding is still untouched.
    data.fieldByName(field);
    d->data = &data;
    d->field = field;
    d->memoMode = memoMode;
    d->toEdit();
    // The bar was built on a reference to the editor, so it goes first. On the first call both are
    // null and the deletes do nothing. A deleted widget leaves the layout by itself, so the new
    // pair lands below the button bar again.
    delete RichBar;
    delete RichEdit;
    RichEdit = new framework::DbRichEdit(memoMode ? static_cast<const framework::RichTextCodec &>(plainTextCodec())
                                                  : printing::rtfCodec(),
                                         this);
    RichEdit->setObjectName(u"RichEdit1"_s);
    RichEdit->setAcceptRichText(!memoMode);
    RichEdit->link().setColors(framework::EditorColors::fromSession(session()));
    RichBar = new framework::RichTextBar(*RichEdit, this);
    RichBar->setVisible(!memoMode);
    d->layout->addWidget(RichBar);
    d->layout->addWidget(RichEdit, 1);
    // Bound only after the codec, rich-text mode and colours are set, so the field's text is first
    // shown with all of them in force.
    RichEdit->link().bind(&data, field);
    RichEdit->setFocus();
}

platform::Dataset *Tfteklif_RichEdit::FdData() const
{
    return d->data;
}

const QString &Tfteklif_RichEdit::FcField() const
{
    return d->field;
}

bool Tfteklif_RichEdit::FlMemoMode() const
{
    return d->memoMode;
}

void Tfteklif_RichEdit::BelgeAcClick()
{
    if (!d->data)
        return;
    const QString path = framework::dialogService().openFileName({u"Belge aç"_s, QString(), u"Tüm Dosyalar (*)"_s});
    if (path.isEmpty())
        return;
    // The file is opened before the record is touched: a cancelled dialog or an unreadable file
    // leaves the field and the edit state as they were.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::UserError(u"Dosya açılamıyor"_s + u"\r\n\r\n"_s + path);
    d->toEdit();
    // A rich text stays as it is stored, any other text is shown as it is.
    d->bound().setValue(QString::fromUtf8(file.readAll()));
}

void Tfteklif_RichEdit::SilClick()
{
    if (!d->data)
        return;
    d->toEdit();
    d->bound().setValue(QString());
}

void Tfteklif_RichEdit::KaydetClick()
{
    // A post that throws skips the close, so the window stays open with the text still in it.
    if (d->data && d->data->isEditing())
        d->data->post();
    close();
}

void Tfteklif_RichEdit::VazgecClick()
{
    // Neither posts nor cancels; the record stays in edit and its outcome is left to the caller.
    if (d->data && d->data->isEditing())
        d->data->updateRecord();
    close();
}

Tfteklif_RichEdit *teklif_RichEditAc(core::Session &session, platform::Dataset &data, const QString &field, bool memoMode)
{
    // Held by the unique_ptr until the window is open: if bind or openChildWindow throws, the
    // half-made editor is destroyed. After release the caller has only a plain pointer.
    auto editor = std::make_unique<Tfteklif_RichEdit>(session);
    editor->bind(data, field, memoMode);
    framework::openChildWindow(editor.get());
    return editor.release();
}

} // namespace vexa::quotations
