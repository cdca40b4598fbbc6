/*
 * Builds the text controls of the quotation form and carries out their clicks: menus that copy
 * stock card texts into line descriptions, a description editor, and buttons for the header texts.
 * build() has to run first, because it creates the menus and buttons that the handlers and
 * accessors reach by index. A menu click passes its column and target to AciklamaEkle, which
 * writes into the line that is current at that moment. Header and line datasets share one change
 * handler, which keeps the line buttons enabled or disabled as the form's state requires.
 */
#include "quotations/texts/quotationtexts.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/form/tfteklif.h"
#include "quotations/records/quotationrecords.h"
#include "quotations/texts/headertexts.h"
#include "quotations/texts/linedescriptions.h"
#include "quotations/texts/tfteklif_richedit.h"

#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/forms/linepanelbutton.h"
#include "framework/lookups/listedensec.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <QMenu>
#include <QToolButton>
#include <array>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// The design's names of the menus' items, by target and in the order of
/// the stock texts.
const std::array<QStringList, 3> ItemNames{
    QStringList{u"Stokadekle1"_s, u"Ksaaklamaekle1"_s, u"Uzunaklamaekle1"_s, u"Stokad2ekle1"_s, u"Ksaaklama2ekle1"_s,
                u"Uzunaklama2ekle1"_s, u"Uzunaklama3ekle3"_s},
    QStringList{u"MenuItem1"_s, u"MenuItem2"_s, u"MenuItem3"_s, u"MenuItem4"_s, u"MenuItem5"_s, u"MenuItem6"_s,
                u"Uzunaklama3ekle2"_s},
    QStringList{u"MenuItem7"_s, u"MenuItem8"_s, u"MenuItem9"_s, u"MenuItem10"_s, u"MenuItem11"_s, u"MenuItem12"_s,
                u"Uzunaklama3ekle1"_s}};

} // namespace

// Targets run from 1 to 3 but index the arrays differently: a menu sits at target - 1, while a
// line button sits at target, because slot 0 belongs to the editor button.
struct QuotationTexts::Private
{
    Private(Tfteklif &f, QuotationDocument &doc)
        : form(f)
        , document(doc)
    {
    }

    Tfteklif &form;
    QuotationDocument &document;
    std::array<QMenu *, 3> menus{};
    /// sbAciklama, then sbUzunAcik … sbUzunAcik3.
    std::array<QToolButton *, 4> buttons{};
    std::array<QToolButton *, HeaderTexts> headerButtons{};
    // A QPointer turns null when the window is destroyed, so a closed editor is not mistaken for
    // an open one.
    QPointer<Tfteklif_RichEdit> editor;
    platform::Dataset::Subscription headerState;
    platform::Dataset::Subscription lineState;

    // The order matters: emptiness is asked just of an open dataset.
    bool hasLine() const { return document.tekhar.isActive() && !document.tekhar.isEmpty(); }
};

QuotationTexts::QuotationTexts(Tfteklif &form, QuotationDocument &document)
    : d(std::make_unique<Private>(form, document))
{
}

QuotationTexts::~QuotationTexts()
{
    // The editor works on the document's lines, so it goes together with this object. If it has
    // already been destroyed the pointer is null and the delete does nothing.
    delete d->editor.data();
}

void QuotationTexts::build(QWidget &other)
{
    Tfteklif &form = d->form;
    const QStringList captions{u"Açıklama ekle"_s, u"Açıklama 2 ekle"_s, u"Açıklama 3 ekle"_s};
    for (int target = 1; target <= 3; ++target) {
        auto *menu = new QMenu(&form);
        // The first menu has no number in its name; the others are PpMenuMH2 and PpMenuMH3.
        menu->setObjectName(target == 1 ? u"PpMenuMH"_s : u"PpMenuMH%1"_s.arg(target));
        for (qsizetype i = 0; i < stockTexts().size(); ++i) {
            const QString column = QLatin1String(stockTexts()[i].column);
            QAction *item = menu->addAction(QString::fromUtf16(stockTexts()[i].caption));
            // Each row of ItemNames needs as many entries as stockTexts(), seven at present, or
            // this index runs past its end.
            item->setObjectName(ItemNames[target - 1][i]);
            // Column and target are copied, since the loop variables are gone by the time of the
            // click. The stock code is read then, from the line current at the click.
            connect(item, &QAction::triggered, this, [this, column, target] {
                framework::runControlEvent([this, column, target] {
                    // Without a line there is no STOKKOD to read, so the click does nothing.
                    if (d->hasLine())
                        AciklamaEkle(column, d->document.tekhar.fieldByName(u"STOKKOD"_s).asString(), QString::number(target));
                });
            });
        }
        d->menus[target - 1] = menu;
        QToolButton *button = framework::addLinePanelButton(*form.Panel2, target == 1 ? u"sbUzunAcik"_s : u"sbUzunAcik%1"_s.arg(target),
                                                            captions[target - 1], captions[target - 1]);
        connect(button, &QToolButton::clicked, this, [this, target] { framework::runControlEvent([this, target] { sbUzunAcikClick(target); }); });
        d->buttons[target] = button;
    }
    d->buttons[0] = framework::addLinePanelButton(*form.Panel2, u"sbAciklama"_s, u"Açıklama editör"_s, u"Açıklama editör"_s);
    connect(d->buttons[0], &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { sbAciklamaClick(); }); });

    d->headerButtons = addHeaderTextButtons(d->form.session(), other, d->document.teklif);

    const auto follow = [this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        // Changes of any other kind are ignored, as the buttons are refreshed just for a new
        // state, a reset, or a row coming or going.
        if (change.kind == Kind::StateChanged || change.kind == Kind::Reset || change.kind == Kind::RowInserted
            || change.kind == Kind::RowRemoved)
            followState();
    };
    // The subscriptions are stored as members of Private, since the handler captures this object
    // and must not outlast it.
    d->headerState = d->document.teklif.subscribe(follow);
    d->lineState = d->document.tekhar.subscribe(follow);
    // Sets the initial state, without waiting for a first change in either dataset.
    followState();
}

void QuotationTexts::followState()
{
    const bool editable = d->form.linesEditable() && !d->form.TempWorking();
    // Covers the editor button and the three menu buttons; the header text buttons are not
    // switched here. The null test allows for a call before they are built.
    for (QToolButton *button : d->buttons)
        if (button)
            button->setEnabled(editable);
}

void QuotationTexts::AciklamaEkle(const QString &cFldName, const QString &cStokKod, const QString &cFd)
{
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    quotations::AciklamaEkle(d->form.session(), d->document.tekhar, cFldName, cStokKod, cFd);
}

void QuotationTexts::sbUzunAcikClick(int target)
{
    // Target 2 opens menus[1] under buttons[2].
    framework::PopupGoster(d->buttons[target], d->menus[target - 1]);
}

void QuotationTexts::sbAciklamaClick()
{
    // Tested again at the click, because the button's enabled state dates from the last dataset
    // change.
    if (!d->hasLine() || !d->form.linesEditable())
        return;
    // One editor at a time: while a window exists it is brought forward and no second one is
    // opened.
    if (d->editor) {
        framework::PencereOneGetir(d->editor);
        return;
    }
    // The editor is opened on the first line description, STOKACIK.
    d->editor = teklif_RichEditAc(d->form.session(), d->document.tekhar, lineDescriptions().first(), false);
}

void QuotationTexts::BitBtnClick(int number)
{
    pickHeaderText(d->form.session(), d->document.teklif, number);
}

void QuotationTexts::Notlar1Click()
{
    const platform::Dataset &header = d->document.teklif;
    // A header still being inserted is turned away even though it may already have its FISNO.
    if (!header.isActive() || header.isEmpty() || header.state() == platform::Dataset::State::Insert)
        return;
    const platform::Field &fisno = header.fieldByName(u"FISNO"_s);
    // A key of 0 identifies no quotation, so there is nothing to attach a note to.
    if (fisno.asFloat() == 0)
        return;
    framework::NotDuzenle(d->form.session(), u"Teklif"_s, header.fieldByName(u"KODU"_s).asString(), noteKey(fisno.asFloat()),
                          QString());
    // Once the note dialog returns, the form's data change handler is called as if FISNO had
    // changed, so that it runs again for the same record.
    d->form.dSourceDataChange(&fisno);
}

QMenu *QuotationTexts::menu(int target) const
{
    // Accepts targets 1 to 3 without a range check; null before build().
    return d->menus[target - 1];
}

QToolButton *QuotationTexts::lineButton(int target) const
{
    // Takes 0 for the editor button and 1 to 3 for the menu buttons.
    return d->buttons[target];
}

QToolButton *QuotationTexts::headerButton(int number) const
{
    // Numbers start at 1, and null is returned for a text the page does not have.
    return d->headerButtons[number - 1];
}

Tfteklif_RichEdit *QuotationTexts::richEdit() const
{
    // Null when no editor has been opened or the last one has been destroyed.
    return d->editor;
}

} // namespace vexa::quotations
