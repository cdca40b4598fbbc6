/*
 * Lets the user arrange a screen by hand: controls are built from the stored design onto a
 * surface, selected and dragged there, edited through a property grid and written back as the
 * firm's design. The model holds the items and the selection, d->controls the matching widgets,
 * and one index serves both. Mouse changes go from widget to model through the layer's released
 * signal; property changes go from model to widget through updateControl. The first show, a save
 * and the return to the standard screen all load through DizaynYukle, which replaces the controls.
 */
#include "framework/screens/tfformdizayn.h"

#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/forms/tfbaseform.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/screens/formdesignermodel.h"
#include "framework/screens/formdesignerstore.h"
#include "framework/screens/screenbuilder.h"
#include "framework/screens/selectionhandles.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/datacontrol.h"
#include "framework/widgets/dbcombobox.h"
#include "framework/widgets/dbedit.h"
#include "framework/widgets/editorfactory.h"
#include "framework/widgets/toolbuttons.h"
#include "platform/db/sqlcondition.h"
#include "platform/logicerror.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QShowEvent>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::framework {

namespace {

constexpr int PropertyGridWidth = 185;
constexpr int CaptionWidth = 104;
/// The labels' background on the surface (sky blue, 15780518 as the
/// design stores colours).
const QColor LabelBackground(166, 202, 240);
const QColor CaptionBackground(192, 192, 192);

void setBackground(QWidget &w, const QColor &colour)
{
    QPalette p = w.palette();
    p.setColor(QPalette::Window, colour);
    w.setPalette(p);
    w.setAutoFillBackground(true);
}

/// Whether the form row places the window, so that the build gave it the
/// designed form's width, without the property grid.
bool placesWindow(const QList<ScreenDesignRow> &rows)
{
    // The test matches the one for the form row in ScreenItems::build: no recognised kind and four
    // numbers other than 0. The first such row decides.
    for (const ScreenDesignRow &row : rows)
        if (row.XITM == QLatin1String("0000") && !controlKindFromName(row.XTYP))
            return row.XLEFT != 0 && row.XTOP != 0 && row.XWIDTH != 0 && row.XHEIGHT != 0;
    return false;
}

} // namespace

struct Tfformdizayn::Private
{
    explicit Private(core::Session &s)
        : session(s)
    {
    }

    core::Session &session;
    FormDesignerModel model;
    /// The surface's control of each item, in the model's order.
    QList<QPointer<QWidget>> controls;
    bool shown = false;
};

void formdizaynAc(core::Session &session, const QString &objkod, QWidget *parent)
{
    if (!core::IslemYetkisi(session, QStringLiteral("M_YTK"), QStringLiteral("YTK_EKRDIZAYN"), core::Notify::Show))
        return;
    if (objkod.trimmed().isEmpty())
        return;
    Tfformdizayn form(session, parent);
    // FormShow reads the code when the dialog is shown, so it has to be set before exec().
    form.cItmlKod = objkod;
    form.exec();
}

Tfformdizayn::Tfformdizayn(core::Session &session, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fformdizayn"));
    setWindowTitle(QStringLiteral("Form Dizaynı"));
    resize(800, 500);

    grdOzellik = new QTableWidget(0, 2);
    grdOzellik->setObjectName(QStringLiteral("grdOzellik"));
    grdOzellik->horizontalHeader()->hide();
    grdOzellik->verticalHeader()->hide();
    grdOzellik->verticalHeader()->setDefaultSectionSize(grdOzellik->fontMetrics().height() + 10);
    grdOzellik->setColumnWidth(0, CaptionWidth);
    grdOzellik->horizontalHeader()->setStretchLastSection(true);
    grdOzellik->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOzellik->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *pnlSag = new QWidget;
    pnlSag->setObjectName(QStringLiteral("pnlSag"));
    ToolBar1 = new QToolBar(pnlSag);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setPalette(QApplication::palette(ToolBar1));
    ToolBar1->setAutoFillBackground(true);
    btnKaydet = addToolButton(ToolBar1, QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    btnStandartEkran = addToolButton(ToolBar1, QStringLiteral("btnStandartEkran"), QStringLiteral("Standart Ekran"));
    btnElemanEkle = addToolButton(ToolBar1, QStringLiteral("btnElemanEkle"), QStringLiteral("Eleman Ekle"));
    btnBaslikDegistir = addToolButton(ToolBar1, QStringLiteral("btnBaslikDegistir"), QStringLiteral("Başlık Değiştir"));
    btnCikis = addToolButton(ToolBar1, QStringLiteral("btnCikis"), QStringLiteral("Çıkış"));
    lblGiris = new QLabel(QStringLiteral("Giriş"), pnlSag);
    lblGiris->setObjectName(QStringLiteral("lblGiris"));
    lblGiris->setFixedHeight(25);
    lblGiris->setContentsMargins(8, 0, 8, 0);
    pnlZemin = new QWidget(pnlSag);
    pnlZemin->setObjectName(QStringLiteral("pnlZemin"));
    pnlZemin->setFocusPolicy(Qt::ClickFocus);
    StretchHandle1 = new SelectionHandles(pnlZemin);

    auto *right = new QVBoxLayout(pnlSag);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(ToolBar1);
    right->addWidget(lblGiris);
    right->addWidget(pnlZemin, 1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(grdOzellik);
    Splitter1->addWidget(pnlSag);
    // Extra width goes to the right pane while the property grid keeps its own. DizaynYukle adds
    // the grid's width to the stored one and KaydetClick takes it off again.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({PropertyGridWidth, width() - PropertyGridWidth});
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter1);

    ppMenu = new QMenu(this);
    ppMenu->setObjectName(QStringLiteral("ppMenu"));
    QAction *sil = ppMenu->addAction(QStringLiteral("Sil"));
    sil->setObjectName(QStringLiteral("mSil"));
    connect(sil, &QAction::triggered, this, [this] { runControlEvent([this] { SilClick(); }); });

    ppEleman = new QMenu(this);
    ppEleman->setObjectName(QStringLiteral("ppEleman"));
    const QList<DesignerKindEntry> &entries = FormDesignerModel::kindEntries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int code = entries.at(i).code;
        QAction *entry = ppEleman->addAction(entries.at(i).caption);
        entry->setObjectName(QStringLiteral("mEleman%1").arg(code));
        connect(entry, &QAction::triggered, this, [this, code] { runControlEvent([this, code] { ElemanOlustur(code); }); });
        if (i == 1)
            ppEleman->addSeparator();
    }

    connect(btnKaydet, &QToolButton::clicked, this, [this] { runControlEvent([this] { KaydetClick(); }); });
    connect(btnStandartEkran, &QToolButton::clicked, this, [this] { runControlEvent([this] { StandartEkranClick(); }); });
    connect(btnElemanEkle, &QToolButton::clicked, this, [this] { PopupGoster(btnElemanEkle, ppEleman); });
    connect(btnBaslikDegistir, &QToolButton::clicked, this, [this] { runControlEvent([this] { BaslikDegistirClick(); }); });
    // Closes without a question and without saving; changes since the last save are dropped.
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::reject);
    // The layer has already moved the widgets, so the model is brought into line from them, and
    // the hints and the grid then show the new numbers. This relies on the attached controls being
    // the model's selection, which showSelection sees to.
    connect(StretchHandle1, &SelectionHandles::released, this, [this] {
        for (int index : d->model.selection())
            d->model.setGeometry(index, control(index)->geometry());
        refreshHints();
        OzellikleriGoster();
    });
    connect(StretchHandle1, &SelectionHandles::contextMenuRequested, this,
            [this](const QPoint &pos) { ppMenu->popup(pos); });

    for (QObject *watched : std::initializer_list<QObject *>{pnlZemin, StretchHandle1, pnlSag, lblGiris})
        watched->installEventFilter(this);
}

Tfformdizayn::~Tfformdizayn() = default;

const FormDesignerModel &Tfformdizayn::model() const
{
    return d->model;
}

// The index must be valid. The list and the model run in step, one control for each item, so a
// change to one has to be made to the other.
QWidget *Tfformdizayn::control(int index) const
{
    return d->controls.at(index);
}

QWidget *Tfformdizayn::propertyEditor(const QString &name) const
{
    for (int row = 0; row < grdOzellik->rowCount(); ++row)
        if (QWidget *editor = grdOzellik->cellWidget(row, 1); editor && editor->objectName() == name)
            return editor;
    return nullptr;
}

void Tfformdizayn::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window sends a spontaneous show event; neither that nor a second show
    // may load again and drop unsaved changes.
    if (event->spontaneous() || d->shown)
        return;
    d->shown = true;
    // A screen that cannot be built leaves nothing to design.
    if (!runControlEvent([this] { FormShow(); }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void Tfformdizayn::FormShow()
{
    paintInContentColour(d->session, *this);
    grdOzellik->setRowCount(0);
    DizaynYukle(ScreenSource::Firm);
    // Read from the form row in YITML even when the layout itself came from YITMLKD. The name
    // later serves the property lookups and the dictionary read before a save.
    cTblName = core::DegerAl(d->session, QStringLiteral("YITML"), QStringLiteral("XTABLE"),
                             platform::SqlCondition::equals(QStringLiteral("XITM"), QStringLiteral("0000"))
                                 && platform::SqlCondition::equals(QStringLiteral("XOBJ"), cItmlKod));
}

void Tfformdizayn::DizaynYukle(ScreenSource source)
{
    // The model and the layer let go of the old items before their widgets are deleted, so neither
    // keeps an index or a frame for a control that is gone. The surface stays hidden until the new
    // controls are ready.
    d->model.load({});
    StretchHandle1->detach();
    pnlZemin->hide();
    for (const QPointer<QWidget> &w : std::as_const(d->controls))
        delete w.data();
    d->controls.clear();

    const ScreenLists built = EkranItemleriOlustur(d->session, *this, cItmlKod, nullptr, *pnlZemin, FormRow::Apply, source);
    d->model.load(built.rows);
    // The selection layer is a child of the surface as well; the designed mark singles out the
    // built controls. Their order among the children has to be that of the model's items, because
    // from here on both are addressed by one index.
    for (QObject *child : pnlZemin->children())
        if (controlMark(child) & MarkDesigned)
            d->controls << static_cast<QWidget *>(child);
    // A differing count would pair properties with the wrong controls, so the load stops here.
    if (d->controls.size() != d->model.count())
        throw platform::LogicError(QStringLiteral("Ekran %1: %2 öğeye %3 kontrol kuruldu")
                                       .arg(cItmlKod)
                                       .arg(d->model.count())
                                       .arg(d->controls.size()));
    // The stored width is the designed form's; the window holds the grid too.
    if (placesWindow(built.rows))
        resize(width() + grdOzellik->width(), height());
    // A stored height of 0 stands for the control's own, so the model takes the real geometry from
    // the built widget.
    for (int i = 0; i < d->model.count(); ++i) {
        d->model.setGeometry(i, control(i)->geometry());
        ElemanHazirla(i);
    }
    pnlZemin->show();
    OzellikleriGoster();
}

// Gives an item its look on the surface, then makes it a passive target for the designer. The
// control must already be in d->controls with its geometry set, since the tool tip shows its
// position. The casts are checked, so a kind built with another widget class keeps its look.
void Tfformdizayn::ElemanHazirla(int index)
{
    QWidget &w = *control(index);
    const DesignerItem &item = d->model.item(index);
    switch (item.kind) {
    case ControlKind::Label:
        if (auto *label = qobject_cast<QLabel *>(&w)) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setBold(*label);
            setBackground(*label, LabelBackground);
        }
        break;
    case ControlKind::DataLabel:
        setBold(w);
        if (DataControl *data = EditorFactory::dataControl(&w)) {
            const EditorColors colors = EditorColors::fromSession(d->session);
            data->link().setColors({colors.readOnly, colors.readOnly, colors.readOnly, colors.text});
        }
        break;
    case ControlKind::Edit:
        if (auto *date = qobject_cast<QDateTimeEdit *>(&w)) {
            date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            date->setCalendarPopup(true);
        } else if (auto *edit = dynamic_cast<DbEdit *>(&w); edit && item.editKind == EditKind::Number) {
            edit->setDecimals(d->session.slot<core::Formats>().CarDec);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        break;
    case ControlKind::Time:
        if (auto *time = qobject_cast<QDateTimeEdit *>(&w))
            time->setDisplayFormat(QStringLiteral("HH:mm"));
        break;
    case ControlKind::Memo:
        if (auto *memo = qobject_cast<QAbstractScrollArea *>(&w))
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        break;
    case ControlKind::Image:
        if (auto *image = qobject_cast<QLabel *>(&w))
            image->setAlignment(Qt::AlignCenter);
        break;
    case ControlKind::TrackBar:
        if (auto *slider = qobject_cast<QSlider *>(&w)) {
            slider->setRange(0, 100);
            slider->setTickInterval(5);
            slider->setTickPosition(QSlider::TicksBelow);
            setBackground(*slider, slider->palette().color(QPalette::Base));
        }
        break;
    case ControlKind::LookupEdit:
    case ControlKind::ComboEdit:
    case ControlKind::CheckBox:
    case ControlKind::Button:
        break;
    }
    // Leaving here keeps such an item out of the event filter, so a press on it does not lead to
    // ElemanSec.
    if (!item.selectable())
        return;
    // The item is the mouse's target as a whole, and never the keyboard's:
    // a press selects it, its own menu and drop-down stay shut.
    w.setFocusPolicy(Qt::NoFocus);
    w.setContextMenuPolicy(Qt::PreventContextMenu);
    // Parts such as a combo's line edit would take the press for themselves; transparent to the
    // mouse, they let it fall to the item, which is the widget being filtered.
    for (QWidget *part : w.findChildren<QWidget *>()) {
        part->setFocusPolicy(Qt::NoFocus);
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    w.installEventFilter(this);
    w.setToolTip(QStringLiteral("Üst: %1\nSol: %2").arg(w.y()).arg(w.x()));
}

// Tool tips hold fixed text, so the positions have to be written again after a move, a resize or a
// property change.
void Tfformdizayn::refreshHints()
{
    for (int i = 0; i < d->model.count(); ++i)
        if (d->model.item(i).selectable())
            control(i)->setToolTip(QStringLiteral("Üst: %1\nSol: %2").arg(control(i)->y()).arg(control(i)->x()));
}

void Tfformdizayn::updateControl(int index)
{
    QWidget &w = *control(index);
    const DesignerItem &item = d->model.item(index);
    w.setGeometry(item.geometry);
    // DizaynYukle and the next build know the surface's controls by the designed mark, so it is
    // added whatever marks the model gives.
    w.setProperty(MarkProperty, item.marks | MarkDesigned);
    // Same layout as helpKeyword in ScreenItems::build: VISUSERS "ALI;VELI", no UPDUSERS and
    // default 0 give "ALI;VELI~~0", with both separators kept in place.
    w.setProperty(HelpKeywordProperty,
                  QString(item.visUsers + QLatin1Char('~') + item.updUsers + QLatin1Char('~') + item.defaultValue));
    if (item.kind == ControlKind::Label) {
        if (auto *label = qobject_cast<QLabel *>(&w))
            label->setText(item.caption);
        return;
    }
    if (item.kind == ControlKind::LookupEdit) {
        w.setProperty(LookupTableProperty, item.lookupTable);
        w.setProperty(LookupFilterProperty, item.lookupFilter);
        w.setProperty(LookupOrderProperty, item.lookupOrder);
        w.setProperty(LookupKeyProperty, item.lookupKey);
    }
    if (auto *combo = dynamic_cast<DbComboBox *>(&w)) {
        // As the builder reads them: empty entries are skipped.
        QStringList texts = item.listTexts, values = item.listValues;
        texts.removeAll(QString());
        values.removeAll(QString());
        combo->setItems(texts, values);
    }
    // A data label is passed over, as in ScreenItems::build, where it never becomes required.
    if (DataControl *data = EditorFactory::dataControl(&w); data && item.kind != ControlKind::DataLabel)
        data->link().setRequired(item.marks & MarkRequired);
}

void Tfformdizayn::ElemanSec(int index, Qt::KeyboardModifiers modifiers)
{
    // Done while the old selection still stands: PropertiesChange works on the selected items, so
    // a later commit would put the typed text into the newly chosen one.
    commitPropertyEdit();
    d->model.select(index, modifiers & Qt::ControlModifier ? Selecting::Add : Selecting::Replace);
    showSelection();
    OzellikleriGoster();
    // With the focus on the layer, the arrow keys, Delete and Tab act on the selection.
    StretchHandle1->setFocus(Qt::MouseFocusReason);
}

void Tfformdizayn::clearSelection()
{
    commitPropertyEdit();
    d->model.clearSelection();
    StretchHandle1->detach();
    OzellikleriGoster();
    pnlZemin->setFocus(Qt::OtherFocusReason);
}

void Tfformdizayn::showSelection()
{
    StretchHandle1->detach();
    for (int index : d->model.selection())
        StretchHandle1->attach(control(index));
}

void Tfformdizayn::ElemanOlustur(int kindCode)
{
    // The model creates the item first. Its widget is then appended to d->controls and must land
    // at this same index, so the new item has to be the model's last.
    const int index = d->model.add(kindCode);
    const DesignerItem &item = d->model.item(index);
    const EditorColors colors = EditorColors::fromSession(d->session);
    QWidget *w = nullptr;
    if (item.kind == ControlKind::LookupEdit) {
        auto *edit = new TQVLDBComEdit5(d->session, pnlZemin);
        edit->link().setColors(colors);
        w = edit;
    } else {
        // The date edit is the date-time editor with a date-only format.
        const bool date = item.kind == ControlKind::Edit && item.editKind == EditKind::Date;
        w = EditorFactory(colors).create(date ? ControlKind::Time : item.kind, nullptr, QString(), pnlZemin);
    }
    d->controls << w;
    updateControl(index);
    ElemanHazirla(index);
    // A child created after its parent was shown starts hidden, and it lies above the selection
    // layer until that is raised.
    w->show();
    StretchHandle1->raise();
}

void Tfformdizayn::SilClick()
{
    const QList<int> removed = d->model.removeSelection();
    StretchHandle1->detach();
    // takeAt moves the later controls down by one, so the order of the indexes matters: for 2 and
    // 5, taking 5 first removes the two meant, while taking 2 first would then remove the one that
    // stood at 6. The order used is the one the model returns.
    for (int index : removed)
        delete d->controls.takeAt(index).data();
    OzellikleriGoster();
}

void Tfformdizayn::OzellikleriGoster()
{
    // The current row is remembered by property name, as row numbers differ between selections.
    // With no current row the earlier name is kept, so the same property is picked again once it
    // is back.
    if (QTableWidgetItem *current = grdOzellik->item(grdOzellik->currentRow(), 0))
        cSelRowName = current->data(Qt::UserRole).toString();
    grdOzellik->setRowCount(0);
    const QList<DesignerPropertyRow> rows = d->model.propertyRows();
    grdOzellik->setRowCount(int(rows.size()));
    int focused = -1;
    for (int r = 0; r < rows.size(); ++r) {
        const DesignerPropertyRow &row = rows.at(r);
        auto *caption = new QTableWidgetItem(row.caption);
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        caption->setBackground(CaptionBackground);
        caption->setData(Qt::UserRole, row.name);
        grdOzellik->setItem(r, 0, caption);

        const QString name = row.name;
        QWidget *editor = nullptr;
        if (row.editor == PropertyEditor::YesNo) {
            auto *choice = new QComboBox;
            choice->addItems({QStringLiteral("E"), QString()});
            // Index 0 is "E" and index 1 the empty text, which also stands for a value other than
            // "E". The activated signal used below comes from the user's choice, not from this
            // call.
            choice->setCurrentIndex(row.value == QLatin1String("E") ? 0 : 1);
            // After a failed change the grid is filled again from the model, so the editor does
            // not go on showing the refused choice.
            connect(choice, &QComboBox::activated, this, [this, name, choice] {
                if (!runControlEvent([&] { PropertiesChange(name, choice->currentText()); }))
                    OzellikleriGoster();
            });
            editor = choice;
        } else {
            auto *edit = new QLineEdit(row.value);
            if (row.editor == PropertyEditor::LookupText) {
                QAction *lookup = edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                                  QLineEdit::TrailingPosition);
                lookup->setObjectName(name + QLatin1String("_Lookup"));
                connect(lookup, &QAction::triggered, this, [this, name] { runControlEvent([&] { lookUpProperty(name); }); });
            }
            // editingFinished comes on Return and can come again when the focus leaves. The
            // modified flag lets the first one through and stops the second, as it is cleared
            // before the change is applied.
            connect(edit, &QLineEdit::editingFinished, this, [this, name, edit] {
                if (!edit->isModified())
                    return;
                edit->setModified(false);
                if (!runControlEvent([&] { PropertiesChange(name, edit->text()); }))
                    OzellikleriGoster();
            });
            editor = edit;
        }
        editor->setObjectName(name);
        editor->installEventFilter(this);
        grdOzellik->setCellWidget(r, 1, editor);
        if (name == cSelRowName)
            focused = r;
    }
    if (focused >= 0)
        grdOzellik->setCurrentCell(focused, 0);
}

// Applies text still being typed, for actions that change the selection or save before the editor
// has lost the focus. Clearing the flag first keeps editingFinished from applying the text a
// second time.
void Tfformdizayn::commitPropertyEdit()
{
    auto *edit = qobject_cast<QLineEdit *>(focusWidget());
    if (!edit || !grdOzellik->isAncestorOf(edit) || !edit->isModified())
        return;
    edit->setModified(false);
    PropertiesChange(edit->objectName(), edit->text());
}

// One text goes to the whole selection. The widgets follow the model, and the frames and hints
// come last because the property may have changed a position or a size.
void Tfformdizayn::PropertiesChange(const QString &name, const QString &text)
{
    d->model.setProperty(name, text);
    for (int index : d->model.selection())
        updateControl(index);
    StretchHandle1->refresh();
    refreshHints();
}

void Tfformdizayn::lookUpProperty(const QString &name)
{
    auto *edit = qobject_cast<QLineEdit *>(propertyEditor(name));
    if (!edit)
        return;
    const std::optional<LookupRequest> request = d->model.propertyLookup(name, cTblName, edit->text());
    if (!request)
        return;
    const LookupResult chosen = ListedenSec(d->session, *request);
    if (!chosen || chosen->isEmpty())
        return;
    edit->setText(chosen->first());
    edit->setModified(false);
    PropertiesChange(name, chosen->first());
}

void Tfformdizayn::KaydetClick()
{
    // Text still in an editor belongs to the design being saved; it is applied even if the
    // question is then answered with no.
    commitPropertyEdit();
    if (core::MesajGoster(QStringLiteral("Kaydetmek istediğinize emin misiniz?"), QStringLiteral("Uyarı"),
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    platform::Database &db = d->session.DBConn;
    QStringList notNull;
    const core::TableDictionary dictionary = core::TableDictionary::read(db, cTblName);
    for (const core::TableDictionary::Column &column : dictionary.columns())
        if (column.required)
            notNull << column.name;
    // The stored size is the form's without the property grid: a window 785 wide with a grid of
    // 185 is saved as 600, and DizaynYukle adds the grid again.
    const DesignedScreen screen{cItmlKod, windowTitle(),
                                QRect(geometry().topLeft(), QSize(width() - grdOzellik->width(), height()))};
    pnlZemin->hide();
    try {
        writeFirmScreenDesign(db, cItmlKod, cTblName, d->model.designRows(screen, notNull));
    } catch (...) {
        // The design on the surface stays for another try.
        pnlZemin->show();
        throw;
    }
    DizaynYukle(ScreenSource::Firm);
    core::UyariGoster(QStringLiteral("Kayıt işlemi tamamlanmıştır"));
}

void Tfformdizayn::StandartEkranClick()
{
    // Only the surface is loaded anew here; writing the design to the firm's table is left to
    // KaydetClick.
    if (core::MesajGoster(QStringLiteral("Standart ekranı yüklemek istediğinize emin misiniz?"), QStringLiteral("Uyarı"),
                          core::MesajTipi::EvetHayir)
        == core::mesajSonucu::Evet)
        DizaynYukle(ScreenSource::ShippedOnly);
}

void Tfformdizayn::BaslikDegistirClick()
{
    // The window title doubles as the form's caption and is stored with the next save. A blank
    // entry keeps the old title.
    QString caption = windowTitle();
    const QString entered = u4InputBox(QStringLiteral("Ekran Başlığı"), QStringLiteral("Ekran başlığını giriniz"), caption);
    if (!entered.trimmed().isEmpty())
        setWindowTitle(entered);
}

// Handles the keys that work throughout the dialog and returns whether the key was used up.
// eventFilter calls it for the surface and the layer, keyPressEvent for keys that reach the dialog
// itself.
bool Tfformdizayn::designKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (modifiers != Qt::NoModifier)
            return false;
        clearSelection();
        return true;
    case Qt::Key_F4:
        if (modifiers != Qt::NoModifier)
            return false;
        grdOzellik->setFocus(Qt::ShortcutFocusReason);
        // With no current row currentRow() is -1, and max turns it into the first row. An empty
        // grid has no editor there, so the grid keeps the focus.
        if (QWidget *editor = grdOzellik->cellWidget(std::max(grdOzellik->currentRow(), 0), 1))
            editor->setFocus(Qt::ShortcutFocusReason);
        return true;
    default:
        return false;
    }
}

void Tfformdizayn::keyPressEvent(QKeyEvent *event)
{
    // Esc clears the selection rather than closing the designer.
    if (!designKey(event))
        QDialog::keyPressEvent(event);
}

bool Tfformdizayn::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == StretchHandle1 || watched == pnlZemin) {
        if (type == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            // Delete is taken here on the surface or the layer alone; in a property editor it has
            // to go on deleting text.
            if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
                runControlEvent([this] { SilClick(); });
                return true;
            }
            const bool tab = key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier;
            // Backtab normally arrives with Shift held, so Shift is masked out before the test.
            const bool backtab = key->key() == Qt::Key_Backtab && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
            if (tab || backtab) {
                // Tab walks the items here and not the widgets' focus, and the typed text is
                // committed before walk changes the selection. On a negative index the focus is
                // left where it is.
                commitPropertyEdit();
                const int selected = d->model.walk(tab ? TabStep::Forward : TabStep::Backward);
                showSelection();
                OzellikleriGoster();
                if (selected >= 0)
                    StretchHandle1->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (designKey(key))
                return true;
        }
    }
    if (type == QEvent::MouseButtonPress && watched != StretchHandle1
        && (watched == pnlZemin || watched->objectName() == QLatin1String("pnlSag") || watched == lblGiris)) {
        // A press beside the items clears the selection, including one that the layer ignored in
        // the margin of a frame. Returning false lets the widget handle the press as well.
        runControlEvent([this] { clearSelection(); });
        return false;
    }
    if (type == QEvent::FocusIn) {
        for (int row = 0; row < grdOzellik->rowCount(); ++row)
            if (grdOzellik->cellWidget(row, 1) == watched)
                grdOzellik->setCurrentCell(row, 0);
        return false;
    }
    auto *watchedWidget = qobject_cast<QWidget *>(watched);
    // The position found here is also the model's index. An item's inner parts are not in the
    // list; their presses arrive as the item's own because they are transparent to the mouse.
    const int index = watchedWidget ? int(d->controls.indexOf(QPointer<QWidget>(watchedWidget))) : -1;
    if (index >= 0) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            runControlEvent([&] { ElemanSec(index, mouse->modifiers()); });
            return true;
        }
        // The press was taken above, so the rest of the click is swallowed too and the control
        // does not act on half of it.
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove || type == QEvent::ContextMenu)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vexa::framework
