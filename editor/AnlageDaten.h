#ifndef ANLAGEDATEN_H
#define ANLAGEDATEN_H

#include "dateien/AnlagenName.h"
#include "dateien/KSRKonfiguration.h"
#include "dateien/MQTTEinstellungen.h"
#include "dateien/ZelmMobilTastenDienste.h"
#include "ui_AnlageDaten.h"

#include <QByteArray>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class KSRSeite;
class KSRStadeMaschine;
class KSRVerbindung;
class QCheckBox;
class QComboBox;
class QTableWidget;

// The layout data editor: the data of one layout that the control program's
// data file does not hold. Key tables of the phone app, the MQTT settings and
// the long descriptions of driving orders and routes, each with its side file
// named after the layout, and the turntable controller's configuration with
// its test panel. The main window shows it on its page
// "Anlage-Daten" for the whole run; it writes the MQTT settings and the key
// tables once more when it goes.
class AnlageDaten : public QWidget
{
    Q_OBJECT
public:
    // `konfigDatDatei` gives the configured DAT file name, the fallback of
    // the layout name, while the configuration window lives; `ksrDatei` the
    // configured name of the turntable file ("KSR_Config.dat" without it).
    explicit AnlageDaten(QWidget* parent = nullptr,
                         std::function<bool(QByteArray&)> konfigDatDatei = {},
                         std::function<bool(QByteArray&)> ksrDatei = {});
    ~AnlageDaten() override;

    // Last call before the configuration window goes: the configured name is
    // kept from now on.
    void KonfigurationLoesen();

    Ui::AnlageDatenClass ui;

private:
    // Before the records: it names their files until the very last write.
    AnlagenName Namen;

public:
    ZelmMobilTastenDienste ZelmMobil;
    ZelmMobilTastenTabelle (&Tastentabellen)[ZelmMobilTastenDienste::AnzahlTabellen];
    int& ZelmMobilIntervall;
    MQTTEinstellungen MQTTDaten;
    // The turntable configuration; the turntable link and the panel server
    // read it, the link keeps its run-time flags in it.
    KSRKonfiguration KSRDaten;

    // Readers the main window calls after it has loaded the layout data.
    void FahrauftragBeschreibungenLesen();
    void RouteBeschreibungenLesen();
    // Reads the turntable file into the record and shows it on the two
    // configuration pages (nothing is written back meanwhile).
    void KSRKonfigurationLesen();
    // The two configuration pages into the record (not the COM port).
    void KSRDatenAusFormular();
    // Writes the turntable file now when a change of the pages is still
    // waiting for it (the pages write once their values settle).
    void KSRAenderungSchreiben();
    // How long the pages wait after a change before they write, ms.
    static constexpr int KSRSchreibVerzoegerung = 500;

    // The turntable link shows itself on this page and reads its test
    // panel; the page's buttons put `maschine` into its states.
    void KSRAnbinden(KSRVerbindung* link, KSRStadeMaschine* maschine);

    void MQTTDatenInsFormular();

    // Key-table services for the app server (phone id = table number).
    int ZelmMobilUpdateZeit() const { return ZelmMobil.ZelmMobilUpdateZeit(); }
    void SetzeZelmMobilFahrregler(int t, int w) { ZelmMobil.SetzeZelmMobilFahrregler(t, w); }
    void SetzeZelmMobilFahrreglerWert1(int t, int w) { ZelmMobil.SetzeZelmMobilFahrreglerWert1(t, w); }
    void SetzeZelmMobilFahrreglerWert2(int t, int w) { ZelmMobil.SetzeZelmMobilFahrreglerWert2(t, w); }
    int ZelmMobilFahrregler(int t) const { return ZelmMobil.ZelmMobilFahrregler(t); }
    int ZelmMobilFahrreglerWert1(int t) const { return ZelmMobil.ZelmMobilFahrreglerWert1(t); }
    int ZelmMobilFahrreglerWert2(int t) const { return ZelmMobil.ZelmMobilFahrreglerWert2(t); }
    bool StatusLogikDefiniert(int t, int k, int s) const { return ZelmMobil.StatusLogikDefiniert(t, k, s); }
    bool TasteHatStatusLogik(int t, int k) const { return ZelmMobil.TasteHatStatusLogik(t, k); }
    QByteArray ZelmMobilTextZeile1(int t, int k) const { return ZelmMobil.ZelmMobilTextZeile1(t, k); }
    QByteArray ZelmMobilTextZeile2(int t, int k) const { return ZelmMobil.ZelmMobilTextZeile2(t, k); }
    int StatusLogikNummer(int t, int k, int s) const { return ZelmMobil.StatusLogikNummer(t, k, s); }
    bool HatAktionsBefehl(int t, int k) const { return ZelmMobil.HatAktionsBefehl(t, k); }
    QString AktionsBefehl(int t, int k) const { return ZelmMobil.AktionsBefehl(t, k); }
    int TastenTyp(int t, int k) const { return ZelmMobil.TastenTyp(t, k); }
    int StatusFarbe(int t, int k, int s) const { return ZelmMobil.StatusFarbe(t, k, s); }
    QString StatusLogikKennungText(int t, int k, int s) const { return ZelmMobil.StatusLogikKennungText(t, k, s); }
    QString StatusLogikWertText(int t, int k, int s) const { return ZelmMobil.StatusLogikWertText(t, k, s); }
    bool StatusLogikErfuellt(int t, int k, int s) const { return ZelmMobil.StatusLogikErfuellt(t, k, s); }

    // The phones' key table on show, and its fields of the phone's throttle.
    int ZelmMobilAngezeigt() const;
    void ZelmMobilFahrreglerAnzeigen(int fahrregler, const QString& lokname, const QString& zugname);

    // Save buttons of the description pages and the key grid's click; they
    // are connected by hand, once each.
    void on_pushButtonFahrauftragBeschreibungen_clicked();
    void on_pushButtonRouteBeschreibungen_clicked();
    void on_tableZelmMobilTastenListe_clicked(int row, int column, int button, const QPoint& pos);

signals:
    // The bridge is stopped, then started with these settings when they
    // allow it; the main window hands both to its MQTT bridge.
    void MqttVerbindungStoppen();
    void MqttVerbindungStarten(const QString& broker, const QString& port, const QString& benutzer,
                               const QString& passwort);
    // A description file was written: the panel server's clients get their
    // files again.
    void BeschreibungenGespeichert();

private slots:
    // Turntable page (connected by name, once each).
    void on_pushButtonKSR_KonfigurationSpeichern_clicked();
    void on_pushButtonKSR_StadeInit_clicked();
    void on_pushButtonKSR_VerbindungAufbauen_clicked();
    void on_pushButtonKSR_VerbindungUnterbrechen_clicked();
    void on_pushButtonKSR_WerteLesen_clicked();
    void on_pushButtonKSR_WerteSchreiben_clicked();
    void on_pushButtonKSR_Start_clicked();
    void on_pushButtonKSR_Halt_clicked();
    void on_pushButtonKSR_Notstop_clicked();
    void on_pushButtonKSR_NotstopReset_clicked();
    void on_pushButtonKSR_PolaritaetBruecke_clicked();
    void on_pushButtonKSR_Relais_clicked();
    void on_pushButtonKSR_ClearLog_clicked();
    void KSRuebernehmen();

    void on_pushButtonMQTTBrokerVerbindungStarten_clicked();
    void on_pushButtonEingabenFuerTasteLoeschen_clicked();
    void on_pushButtonUebernehmenInTabelle_clicked();
    void tableZelmMobilUpdate();
    void TimerZelmMobilUpdate();
    void SlotMQTTUpdate();
    void SlotMQTTSichern();

private:
    // Test mode enables the parameter and test groups; connected by hand.
    void on_ValueChangeKSRModus();
    void KSRInsFormular();
    QByteArray KSRDateiName();
    void KSRStadeSetzen(int stade);

    void FarbeInCombo(int tabelle, int taste, int spalte, QComboBox* combo);
    void FarbeInTabelle(int tabelle, int taste, int spalte, int farbe);
    void ZelleSetzen(QTableWidget* t, int zeile, int spalte, const QString& text);
    // A layout change since the last read: the key tables and the MQTT
    // settings go to the old layout's files and the new ones are read.
    void AnlagenWechselPruefen();
    void BeschreibungenLesen(QTableWidget* tabelle, int spalte, const QString& endung);
    void BeschreibungenSpeichern(QTableWidget* tabelle, int spalte, const QString& endung);

    QComboBox* ArtCombo(int n) const;
    QSpinBox* NummerSpin(int n) const;
    QComboBox* ZustandCombo(int n) const;
    QComboBox* FarbeEinCombo(int n) const;
    QComboBox* FarbeAusCombo(int n) const;
    QLineEdit* SL1Feld(int n) const;

    // The key last loaded into the key editor, for values its combo boxes
    // cannot show.
    ZelmMobilTaste mGeladen;

    std::function<bool(QByteArray&)> mKSRDateiQuelle;
    QByteArray mKSRDatei;
    // A change of the turntable pages not yet in the file, and the file it
    // belongs to (named when the change was made).
    QTimer mKSRSchreibTimer;
    bool mKSRAenderung = false;
    QByteArray mKSRAenderungDatei;
    // The exits' check boxes, looked up once.
    QCheckBox* mKSRFreigabe[KSRKonfiguration::AnzahlAbgaenge + 1] = {};
    // Layout name each description table was read under, by file ending: its
    // texts are saved back there, whatever the layout is called meanwhile.
    QMap<QString, QString> mBeschreibungenGelesenUnter;
    std::unique_ptr<KSRSeite> mKSRSeite;
    KSRVerbindung* mKSRLink = nullptr;
    KSRStadeMaschine* mKSRMaschine = nullptr;
};

#endif
