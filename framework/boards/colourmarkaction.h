#pragma once

#include <QWidgetAction>

namespace vexa::framework {

/// A menu item drawn as a colour mark: filled with its colour and its
/// caption (without "&") in `captionColour`; while highlighted, grey
/// (8421504) with the caption in the mark's colour; the caption 30 pixels
/// from the left and 2 from the top. Colours are the firm's values, red in
/// the lowest byte.
class ColourMarkAction : public QWidgetAction
{
public:
    ColourMarkAction(const QString &caption, quint32 colour, quint32 captionColour, QObject *parent);

    quint32 colour() const { return m_colour; }

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    QString m_caption;
    quint32 m_colour;
    quint32 m_captionColour;
};

} // namespace vexa::framework
