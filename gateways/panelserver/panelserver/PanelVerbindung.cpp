/*
 * Implements the protocol side of one panel-server client. Received bytes are appended to the
 * receive buffer, and the frame finder leaves one checked frame at its front. RahmenVerarbeiten
 * then hands that frame either to the screen-panel handler, which applies it to the shared
 * VykDaten and writes its replies and layout-file blocks, or to the app handler, which carries out
 * the phone's request. Every frame written passes through RahmenSenden, which counts bytes for the
 * per-call budget and keeps the frame for the trace. KopfbyteSuchen sets the client kind and
 * HandyId from each frame it finds, and the cyclic app frames do nothing until an app frame has
 * been seen.
 */
#include "panelserver/PanelVerbindung.h"

#include "NetzBefehle.h"
#include "panelserver/AppAnfrage.h"
#include "panelserver/AppRahmen.h"
#include "panelserver/PanelRahmen.h"
#include "panelserver/Protokollzeile.h"
#include "panelserver/ZelmAnbindung.h"
#include "panelserver/ZelmAnfrage.h"
#include "panelserver/ZelmAntwort.h"
#include "panelserver/ZelmDateiSendung.h"

#include "dateien/ZelmMobilTastenDienste.h"
#include "dateien/ZelmMobilTastenTabelle.h"
#include "state/Befehl.h"
#include "state/VykDaten.h"


PanelVerbindung::PanelVerbindung() = default;

PanelVerbindung::~PanelVerbindung() = default;

int PanelVerbindung::PufferGroesse()
{
    return PanelRahmen::PufferGroesse;
}

int PanelVerbindung::Empfangen(const QByteArray& bytes)
{
    const int n = EmpfangsPuffer.Anhaengen(bytes.constData(), int(bytes.size()));
    ZuletztEmpfangen = n;
    return n;
}

void PanelVerbindung::EntfernenVorne(int anzahl)
{
    EmpfangsPuffer.VorneEntfernen(anzahl);
}

void PanelVerbindung::Melden()
{
    // Gemeldet runs only for the first valid frame, because nothing here resets
    // VerbindungGemeldet.
    if (VerbindungGemeldet)
        return;
    VerbindungGemeldet = 1;
    Gemeldet();
}

bool PanelVerbindung::KopfbyteSuchen()
{
    // The finder reports each candidate type byte and whether its frame checked out, and a failed
    // check clears AppErkannt. With typ 0, a and b are both zero, so the trace line shows the
    // format text itself and not the numbers.
    const PanelEmpfangsPuffer::Ergebnis e = EmpfangsPuffer.Suchen([this](quint8 typ, bool ok) {
        ProtokollAusgabe("von APP Kopfbyte %4d(%4Xh) erkannt", 0, typ, typ);
        if (ok) {
            ProtokollAusgabe("von APP Kopfbyte %4d(%4Xh) OK", 0, typ, typ);
        } else {
            ProtokollAusgabe("von APP Kopfbyte %4d(%4Xh) FEHLER", 0, typ, typ);
            AppErkannt = 0;
        }
    });
    if (!e.gefunden)
        return false;
    // The phone id changes only with a complete frame: an app frame whose
    // rest is still on its way leaves the phone its id, so the cyclic frames
    // meanwhile go to the right phone.
    if (e.app) {
        // ZelmMoeglich is never set back here, so IstZelm stays false once one app frame has been
        // found.
        AppErkannt = 1;
        ZelmMoeglich = 0;
        Melden();
        HandyId = EmpfangsPuffer.Byte(1);
    } else {
        // A screen-panel frame sets HandyId to 0, and AppErkannt 0 keeps the cyclic app frames
        // from being sent.
        AppErkannt = 0;
        ZelmRemoteMoeglich = 0;
        HandyId = 0;
        Melden();
    }
    return true;
}

bool PanelVerbindung::NurAntwort() const
{
    const quint8 typ = EmpfangsPuffer.Byte(0);
    // Among app frames only '@', 'C' and 'W' count as reply-only.
    if (AppErkannt)
        return typ == '@' || typ == 'C' || typ == 'W';
    const quint8 zweites = EmpfangsPuffer.Byte(1);
    // Plane changes (0xCD, 0xCE) and second bytes 0xCB and 0xD4 change state; every other panel
    // frame only asks for replies.
    return typ != 0xCD && typ != 0xCE && zweites != 0xCB && zweites != 0xD4;
}

PanelVerbindung::Halt PanelVerbindung::RahmenVerarbeiten(qint64 zeit, int hoechstRahmen, qint64 hoechstBytes)
{
    // The byte budget counts the replies written in this call plus the requests passed over.
    const qint64 geschriebenVorher = mGeschrieben;
    qint64 uebergangen = 0;
    int rahmen = 0;
    // The smallest frame, an app frame without data, has 4 bytes.
    for (;;) {
        if (EmpfangsAnzahl() < 4)
            return Erledigt;
        // All stop checks come before the search, so a stop leaves the buffer exactly as it was.
        if (VykDatenInstanz->DatUebertragungLaeuft)
            return UebertragungLaeuft;
        if (Ungesendet() > AusgabeGrenze)
            return AusgabeVoll;
        // For example, with hoechstRahmen 1 the loop stops with BudgetErschoepft after the first
        // frame it carries out. Frames passed over do not raise the count, but their bytes count
        // toward hoechstBytes.
        if (rahmen >= hoechstRahmen || mGeschrieben - geschriebenVorher + uebergangen >= hoechstBytes)
            return BudgetErschoepft;
        if (!KopfbyteSuchen())
            return Erledigt;
        // The finder leaves a whole, checked frame at the front.
        const int laenge = EmpfangsPuffer.RahmenLaenge(0);
        if (ClientGegangen && NurAntwort()) {
            // Nobody would read the reply: the request costs only the
            // search for it.
            EntfernenVorne(laenge);
            uebergangen += laenge;
            continue;
        }
        ++rahmen;
        if (AppErkannt) {
            AppPaketVerarbeiten();
            // The frame is removed only after handling, because both handlers copy it from the
            // front of the buffer.
            EntfernenVorne(laenge);
            if (EmpfangsAnzahl() < 4)
                ProtokollAusgabe("von APP Datenpaket Verarbeitung ENDE", 0, 0, 0);
        } else {
            ZelmRahmenVerarbeiten(zeit);
            EntfernenVorne(laenge);
        }
    }
}

void PanelVerbindung::ZelmRahmenVerarbeiten(qint64 zeit)
{
    VykDaten& d = *VykDatenInstanz;
    // A copy: replies may take a while, the buffer stays as it is meanwhile.
    const QByteArray rahmen = EmpfangsPuffer.left(5 + EmpfangsPuffer.Byte(2) + 256 * EmpfangsPuffer.Byte(3));
    const auto* b = reinterpret_cast<const uchar*>(rahmen.constData());
    const quint8 typ = b[0], zweites = b[1];
    // L is little-endian: bytes 0x10 and 0x01 give 16 + 256 = 272.
    const int l = b[2] + 256 * b[3];
    const uchar* daten = b + PanelRahmen::ZelmKopfLaenge;

    bool geschwindigkeit = false;
    // Plane types win regardless of their second byte. A second byte equal to the type, or 0xDC,
    // changes nothing and only leads to replies.
    if (typ == 0xCD || typ == 0xCE)
        ZelmAnfrage::EbenenAendern(daten, l, d.ZusatzEbenen);
    else if (zweites == 0xCB)
        ZelmAnfrage::EintraegeVerarbeiten(daten, l, zeit, d);
    else if (zweites == 0xD4)
        geschwindigkeit = ZelmAnfrage::TextVerarbeiten(daten, l, Anbindung, d, GeschwindigkeitFahrregler);

    // Replies to a client that has gone are not built: a full refresh would
    // read the layout files and take a waiting message text from the panels
    // that are still there.
    if (ClientGegangen)
        return;
    const QList<int> antworten = ZelmAnfrage::AntwortListe(typ, DateiGesendet, GeschwindigkeitAntwort == 1);
    // The speed of a throttle just asked for comes with a later request.
    if (geschwindigkeit)
        GeschwindigkeitAntwort = 0;
    for (int t : antworten)
        AntwortSchreiben(t);
}

void PanelVerbindung::AntwortSchreiben(int typ)
{
    // When Nutzdaten returns false for a type, no frame is written for it.
    if (ZelmDateiSendung::IstDateiTyp(typ)) {
        DateiSenden(typ);
        return;
    }
    QByteArray nutzdaten;
    if (ZelmAntwort::Nutzdaten(typ, *this, nutzdaten))
        RahmenSenden(ZelmAntwort::Rahmen(typ, nutzdaten, Anbindung));
}

void PanelVerbindung::DateiSenden(int typ)
{
    // 0xFC and 0xFD clear every sent flag and are then handled as 0xFB.
    if (typ == 0xFC || typ == 0xFD) {
        DateienNeuSenden();
        typ = 0xFB;
    }
    const VykDaten& d = *VykDatenInstanz;
    // When the files are not ready, no flag is set, so a later request can still get the file.
    if (d.DateienBereit == 0)
        return;
    const int index = ZelmDateiSendung::DateiIndex(typ);
    // A file already sent is not sent again until DateienNeuSenden clears the flags.
    if (DateiGesendet[index] == 1)
        return;
    // qstrnlen bounds the name by the array size, so a name filling the whole array without a NUL
    // is still read correctly.
    const QByteArray layout(d.DatDateiName, int(qstrnlen(d.DatDateiName, sizeof d.DatDateiName)));
    QString name;
    QByteArray inhalt;
    // When the file cannot be read, its flag stays unset.
    if (!ZelmDateiSendung::DateiLesen(typ, layout, name, inhalt))
        return;
    for (const QByteArray& block : ZelmDateiSendung::Bloecke(typ, name, inhalt, Anbindung))
        RahmenSenden(block);
    // Only the odd type of a pair marks the file as received.
    if (typ & 1)
        DateiGesendet[index] = 1;
}

void PanelVerbindung::RahmenSenden(const QByteArray& rahmen)
{
    // Each frame replaces the last one, and the bytes are counted before the transport takes them.
    SendePuffer = rahmen;
    mGeschrieben += rahmen.size();
    Schreiben(rahmen);
}

void PanelVerbindung::GeschwindigkeitMerken(int fahrregler, int wert1, int wert2)
{
    // Only values for the throttle held in GeschwindigkeitFahrregler, which TextVerarbeiten
    // receives, are kept; setting the flag puts the speed reply into the next reply list.
    if (fahrregler != GeschwindigkeitFahrregler)
        return;
    GeschwindigkeitWert1 = wert1;
    GeschwindigkeitWert2 = wert2;
    GeschwindigkeitAntwort = 1;
}

void PanelVerbindung::FahrreglerWerteSetzen(int fahrregler, int wert1, int wert2)
{
    // If any of the three hooks is missing, nothing happens.
    if (!Anbindung || !Anbindung->ZelmMobilFahrregler || !Anbindung->ZelmMobilWerteSetzen)
        return;
    if (fahrregler == Anbindung->ZelmMobilFahrregler(HandyId))
        Anbindung->ZelmMobilWerteSetzen(HandyId, wert1, wert2);
}

void PanelVerbindung::DateienNeuSenden()
{
    for (quint8& f : DateiGesendet)
        f = 0;
}

void PanelVerbindung::ProtokollAusgabe(const char* text, int n, int a, int b)
{
    // When the trace is off or a hook is missing, the function returns before any line is built.
    if (!Anbindung || !Anbindung->ProtokollAn || !Anbindung->ProtokollZeile || !Anbindung->ProtokollAn())
        return;
    // A text beginning with "von" dumps the receive buffer, and any other text dumps the last
    // frame written.
    const bool empfang = qstrncmp(text ? text : "", "von", 3) == 0;
    Anbindung->ProtokollZeile(Protokollzeile::Bilden(text, n, a, b, empfang ? EmpfangsPuffer.Ansicht() : SendePuffer));
}

ZelmMobilTastenDienste* PanelVerbindung::Tasten() const
{
    return (Anbindung && Anbindung->ZelmMobil) ? Anbindung->ZelmMobil() : nullptr;
}

quint8 PanelVerbindung::AppStatus(bool testSchalter) const
{
    // The test switches are read only when asked for and when the hook exists; otherwise the value
    // is 0.
    const quint8 schalter = (testSchalter && Anbindung && Anbindung->TestSchalter) ? Anbindung->TestSchalter() : 0;
    return AppRahmen::Status(*VykDatenInstanz, schalter);
}

void PanelVerbindung::AppRahmenSenden(const QByteArray& rahmen)
{
    RahmenSenden(rahmen);
    ProtokollAusgabe("an APP :", int(rahmen.size()), 0, 0);
}

void PanelVerbindung::AppPaketVerarbeiten()
{
    VykDaten& d = *VykDatenInstanz;
    if (ZuletztEmpfangen > 0)
        ProtokollAusgabe("von APP:", ZuletztEmpfangen, 0, 0);
    ProtokollAusgabe("von APP Datenpaket Verarbeitung START", 0, 0, 0);
    // An app frame is the 3 header bytes, then L data bytes, then the check byte. For example, L =
    // 2 gives 6 bytes.
    const QByteArray rahmen = EmpfangsPuffer.left(EmpfangsPuffer.Byte(2) + PanelRahmen::AppKopfLaenge + 1);
    const quint8 typ = quint8(rahmen[0]);
    ZelmMobilTastenDienste* tasten = Tasten();
    ProtokollAusgabe(AppAnfrage::Protokolltext(typ), 0, 0, 0);

    switch (typ) {
    case 'C': {
        // Without a phone id, 'C' and 'Q' are refused with only a trace line.
        if (HandyId == 0) {
            ProtokollAusgabe("von APP Datenpaket APPKOM_APP_MANAGER_ANFORDERUNG_KONFIGURATION Handy-ID-Fehler", 0, 0, 0);
            return;
        }
        // One status value, without test switches, serves every key frame.
        const quint8 status = AppStatus(false);
        // Without key tables no key is sent, but the throttle list still follows. Only keys with
        // status logic or an action command are sent.
        for (int i = 0; tasten && i < ZelmMobilTastenTabelle::AnzahlTasten; ++i)
            if (tasten->TasteHatStatusLogik(HandyId, i) || tasten->HatAktionsBefehl(HandyId, i))
                TasteKonfigurationSenden(i, status);
        ListeAllerFahrreglerSenden();
        return;
    }
    case 'Q':
        if (HandyId == 0) {
            ProtokollAusgabe("von APP Datenpaket APPKOM_APP_MANAGER_ANWAHL_FAHRREGLER Handy-ID-Fehler", 0, 0, 0);
            return;
        }
        AppAnfrage::FahrreglerAnwaehlen(rahmen, HandyId, tasten);
        return;
    case 'R':
        // When Steuern returns false, the operator is warned if the hook exists.
        if (!AppAnfrage::Steuern(rahmen, HandyId, tasten, d) && Anbindung && Anbindung->KeinFahrreglerAngewaehlt)
            Anbindung->KeinFahrreglerAngewaehlt(HandyId);
        return;
    case 'S':
        AppAnfrage::TasteBetaetigen(rahmen, HandyId, tasten, d);
        return;
    case 'U':
        if (AppAnfrage::GeneralNothalt(rahmen) && Anbindung && Anbindung->FernGeneralNothalt)
            Anbindung->FernGeneralNothalt();
        return;
    case 'V':
        AppAnfrage::Aktionsbefehl(rahmen, HandyId, tasten, d);
        return;
    // Any type not listed, not only '@', leaves nothing but its trace line.
    default:
        // '@' names the phone, which the frame finder has already taken.
        return;
    }
}

void PanelVerbindung::TasteKonfigurationSenden(int taste, quint8 status)
{
    AppRahmenSenden(AppRahmen::TasteKonfiguration(Tasten(), HandyId, taste, status));
}

void PanelVerbindung::ListeAllerFahrreglerSenden()
{
    // The flag is cleared here, so ZyklischeDatenZelmMobil sends the list again only after a new
    // change.
    FahrreglerListeNeu = 0;
    ProtokollAusgabe("an APP Datenpaket APPKOM_MANAGER_APP_LISTE_ALLER_FAHRREGLER Verarbeitung", 0, 0, 0);
    for (const QByteArray& r : AppRahmen::FahrreglerListe(*VykDatenInstanz, AppStatus(false)))
        AppRahmenSenden(r);
}

void PanelVerbindung::ZyklischeDaten1000()
{
    if (!AppErkannt)
        return;
    VykDaten& d = *VykDatenInstanz;
    ZelmMobilTastenDienste* tasten = Tasten();
    const int p = HandyId;
    // f is 0 without key tables or without a selected throttle; r is null when f is 0 or no entry
    // is found.
    const int f = tasten ? tasten->ZelmMobilFahrregler(p) : 0;
    const FahrreglerEintrag* r = f > 0 ? d.FahrreglerHolen(f) : nullptr;

    if (Anbindung && Anbindung->ZelmMobilFahrreglerAnzeigen) {
        // With no throttle, the editor's fields are cleared. Otherwise they are filled only while
        // the editor shows this phone's table.
        if (f == 0)
            Anbindung->ZelmMobilFahrreglerAnzeigen(0, QString(), QString());
        else if (Anbindung->ZelmMobilAngezeigt && Anbindung->ZelmMobilAngezeigt() == p)
            Anbindung->ZelmMobilFahrreglerAnzeigen(f, r ? r->Lokname() : QString(), r ? r->Zugname() : QString());
    }

    const quint8 status = AppStatus(true);
    // r is set only when tasten is non-null, because f stays 0 without the tables.
    if (r) {
        ProtokollAusgabe("an APP Datenpaket APPKOM_MANAGER_APP_ANGEWAEHLTER_FAHRREGLER Verarbeitung", 0, 0, 0);
        AppRahmenSenden(AppRahmen::AngewaehlterFahrregler(f, *r, tasten->ZelmMobilFahrreglerWert1(p),
                                                          tasten->ZelmMobilFahrreglerWert2(p), d, status));
    }
    ProtokollAusgabe("an APP Datenpaket APPKOM_MANAGER_APP_MODELLZEIT Verarbeitung", 0, 0, 0);
    // The model time frame goes out every second, whether or not a throttle is selected.
    AppRahmenSenden(AppRahmen::Modellzeit(d, status));
}

void PanelVerbindung::ZyklischeDatenZelmMobil()
{
    if (!AppErkannt)
        return;
    VykDaten& d = *VykDatenInstanz;
    ZelmMobilTastenDienste* tasten = Tasten();
    // Without key tables, the interval falls back to StandardIntervall.
    ZelmMobilTimerIntervall = tasten ? tasten->ZelmMobilUpdateZeit() : ZelmMobilTastenDienste::StandardIntervall;

    ProtokollAusgabe("an APP Datenpaket APPKOM_MANAGER_APP_ZUSTAENDE_TASTEN_APP_BEFEHLE Verarbeitung", 0, 0, 0);
    AppRahmenSenden(AppRahmen::TastenZustaende(tasten, HandyId, AppStatus(true)));

    const int f = tasten ? tasten->ZelmMobilFahrregler(HandyId) : 0;
    // For example, f = 12 queues "Geschwindigkeit>12" for the control program.
    if (f > 0)
        NetzBefehle::Einreihen(d, QString::asprintf("%s%d", "Geschwindigkeit>", f));
    if (FahrreglerListeNeu)
        ListeAllerFahrreglerSenden();
}
