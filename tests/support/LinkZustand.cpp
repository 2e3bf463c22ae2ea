/*
 * Copies a window's link flags, send indices and layout-file transfer fields into a plain record
 * and back, field for field. A shared window can then be put back into the state read right after
 * its construction.
 */
#include "LinkZustand.h"

#include "VykSendeseite.h"
#include "Vyk_Manager.h"

// Reads from the window's Link member and from the send side reached through Senden, which must be
// set because it is dereferenced here.
void LinkZustand::lesen(const Vyk_Manager& w)
{
    ok = w.Link.VykVerbindungOK, gueltig = w.Link.VykDatenGueltig, abfrage = w.Link.AbfrageAnfordern;
    erlaubt = w.Link.SendenErlaubt, steuern = w.Link.SteuerkommandoAngefordert, nothalt = w.Link.GeneralNothaltUmschalten;
    einrichtung = w.Link.EinrichtungLaeuft, takt = w.Link.SendeTakt, timeout = w.Link.KomTimeOut, zaehler = w.Link.KomZaehler;
    status = w.Link.VerbindungsStatus, cts = w.Link.FehlendesCTSZaehler;
    sender = w.Senden->SenderIndex, indexA = w.Senden->ZusatzEbenenIndexA, indexB = w.Senden->ZusatzEbenenIndexB;

    // The transfer fields follow: the received bytes, the two interval values, the current, last
    // and part packet numbers, the file paths and the acknowledge and running flags.
    datDaten = w.Link.DatEmpfangsDaten, datAbbruch = w.Link.DatAbbruchIntervall, datWarte = w.Link.DatWarteIntervall;
    datPaketID = w.Link.DatPaketID, datLetztePaketID = w.Link.DatLetztePaketID, datPaketTeil = w.Link.DatPaketTeil;
    datPfad = w.Link.DatDateiPfad, datPfadNeu = w.Link.DatDateiPfadNeu, datPfadAlt = w.Link.DatDateiPfadAlt;
    datTeil1 = w.Link.DatTeil1Pfad, datTeil2 = w.Link.DatTeil2Pfad, datTeil3 = w.Link.DatTeil3Pfad;
    datQuittiert = w.Link.DatQuittiert, datQuittungSenden = w.Link.DatQuittungSenden, datLaeuft = w.Link.DatUebertragungLaeuft;
}

// Writes back every field lesen reads, in the same grouping. The two lists must stay in step: a
// field added to only one of them would carry state from one case into the next.
void LinkZustand::eintragen(Vyk_Manager& w) const
{
    w.Link.VykVerbindungOK = ok, w.Link.VykDatenGueltig = gueltig, w.Link.AbfrageAnfordern = abfrage;
    w.Link.SendenErlaubt = erlaubt, w.Link.SteuerkommandoAngefordert = steuern, w.Link.GeneralNothaltUmschalten = nothalt;
    w.Link.EinrichtungLaeuft = einrichtung, w.Link.SendeTakt = takt, w.Link.KomTimeOut = timeout, w.Link.KomZaehler = zaehler;
    w.Link.VerbindungsStatus = status, w.Link.FehlendesCTSZaehler = cts;
    w.Senden->SenderIndex = sender, w.Senden->ZusatzEbenenIndexA = indexA, w.Senden->ZusatzEbenenIndexB = indexB;

    w.Link.DatEmpfangsDaten = datDaten, w.Link.DatAbbruchIntervall = datAbbruch, w.Link.DatWarteIntervall = datWarte;
    w.Link.DatPaketID = datPaketID, w.Link.DatLetztePaketID = datLetztePaketID, w.Link.DatPaketTeil = datPaketTeil;
    w.Link.DatDateiPfad = datPfad, w.Link.DatDateiPfadNeu = datPfadNeu, w.Link.DatDateiPfadAlt = datPfadAlt;
    w.Link.DatTeil1Pfad = datTeil1, w.Link.DatTeil2Pfad = datTeil2, w.Link.DatTeil3Pfad = datTeil3;
    w.Link.DatQuittiert = datQuittiert, w.Link.DatQuittungSenden = datQuittungSenden, w.Link.DatUebertragungLaeuft = datLaeuft;
}
