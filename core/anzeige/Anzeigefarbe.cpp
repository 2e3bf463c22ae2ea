#include "anzeige/Anzeigefarbe.h"

#include <QPalette>
#include <QWidget>

namespace {

// Whether the widget's own palette already holds the colour for the role in
// every group: the indicators are set again on every tick, and most ticks
// change nothing, while a new palette is resolved against the parent's and
// sent to the widget and all its children.
bool Gesetzt(const QWidget* w, QPalette::ColorRole rolle, const QColor& farbe)
{
    const QPalette& p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (!p.isBrushSet(g, rolle) || p.brush(g, rolle) != QBrush(farbe))
            return false;
    return true;
}

} // namespace

void Anzeigefarbe::Hintergrund(QWidget* w, const QColor& farbe)
{
    if (w->autoFillBackground() && Gesetzt(w, QPalette::Window, farbe))
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void Anzeigefarbe::Text(QWidget* w, const QColor& farbe)
{
    if (Gesetzt(w, QPalette::WindowText, farbe) && Gesetzt(w, QPalette::ButtonText, farbe))
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe);
    p.setColor(QPalette::ButtonText, farbe);
    w->setPalette(p);
}
