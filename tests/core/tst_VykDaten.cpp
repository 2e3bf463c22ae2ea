/*
 * Checks VykDaten, the layout state that TestUmgebung sets up and publishes through
 * VykDatenInstanz. It covers the values right after construction, what the two reset modes clear
 * and keep, and how ZusatzEbenen resets its request planes. It also checks the bounded formatting
 * helpers KurzSprintf and FormatiereText100.
 */
#include "files/KurzSprintf.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"

#include <QtTest>

#include <cstring>

class TestVykDaten : public QObject
{
    Q_OBJECT
private slots:
    void constructionState()
    {
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        QVERIFY(d);
        // These are the construction values; either reset mode brings Steuerstatus back to the
        // same 128, as the next case checks.
        QCOMPARE(int(d->Steuerstatus), 128);
        for (int i = 0; i < VykDaten::AnzahlMqtt; ++i)
            QCOMPARE(QByteArray(d->MqttText[i]), QByteArray(20, ' '));
        for (quint8 b : d->Fahrstrasse)
            QCOMPARE(int(b), 0);
        QCOMPARE(int(d->Modellzeit.Zusatzbyte), 30);
        QCOMPARE(d->Modellzeit.Zeit, QTime(0, 0, 0));
    }

    void resetMinusOneKeepsTransferBookkeeping_resetOneClearsIt()
    {
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        // Writes one marker into each group of fields, so both reset modes start from the same
        // state.
        auto fuellen = [d]() {
            std::strcpy(d->DatDateiName, "PLAN1");
            d->DatTeilZaehler[5] = 1;
            d->DatTeilStatus[2] = 3;
            d->DatTeilZeitUeberschreitung[4] = 1;
            d->DateienBereit = 1;
            d->DatUebertragungLaeuft = 1;
            d->Steuerstatus = 0;
            d->Befehle.append(Befehl("F1", 0));
            d->Schaltbefehle.append(Schaltbefehl());
            d->LedBank[2][7] = 0xFF;
            d->Fahrstrasse[1025] = 9;
            d->MqttDouble[5] = 3.5;
            d->Statusmeldung[3].Kennung = 6;
            d->ZusatzEbenen.Ebene[10][620] = 4;
        };

        fuellen();
        // With -1 the layout state is reset, but the DAT file name, the per-part counters,
        // statuses and timeouts, and both transfer flags are kept.
        d->Zuruecksetzen(-1);
        QCOMPARE(QByteArray(d->DatDateiName), QByteArray("PLAN1"));
        QCOMPARE(d->DatTeilZaehler[5], 1);
        QCOMPARE(d->DatTeilStatus[2], 3);
        QCOMPARE(d->DatTeilZeitUeberschreitung[4], 1);
        QCOMPARE(int(d->DateienBereit), 1);
        QCOMPARE(int(d->DatUebertragungLaeuft), 1);
        // ...while the layout state itself is cleared either way.
        QCOMPARE(int(d->Steuerstatus), 128);
        QVERIFY(d->Befehle.isEmpty());
        QVERIFY(d->Schaltbefehle.isEmpty());
        QCOMPARE(int(d->LedBank[2][7]), 0);
        QCOMPARE(int(d->Fahrstrasse[1025]), 0);
        QCOMPARE(d->MqttDouble[5], 0.0);
        // Not touched by any reset: status messages and panel planes.
        QCOMPARE(d->Statusmeldung[3].Kennung, 6u);
        QCOMPARE(int(d->ZusatzEbenen.Ebene[10][620]), 4);

        fuellen();
        // With 1 the reset does everything -1 does and also clears the DAT transfer bookkeeping,
        // leaving the file name empty.
        d->Zuruecksetzen(1);
        QCOMPARE(QByteArray(d->DatDateiName), QByteArray());
        QCOMPARE(d->DatTeilZaehler[5], 0);
        QCOMPARE(d->DatTeilStatus[2], 0);
        QCOMPARE(d->DatTeilZeitUeberschreitung[4], 0);
        QCOMPARE(int(d->DateienBereit), 0);
        QCOMPARE(int(d->DatUebertragungLaeuft), 0);
    }

    void resetKeepsThrottleTextsAndNamesButNotInUse()
    {
        TestUmgebung u;
        VykDaten* d = VykDatenInstanz;
        FahrreglerEintrag& f = d->Fahrregler[7];
        f.Text1 = "Text";
        const quint8 name[14] = {'E', '1', '0', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        f.LoknameSetzen(name);
        const quint8 s[8] = {1, 2, 3, 4, 5, 0, 0, 0};
        // Setting the state bytes is what makes FahrreglerHolen(7) succeed.
        f.ZustandSetzen(s);
        QVERIFY(d->FahrreglerHolen(7));
        d->Zuruecksetzen(1);
        // The reset takes the throttle out of use, while Text1 and the 14-character name survive
        // it.
        QVERIFY(!d->FahrreglerHolen(7));
        QCOMPARE(f.Text1, QString("Text"));
        QCOMPARE(f.Lokname(), QString("E10           "));
        QCOMPARE(int(f.Meldung17[5]), 0);
    }

    void resetSetsGlobalToItself()
    {
        TestUmgebung u;
        VykDaten* alt = VykDatenInstanz;
        // Constructing another VykDaten points the global at the new object; Zuruecksetzen then
        // points the global back at the instance it runs on, before zweite goes out of scope.
        VykDaten zweite;
        QCOMPARE(VykDatenInstanz, &zweite);
        alt->Zuruecksetzen(1);
        QCOMPARE(VykDatenInstanz, alt);
    }

    void zusatzEbenenZuruecksetzenResendsPendingRequests()
    {
        ZusatzEbenen z;
        // Entry 3: requested in set A and already sent; entry 4: sent flag
        // without a pending request (stays); entry 5: set B pending and sent.
        for (int p = 0; p < 8; ++p)
            z.Ebene[p][3] = 1;
        z.Ebene[9][3] = 1;
        z.Ebene[8][3] = 1;
        z.Ebene[10][3] = 7;
        z.Ebene[8][4] = 1;
        z.Ebene[14][5] = 1;
        z.Ebene[13][5] = 1;
        // Expected: planes 0 to 7 at entry 3 and plane 13 at entry 5 are cleared, while plane 8 at
        // entry 4 and planes 9, 10 and 14 keep their values.
        z.Zuruecksetzen();
        for (int p = 0; p < 8; ++p)
            QCOMPARE(int(z.Ebene[p][3]), 0);
        QCOMPARE(int(z.Ebene[9][3]), 1);
        QCOMPARE(int(z.Ebene[10][3]), 7);
        QCOMPARE(int(z.Ebene[8][4]), 1);
        QCOMPARE(int(z.Ebene[13][5]), 0);
        QCOMPARE(int(z.Ebene[14][5]), 1);
        // Unlike Zuruecksetzen, Loeschen clears plane 9 as well.
        z.Loeschen();
        QCOMPARE(int(z.Ebene[9][3]), 0);
    }

    void kurzSprintfFitsOrGivesEmpty_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QByteArray>("erwartet");
        QTest::newRow("eight chars fit") << 400 << 640 << QByteArray("F400.640");
        // F4000.640 is nine characters plus the terminator, exactly the ten bytes KurzSprintf may
        // use.
        QTest::newRow("nine chars fit") << 4000 << 640 << QByteArray("F4000.640");
        // F40000.640 would need eleven bytes, so the buffer holds an empty string and the return
        // value is 0.
        QTest::newRow("ten chars overflow") << 40000 << 640 << QByteArray();
    }
    void kurzSprintfFitsOrGivesEmpty()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QByteArray, erwartet);
        char puffer[12];
        // Pre-filling with x makes any write past the tenth byte show up at puffer[10].
        std::memset(puffer, 'x', sizeof puffer);
        const int n = KurzSprintf(puffer, "F%d.%d", a, b);
        QCOMPARE(QByteArray(puffer), erwartet);
        QCOMPARE(n, erwartet.size());
        QCOMPARE(puffer[10], 'x'); // nothing beyond the 10-character buffer
    }

    void formatiereText100Overflow()
    {
        char puffer[101];
        puffer[100] = 'x';
        // 99 characters plus the terminator fill the 100 bytes. 100 characters do not fit, so the
        // result is 0 with an empty string, and byte 100 is left untouched.
        QCOMPARE(FormatiereText100(puffer, "%s", QByteArray(99, 'a').constData()), 99);
        QCOMPARE(FormatiereText100(puffer, "%s", QByteArray(100, 'a').constData()), 0);
        QCOMPARE(puffer[0], '\0');
        QCOMPARE(puffer[100], 'x');
    }

    void schaltbefehlStartsZeroed()
    {
        Schaltbefehl s;
        QCOMPARE(s.Nummer, 0);
        QCOMPARE(s.Wert, 0);
        QCOMPARE(s.Art, 0);
        QCOMPARE(s.Zeitstempel, qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestVykDaten)
#include "tst_VykDaten.moc"
