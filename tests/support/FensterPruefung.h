#ifndef FENSTERPRUEFUNG_H
#define FENSTERPRUEFUNG_H

#include <QList>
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
// - every visible widget lies inside its parent's rectangle;
// - on request, no widget in a titled group box reaches up into the title's
//   row, where the box's frame line runs (asked for by the checks of the
//   windows whose forms keep to it).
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
    // place is not checked, their texts are.
    // `Umfang::Voll` adds two looks not every form passes yet:
    // - every entry of a closed selection box fits the field beside its
    //   arrow (any entry can be the chosen one);
    // - a label's text keeps a pixel clear of every field, box, button or
    //   list beside or over it (the letters would seem to run on under it);
    // - no widget in a titled group box runs over the box's frame line.
    enum class Umfang { Grund, Voll };
    static QStringList Fehler(const QWidget* fenster, const QList<const QWidget*>& ueberstehend = {},
                              Umfang umfang = Umfang::Grund);
    // The faults joined for a test's failure message, with the window's
    // name in front.
    static QString Bericht(const QWidget* fenster, const QStringList& fehler);
    // With VYK_BILDER naming a directory, keeps a picture of the window there
    // as <name>.png for a person to look at; without it, does nothing. False
    // when the picture could not be written.
    static bool BildAblegen(QWidget* fenster, const QString& name);
};

// Fails the running test with the checker's report when the window shows
// a cut-off text or a widget outside its parent; every fault is also
// logged, as a test's failure message is cut short.
#define VYK_FENSTER_PRUEFEN_UMFANG(fenster, ueberstehend, umfang)                                          \
    do {                                                                                                   \
        const QStringList vykFehler = FensterPruefung::Fehler(fenster, ueberstehend, umfang);             \
        for (const QString& vykZeile : vykFehler)                                                        \
            qWarning("%s", qPrintable(vykZeile));                                                         \
        QVERIFY2(vykFehler.isEmpty(), qPrintable(FensterPruefung::Bericht(fenster, vykFehler)));          \
    } while (false)
#define VYK_FENSTER_PRUEFEN_AUSSER(fenster, ueberstehend)                                                  \
    VYK_FENSTER_PRUEFEN_UMFANG(fenster, ueberstehend, FensterPruefung::Umfang::Grund)
#define VYK_FENSTER_PRUEFEN(fenster) VYK_FENSTER_PRUEFEN_AUSSER(fenster, QList<const QWidget*>())
// With the selection boxes' entries and the labels' neighbours.
#define VYK_FENSTER_PRUEFEN_VOLL_AUSSER(fenster, ueberstehend)                                             \
    VYK_FENSTER_PRUEFEN_UMFANG(fenster, ueberstehend, FensterPruefung::Umfang::Voll)
#define VYK_FENSTER_PRUEFEN_VOLL(fenster) VYK_FENSTER_PRUEFEN_VOLL_AUSSER(fenster, QList<const QWidget*>())

#endif
