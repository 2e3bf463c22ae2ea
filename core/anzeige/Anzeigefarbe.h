#ifndef ANZEIGEFARBE_H
#define ANZEIGEFARBE_H

#include <QColor>

class QWidget;

// The indicator labels and keys show their state by colour: a filled
// background and a text colour, set through the widget's palette.
class Anzeigefarbe
{
public:
    static void Hintergrund(QWidget* w, const QColor& farbe);
    static void Text(QWidget* w, const QColor& farbe);
};

#endif
