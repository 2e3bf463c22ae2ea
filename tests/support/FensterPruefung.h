#ifndef FENSTERPRUEFUNG_H
#define FENSTERPRUEFUNG_H

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// What an operator sees of a window, checked the way they would look at it:
// - every visible label, push/check/radio/tool button and group box title
//   shows its whole text in the widget's own font: no text wider or taller
//   than the space its widget gives it (check and radio buttons without
//   their indicator, group boxes in the title area, word-wrapped labels at
//   their wrapped height, rich-text labels laid out as the label lays them
//   out); empty texts, icon-only tool buttons and pixmap labels (whose
//   picture must fit unless the label scales it) have no text to cut;
// - every visible widget lies inside its parent's rectangle, and no widget
//   in a titled group box runs up over the box's frame line into the
//   title's row;
// - every entry of a closed selection box fits the field beside its arrow
//   (any entry can be the chosen one);
// - a one-line plain label text keeps a pixel clear of every field, box,
//   button or list beside or over it, and of every filled widget stacked
//   above it (the letters would seem to run on under it);
// - every button, field, selection box, slider or list gets the clicks at
//   its middle and near each edge: no sibling laid over it takes them.
// The texts are measured in whatever fonts are set, so a test sets up the
// program's fonts (Schriften::Einrichten) before it builds the window.
// Call it on a shown window: only what is visible on screen is checked,
// so hidden tab pages are left out.
class FensterPruefung
{
public:
    // One line per fault, naming the widget's objectName, its class, its
    // text and the needed and available size; empty when all is well.
    // `ueberstehend`: widgets the window's form deliberately places partly
    // or wholly outside their parent (a frame used as a separator that runs
    // off the window's edge, a label parked beyond the visible area); their
    // place is not checked, their texts are, and what they hold must lie in
    // the part of them that shows (unless they are wholly out of sight).
    static QStringList Fehler(const QWidget* fenster, const QList<const QWidget*>& ueberstehend = {});
    // The faults joined for a test's failure message, with the window's
    // name in front.
    static QString Bericht(const QWidget* fenster, const QStringList& fehler);
    // The page a tab widget of `reiter`'s size shows its pages in, for a
    // window the program places on such a page (the main window's tabs are
    // 991 x 581).
    static QSize TabSeite(const QSize& reiter);
    // With VYK_BILDER naming a directory, keeps a picture of the window there
    // as <name>.png for a person to look at; without it, does nothing. False
    // when the picture could not be written.
    static bool BildAblegen(QWidget* fenster, const QString& name);
};

// Fails the running test with the checker's report when the window shows
// any of the faults above; every fault is also logged, as a test's failure
// message is cut short.
#define VYK_FENSTER_PRUEFEN_AUSSER(fenster, ueberstehend)                                                  \
    do {                                                                                                   \
        const QStringList vykFehler = FensterPruefung::Fehler(fenster, ueberstehend);                     \
        for (const QString& vykZeile : vykFehler)                                                        \
            qWarning("%s", qPrintable(vykZeile));                                                         \
        QVERIFY2(vykFehler.isEmpty(), qPrintable(FensterPruefung::Bericht(fenster, vykFehler)));          \
    } while (false)
#define VYK_FENSTER_PRUEFEN(fenster) VYK_FENSTER_PRUEFEN_AUSSER(fenster, QList<const QWidget*>())

#endif
