#ifndef MELDERTEST_H
#define MELDERTEST_H

#include <QWidget>

class QTableWidget;
class QTimer;
namespace Ui {
class MelderTest;
}

// The state display and simulation panel on the main window's page
// "tab_VykDaten": nine tables of the element states the status image holds.
// In status display a timer refreshes the page in front once a second; in
// simulation (administrators only) eight tables are editable and moving the
// current cell writes the whole table into the status image.
class MelderTest : public QWidget
{
    Q_OBJECT
public:
    // Row counts of the nine tables.
    static constexpr int AnzahlBloecke = 1016;
    static constexpr int AnzahlBelegtmelder = 512;
    static constexpr int AnzahlLeds = 992;
    static constexpr int AnzahlWeichen = 756;
    static constexpr int AnzahlFahrreglerZeilen = 400;
    static constexpr int AnzahlTasterZeilen = 999;
    static constexpr int AnzahlFahrstrassen = 1024;
    static constexpr int AnzahlMqttWerte = 100;

    // Pages of tabWidgetVykDaten.
    enum Seite { S_Bloecke, S_Belegtmelder, S_Leds, S_Weichen, S_Fahrregler, S_Taster, S_Fahrstrassen, S_Mqtt };

    explicit MelderTest(QWidget* parent = nullptr);
    ~MelderTest() override;

    // Status display, or simulation when it is asked for and permitted.
    void ModusSetzen(bool timerAn, bool simulation);
    // ModusSetzen(true, simulation) and the mode shown on the mode button.
    void ModusAnzeigen(bool simulation);

    // The form's widgets; include "ui_MelderTest.h" to reach them.
    Ui::MelderTest* ui;

    // Simulation asked for (read by the main window).
    bool SimulationAktiv = false;
    // Simulation permitted: the logged-in user is an administrator. Written by
    // the main window after each login.
    bool SimulationErlaubt = false;
    QTimer* pTimerUpdate = nullptr;

public slots:
    void TimerSlotUpdate();
    void SlotMelderUpdateBlock();
    void SlotMelderUpdateBelegt();
    void SlotMelderUpdateLED();
    void SlotMelderUpdateTaster();
    void SlotMelderUpdateWeichen();
    void SlotMelderUpdateFahrregler();
    void SlotMelderUpdateFahrstrassen();
    void SlotMelderUpdateMQTTDoubleWerte();
    void SlotMelderUpdateMQTTTexte();
    void VykDatenSimuUmschalten();

private:
    bool SimulationWirksam() const { return SimulationAktiv && SimulationErlaubt; }
    void SeiteAktualisieren(int seite, bool alleZeilen);
    void BloeckeZeigen(bool alleZeilen);
    void BelegtmelderZeigen(bool alleZeilen);
    void LedsZeigen(bool alleZeilen);
    void WeichenZeigen(bool alleZeilen);
    void FahrreglerZeigen();
    void TasterZeigen();
    void FahrstrassenZeigen(bool alleZeilen);
    void MqttZeigen(bool alleZeilen);
    void BearbeitbarSetzen(bool bearbeitbar);
    QList<QTableWidget*> BearbeitbareTabellen() const;

    // Whether the tables are in simulation: then they are filled from the
    // status image once, when simulation comes into effect.
    bool mSimulationFuellt = false;
};

#endif
