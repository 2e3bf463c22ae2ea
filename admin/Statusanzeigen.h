#ifndef STATUSANZEIGEN_H
#define STATUSANZEIGEN_H

#include "BenutzerEintrag.h"
#include "seams/Aussenhinweise.h"
#include "state/Bedienrechte.h"
#include "ui_Statusanzeigen.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class KonfigurationsWerte;
class VykBenutzeranmeldung;

// The status page: user accounts, login and operator rights, the list of
// panel connections and the switches the panel server reads; and the import
// and export of layout files and track plans, which the configuration page
// and the set-up wizard start.
//
// The constructor reads the rights and the users file and returns only after
// a successful login.
class Statusanzeigen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int AnzahlManagerRechte = Bedienrechte::AnzahlManagerRechte;
    static constexpr int AnzahlZelmRechte = 12;

    // `konfigurationsSeite`: the page whose two settings groups follow the
    // logged-in user's rights (may be null).
    Statusanzeigen(QWidget* konfigurationsSeite, QWidget* parent, bool ersterStart);
    ~Statusanzeigen() override;

    Ui::Statusanzeigen ui;
    QList<BenutzerEintrag> Benutzerliste;
    VykBenutzeranmeldung* Anmeldedialog = nullptr;
    bool AutoAnmeldung = false;
    qint32 ManagerBenutzerrechte[AnzahlManagerRechte];
    qint32 ZelmBenutzerrechte[AnzahlZelmRechte];

    // True when the logged-in user may do what right n guards; a refusal has
    // already been shown (except for 9 and 11 and above).
    bool PruefeBerechtigung(int n);
    // The same for what the control program's input asks for: the refusal
    // is shown in the outside-input box of `art` and waits for nobody.
    bool PruefeBerechtigung(int n, Aussenhinweise::Art art);

    bool ManagerBenutzerrechteLesen();
    bool ZelmBenutzerrechteLesen();
    void ManagerBenutzerrechteSchreiben();
    void ZelmBenutzerrechteSchreiben();

    bool BenutzerdateiLesen();
    void BenutzerdateiSpeichern();
    void BenutzerlisteAktualisieren();

    bool BenutzerAnmelden(bool meldungZeigen);

    // What the main window shows and reads here. The panel server's
    // connection list has the newest line on top: after a connection entry
    // it holds at most 1001 lines, after a line of the app protocol trace
    // at most Anzeigegrenzen::ProtokollZeilen.
    void VersionAnzeigen(const QString& text);
    void ServerVerbindungEintragen(const QString& text);
    void AppProtokollZeile(const QString& zeile);
    bool AppProtokollAn() const;
    // The test switches as app status bits 1..4 (short circuit, train lost,
    // train too long, train stuck).
    quint8 TestSchalter() const;

    static QString SystemPfad(const QString& name);

    // The settings that name the layout file and the track plan in use (the
    // export copies those); set by the window.
    void EinstellungenSetzen(const KonfigurationsWerte* werte) { mEinstellungen = werte; }

    // Parses a rights file: n fields each ending at ';' (the last may lack
    // it). Entries not read stay 1. True when all n fields were present.
    static bool RechteAusBytes(const QByteArray& inhalt, qint32* rechte, int n);
    static QByteArray RechteAlsBytes(const qint32* rechte, int n);

public slots:
    void SlotAnmelden();
    void SlotBenutzerNeuAnlegen();
    void SlotBenutzerLoeschen();
    void SlotBenutzerrechteVerwalten();
    void SlotInfo();
    void SlotFahrreglerKonfig();

    // A layout file with its side file into the three layout directories.
    void DATDateImportieren();
    // A track plan with its three companion files into the panel directory.
    void ZelmDateiImportieren();
    // The layout files and the track plan in use into a chosen directory.
    void DATZelmDateiExportieren();

private:
    void FokusZurueck();
    void VerwaltungFreigeben(bool benutzerVerwalten, bool konfiguration);
    void EingebautenAnhaengen(const PasswortForm& passwort);
    int FindeBenutzer(const QString& name) const;

    // Import and export.
    // The right, the file chooser and the name check of an import: the
    // chosen file, or empty when the import ends there.
    QString ImportBeginnen(const QString& endung, int hoechstens, const QString& keineDateien);
    bool UeberschreibenFragen(const QString& pfad);
    bool NameZulassen(const QString& basis, const QString& endung, int hoechstens, const QString& gewaehlt);
    void FehlerMelden(const QString& titel, const QStringList& fehlend, const QStringList& fehlgeschlagen);

    // The users file held no record, so the list holds only the built-in
    // account the reader added.
    bool mNurEingebaut = true;

private:
    QWidget* mKonfigurationsSeite = nullptr;
    const KonfigurationsWerte* mEinstellungen = nullptr;
};

#endif
