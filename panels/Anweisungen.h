#ifndef ANWEISUNGEN_H
#define ANWEISUNGEN_H

#include "ui_Anweisungen.h"

#include <QWidget>

class QKeyEvent;

// The command panel: numbers typed into spin boxes, one button per keyboard
// command of the control program. Each press that passes the operator's
// right 6 queues one command text; every press ends with the keyboard focus
// back on the main window's general-stop button. It also registers again
// the throttles that were in use when the link to the control program broke.
//
// The rights check, the readiness check of the control program and the
// general-stop button are the main window's, reached as its Hauptfenster.
class Anweisungen : public QWidget
{
    Q_OBJECT
public:
    explicit Anweisungen(QWidget* parent = nullptr);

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
    // One command press: rights, build, queue, focus back.
    void Anweisung(int art, int a, int b = 0);
};

#endif
