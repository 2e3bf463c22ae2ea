#ifndef ANWEISUNGEN_H
#define ANWEISUNGEN_H

#include "ui_Anweisungen.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

// The command panel: numbers typed into spin boxes, one button per keyboard
// command of the control program. Each press that passes the operator's
// right 6 queues one command text; every press ends with the keyboard focus
// back on the main window's general-stop button. It also registers again
// the throttles that were in use when the link to the control program broke.
//
// The panel knows nothing of the main window: the window hands it its rights
// check, its readiness check of the control program and its general-stop
// button.
class Anweisungen : public QWidget
{
    Q_OBJECT
public:
    explicit Anweisungen(QWidget* parent = nullptr);

    // The operator-rights check; without one every action is refused.
    std::function<bool(int recht)> BedienrechtPruefen;
    // Whether the control program's line is ready; without one it is not.
    std::function<bool()> VykBereitPruefen;
    void GeneralNothaltKnopfSetzen(QWidget* knopf) { mGeneralNothalt = knopf; }

    // Keys the main window hands on from this page: they only send the
    // focus back to the general stop.
    void FokusGeneralNothalt(QKeyEvent* e);

    Ui::Anweisungen ui;

public slots:
    void on_pushButtonSlotFahrreglerWiederAnmelden_clicked();
    void on_groupBox9_3_toggled(bool);
    void SlotFahrstrasseSchalten();
    void SlotFahrstrasseZuruecknehmen();
    void SlotFahrstrasseBlockBlockSchalten();
    void SlotUmfahrstrasseBlockBlockSchalten();
    void SlotFahrstrasseBlockBlockShSignaleSchalten();
    void SlotUmfahrstrasseBlockBlockShSignaleSchalten();
    void SlotFahrstrasseBlockBlockZuruecknehmen();
    void SlotFahrauftragAnFahrregler();
    void SlotFahrauftragAnFahrreglerImBlock();
    void SlotAktionAusloesen();
    void SlotWeicheGerade();
    void SlotWeicheAbgebogen();
    void SlotLEDein();
    void SlotLEDaus();
    void SlotEingabezeile();
    void SlotBlockBesetztMelden();
    void SlotBlockFreiMelden();
    void SlotBelegtmelderBesetztMelden();
    void SlotBelegtmelderFreiMelden();

private:
    bool RechtPruefen(int recht) const;
    // One command press: rights, build, queue, focus back.
    void Anweisung(int art, int a, int b = 0);
    void FokusZurueck();

    QPointer<QWidget> mGeneralNothalt;
};

#endif
