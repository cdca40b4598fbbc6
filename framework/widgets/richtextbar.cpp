/*
 * Builds a tool bar that formats the text of one rich-text edit and mirrors the format at its
 * cursor. Each control turns a user's choice into a QTextCharFormat holding a single property and
 * merges it into the edit. In the other direction, the edit's format signal updates the check
 * marks and the size box, and its read-only signal enables or disables everything. The handlers
 * keep a reference to the edit, so it must be alive whenever the bar is used.
 */
#include "framework/widgets/richtextbar.h"

#include "framework/widgets/dbrichedit.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QTextCharFormat>

namespace vexa::framework {

namespace {

// Point sizes offered in the box; the position here is also the item's index.
constexpr int FontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36};

} // namespace

struct RichTextBar::Private
{
    QAction *bold = nullptr;
    QAction *italic = nullptr;
    QAction *underline = nullptr;
    QAction *color = nullptr;
    QComboBox *size = nullptr;
};

RichTextBar::RichTextBar(DbRichEdit &edit, QWidget *parent)
    : QToolBar(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("RichTextBar"));
    setFocusPolicy(Qt::NoFocus);
    // Merging changes only the properties set in the given format, so making a word bold keeps its
    // colour and size.
    const auto merge = [&edit](const QTextCharFormat &format) { edit.mergeCurrentCharFormat(format); };
    const auto style = [&](const QString &objectName, const QString &icon, const QString &text, const QString &tip,
                           const QKeySequence &key) {
        QAction *action = addAction(QIcon::fromTheme(icon), text);
        action->setObjectName(objectName);
        action->setToolTip(tip);
        action->setCheckable(true);
        action->setShortcut(key);
        // The keys work in the edit only, not in the window around it.
        action->setShortcutContext(Qt::WidgetShortcut);
        // The same action sits on the bar and on the edit; a widget shortcut needs it on the edit
        // to fire while the edit has the focus.
        edit.addAction(action);
        return action;
    };
    d->bold = style(QStringLiteral("actBold"), QStringLiteral("format-text-bold"), QStringLiteral("K"),
                    QStringLiteral("Kalın"), QKeySequence::Bold);
    // triggered, unlike toggled, is not emitted by setChecked(), so following the cursor never
    // formats the text. The same holds for the two styles below.
    connect(d->bold, &QAction::triggered, this, [merge](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        merge(format);
    });
    d->italic = style(QStringLiteral("actItalic"), QStringLiteral("format-text-italic"), QStringLiteral("T"),
                      QStringLiteral("İtalik"), QKeySequence::Italic);
    connect(d->italic, &QAction::triggered, this, [merge](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        merge(format);
    });
    d->underline = style(QStringLiteral("actUnderline"), QStringLiteral("format-text-underline"), QStringLiteral("A"),
                         QStringLiteral("Altı çizili"), QKeySequence::Underline);
    connect(d->underline, &QAction::triggered, this, [merge](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        merge(format);
    });
    d->color = addAction(QIcon::fromTheme(QStringLiteral("format-text-color")), QStringLiteral("Renk"));
    d->color->setObjectName(QStringLiteral("actColor"));
    d->color->setToolTip(QStringLiteral("Yazı rengi"));
    connect(d->color, &QAction::triggered, this, [this, &edit, merge] {
        // Opening the dialog can take the focus from the edit, which then stores its pending
        // change. DbRichEdit leaves the document alone when the same text is shown back, so the
        // selection is still there for the merge.
        const QColor color = QColorDialog::getColor(edit.textColor(), this, QStringLiteral("Yazı rengi"));
        // A cancelled dialog returns an invalid colour, and the text stays as it is.
        if (!color.isValid())
            return;
        QTextCharFormat format;
        format.setForeground(color);
        merge(format);
        edit.setFocus();
    });
    d->size = new QComboBox(this);
    d->size->setObjectName(QStringLiteral("cmbSize"));
    d->size->setToolTip(QStringLiteral("Yazı boyutu"));
    d->size->setFocusPolicy(Qt::NoFocus);
    for (const int size : FontSizes)
        d->size->addItem(QString::number(size), size);
    addWidget(d->size);
    // activated reports only the user's choice, so the setCurrentIndex() call in follow does not
    // come back here as a format change.
    connect(d->size, &QComboBox::activated, this, [this, merge, &edit](int index) {
        QTextCharFormat format;
        // The size is read from the item's data: index 3 gives 11 points.
        format.setFontPointSize(d->size->itemData(index).toInt());
        merge(format);
        edit.setFocus();
    });

    const auto follow = [this, &edit](const QTextCharFormat &format) {
        // Semi-bold text counts as bold too; pressing the checked button then merges the normal
        // weight.
        d->bold->setChecked(format.fontWeight() >= QFont::DemiBold);
        d->italic->setChecked(format.fontItalic());
        d->underline->setChecked(format.fontUnderline());
        // Text without a point size of its own is shown with the document's default size.
        const qreal size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                           : edit.document()->defaultFont().pointSizeF();
        // Sizes are rounded to match the integer items: 10.5 shows as 11. A size not on the list,
        // such as 13, gives -1 and leaves the box blank.
        d->size->setCurrentIndex(d->size->findData(qRound(size)));
    };
    connect(&edit, &QTextEdit::currentCharFormatChanged, this, follow);
    // The signal reports only later changes, so the starting format is applied by hand.
    follow(edit.currentCharFormat());
    // The actions too: their keys would format a read-only text.
    const auto enable = [this](bool readOnly) {
        setEnabled(!readOnly);
        for (QAction *action : {d->bold, d->italic, d->underline, d->color})
            action->setEnabled(!readOnly);
    };
    connect(&edit, &DbRichEdit::readOnlyChanged, this, enable);
    // readOnlyChanged is emitted only when the state changes, so the present state has to be read
    // once here.
    enable(edit.isReadOnly());
}

RichTextBar::~RichTextBar() = default;

} // namespace vexa::framework
