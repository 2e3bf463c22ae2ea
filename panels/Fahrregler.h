#ifndef FAHRREGLER_H
#define FAHRREGLER_H

#include "FahrreglerTabelle.h"
#include "state/Meldetext.h"
#include "ui_Fahrregler.h"

#include <QList>
#include <QString>
#include <QWidget>

class FahrreglerEintrag;
class QKeyEvent;
class QLabel;
class QSpinBox;
class QTimer;

// The throttle page: mirrors the control program's current screen throttle,
// lists every registered throttle, and turns the operator's buttons and keys
// into command texts for the control program. It never changes a throttle
// record itself; what a command did shows when the control program reports
// the throttle again.
//
// The rights check and the focus return reach the main window through its
// seam; the window wires in its input line, its message-text list and the
// panel server's throttle-list notice.
class Fahrregler : public QWidget
{
    Q_OBJECT
public:
    explicit Fahrregler(QWidget* parent = nullptr);

    // Keys of the throttle page that the main window does not take itself.
    void TasteVerarbeiten(QKeyEvent* e);

    // The main window's message texts; the view marks and empties the entry
    // it shows.
    void MeldetexteSetzen(QList<Meldetext>* meldetexte) { mMeldetexte = meldetexte; }

    void EinzelnothaltAnzeigen();
    void BetriebsartAnzeigen();
    void WertAnzeigen(int standard, int wert, QLabel* label, QSpinBox* spinBox, bool inBenutzung);

    Ui::Fahrregler ui;

    // The next view tick presets the inputs from the screen throttle.
    bool EingabenErneuern = true;
    QTimer* TimerFahrregler = nullptr;
    QTimer* TimerFahrregler2 = nullptr;
    // The table of all throttles; a click on a row selects its throttle.
    FahrreglerTabelle* Tabelle = nullptr;

signals:
    // Text for the main window's input line, as if the operator had typed it.
    void Eingabezeile(const QString& text);
    // The number of registered throttles changed.
    void FahrreglerListeAnAlleMelden();

public slots:
    void TimerSlotFahrregler();
    void TimerSlotFahrregler2();
    void SlotGeneralNothalt();
    void SlotInfoFahrregler();
    void SlotInfoFahrreglerReset();
    void SlotEinstellungenAendern();

private slots:
    void SlotFahrreglerAnwaehlen();
    void SlotTableFahrreglerAnwaehlen(int zeile = -1, int spalte = -1);
    void SlotFahrreglerImBlockAnwaehlen();
    void SlotFahrreglerAnBlockZuweisen();
    void SlotFahrreglerVomZugTrennen();
    void SlotFahrreglerAktuellVomZugTrennen();
    void SlotEinzelnothaltAUS();
    void SlotFahrauftragZuweisen();
    void SlotZugtyp();
    void SlotAktuellerDatensatzA();
    void SlotAktuellerDatensatzB();
    void SlotAnfahrcharakteristik();
    void SlotBremscharakteristik();
    void SlotHp2Geschwindigkeit();
    void SlotHp3Geschwindigkeit();
    void SlotSchleichgeschwindigkeit();
    void SlotBremscharakteristikHP();
    void SlotMaximalfahrstufe();
    void SlotAnfahrstufe();
    void SlotZuglaenge();
    void SlotLokname();
    void SlotZugname();
    void SlotZugprioritaet();
    void SlotPrioritaet();
    void SlotRouteVorZuweisen();
    void SlotRouteZurueckZuweisen();
    void SlotAb();
    void SlotRf();
    void SlotHs();
    void SlotHf();
    void SlotHg();
    void SlotAutomatik();
    void SlotVor();
    void SlotZurueck();
    void SlotKaltlaufdauerEinstellen();
    void Slot1Strecke();
    void Slot2Strecke();
    void Slot3Strecke();
    void Slot4Strecke();
    void pushButtonGeschwindigkeit0Slot();
    void pushButtonGeschwindigkeit15Slot();
    void pushButtonPlusSlot();
    void pushButtonMinusSlot();
    void pushButtonXSlot();
    void SlotAlleFRDatenSpeichern();
    void SlotAlleFRDatenLaden();
    void SlotFRDatenSpeichern();
    void SlotFRDatenLaden();

private:
    static int Bildschirmfahrregler();
    // The throttle right; without a main window every action is refused.
    static bool Recht();
    static void FokusGeneralNothalt();
    void Einreihen(const QString& text);
    // Rights check, then one text; the focus returns in every case.
    void EinfacherBefehl(const QString& text);
    // Rights check, value check (>= 0), then the text with the value.
    void WertBefehl(const char* format, const QSpinBox* spinBox);
    void ModusBefehl(const char* const texte[4]);
    // The safety question; true only for "&Ja".
    bool Nachfragen(const QString& frage);
    void FrageBefehl(const QString& frage, const QString& text);
    void NameSenden(const char* praefix1, const char* praefix2, const QString& name);
    void MeldetextZeigen(int nr, const QString& kopf);

    QList<Meldetext>* mMeldetexte = nullptr;
    bool AnzeigeLaeuft = false;
    int LetzterBildschirmFahrregler = 0;
};

#endif
