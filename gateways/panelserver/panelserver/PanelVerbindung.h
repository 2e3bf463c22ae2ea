#ifndef PANELVERBINDUNG_H
#define PANELVERBINDUNG_H

#include "panelserver/PanelEmpfangsPuffer.h"

#include <QByteArray>
#include <QtGlobal>

#include <limits>

class ZelmAnbindung;
class ZelmMobilTastenDienste;

// The protocol side of one panel-server client, without the socket: the
// receive buffer with its frame finder, the kind of the client, the files it
// has received and the speed reply it waits for. Bytes come in through
// Empfangen() and RahmenVerarbeiten(); every reply leaves through Schreiben(),
// which the transport overrides.
class PanelVerbindung
{
public:
    PanelVerbindung();
    virtual ~PanelVerbindung();

    // Indexes into DateiGesendet.
    enum Datei { DateiRoute, DateiFahrauftrag, DateiDat, DateiBda, DateiBtr, AnzahlDateien };

    quint8 VerbindungGemeldet = 0;
    // Valid bytes not yet handled; the finder keeps a frame at its start.
    PanelEmpfangsPuffer EmpfangsPuffer;
    // The last frame written.
    QByteArray SendePuffer;
    quint8 DateiGesendet[AnzahlDateien] = {0, 0, 0, 0, 0};
    quint8 GeschwindigkeitAntwort = 0;
    int GeschwindigkeitFahrregler = 0;
    int GeschwindigkeitWert1 = 0;
    int GeschwindigkeitWert2 = 0;
    // Still possible kinds: no frame of the other kind seen yet.
    quint8 ZelmMoeglich = 1;
    quint8 ZelmRemoteMoeglich = 1;
    // The last frame found was an app frame.
    quint8 AppErkannt = 0;
    int HandyId = 0;
    int ZelmMobilTimerIntervall = 1000;
    quint8 FahrreglerListeNeu = 0;

    // What the rest of the manager offers; may stay null in tests.
    const ZelmAnbindung* Anbindung = nullptr;

    // The client has gone and nobody reads a reply: a request whose only
    // effect is its reply is passed over, every other one is carried out
    // without its replies.
    bool ClientGegangen = false;

    int EmpfangsAnzahl() const { return int(EmpfangsPuffer.size()); }
    bool IstZelm() const { return ZelmMoeglich != 0; }
    bool IstZelmRemote() const { return ZelmRemoteMoeglich != 0; }

    // Appends received bytes, at most up to the buffer size; returns how many
    // it took. The app trace shows the bytes of the last read with every
    // request.
    int Empfangen(const QByteArray& bytes);
    int ZuletztEmpfangen = 0;
    // Room left in the receive buffer.
    int Platz() const { return PufferGroesse() - EmpfangsAnzahl(); }

    // Looks for the first complete frame with a correct check byte and drops
    // the bytes in front of it. Without one, only bytes that cannot start a
    // frame are dropped: an incomplete frame stays for the next read.
    bool KopfbyteSuchen();

    // Unsent output above this makes the frame loop stop until it drains.
    static constexpr qint64 AusgabeGrenze = 1024 * 1024;

    // Why the frame loop stopped.
    enum Halt {
        Erledigt,           // no complete frame left
        BudgetErschoepft,   // frames may be left; go on in a later pass
        UebertragungLaeuft, // the control program transfers its layout data file
        AusgabeVoll         // the client has not taken its replies
    };

    // Handles the complete frames in the buffer, in order, and writes the
    // replies; `zeit` (calendar seconds) stamps switch commands. Stops after
    // `hoechstRahmen` frames carried out or once the replies of this call
    // and the requests it passed over (ClientGegangen) have reached
    // `hoechstBytes`, so one client cannot hold the thread; nothing is
    // handled while the control program transfers its layout data file or
    // while more than AusgabeGrenze bytes wait to go out.
    Halt RahmenVerarbeiten(qint64 zeit, int hoechstRahmen = std::numeric_limits<int>::max(),
                           qint64 hoechstBytes = std::numeric_limits<qint64>::max());

    // From the control program's speed message: the values of the throttle
    // that this panel asked for are kept for its next speed reply.
    void GeschwindigkeitMerken(int fahrregler, int wert1, int wert2);
    // The same message for the throttle selected on this client's phone.
    void FahrreglerWerteSetzen(int fahrregler, int wert1, int wert2);
    // Every layout file goes to this client again with its next full refresh.
    void DateienNeuSenden();

    // App clients only. Once a second: the phone's selected throttle ('I')
    // and the model time ('H'); the editor shows the throttle of the phone
    // whose key table it shows.
    void ZyklischeDaten1000();
    // At the editor's interval: the key states ('E'), the speed request for
    // the phone's throttle and a changed throttle list ('T'). Takes the
    // editor's interval into ZelmMobilTimerIntervall first; the transport
    // restarts its timer when that changed.
    void ZyklischeDatenZelmMobil();
    // The throttles in use, six to a frame ('T').
    void ListeAllerFahrreglerSenden();
    // The configuration frame ('D') of one key of the client's phone.
    void TasteKonfigurationSenden(int taste, quint8 status);
    // The list of throttles in use has changed.
    void FahrreglerListeGeaendert() { FahrreglerListeNeu = 1; }

    // One trace line, only while the app trace is switched on. With n > 0 a
    // dump of the first n bytes of the receive buffer (text beginning with
    // "von") or of the last frame written; with a and b both non-zero the
    // text is a format for them.
    void ProtokollAusgabe(const char* text, int n, int a, int b);

    // Writes one frame to the client and keeps it as SendePuffer.
    void RahmenSenden(const QByteArray& rahmen);

protected:
    // The transport: bytes to the client.
    virtual void Schreiben(const QByteArray& bytes) = 0;
    // Bytes written that the transport has not handed on yet.
    virtual qint64 Ungesendet() const { return 0; }
    // The client's first valid frame has shown its kind.
    virtual void Gemeldet() {}
    // A complete app frame starts the receive buffer: the request is carried
    // out; only the key configuration is answered at once.
    virtual void AppPaketVerarbeiten();

private:
    static int PufferGroesse();
    // The frame at the start of the buffer only asks for a reply (or does
    // nothing at all): a full refresh or another status request, a file, the
    // key configuration, the phone's log-on.
    bool NurAntwort() const;
    void Melden();
    void EntfernenVorne(int anzahl);
    // Bytes written since the connection began.
    qint64 mGeschrieben = 0;
    void ZelmRahmenVerarbeiten(qint64 zeit);
    void AntwortSchreiben(int typ);
    void DateiSenden(int typ);
    ZelmMobilTastenDienste* Tasten() const;
    quint8 AppStatus(bool testSchalter) const;
    void AppRahmenSenden(const QByteArray& rahmen);
};

#endif
