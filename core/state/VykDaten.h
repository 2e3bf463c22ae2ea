#ifndef VYKDATEN_H
#define VYKDATEN_H

#include "state/Befehl.h"
#include "state/FahrreglerEintrag.h"
#include "state/Schaltbefehl.h"
#include "datfile/VykDatDatei.h"
#include "state/ZusatzEbenen.h"

#include <QTime>
#include <QElapsedTimer>
#include <QtGlobal>

// The status image: every element state of the layout as the control program
// reports it, the throttle records, the loaded layout data, the outgoing
// command queue and the transfer bookkeeping. One instance for the whole run,
// reached through VykDatenInstanz.
class VykDaten
{
public:
    static constexpr int AnzahlFahrregler = 401;
    static constexpr int AnzahlFahrstrassen = 1026;
    static constexpr int AnzahlMqtt = 101;
    static constexpr int AnzahlStatusmeldungen = 13;

    // Element k of a bit plane is bit (k-1)%8 of byte (k-1)/8.
    struct Bloecke {
        quint8 Belegt[128];
        quint8 Kurzschluss[128];
        quint8 MBelegt[128];
        quint8 ZugVerloren[128];
        quint8 ZugZuLang[128];
        quint8 ZugKlemmt[128];
        quint8 BlockFahrstrHilf[128];
        quint8 Fahrstr[128];
        quint8 FahrstrRF[128];
    };

    struct StatusmeldungSlot {
        quint32 Wert1 = 0;
        quint32 Kennung = 0;
        quint32 Wert2 = 0;
        quint8 Daten[6] = {0, 0, 0, 0, 0, 0};
    };

    struct ModellzeitDaten {
        quint8 Stunde = 0;
        quint8 Minute = 0;
        quint8 Sekunde = 0;
        quint8 Zusatzbyte = 30;
        QTime Zeit;
        QElapsedTimer SeitEmpfang;
        void Setzen(quint8 h, quint8 m, quint8 s, quint8 z);
    };

    VykDaten();

    // voll == 1 also resets the transfer bookkeeping; any other value keeps it.
    void Zuruecksetzen(int voll);
    void ZusatzEbenenLoeschen();
    void ZusatzEbenenZuruecksetzen();

    // Throttle records.
    FahrreglerEintrag* FahrreglerHolen(int nummer);
    int FahrreglerZuBlockSuchen(int block);
    void AlleFahrreglerLoeschen();
    void FahrreglerDateiLesen();

    // Element accessors. Numbers are 1-based element numbers. Getters give 0
    // (or null) outside a plane and setters ignore such numbers, except blocks
    // and detectors, which are clamped to their last element.
    bool LedLesen(int led) const;
    void LedSetzen(int led, int wert);

    // Selector 1..8 gives the flag's mask bit (1, 2, 4 .. 128), 9 all eight.
    int BlockStatusLesen(int block, int auswahl) const;
    // One signed value per selector 1..8: < 0 keeps, 0 clears, > 0 sets.
    void BlockStatusSetzen(int block, qint8 belegt, qint8 mBelegt, qint8 kurzschluss,
                           qint8 zugVerloren, qint8 zugZuLang, qint8 zugKlemmt,
                           qint8 fahrstr, qint8 fahrstrRF);
    void BlockFahrstrSetzen(int block, qint8 fahrstr, qint8 fahrstrRF, int unbenutzt = 0);

    int BelegtmelderLesen(int melder) const;
    void BelegtmelderSetzen(int melder, bool belegt);

    // Modes: 1 diverging, 2 straight, 4 locked, 5 interlocked, 6 position,
    // 7 whole nibble.
    int WeicheLesen(int weiche, int modus, bool vertauscht) const;
    void WeicheSetzen(int weiche, bool abgebogen, bool gerade, bool gesperrt, bool verriegelt);

    int TasterLesen(int taster) const;
    void TasterSetzen(int taster, int wert);

    quint8 FahrstrasseLesen(int fahrstrasse) const;
    void FahrstrasseSetzen(unsigned int fahrstrasse, quint8 wert);
    void FahrstrassenLoeschen();

    double MqttDoubleLesen(int index) const;
    void MqttDoubleSetzen(int index, double wert);
    void MqttDoubleLoeschen();
    const char* MqttTextLesen(int index) const;
    void MqttTextSetzen(int index, const char* text);

    // Six data bytes of a speed-measuring message (b[0] = byte 1).
    void MeldungSpeichern(const quint8* b);

    // Derived block flags, summary bytes and the route marks of the blocks.
    void BlockStatusNeuBerechnen();
    // Marks the blocks of a switched route and of the routes chained to it.
    void FahrstrasseMarkieren(int fahrstrasse);

    // Planes, in storage order.
    quint8 LedBank[4][125];
    Bloecke BlockFlags;
    quint8 Belegtmelder[65];
    quint8 Weichen[2][129];
    quint8 Taster[440];
    quint8 TasterKetten[4][65];

    FahrreglerEintrag Fahrregler[AnzahlFahrregler];

    double MqttDouble[AnzahlMqtt];
    char MqttText[AnzahlMqtt][21];

    quint8 BildschirmFahrregler[2];
    quint8 BildschirmIst = 0;
    quint8 BildschirmSoll = 0;

    StatusmeldungSlot Statusmeldung[AnzahlStatusmeldungen];

    quint8 Fahrstrasse[AnzahlFahrstrassen];

    ModellzeitDaten Modellzeit;

    quint8 Steuerstatus = 128;
    struct {
        quint8 ZugKlemmt = 0;
        quint8 ZugVerloren = 0;
        quint8 ZugZuLang = 0;
        quint8 Kurzschluss = 0;
    } SammelStatus;

    // Named like their types on purpose: the rest of the system speaks of
    // VykDaten::Befehle, ::Schaltbefehle and ::ZusatzEbenen.
    ::ZusatzEbenen ZusatzEbenen;
    ::Schaltbefehle Schaltbefehle;
    ::Befehle Befehle;

    VykDatDatei DatDatei;

    // Transfer bookkeeping of a layout data file sent by the control program.
    char DatDateiName[100];
    int DatTeilZaehler[6];
    int DatTeilStatus[5];
    int DatTeilZeitUeberschreitung[5];
    quint8 DateienBereit = 0;
    quint8 DatUebertragungLaeuft = 0;

private:
    void ModellzeitAnfang();
    // Block flag plane of selector 1..8, null for any other selector.
    quint8* BlockEbene(int auswahl);
    const quint8* BlockEbene(int auswahl) const;
};

extern VykDaten* VykDatenInstanz;

#endif
