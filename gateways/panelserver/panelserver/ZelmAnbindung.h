#ifndef ZELMANBINDUNG_H
#define ZELMANBINDUNG_H

#include "state/Meldetext.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class KSRStadeMaschine;
class ZelmMobilTastenDienste;

// What the panel protocols need of the rest of the manager. The gateways sit
// below the main window and the layout data editor, so the window fills these
// in when it creates the server; an empty entry reads as "off", 0 or nothing.
class ZelmAnbindung
{
public:
    // Status bits of every reply: link to the control program up, all screen
    // panels asked to quit.
    std::function<bool()> VerbindungOK;
    std::function<bool()> AlleZelmBeenden;

    // Text commands of the screen panels: toggle the general emergency stop;
    // the turntable keywords go to the turntable's state machine (none: they
    // are dropped).
    std::function<void()> FernGeneralNothalt;
    KSRStadeMaschine* KSRMaschine = nullptr;

    // A phone asked to drive without a throttle selected; the window warns
    // the operator without holding anything up.
    std::function<void(int handyId)> KeinFahrreglerAngewaehlt;

    // Turntable replies: the 7 state bytes and the 600 configuration bytes.
    std::function<QByteArray()> KSRStatus;
    std::function<QByteArray()> KSRKonfiguration;

    // The phone's selected throttle in the editor's key tables, and the store
    // of the two speed values reported for it.
    std::function<int(int handyId)> ZelmMobilFahrregler;
    std::function<void(int handyId, int wert1, int wert2)> ZelmMobilWerteSetzen;

    // The phones' key tables with their selected throttles, null while the
    // editor does not exist.
    std::function<ZelmMobilTastenDienste*()> ZelmMobil;
    // Sets ZelmMobil and, from the same tables, the two throttle entries above.
    void TastenAnbinden(std::function<ZelmMobilTastenDienste*()> tasten);
    // The editor's view of one key table: which phone's table it shows, and
    // its fields of that phone's throttle.
    std::function<int()> ZelmMobilAngezeigt;
    std::function<void(int fahrregler, const QString& lokname, const QString& zugname)> ZelmMobilFahrreglerAnzeigen;
    // The status window's test switches as app status bits 1..4 (short
    // circuit, train lost, train too long, train stuck).
    std::function<quint8()> TestSchalter;

    // Message texts of the control program waiting for a screen panel.
    QList<Meldetext>* Meldetexte = nullptr;

    // The app protocol trace: whether it is switched on, and one line to
    // put on top of the connection list.
    std::function<bool()> ProtokollAn;
    std::function<void(const QString& zeile)> ProtokollZeile;
};

#endif
