/*
 * Turns presses on the command panel into command texts queued on the status image, and registers
 * again the throttles kept in the saved throttle list. A table in the constructor ties each button
 * to its slot; each slot reads one or two spin boxes and hands an AnweisungsText kind to
 * Anweisung, which checks the operator right, builds the text and appends it to Befehle. Every
 * path through Anweisung, queued or not, ends by sending the focus back to the general stop. The
 * re-registering path asks the main window whether the control program is ready, reads the list
 * file, asks twice for confirmation and then once per throttle, queuing one command for each yes.
 */
#include "Anweisungen.h"

#include "state/Befehl.h"
#include "seams/Dialoge.h"
#include "seams/Hauptfenster.h"
#include "state/Bedienrechte.h"
#include "files/Fahrreglerliste.h"
#include "files/TextDatei.h"
#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"
#include "anweisungen/AnweisungsText.h"
#include "anweisungen/FahrreglerlisteLeser.h"

namespace {
// The rights the panel's actions need.

const QString FehlerTitel = QStringLiteral("Fehler beim wieder anmelden verlorengegangener Fahrregler");
const QString FehlerTitelWalk = QStringLiteral("Fehler beim wieder anmelden verloren gegangener Fahrregler");
const QString DateiFehlt = QStringLiteral("Die Datei LetzteFahrreglerliste.dat ist nicht vorhanden");
// Button labels for the questions; Dialoge::Zeigen returns the chosen index, so 0 means the first,
// Ja, in the checks below.
const QStringList JaNein = {QStringLiteral("&Ja"), QStringLiteral("&Nein")};
}

Anweisungen::Anweisungen(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    setObjectName(QStringLiteral("Anweisungen"));

    // Each row ties a form button to its slot; a new command button needs a row here or its clicks
    // reach nothing.
    const std::pair<QPushButton*, void (Anweisungen::*)()> knoepfe[] = {
        {ui.pushButtonSlotFahrstrasseSchalten, &Anweisungen::SlotFahrstrasseSchalten},
        {ui.pushButtonSlotFahrstrasseZuruecknehmen, &Anweisungen::SlotFahrstrasseZuruecknehmen},
        {ui.pushButtonSlotFahrstrasseBlockBlockSchalten, &Anweisungen::SlotFahrstrasseBlockBlockSchalten},
        {ui.pushButtonSlotUmfahrstrasseBlockBlockSchalten, &Anweisungen::SlotUmfahrstrasseBlockBlockSchalten},
        {ui.pushButtonSlotFahrstrasseBlockBlockShSignaleSchalten,
         &Anweisungen::SlotFahrstrasseBlockBlockShSignaleSchalten},
        {ui.pushButtonSlotUmfahrstrasseBlockBlockShSignaleSchalten,
         &Anweisungen::SlotUmfahrstrasseBlockBlockShSignaleSchalten},
        {ui.pushButtonSlotFahrstrasseBlockBlockZuruecknehmen, &Anweisungen::SlotFahrstrasseBlockBlockZuruecknehmen},
        {ui.pushButtonSlotFahrauftragAnFahrregler, &Anweisungen::SlotFahrauftragAnFahrregler},
        {ui.pushButtonSlotFahrauftragAnFahrreglerImBlock, &Anweisungen::SlotFahrauftragAnFahrreglerImBlock},
        {ui.pushButtonSlotAktionAusloesen, &Anweisungen::SlotAktionAusloesen},
        {ui.pushButtonSlotWeicheGerade, &Anweisungen::SlotWeicheGerade},
        {ui.pushButtonSlotWeicheAbgebogen, &Anweisungen::SlotWeicheAbgebogen},
        {ui.pushButtonSlotLEDein, &Anweisungen::SlotLEDein},
        {ui.pushButtonSlotLEDaus, &Anweisungen::SlotLEDaus},
        {ui.pushButtonSlotBlockBesetztMelden, &Anweisungen::SlotBlockBesetztMelden},
        {ui.pushButtonSlotBlockFreiMelden, &Anweisungen::SlotBlockFreiMelden},
        {ui.pushButtonSlotBelegtmelderBesetztMelden, &Anweisungen::SlotBelegtmelderBesetztMelden},
        {ui.pushButtonSlotBelegtmelderFreiMelden, &Anweisungen::SlotBelegtmelderFreiMelden},
    };
    for (const auto& [knopf, slot] : knoepfe)
        connect(knopf, &QPushButton::clicked, this, slot);
}

namespace {
// Without a main window every right is refused and the focus stays.
bool RechtPruefen(int recht)
{
    return Hauptfenster::Instanz && Hauptfenster::Instanz->BedienrechtPruefen(recht);
}

void FokusZurueck()
{
    if (Hauptfenster::Instanz)
        Hauptfenster::Instanz->FokusGeneralNothalt();
}
}

void Anweisungen::FokusGeneralNothalt(QKeyEvent*)
{
    FokusZurueck();
}

// A refused right or a missing status image queues nothing, but the focus still goes back; b stays
// 0 for the commands that take one number.
void Anweisungen::Anweisung(int art, int a, int b)
{
    if (RechtPruefen(Bedienrechte::ManagerF5) && VykDatenInstanz) {
        // Any nonzero value in byte 33 of the loaded file's header is passed to the builder as the
        // left/right form.
        const bool linksRechts = VykDatenInstanz->DatDatei.Kopf[33] != 0;
        const QString text = AnweisungsText::Bauen(static_cast<AnweisungsText::Art>(art), a, b, linksRechts);
        // An empty text from the builder queues nothing.
        if (!text.isEmpty())
            VykDatenInstanz->Befehle.append(Befehl(text, 0));
    }
    FokusZurueck();
}

void Anweisungen::on_groupBox9_3_toggled(bool)
{
}

void Anweisungen::SlotFahrstrasseSchalten()
{
    Anweisung(AnweisungsText::FahrstrasseSchalten, ui.spinBoxFahrstrassenNr->value());
}

void Anweisungen::SlotFahrstrasseZuruecknehmen()
{
    Anweisung(AnweisungsText::FahrstrasseZuruecknehmen, ui.spinBoxFahrstrassenNr->value());
}

void Anweisungen::SlotFahrstrasseBlockBlockSchalten()
{
    // The block-to-block commands take the from and to blocks, in that order.
    Anweisung(AnweisungsText::FahrstrasseBlockBlockSchalten, ui.spinBoxVonBlock->value(),
              ui.spinBoxNachBlock->value());
}

void Anweisungen::SlotUmfahrstrasseBlockBlockSchalten()
{
    Anweisung(AnweisungsText::UmfahrstrasseBlockBlockSchalten, ui.spinBoxVonBlock->value(),
              ui.spinBoxNachBlock->value());
}

void Anweisungen::SlotFahrstrasseBlockBlockShSignaleSchalten()
{
    Anweisung(AnweisungsText::FahrstrasseBlockBlockShSignaleSchalten, ui.spinBoxVonBlock->value(),
              ui.spinBoxNachBlock->value());
}

void Anweisungen::SlotUmfahrstrasseBlockBlockShSignaleSchalten()
{
    Anweisung(AnweisungsText::UmfahrstrasseBlockBlockShSignaleSchalten, ui.spinBoxVonBlock->value(),
              ui.spinBoxNachBlock->value());
}

void Anweisungen::SlotFahrstrasseBlockBlockZuruecknehmen()
{
    Anweisung(AnweisungsText::FahrstrasseBlockBlockZuruecknehmen, ui.spinBoxVonBlock->value(),
              ui.spinBoxNachBlock->value());
}

void Anweisungen::SlotFahrauftragAnFahrregler()
{
    Anweisung(AnweisungsText::FahrauftragAnFahrregler, ui.spinBoxFahrauftragNr->value(),
              ui.spinBoxFahrreglerNr->value());
}

void Anweisungen::SlotFahrauftragAnFahrreglerImBlock()
{
    // Reads the second pair of spin boxes, order number and block, not the throttle box.
    Anweisung(AnweisungsText::FahrauftragAnFahrreglerImBlock, ui.spinBoxFahrauftragNr2->value(),
              ui.spinBoxBlockNr2->value());
}

void Anweisungen::SlotAktionAusloesen()
{
    Anweisung(AnweisungsText::AktionAusloesen, ui.spinBoxAktionNr->value());
}

void Anweisungen::SlotWeicheGerade()
{
    Anweisung(AnweisungsText::WeicheGerade, ui.spinBoxWeicheNr->value());
}

void Anweisungen::SlotWeicheAbgebogen()
{
    Anweisung(AnweisungsText::WeicheAbgebogen, ui.spinBoxWeicheNr->value());
}

void Anweisungen::SlotLEDein()
{
    Anweisung(AnweisungsText::LEDein, ui.spinBoxLEDNr->value());
}

void Anweisungen::SlotLEDaus()
{
    Anweisung(AnweisungsText::LEDaus, ui.spinBoxLEDNr->value());
}

void Anweisungen::SlotBlockBesetztMelden()
{
    Anweisung(AnweisungsText::BlockBesetztMelden, ui.spinBoxBlockNrBesetztFrei->value());
}

void Anweisungen::SlotBlockFreiMelden()
{
    Anweisung(AnweisungsText::BlockFreiMelden, ui.spinBoxBlockNrBesetztFrei->value());
}

void Anweisungen::SlotBelegtmelderBesetztMelden()
{
    Anweisung(AnweisungsText::BelegtmelderBesetztMelden, ui.spinBoxBelegtmelderNrBesetztFrei->value());
}

void Anweisungen::SlotBelegtmelderFreiMelden()
{
    Anweisung(AnweisungsText::BelegtmelderFreiMelden, ui.spinBoxBelegtmelderNrBesetztFrei->value());
}

void Anweisungen::SlotEingabezeile()
{
    RechtPruefen(Bedienrechte::ManagerEingabezeile);
    FokusZurueck();
}

void Anweisungen::on_pushButtonSlotFahrreglerWiederAnmelden_clicked()
{
    // Without a main window, or while it reports the control program as not ready, only the error
    // is shown and no file is read.
    if (!Hauptfenster::Instanz || !Hauptfenster::Instanz->VykBereitPruefen()) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, FehlerTitel, QStringLiteral("Verbindung zur Vyk ist unterbrochen!"));
        return;
    }
    // The path joins directory table entry 2 with the list's file name; the same path is read
    // again after the questions below.
    const QString pfad = Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[2]) + QStringLiteral("/")
                         + QLatin1String(Fahrreglerliste::DateiName);
    QByteArray inhalt;
    if (!TextDatei::Lesen(pfad, inhalt)) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, FehlerTitel, DateiFehlt);
        return;
    }
    // A file without any entry stops here, before the operator is asked anything.
    if (!FahrreglerlisteLeser(inhalt).HatEintrag()) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, FehlerTitel,
                        QStringLiteral("Es liegen keine Fahrregleranmeldungen vor (LetzteFahrreglerliste.dat)"));
        return;
    }
    // Any answer but Ja, at this or the next question, leaves without queuing.
    if (Dialoge::Zeigen(this, Dialoge::Frage, QStringLiteral("! Wieder anmelden verloren gegangener Fahrregleranmeldungen !"),
                        QStringLiteral("Sollen alle gespeicherten Fahrregler wieder angemeldet werden ?"), JaNein, 1, 1)
        != 0)
        return;
    if (Dialoge::Zeigen(this, Dialoge::Frage,
                        QStringLiteral("! Bitte alle noch angemeldeten Fahrregler in der Vyk abgemelden !"),
                        QStringLiteral(" Sind alle noch angemeldeten Fahrregler abgemeldet ?"), JaNein, 1, 1)
        != 0)
        return;

    // Read again: what is offered is what the file holds now.
    if (!TextDatei::Lesen(pfad, inhalt)) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, FehlerTitelWalk, DateiFehlt);
        return;
    }
    FahrreglerlisteLeser liste(inhalt);
    FahrreglerlisteLeser::Eintrag e;
    int angemeldet = 0;
    // The loop runs as long as Naechster yields a record into e.
    while (liste.Naechster(e)) {
        // The list always holds numbers; a record that does not is no
        // throttle to register.
        if (!e.Zahlen)
            continue;
        // Each question names the record's throttle and block, for example throttle 7 into block
        // 12.
        const int antwort = Dialoge::Zeigen(
            this, Dialoge::Frage, QStringLiteral("! Anmelden eines verloren gegangenen Fahrreglers (LetzteFahrreglerliste.dat)!"),
            QString::asprintf("Soll der Fahrregler %d wieder in Block %d angemeldet werden?", e.Fahrregler, e.Block),
            JaNein, 1, 1);
        // A Nein skips only this throttle; the remaining records are still offered.
        if (antwort != 0)
            continue;
        // Each Ja is counted for the summary and, while a status image exists, queues one
        // WiederAnmelden text built from the record's throttle, block and flag.
        ++angemeldet;
        // The status image may have been replaced while the question was open.
        if (VykDatenInstanz)
            VykDatenInstanz->Befehle.append(Befehl(AnweisungsText::WiederAnmelden(e.Fahrregler, e.Block, e.Flag), 0));
    }
    // With no Ja at all the run ends without a summary.
    if (angemeldet >= 1)
        Dialoge::Zeigen(this, Dialoge::Information, QStringLiteral("Ergebniss wieder angemeldeter Fahrregler"),
                        QString::asprintf("Es wurden %d Fahrregler wieder angemeldet", angemeldet));
}
