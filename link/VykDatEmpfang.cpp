/*
 * Receives the layout data file from the control program packet by packet and turns it into the
 * file on disk and the loaded data image. A name frame sets the file paths and resets the per-part
 * state. Each packet is checked for gaps, appended to DatEmpfangsDaten and may be acknowledged
 * through the link's connection. Timers owned by VykLink and looked up by number detect silence,
 * waiting parts, aborts and the end of reception. The join step writes and loads the file and
 * raises the error boxes. All state is shared through the link L and the global VykDatenInstanz.
 */
#include "VykDatEmpfang.h"

#include "protocol/DatProtokoll.h"
#include "seams/Aussenhinweise.h"
#include "seams/Dialoge.h"
#include "files/KonfigurationsWerte.h"
#include "files/TextDatei.h"
#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"
#include "VykVerbindung.h"
#include "VykLink.h"

#include <QFile>
#include <QTimer>

#include <cstring>

namespace {

// The index is the part index k from TeilIndex; each entry's slot below marks
// DatTeilZeitUeberschreitung[k] with -2 when it expires.
const int WarteTimer[5] = {VykLink::T_Warte0, VykLink::T_Warte1, VykLink::T_Warte1b,
                           VykLink::T_Warte2, VykLink::T_Warte3};

// All intervals are in milliseconds because they go straight to QTimer::start.
constexpr int EndeIntervall = 2000;
constexpr int FehlerIntervall = 5000;
constexpr int ZusammenfuegenIntervall = 6000;
// How long one part may wait for its next packet: 15 s when packets are acknowledged, 2 s when
// they are not.
constexpr int WarteQuittiert = 15000;
constexpr int WarteUnquittiert = 2000;

QString fehlerTitel()
{
    return QStringLiteral("Datenübertragungsfehler der Anlagedaten von der Vyk-Steuerung an den Vyk-Manager");
}

// Status 2 marks a part whose last packet arrived without a packet error.
bool datTeileFertig(const VykDaten& d)
{
    return d.DatTeilStatus[0] == 2 && d.DatTeilStatus[1] == 2 && d.DatTeilStatus[2] == 2;
}

} // namespace

VykDatEmpfang::VykDatEmpfang(VykLink& link)
    : L(link)
{
}

bool VykDatEmpfang::EmpfangEingeschaltet() const
{
    return L.DatEmpfangAn;
}

// A timer number for which the link has no timer is ignored.
void VykDatEmpfang::TimerStarten(int nr, int intervall)
{
    if (QTimer* t = L.Timer(nr))
        t->start(intervall);
}

void VykDatEmpfang::TimerStoppen(int nr)
{
    if (QTimer* t = L.Timer(nr))
        t->stop();
}

void VykDatEmpfang::WarteTimerStoppen()
{
    for (int nr : WarteTimer)
        TimerStoppen(nr);
}

// The empty slot's timer runs alongside the abort timer.
void VykDatEmpfang::AbbruchTimerStarten()
{
    // QTimer::start restarts a running timer, so every call pushes both deadlines out again.
    TimerStarten(VykLink::T_Ablauf39Abbruch, L.DatAbbruchIntervall);
    TimerStarten(VykLink::T_Ablauf39, L.DatWarteIntervall);
}

void VykDatEmpfang::AbbruchTimerStoppen()
{
    TimerStoppen(VykLink::T_Ablauf39Abbruch);
    TimerStoppen(VykLink::T_Ablauf39);
}

void VykDatEmpfang::DatDateiNameVerarbeiten(const quint8* rahmen, int laenge)
{
    VykDaten& d = *VykDatenInstanz;
    // The name is cleared first, so an empty name leaves DatDateiName empty and the join step
    // writes nothing.
    std::memset(d.DatDateiName, 0, sizeof d.DatDateiName);

    const QByteArray basis = DatProtokoll::BasisnameLesen(rahmen, laenge);
    if (basis.isEmpty())
        return;
    std::memcpy(d.DatDateiName, basis.constData(), size_t(basis.size()));

    const QString b = QString::fromLatin1(basis);
    const QString verzeichnis = VerzeichnisTabelle.Verzeichnis[KonfigurationsWerte::DatSlot] + QLatin1Char('/');
    // For the base name "ANL" this gives ANL.dat, ANL.datneu, ANL.datalt and ANL.dat1 to ANL.dat3
    // in the DAT directory.
    L.DatDateiPfad = verzeichnis + b + QStringLiteral(".dat");
    L.DatDateiPfadNeu = L.DatDateiPfad + QStringLiteral("neu");
    L.DatDateiPfadAlt = L.DatDateiPfad + QStringLiteral("alt");
    L.DatTeil1Pfad = verzeichnis + b + QStringLiteral(".dat1");
    L.DatTeil2Pfad = verzeichnis + b + QStringLiteral(".dat2");
    L.DatTeil3Pfad = verzeichnis + b + QStringLiteral(".dat3");

    // With both ids at 0, the next packet with id 0 counts as the first one of the transfer.
    L.DatLetztePaketID = 0;
    L.DatPaketID = 0;
    // No unforced frame goes out until the next status message.
    L.VerbindungsStatus = 0;

    const int status[5] = {2, 2, 2, 1, 1};
    std::memcpy(d.DatTeilStatus, status, sizeof d.DatTeilStatus);
    // The counters are zeroed, so the join step's check for {1,1,1,0,0,0} fails until the last
    // packet of each part sets its counter.
    std::memset(d.DatTeilZaehler, 0, sizeof d.DatTeilZaehler);
    std::memset(d.DatTeilZeitUeberschreitung, 0, sizeof d.DatTeilZeitUeberschreitung);
    L.DatEmpfangsDaten.clear();

    // Restarted by every name and packet frame; when it expires, 2 s after the last one, the data
    // is marked valid and ready.
    TimerStarten(VykLink::T_EmpfangsBeendet, EndeIntervall);
}

void VykDatEmpfang::DatPaketVerarbeiten(const quint8* rahmen, int laenge)
{
    VykDaten& d = *VykDatenInstanz;
    TimerStarten(VykLink::T_EmpfangsBeendet, EndeIntervall);

    // With reception off, each packet only confirms that the files on disk stay in use, and its
    // bytes are dropped.
    if (!EmpfangEingeschaltet()) {
        // The files on disk stay the ones in use.
        d.DateienBereit = 1;
        L.VykDatenGueltig = 1;
        WarteTimerStoppen();
        const int status[5] = {2, 2, 2, 1, 1};
        std::memcpy(d.DatTeilStatus, status, sizeof d.DatTeilStatus);
        std::memset(d.DatTeilZeitUeberschreitung, 0, sizeof d.DatTeilZeitUeberschreitung);
        return;
    }

    const DatProtokoll::Paket p = DatProtokoll::PaketLesen(rahmen, laenge);
    // An unreadable packet changes nothing but the end timer.
    if (!p.lesbar)
        return;

    L.DatPaketID = p.id;
    L.DatUebertragungLaeuft = 1;
    // Restarted by every readable packet; 5 s without one runs the timeout report in
    // timertimerUebertragungsfehlerSlot.
    TimerStarten(VykLink::T_Uebertragungsfehler, FehlerIntervall);

    L.DatPaketTeil = p.teil;
    // A negative part keeps its id and stops here without collecting anything.
    if (p.teil < 0)
        return;

    const bool erstes = L.DatPaketID == 0;
    if (erstes) {
        // Acknowledged mode is chosen from the first packet and stays on until the last packet of
        // part 2 switches it off.
        if (DatProtokoll::QuittierteVersion(p))
            L.DatQuittiert = 1;
        if (L.DatQuittiert)
            AbbruchTimerStarten();
    }

    d.DatTeilStatus[3] = 1;
    d.DatTeilStatus[4] = 1;
    // Packets of parts 3 and 4 leave this timer running, so the join step runs 6 s after the last
    // of them. DAT part packets stop it below.
    TimerStarten(VykLink::T_EmpfangsDatenVerarbeiten, ZusammenfuegenIntervall);

    const int k = DatProtokoll::TeilIndex(p.teil);
    if (k == 3 || k == 4) {
        d.DatTeilStatus[k] = 1;
        return;
    }

    TimerStoppen(VykLink::T_EmpfangsDatenVerarbeiten);
    d.DatUebertragungLaeuft = 1;

    // With the last accepted id at 4, packet 6 is dropped. Acknowledged mode asks for 5 again;
    // otherwise the part is marked -1 and its error counter at 3 + k is set. Id 0 always passes
    // and starts the count over.
    if (L.DatPaketID != 0 && L.DatPaketID != L.DatLetztePaketID + 1) {
        if (L.DatQuittiert) {
            DatPaketQuittieren(L.DatLetztePaketID + 1, true, false, false, L.DatPaketTeil);
        } else {
            d.DatTeilStatus[k] = -1;
            d.DatTeilZaehler[3 + k] = 1;
        }
        return;
    }

    L.DatLetztePaketID = L.DatPaketID;

    // A first packet of part 0 resets all three parts and the collected bytes. A first packet of a
    // later part resets only that part's status and keeps the bytes.
    if (erstes) {
        if (k == 0) {
            d.DatTeilStatus[0] = d.DatTeilStatus[1] = d.DatTeilStatus[2] = 0;
            L.DatEmpfangsDaten.clear();
        } else {
            d.DatTeilStatus[k] = 0;
        }
    }

    WarteTimerStoppen();
    // Only the current part's wait timer runs, and each accepted packet restarts it.
    TimerStarten(WarteTimer[k], L.DatQuittiert ? WarteQuittiert : WarteUnquittiert);

    // A peer that repeats the packets of a later part would otherwise grow
    // the collected bytes without end: what no transfer can carry is a
    // packet error of that part, and the join step then writes nothing.
    if (L.DatEmpfangsDaten.size() + p.datenAnzahl > DatProtokoll::HoechstDaten) {
        d.DatTeilStatus[k] = -1;
        d.DatTeilZaehler[3 + k] = 1;
        return;
    }
    L.DatEmpfangsDaten.append(reinterpret_cast<const char*>(p.daten), p.datenAnzahl);

    // A part's last packet without an earlier packet error completes it. In acknowledged mode it
    // is acknowledged as finished, and after part 2 the join step is queued in 1 ms, the abort
    // timers stop and acknowledged mode ends.
    if (d.DatTeilStatus[k] != -1 && p.letztes) {
        d.DatTeilStatus[k] = 2;
        TimerStoppen(WarteTimer[k]);
        if (L.DatQuittiert) {
            DatPaketQuittieren(L.DatPaketID, false, false, true, L.DatPaketTeil);
            if (k == 2) {
                TimerStarten(VykLink::T_EmpfangsDatenVerarbeiten, 1);
                AbbruchTimerStoppen();
                L.DatQuittiert = 0;
            }
        }
        d.DatTeilZaehler[k] = 1;
    } else if (L.DatQuittiert && !p.letztes) {
        DatPaketQuittieren(L.DatPaketID, false, false, false, L.DatPaketTeil);
    }

    // This runs only while acknowledged mode is still on, so after part 2 completes the abort
    // timers stay stopped.
    if (L.DatQuittiert)
        AbbruchTimerStarten();
}

void VykDatEmpfang::DatPaketQuittieren(int paketId, bool wiederholen, bool abbruch, bool teilFertig, int teil)
{
    const QByteArray q = DatProtokoll::QuittungBauen(paketId, wiederholen, abbruch, teilFertig, teil);
    // Over whatever frame is in the buffer, also one partly sent.
    L.Verbindung->SendeRahmenSchreiben(q.constData(), int(q.size()));

    // Only repeat and abort requests are reported, as a line such as "DAT1 PaketID 5".
    if (wiederholen || abbruch)
        emit L.DatFehlerZeile(QStringLiteral("DAT%1 PaketID %2").arg(teil).arg(paketId));

    L.DatQuittungSenden = 1;
}

void VykDatEmpfang::timerAblauf39Abbruch()
{
    // In acknowledged mode an abort acknowledgement for packet 0 is written, its pending flag
    // cleared and RahmenSenden(true) called. In either mode both abort timers stop.
    if (L.DatQuittiert) {
        DatPaketQuittieren(0, true, true, false, 0);
        L.DatQuittungSenden = 0;
        L.RahmenSenden(true);
    }
    AbbruchTimerStoppen();
}

void VykDatEmpfang::TimerSlotVykEmpfangsBeendet()
{
    TimerStoppen(VykLink::T_EmpfangsBeendet);
    L.VykDatenGueltig = 1;
    VykDatenInstanz->DateienBereit = 1;
}

void VykDatEmpfang::DatTeileStatusAnzeigen()
{
    emit L.DatTeileStatus(datTeileFertig(*VykDatenInstanz));
}

void VykDatEmpfang::DatUebertragungUnterbrochen()
{
    // Only a running transfer is aborted; status 99 on the three parts makes the join step, run
    // 100 ms later, show the abort box instead of part errors.
    if (!L.DatUebertragungLaeuft)
        return;
    L.DatUebertragungLaeuft = 0;
    WarteTimerStoppen();
    AbbruchTimerStoppen();
    VykDaten& d = *VykDatenInstanz;
    const int status[5] = {99, 99, 99, 1, 1};
    std::memcpy(d.DatTeilStatus, status, sizeof d.DatTeilStatus);
    std::memset(d.DatTeilZaehler, 0, sizeof d.DatTeilZaehler);
    TimerStarten(VykLink::T_EmpfangsDatenVerarbeiten, 100);
}

// The previous file is copied aside, the new bytes go to ".datneu" and then
// to the file itself; every write goes through a temporary file that only
// replaces the target once complete, so a failed or interrupted write never
// leaves a cut file in place of a whole one.
void VykDatEmpfang::DateienSchreiben()
{
    Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[KonfigurationsWerte::DatSlot]);
    QByteArray alt;
    if (TextDatei::Lesen(L.DatDateiPfad, alt))
        TextDatei::Schreiben(L.DatDateiPfadAlt, alt);
    // A ".datneu" that could not be written may still hold an older
    // transfer: then the file in use is left as it is.
    if (!TextDatei::Schreiben(L.DatDateiPfadNeu, L.DatEmpfangsDaten))
        return;
    QByteArray neu;
    if (TextDatei::Lesen(L.DatDateiPfadNeu, neu))
        TextDatei::Schreiben(L.DatDateiPfad, neu);
}

void VykDatEmpfang::TimerSlotVykEmpfangsDatenVerarbeiten()
{
    TimerStoppen(VykLink::T_EmpfangsDatenVerarbeiten);
    VykDaten& d = *VykDatenInstanz;

    const int erwartet[6] = {1, 1, 1, 0, 0, 0};
    // Without an accepted name (a refused one empties it) there is no file
    // to write, load or name in the settings.
    const bool benannt = d.DatDateiName[0] != 0;
    // Writing needs a name, all three parts at status 2 and counters exactly {1,1,1,0,0,0}. A set
    // error counter at index 3 to 5 fails the comparison, so a part with a packet error blocks the
    // write.
    if (benannt && datTeileFertig(d) && std::memcmp(d.DatTeilZaehler, erwartet, sizeof erwartet) == 0) {
        DateienSchreiben();
        L.DatUebertragungLaeuft = 0;

        // The part files are removed after each successful write.
        QFile::remove(L.DatTeil1Pfad);
        QFile::remove(L.DatTeil2Pfad);
        QFile::remove(L.DatTeil3Pfad);

        // Reset first, then load: the reset empties the layout data image,
        // and the new file must be in it even when saving the settings below
        // is refused.
        d.AlleFahrreglerLoeschen();
        d.FahrstrassenLoeschen();
        d.MqttDoubleLoeschen();
        d.Zuruecksetzen(0);

        // The loader gets the stored base name plus ".dat", matching the file just written to
        // DatDateiPfad.
        const QByteArray datName = QByteArray(d.DatDateiName) + ".dat";
        const VykDatDatei::Ladebericht bericht = d.DatDatei.DatDateiLaden(
            datName, Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[KonfigurationsWerte::DatSlot]));
        if (!bericht.Gelungen())
            emit L.DatDateiNichtGeladen(bericht);

        // The settings take the new name (and ask for the right to).
        emit L.DatDateiUebernommen(datName);
    }

    // These steps run whether or not a file was written, so the data counts as ready even after a
    // failed transfer.
    TimerStoppen(VykLink::T_Uebertragungsfehler);
    d.DateienBereit = 1;
    L.VykDatenGueltig = 1;
    emit L.DateienErneuert();

    // What the control program sends decides these boxes, and it may send
    // transfer after transfer: each kind has one box that waits for nobody.
    if (d.DatTeilStatus[0] == 99 && d.DatTeilStatus[1] == 99 && d.DatTeilStatus[2] == 99) {
        Aussenhinweise::Zeigen(Aussenhinweise::DatUebertragungAbgebrochen, L.DialogEltern, Dialoge::Kritisch,
                               QStringLiteral("Abbruch der Datenübertragung!"),
                               QStringLiteral("Die Vyk-Steuerung hat die Datenübertragung (*.DAT) unterbrochen!"));
    } else {
        // Part j is at index j - 1 in DatTeilStatus and has its error counter at j + 2; either a
        // status other than 2 or a set counter shows that part's box.
        for (int j = 1; j <= 3; ++j) {
            if (d.DatTeilStatus[j - 1] != 2 || d.DatTeilZaehler[j + 2] == 1) {
                Aussenhinweise::Zeigen(Aussenhinweise::Art(Aussenhinweise::DatTeil1Fehlerhaft + j - 1),
                                       L.DialogEltern, Dialoge::Kritisch,
                                       QStringLiteral("Fehler bei der Datenübertragung!"),
                                       QStringLiteral("Der %1. Teil der DAT-Datei wurde nicht korrekt empfangen!").arg(j));
            }
        }
    }

    // Cleared last, after the boxes, so the running flag covers the whole join step.
    d.DatUebertragungLaeuft = 0;
}

QString VykDatEmpfang::Anleitung()
{
    return QStringLiteral("\n") + QStringLiteral("Die Anlagedaten müssen noch einmal übertragen werden!")
        + QStringLiteral("\n\n") + QStringLiteral("1. Vyk-Steuerung : Computersteuerung mit der Taste Esc verlassen")
        + QStringLiteral("\n")
        + QStringLiteral("2. Vyk-Steuerung : Bei der Frage 'Betriebsituation speichen' mit 'J'a beantworten ")
        + QStringLiteral("\n") + QStringLiteral("3. Vyk-Steuerung : Computersteuerung ausführen mit CS")
        + QStringLiteral("\n") + QStringLiteral("4. Anlagedaten werden nun erneut übertragen.") + QStringLiteral("\n")
        + QStringLiteral("\n\n");
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlot()
{
    TimerStoppen(VykLink::T_Uebertragungsfehler);
    static const char* const zeitZeilen[5] = {
        "Fehler bei dem Übertragen der DAT-Datei (0) - Zeitüberschreitung",
        "Fehler bei dem Übertragen der DAT-Datei (1) - Zeitüberschreitung ",
        "Fehler bei dem Übertragen der DAT-Datei (2) - Zeitüberschreitung ",
        "Fehler bei dem Übertragen der BDA-Datei (2) - Zeitüberschreitung",
        "Fehler bei dem Übertragen der Betriebsstunden-Datei (3) - Zeitüberschreitung",
    };
    static const char* const paketZeilen[5] = {
        "Fehler bei dem Übertragen der DAT-Datei (0) - Paketfehler",
        "Fehler bei dem Übertragen der DAT-Datei (1) - Paketfehler ",
        "Fehler bei dem Übertragen der DAT-Datei (2) - Paketfehler ",
        "Fehler bei dem Übertragen der BDA-Datei (2) - Paketfehler",
        "Fehler bei dem Übertragen der Betriebsstunden-Datei (3) - Paketfehler",
    };
    const VykDaten& d = *VykDatenInstanz;
    QString text = QStringLiteral("\n");
    bool zeigen = false;
    // Each part gets a timeout line (-2) and a packet error line (-1) as they apply, with an empty
    // line after a part that had either. The box appears only when at least one part has a line.
    for (int i = 0; i < 5; ++i) {
        bool zeile = false;
        if (d.DatTeilZeitUeberschreitung[i] == -2) {
            text += QString::fromUtf8(zeitZeilen[i]) + QLatin1Char('\n');
            zeile = true;
        }
        if (d.DatTeilStatus[i] == -1) {
            text += QString::fromUtf8(paketZeilen[i]) + QLatin1Char('\n');
            zeile = true;
        }
        if (zeile)
            text += QLatin1Char('\n');
        zeigen = zeigen || zeile;
    }
    text += Anleitung();
    // The transfer's timers raise this box, not the operator.
    if (zeigen)
        Aussenhinweise::Zeigen(Aussenhinweise::DatUebertragungsfehler, L.DialogEltern, Dialoge::Kritisch,
                               fehlerTitel(), text);
}

void VykDatEmpfang::diagnoseDateifehler()
{
    static const char* const zeilen[5] = {
        "Fehler bei dem Übertragen beim 1. Teil der DAT-Datei - Paketfehler",
        "Fehler bei dem Übertragen beim 2. Teil der DAT-Datei - Paketfehler",
        "Fehler bei dem Übertragen beim 3. Teil der DAT-Datei - Paketfehler",
        "Fehler bei dem Übertragen der BDA-Datei Paketfehler",
        "Fehler bei dem Übertragen der Betriebsstunden-Datei Paketfehler",
    };
    const VykDaten& d = *VykDatenInstanz;
    QString text = QStringLiteral("\n");
    bool zeigen = false;
    // Lists only packet errors, and shows the dialog directly through Dialoge rather than through
    // Aussenhinweise.
    for (int i = 0; i < 5; ++i) {
        if (d.DatTeilStatus[i] == -1) {
            text += QString::fromUtf8(zeilen[i]) + QStringLiteral("\n\n");
            zeigen = true;
        }
    }
    text += Anleitung();
    if (zeigen)
        Dialoge::Zeigen(L.DialogEltern, Dialoge::Kritisch, fehlerTitel(), text);
}

void VykDatEmpfang::WarteSlot(int nr, int index)
{
    // The mark -2 stays until the next name frame clears it, so the timeout report can still list
    // it later.
    VykDatenInstanz->DatTeilZeitUeberschreitung[index] = -2;
    TimerStoppen(nr);
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlotWarte0()
{
    WarteSlot(VykLink::T_Warte0, 0);
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlotWarte1()
{
    WarteSlot(VykLink::T_Warte1, 1);
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlotWarte1b()
{
    WarteSlot(VykLink::T_Warte1b, 2);
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlotWarte2()
{
    WarteSlot(VykLink::T_Warte2, 3);
}

void VykDatEmpfang::timertimerUebertragungsfehlerSlotWarte3()
{
    WarteSlot(VykLink::T_Warte3, 4);
}
